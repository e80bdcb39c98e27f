#include "Graphics/Landscape/TerrainConvex.h"

#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/RenderableObject.h"

namespace
{
// What one kind of terrain convex consists of; edges and faces name the square points p0..p3.
struct ConvexLayout
{
    RHXu32 vertexCount;
    RHXu32 vertices[4];
    RHXu32 edgeCount;
    RHXu32 edges[3][2];
    RHXu32 faceCount;
    struct
    {
        RHXu32 normal; // 1 or 2
        RHXu32 points[3];
    } faces[2];
};

// [kind][split]: kind 0 the whole square, 1 the first of a pair, 2 the second.
constexpr ConvexLayout kLayouts[3][2] = {
    {
        // Unsplit: diagonal p1-p3.
        {4, {0, 1, 2, 3}, 3, {{0, 1}, {1, 2}, {1, 3}}, 2, {{1, {0, 1, 3}}, {2, {1, 2, 3}}}},
        // Split: diagonal p0-p2.
        {4, {0, 1, 2, 3}, 3, {{0, 1}, {1, 2}, {0, 2}}, 2, {{1, {0, 1, 2}}, {2, {0, 2, 3}}}},
    },
    {
        {3, {0, 1, 3, 0}, 2, {{0, 1}, {1, 3}, {0, 0}}, 1, {{1, {0, 1, 3}}, {0, {0, 0, 0}}}},
        {3, {0, 1, 2, 0}, 2, {{0, 1}, {1, 2}, {0, 0}}, 1, {{1, {0, 1, 2}}, {0, {0, 0, 0}}}},
    },
    {
        {3, {1, 2, 3, 0}, 2, {{1, 2}, {3, 1}, {0, 0}}, 1, {{2, {1, 2, 3}}, {0, {0, 0, 0}}}},
        {3, {0, 2, 3, 0}, 1, {{0, 2}, {0, 0}, {0, 0}}, 1, {{2, {0, 2, 3}}, {0, {0, 0, 0}}}},
    },
};

const ConvexLayout& LayoutOf(const CTerrainConvex& convex)
{
    const RHXu32 kind = !convex.m_paired ? 0u : convex.m_first ? 1u : 2u;
    return kLayouts[kind][convex.m_split ? 1 : 0];
}

// The position of square point p in the layout's vertex list.
RHXu32 PositionOf(const ConvexLayout& layout, RHXu32 p)
{
    for (RHXu32 i = 0; i < layout.vertexCount; ++i)
        if (layout.vertices[i] == p)
            return i;
    return 0;
}
} // namespace

CTerrainConvex::CTerrainConvex()
{
    m_type = kConvexTypeTerrain;
}

CTerrainConvex::~CTerrainConvex()
{
    if (m_partner && m_partner->m_partner == this)
        m_partner->m_partner = nullptr;
}

void CTerrainConvex::Pair(CTerrainConvex* first, CTerrainConvex* second)
{
    first->m_partner = second;
    second->m_partner = first;
    first->m_paired = second->m_paired = true;
    first->m_first = true;
    second->m_first = false;
}

void CTerrainConvex::BoxInTransform(CBox3F* out, const CMatrixF&, const CPoint3F&)
{
    *out = m_worldBox;
}

void CTerrainConvex::ObjectWorldBox(CBox3F* out)
{
    *out = m_worldBox;
}

RHXu32 CTerrainConvex::VertexList(RHXu32 out[4]) const
{
    const ConvexLayout& layout = LayoutOf(*this);
    for (RHXu32 i = 0; i < layout.vertexCount; ++i)
        out[i] = layout.vertices[i];
    return layout.vertexCount;
}

void CTerrainConvex::SupportPoint(CPoint3F* out, const CPoint3F& direction) const
{
    const ConvexLayout& layout = LayoutOf(*this);
    RHXu32 best = layout.vertices[0];
    RHXf32 bestDot = CPoint3F::Dot(m_points[best], direction);
    for (RHXu32 i = 1; i < layout.vertexCount; ++i)
    {
        const RHXf32 d = CPoint3F::Dot(m_points[layout.vertices[i]], direction);
        if (d > bestDot)
        {
            bestDot = d;
            best = layout.vertices[i];
        }
    }
    *out = m_points[best];
}

void CTerrainConvex::CollectFeatures(const CMatrixF& matrix, const CPoint3F&, CConvexFeatureSet* features)
{
    const ConvexLayout& layout = LayoutOf(*this);
    features->m_object = m_object;
    const RHXu32 base = features->m_vertices.Count();
    for (RHXu32 i = 0; i < layout.vertexCount; ++i)
        features->AddVertex(matrix.MulP(m_points[layout.vertices[i]]));
    for (RHXu32 e = 0; e < layout.edgeCount; ++e)
        features->AddEdge(base + PositionOf(layout, layout.edges[e][0]), base + PositionOf(layout, layout.edges[e][1]));
    for (RHXu32 f = 0; f < layout.faceCount; ++f)
    {
        const auto& face = layout.faces[f];
        features->AddFace(face.normal == 1 ? m_normal1 : m_normal2, base + PositionOf(layout, face.points[0]),
                          base + PositionOf(layout, face.points[1]), base + PositionOf(layout, face.points[2]));
    }
}

void CTerrainConvex::AppendPolygons(CAbstractPolygonList* list)
{
    const ConvexLayout& layout = LayoutOf(*this);
    if (m_object)
        list->SetTransform(m_object->GetTransform(), m_object->GetScale());
    list->SetCurrentObject(m_object);
    RHXu32 index[4] = {};
    for (RHXu32 i = 0; i < layout.vertexCount; ++i)
        index[layout.vertices[i]] = list->AddPoint(m_points[layout.vertices[i]]);
    for (RHXu32 f = 0; f < layout.faceCount; ++f)
    {
        const auto& face = layout.faces[f];
        list->Begin(0, face.normal == 1 ? 0u : 1u);
        for (RHXu32 p : face.points)
            list->Vertex(index[p]);
        list->PlaneFromPoints(index[face.points[0]], index[face.points[1]], index[face.points[2]]);
        list->End();
    }
}
