// The records of the interior portal walks: the global view context the renderer fills before a
// render walk and reads afterwards, the per-zone results, the near-plane rectangles, the zone
// visibility source of a render, and the merge of sorted index lists.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CSceneTraversalState;

// One zone's result of a render walk: its window on the near plane (in the units of the view
// frustum) and its pixel rectangle (y counted down from the top of the viewport).
struct ZoneRenderInfo
{
    RHXu8 visible;
    RHXf64 left, right, bottom, top;
    RHXi32 pixelX, pixelY, pixelWidth, pixelHeight;
};

// Filled by the interior renderer before every render walk; the walk fills the clip planes and
// zoneInfos. One render step of one instance owns it at a time. Main thread only.
struct InteriorViewContext
{
    struct Frustum
    {
        RHXf64 left, right, bottom, top, nearDist, farDist;
    };
    struct Viewport
    {
        RHXi32 x, y, width, height;
    };
    Frustum viewFrustum{};
    Viewport viewViewport{};
    CPoint3F cameraPos{0, 0, 0};
    CMatrixF cameraMatrix{}; // camera to the level's object space
    CMatrixF clipMatrix{};   // object space to clip space
    CPlaneF farPlane{}, leftPlane{}, rightPlane{}, topPlane{}, bottomPlane{};
    CDynamicArray<ZoneRenderInfo> zoneInfos; // one per zone, sized by the renderer
};
extern InteriorViewContext gInteriorViewContext;

// A rectangle on the near plane.
struct ZoneRect
{
    RHXf64 x, y, width, height;

    // This rectangle becomes its intersection with other; true when both sizes stay above 0.
    bool intersect(const ZoneRect& other);
};

struct ZoneRectAccumulator
{
    ZoneRect rect;
    RHXu8 seen;
};

// How the zone queries of one render of an instance learn which of its zones are visible: from
// the scene traversal's zone records, or from the instance's own last render walk.
struct ZoneVisibilitySource
{
    // The scene traversal decided the zones (ownTraversal 0).
    static ZoneVisibilitySource FromTraversal(CSceneTraversalState* state, RHXi32 zoneBase, RHXi32 outsideZone);
    // The instance ran the render walk itself (ownTraversal 1).
    static ZoneVisibilitySource FromOwnWalk(CSceneTraversalState* state, RHXi32 zoneBase, RHXi32 outsideZone);

    // Zone 0 reads the traversal's record of outsideZone; zone z >= 1 the record zoneBase + z - 1,
    // or entry z of the view context's zoneInfos after an own walk. A record beyond the
    // traversal's table counts as not visible.
    bool isZoneVisible(RHXu32 zone) const;

    RHXi32 ownTraversal;
    CSceneTraversalState* traversalState;
    RHXi32 zoneBase;
    RHXi32 outsideZone;
};

// The ascending union of two ascending lists, each value once; returns the output count (out has
// room for countA + countB).
RHXu32 MergeSortedIndexLists(const RHXu16* a, RHXu32 countA, const RHXu16* b, RHXu32 countB, RHXu16* out);

// Snaps a zone's window to whole pixels of the view's viewport (at least one pixel each way) and
// widens the window to those pixels; writes the pixel rectangle.
void SnapZoneWindow(const InteriorViewContext& view, ZoneRenderInfo& info);
