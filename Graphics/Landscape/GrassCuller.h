// CGrassCuller: the view frustum a grass object culls its quadtree against, and the items that
// pass this frame.
#pragma once

#include <vector>

#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CSceneTraversalState;
struct GrassItem;
struct GrassQuadNode;

class CGrassCuller
{
  public:
    // From the traversal's camera, frustum and world-to-camera matrix, with the far plane at far.
    void Setup(const CSceneTraversalState& state, RHXf32 far);
    // The same from its parts: the camera position, the world-to-camera matrix, the view window
    // (left, right, bottom, top) at the near distance.
    void Setup(const CPoint3F& camera, const CMatrixF& worldToCamera, const RHXf64 frustum[4], RHXf64 nearDistance,
               RHXf32 far);
    // Whether a box in the space of transform (object to world) meets the frustum: it must overlap
    // the frustum's bounding box and lie wholly behind none of the five planes.
    bool IsBoxVisible(const CBox3F& box, const CMatrixF& transform) const;
    // Appends the items of the visible leaves under node; with debug, draws every box it tests.
    void CollectVisible(const GrassQuadNode& node, const CMatrixF& transform, bool debug);
    // Draws the six faces of the box in the colour, its top at min z + the debug height share.
    void DrawDebugBox(const CBox3F& box, const CColorF& colour) const;

    void SetDebugBoxHeight(RHXf32 height) { m_debugBoxHeight = height; }
    std::vector<GrassItem*>& Visible() { return m_visible; }
    const CBox3F& GetBounds() const { return m_bounds; }

  private:
    CPoint3F m_camera{0.0f, 0.0f, 0.0f};
    CPoint3F m_corners[4] = {};
    CBox3F m_bounds{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // Left, top, right, bottom, far: the inside is the front side.
    CPlaneF m_planes[5] = {};
    std::vector<GrassItem*> m_visible;
    RHXf32 m_debugBoxHeight = 1.0f;
};
