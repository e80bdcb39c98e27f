// Force fields of an interior resource: named, coloured convex barriers kept beside the detail
// levels, with their own planes, points, small BSP tree with solid leaves and untextured surfaces.
#pragma once

#include <vector>

#include "Common/DynamicArray.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CAbstractPolygonList;
class CTextureRef;

// Owned by the resource; read once and only read afterwards. Plane and child references follow
// the detail level's (Interior): bit 15 of a plane reference flips the plane, a child with bit 15
// set is a leaf and with bit 14 too a solid leaf whose low 14 bits index bspSolidLeaves. Main
// thread only.
class CForceField
{
  public:
    static constexpr RHXu32 kVersion = 0;

    struct BSPNode
    {
        RHXu16 planeRef, frontChild, backChild;
    };
    struct SolidLeaf
    {
        RHXu32 surfaceStart;
        RHXu16 surfaceCount;
    };
    struct Surface
    {
        RHXu32 windingStart;
        RHXu32 fanMask;
        RHXu16 planeRef;
        RHXu8 windingCount;
        RHXu8 surfaceFlags;
    };
    struct Sphere
    {
        CPoint3F centre;
        RHXf32 radius;
    };

    CForceField() = default;
    ~CForceField();
    CForceField(const CForceField&) = delete;
    CForceField& operator=(const CForceField&) = delete;

    // Reads a version 0 record. False, with a console error, on another version, a count that
    // cannot fit in the bytes left or an index outside its table; false on a short stream.
    bool read(CStream& stream);
    // Writes a version 0 record; true when the stream status is StreamOk.
    bool write(CStream& stream) const;
    bool prepare();

    const CPlaneF& getPlane(RHXu16 planeRef) const { return planes[planeRef & 0x7FFF]; }
    // The segment from start to end against the solid leaves of the tree: on a hit, the point where
    // the segment enters and its fraction along the segment. No nodes: no hit.
    bool castRay(const CPoint3F& start, const CPoint3F& end, CPoint3F& hitPoint, RHXf32& fraction) const;
    // Appends to the list the surfaces of the solid leaves on planes within radius of the centre;
    // true when the list is not empty afterwards.
    bool buildPolyList(const CPoint3F& centre, RHXf32 radius, CAbstractPolygonList& list) const;
    // Draws every surface as a translucent strip in the colour (texturing off, culling on).
    void render(const CColorF& drawColour, RHXf32 alpha) const;

    // The positions in strip order that make the outline in fan order: 0, the odd positions
    // upwards, then the even ones downwards (six points: 0, 1, 3, 5, 4, 2).
    static std::vector<RHXu32> outlineOrder(RHXu32 windingCount);
    // The outline of a surface as point indices: the entries of outlineOrder whose fan-mask bit is
    // set.
    std::vector<RHXu32> surfaceOutline(const Surface& surface) const;

    // Null when the tables agree with each other, else the name of the first failed check.
    const char* validate() const;

    const char* name = "";
    CColorF colour{1.0f, 1.0f, 1.0f, 1.0f};
    CDynamicArray<const char*> names;
    CBox3F box{};
    Sphere sphere{};
    CDynamicArray<CPlaneF> planes;
    CDynamicArray<CPoint3F> points;
    CDynamicArray<BSPNode> bspNodes;
    CDynamicArray<SolidLeaf> bspSolidLeaves;
    CDynamicArray<RHXu32> solidLeafSurfaces;
    bool prepared = false;
    CTextureRef* texture = nullptr;
    CDynamicArray<RHXu32> windings;
    CDynamicArray<Surface> surfaces;

  private:
    bool castNode(RHXu16 child, const CPoint3F& start, const CPoint3F& end, CPoint3F& hit, RHXu32 depth) const;
    void polyNode(RHXu16 child, const CPoint3F& centre, RHXf32 radius, std::vector<RHXu16>& stack,
                  CAbstractPolygonList& list, RHXu32 depth) const;
};
