// CPolytope: a convex volume as vertices, faces, edges and volumes, which a tree of splitting
// planes cuts into the pieces that fall into its leaves.
#pragma once

#include "Common/DynamicArray.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CRenderableObject;

// A node of the partition trees that objects supply: a split node has a child, a leaf has none.
struct CPolytopeNode
{
    RHXi32 leafValue = -1;
    CPlaneF plane{0.0f, 0.0f, 1.0f, 0.0f};
    CPolytopeNode* front = nullptr;
    CPolytopeNode* back = nullptr;

    bool IsLeaf() const { return !front && !back; }
};

class CPolytope
{
  public:
    static constexpr RHXi32 kNoEdge = -1;

    struct Edge
    {
        RHXu32 vertex[2];
        RHXu32 face[2];
        RHXi32 next;
    };
    struct Face
    {
        CPlaneF plane;
        RHXu32 boxFlag;    // 1 for the faces of the initial box
        RHXu32 vertexSlot; // a vertex made on this face during the current split
        RHXu32 slotTag;    // the split that filled the slot
    };
    struct Vertex
    {
        CPoint3F point;
        RHXu32 tag;
    };
    struct Volume
    {
        RHXi32 firstEdge;
        RHXi32 leafValue;
        CRenderableObject* object;
    };
    // What FindDeepestPoint reports; an empty object on entry starts the search unbounded.
    struct Result
    {
        CRenderableObject* object = nullptr;
        RHXi32 leafValue = -1;
        CPlaneF plane{0.0f, 0.0f, 1.0f, 0.0f};
        CPoint3F point{0.0f, 0.0f, 0.0f};
        RHXf32 dot = 1e30f;
    };

    CPolytope();

    // Volume 0: the box under the matrix (points and planes as the box polyhedron's).
    void BuildBox(const CMatrixF& matrix, const CBox3F& box);
    // Splits every piece of volume 0 by the tree; each piece that reaches a leaf becomes a volume
    // of the leaf's value and the object.
    void Intersect(CRenderableObject* object, const CPolytopeNode* root);
    // The vertex of the cut volumes (not on an edge between two box faces) deepest along the
    // direction; false when nothing was cut or no vertex beats the result's bound.
    bool FindDeepestPoint(const CPoint3F& direction, Result* result) const;
    // The prism that face faceIndex of volume 0 sweeps along the vector, as the out polytope's
    // one volume.
    void ExtrudeFace(RHXu32 faceIndex, const CPoint3F& vector, CPolytope* out);
    // Debug drawing: every volume's edges, volume 0 grey, the others white.
    void Render() const;

    RHXu32 m_tagCounter = 0;
    CDynamicArray<Edge> m_edges;
    CDynamicArray<Face> m_faces;
    CDynamicArray<Vertex> m_vertices;
    CDynamicArray<Volume> m_volumes;

  private:
    void Clear();
    RHXi32 AddEdge(RHXu32 v0, RHXu32 v1, RHXu32 f0, RHXu32 f1, RHXi32 next);
};
