// The polytope: the box builder, the cut by a partition tree, the deepest-point search, the face
// extrusion and the debug drawing.
#include "Graphics/Scene/Polytope.h"

#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/Polyhedron.h"

namespace
{
template <typename T>
void Reserve(CDynamicArray<T>& array, RHXu32 count)
{
    array.Resize(count);
    array.Clear();
}
} // namespace

CPolytope::CPolytope()
{
    Reserve(m_edges, 100);
    Reserve(m_faces, 200);
    Reserve(m_vertices, 100);
    Reserve(m_volumes, 20);
}

void CPolytope::Clear()
{
    m_edges.Clear();
    m_faces.Clear();
    m_vertices.Clear();
    m_volumes.Clear();
    m_tagCounter = 0;
}

RHXi32 CPolytope::AddEdge(RHXu32 v0, RHXu32 v1, RHXu32 f0, RHXu32 f1, RHXi32 next)
{
    m_edges.PushBack({{v0, v1}, {f0, f1}, next});
    return static_cast<RHXi32>(m_edges.Count() - 1);
}

void CPolytope::BuildBox(const CMatrixF& matrix, const CBox3F& box)
{
    Clear();
    CPolyhedron shape;
    shape.BuildBox(matrix, box);
    for (RHXu32 i = 0; i < 8; ++i)
        m_vertices.PushBack({shape.m_points[i], 0});
    for (RHXu32 i = 0; i < 6; ++i)
        m_faces.PushBack({shape.m_planes[i], 1, 0, 0});
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const RHXu32 next = (i + 1) % 4;
        const RHXu32 previous = (i + 3) % 4;
        m_edges.PushBack({{i, next}, {i, 4}, kNoEdge});
        m_edges.PushBack({{i + 4, next + 4}, {i, 5}, kNoEdge});
        m_edges.PushBack({{i, i + 4}, {i, previous}, kNoEdge});
    }
    for (RHXu32 i = 0; i + 1 < m_edges.Count(); ++i)
        m_edges[i].next = static_cast<RHXi32>(i + 1);
    m_volumes.PushBack({0, -1, nullptr});
}

void CPolytope::Intersect(CRenderableObject* object, const CPolytopeNode* root)
{
    if (!root || m_volumes.Empty())
        return;
    struct Pending
    {
        RHXi32 chain;
        const CPolytopeNode* node;
    };
    std::vector<Pending> stack;
    stack.reserve(50);
    stack.push_back({m_volumes[0].firstEdge, root});
    while (!stack.empty())
    {
        const Pending top = stack.back();
        stack.pop_back();
        const CPolytopeNode* node = top.node;
        if (node->IsLeaf())
        {
            m_volumes.PushBack({top.chain, node->leafValue, object});
            continue;
        }
        const CPlaneF& plane = node->plane;
        const RHXu32 frontFace = m_faces.Count();
        m_faces.PushBack({{-plane.x, -plane.y, -plane.z, -plane.d}, 0, 0, 0});
        const RHXu32 backFace = m_faces.Count();
        m_faces.PushBack({plane, 0, 0, 0});
        const RHXu32 t = ++m_tagCounter;
        const RHXu32 base = 2 * t;
        auto classify = [&](RHXu32 v) {
            Vertex& vertex = m_vertices[v];
            if (vertex.tag < base)
                vertex.tag = plane.DistToPlane(vertex.point) < 0.0f ? base + 1 : base;
            return vertex.tag == base + 1; // true: behind
        };

        RHXi32 frontChain = kNoEdge;
        RHXi32 backChain = kNoEdge;
        for (RHXi32 e = top.chain; e != kNoEdge; e = m_edges[static_cast<RHXu32>(e)].next)
        {
            const Edge edge = m_edges[static_cast<RHXu32>(e)];
            const bool back0 = classify(edge.vertex[0]);
            const bool back1 = classify(edge.vertex[1]);
            if (back0 == back1)
            {
                RHXi32& chain = back0 ? backChain : frontChain;
                chain = AddEdge(edge.vertex[0], edge.vertex[1], edge.face[0], edge.face[1], chain);
                continue;
            }
            const CPoint3F a = m_vertices[edge.vertex[0]].point;
            const CPoint3F b = m_vertices[edge.vertex[1]].point;
            const RHXf32 da = plane.DistToPlane(a);
            const RHXf32 db = plane.DistToPlane(b);
            if (da == db)
                continue; // parallel to the plane: no crossing vertex
            const RHXf32 s = da / (da - db);
            m_vertices.PushBack({a + (b - a) * s, base});
            const RHXu32 cut = m_vertices.Count() - 1;
            const RHXu32 frontVertex = back0 ? edge.vertex[1] : edge.vertex[0];
            const RHXu32 backVertex = back0 ? edge.vertex[0] : edge.vertex[1];
            frontChain = AddEdge(frontVertex, cut, edge.face[0], edge.face[1], frontChain);
            backChain = AddEdge(backVertex, cut, edge.face[0], edge.face[1], backChain);
            for (RHXu32 f : edge.face)
            {
                Face& face = m_faces[f];
                if (face.slotTag != base)
                {
                    face.slotTag = base;
                    face.vertexSlot = cut;
                    continue;
                }
                const RHXu32 slotted = face.vertexSlot;
                frontChain = AddEdge(slotted, cut, f, frontFace, frontChain);
                backChain = AddEdge(slotted, cut, f, backFace, backChain);
            }
        }
        if (node->front && frontChain != kNoEdge)
            stack.push_back({frontChain, node->front});
        if (node->back && backChain != kNoEdge)
            stack.push_back({backChain, node->back});
    }
}

bool CPolytope::FindDeepestPoint(const CPoint3F& direction, Result* result) const
{
    if (!result || m_volumes.Count() <= 1)
        return false;
    RHXf32 best = result->object ? result->dot : 1e30f;
    bool found = false;
    for (RHXu32 v = 1; v < m_volumes.Count(); ++v)
    {
        const Volume& volume = m_volumes[v];
        for (RHXi32 e = volume.firstEdge; e != kNoEdge; e = m_edges[static_cast<RHXu32>(e)].next)
        {
            const Edge& edge = m_edges[static_cast<RHXu32>(e)];
            if (m_faces[edge.face[0]].boxFlag && m_faces[edge.face[1]].boxFlag)
                continue;
            for (RHXu32 vi : edge.vertex)
            {
                const CPoint3F& p = m_vertices[vi].point;
                const RHXf32 d = CPoint3F::Dot(p, direction);
                if (!(d < best))
                    continue;
                best = d;
                found = true;
                result->object = volume.object;
                result->leafValue = volume.leafValue;
                result->point = p;
                result->dot = d;
                RHXf32 least = 1.0f;
                for (RHXu32 f : edge.face)
                {
                    const RHXf32 nd = CPoint3F::Dot(m_faces[f].plane.Normal(), direction);
                    if (nd < least)
                    {
                        least = nd;
                        result->plane = m_faces[f].plane;
                    }
                }
            }
        }
    }
    return found;
}

void CPolytope::ExtrudeFace(RHXu32 faceIndex, const CPoint3F& vector, CPolytope* out)
{
    if (!out || out == this)
        return;
    out->Clear();
    if (m_volumes.Empty() || faceIndex >= m_faces.Count())
        return;
    const CPlaneF plane = m_faces[faceIndex].plane;
    out->m_faces.PushBack({{-plane.x, -plane.y, -plane.z, -plane.d}, 1, 0, 0});
    out->m_faces.PushBack({plane, 1, 0, 0});

    // The edges of volume 0 that border the face, in chain order, each with its side face.
    std::vector<RHXu32> border;
    for (RHXi32 e = m_volumes[0].firstEdge; e != kNoEdge; e = m_edges[static_cast<RHXu32>(e)].next)
    {
        const Edge& edge = m_edges[static_cast<RHXu32>(e)];
        if (edge.face[0] == faceIndex || edge.face[1] == faceIndex)
        {
            border.push_back(static_cast<RHXu32>(e));
            out->m_faces.PushBack({plane, 1, 0, 0});
        }
    }

    const RHXu32 tag = 2 * (++m_tagCounter);
    std::vector<RHXu32> bottomOf(m_vertices.Count(), 0);
    RHXi32 last = kNoEdge;
    auto chain = [&](RHXu32 v0, RHXu32 v1, RHXu32 f0, RHXu32 f1) {
        out->m_edges.PushBack({{v0, v1}, {f0, f1}, kNoEdge});
        const RHXi32 index = static_cast<RHXi32>(out->m_edges.Count() - 1);
        if (last == kNoEdge)
            out->m_volumes.PushBack({index, -1, nullptr});
        else
            out->m_edges[static_cast<RHXu32>(last)].next = index;
        last = index;
    };
    for (size_t k = 0; k < border.size(); ++k)
    {
        const Edge& edge = m_edges[border[k]];
        const RHXu32 side = static_cast<RHXu32>(2 + k);
        for (RHXu32 v : edge.vertex)
        {
            if (m_vertices[v].tag == tag)
                continue;
            m_vertices[v].tag = tag;
            // The side faces this vertex borders: this edge's and the other border edge's.
            RHXu32 other = side;
            for (size_t j = 0; j < border.size(); ++j)
            {
                const Edge& e2 = m_edges[border[j]];
                if (j != k && (e2.vertex[0] == v || e2.vertex[1] == v))
                    other = static_cast<RHXu32>(2 + j);
            }
            const CPoint3F p = m_vertices[v].point;
            out->m_vertices.PushBack({p, 0});
            out->m_vertices.PushBack({p + vector, 0});
            bottomOf[v] = out->m_vertices.Count() - 2;
            chain(bottomOf[v], bottomOf[v] + 1, side, other);
        }
    }
    for (size_t k = 0; k < border.size(); ++k)
    {
        const Edge& edge = m_edges[border[k]];
        const RHXu32 side = static_cast<RHXu32>(2 + k);
        const RHXu32 b0 = bottomOf[edge.vertex[0]];
        const RHXu32 b1 = bottomOf[edge.vertex[1]];
        chain(b0, b1, 0, side);
        chain(b0 + 1, b1 + 1, 1, side);
    }
}

void CPolytope::Render() const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glVertex3f || !gl.glColor3f || !gl.glEnd)
        return;
    for (RHXu32 v = 0; v < m_volumes.Count(); ++v)
    {
        const RHXf32 grey = v == 0 ? 0.5f : 1.0f;
        gl.glColor3f(grey, grey, grey);
        gl.glBegin(GL_LINES);
        for (RHXi32 e = m_volumes[v].firstEdge; e != kNoEdge; e = m_edges[static_cast<RHXu32>(e)].next)
        {
            const Edge& edge = m_edges[static_cast<RHXu32>(e)];
            const CPoint3F& a = m_vertices[edge.vertex[0]].point;
            const CPoint3F& b = m_vertices[edge.vertex[1]].point;
            gl.glVertex3f(a.x, a.y, a.z);
            gl.glVertex3f(b.x, b.y, b.z);
        }
        gl.glEnd();
    }
}
