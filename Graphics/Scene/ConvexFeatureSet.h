// CConvexFeatureSet: the vertices, edges and triangles of one convex near a contact, in world
// space, and the tests between two such sets that generate contacts.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Point.h"

class CRenderableObject;
struct CCollisionContactList;

// Built on the stack, one per convex per contact query; the convexes' CollectFeatures append.
class CConvexFeatureSet
{
  public:
    // Edges whose directions' cross product is shorter than this (squared) are parallel.
    static constexpr RHXf32 kParallelEdges = 1e-9f;
    // An edge contact normal whose squared components are all at most this is replaced by +z.
    static constexpr RHXf32 kShortNormal = 0.0001f;

    struct Edge
    {
        RHXu32 vertex[2];
    };
    struct Face
    {
        CPoint3F normal;
        RHXu32 vertex[3];
    };

    // This set is the querying convex's, other the hit one's: vertices against faces both ways and
    // edges against edges. Always true.
    bool Collide(const CConvexFeatureSet& other, CCollisionContactList* list, RHXf32 tolerance) const;
    // The point against every triangle of this set: a contact where it lies within the tolerance
    // of the triangle's plane and inside its three edges (normal negated when flip).
    void TestVertex(const CPoint3F& point, CCollisionContactList* list, bool flip, RHXf32 tolerance) const;
    // The segment against every edge of this set.
    void TestEdge(const CPoint3F& start, const CPoint3F& end, CCollisionContactList* list, RHXf32 tolerance) const;

    RHXu32 AddVertex(const CPoint3F& point)
    {
        m_vertices.PushBack(point);
        return m_vertices.Count() - 1;
    }
    void AddEdge(RHXu32 a, RHXu32 b) { m_edges.PushBack({{a, b}}); }
    void AddFace(const CPoint3F& normal, RHXu32 a, RHXu32 b, RHXu32 c) { m_faces.PushBack({normal, {a, b, c}}); }

    CDynamicArray<CPoint3F> m_vertices;
    CDynamicArray<Edge> m_edges;
    CDynamicArray<Face> m_faces;
    RHXu32 m_material = 0;
    CRenderableObject* m_object = nullptr;
};

// Below this |a.c - b^2| two segments are treated as parallel.
constexpr RHXf32 kParallelSegments = 1e-5f;

// The closest points of the segments p0-p1 and q0-q1; returns their squared distance.
RHXf32 ClosestPointsOfSegments(const CPoint3F& p0, const CPoint3F& p1, const CPoint3F& q0, const CPoint3F& q1,
                               CPoint3F* onFirst, CPoint3F* onSecond);
