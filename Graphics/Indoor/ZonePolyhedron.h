// The working convex polyhedron of the interior box queries (split down the BSP tree piece by
// piece) and the insertion-ordered surface set of the surface query.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

// A box as points, faces and edges, cut by planes into pieces that are told apart by their edge
// lists. Edges and points are only appended during a query; reset starts the next one.
class ZonePolyhedron
{
  public:
    struct Edge
    {
        RHXi32 pointA, pointB, faceA, faceB, next;
    };
    struct Face
    {
        RHXi32 lastSplitPoint;
    };
    struct Point
    {
        RHXf32 x, y, z;
        RHXi32 sideTag; // the side of the point for the split with tag 2 x splitTag (or + 1)
    };

    ZonePolyhedron();
    ~ZonePolyhedron();

    void reset();
    // The eight corners (transformed by matrix), six faces and twelve edges of the box in one list.
    void setFromBox(const CBox3F& box, const CMatrixF& matrix);
    // Appends the point where the segment p0-p1 meets the plane; false (nothing added) when the
    // segment is parallel to it.
    bool addEdgePlanePoint(const CPlaneF& plane, const CPoint3F& p0, const CPoint3F& p1);

    RHXi32 splitTag = 0;
    CDynamicArray<Edge> edges;
    CDynamicArray<Face> faces;
    CDynamicArray<Point> points;
    CDynamicArray<RHXi32> edgeLists;
};

// At most kCapacity distinct surface references, kept in insertion order, found through an
// open-addressing table keyed by the low 12 bits.
class SurfaceIndexSet
{
  public:
    static constexpr RHXu32 kCapacity = 4096;
    static constexpr RHXu32 kEmptySlot = 0xFFFFFFFFu;

    SurfaceIndexSet() { clear(); }
    void clear();
    // Adds the value once; values beyond kCapacity distinct ones are dropped.
    void insert(RHXu32 value);

    RHXu32 values[kCapacity];
    RHXu32 count = 0;
    RHXu32 slots[kCapacity];
};
