// The shape hull convex: support point over the hull's points, features near a support plane and
// the hull's triangles as polygons.
#include "Graphics/Actor/ActorStaticConvex.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/RenderableObject.h"

CActorStaticConvex::CActorStaticConvex()
{
    m_type = kConvexTypeActorStatic;
}

void CActorStaticConvex::SetHull(const CActorGeometry::Hull* hull)
{
    m_hull = hull;
    m_hullBox = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    if (!hull || hull->points.empty())
        return;
    m_hullBox = {hull->points[0], hull->points[0]};
    for (const CPoint3F& p : hull->points)
    {
        m_hullBox.min = {std::min(m_hullBox.min.x, p.x), std::min(m_hullBox.min.y, p.y),
                         std::min(m_hullBox.min.z, p.z)};
        m_hullBox.max = {std::max(m_hullBox.max.x, p.x), std::max(m_hullBox.max.y, p.y),
                         std::max(m_hullBox.max.z, p.z)};
    }
}

void CActorStaticConvex::SupportPoint(CPoint3F* out, const CPoint3F& direction) const
{
    out->SetZero();
    if (!m_hull || m_hull->points.empty())
        return;
    RHXf32 best = CPoint3F::Dot(direction, m_hull->points[0]);
    *out = m_hull->points[0];
    for (const CPoint3F& p : m_hull->points)
    {
        const RHXf32 d = CPoint3F::Dot(direction, p);
        if (d > best)
        {
            best = d;
            *out = p;
        }
    }
}

void CActorStaticConvex::CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features)
{
    features->m_material = kNoPolygonMaterial;
    features->m_object = m_object;
    if (!m_hull || m_hull->points.empty())
        return;
    CPoint3F n = direction;
    n.NormalizeUnit();
    CPoint3F support;
    SupportPoint(&support, n);
    const RHXf32 top = CPoint3F::Dot(n, support);
    const std::vector<CPoint3F>& points = m_hull->points;
    // The feature-set index of each hull point near the plane (-1: not near).
    std::vector<RHXi32> index(points.size(), -1);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (top - CPoint3F::Dot(n, points[i]) < kFeatureBand)
            index[i] = static_cast<RHXi32>(features->AddVertex(matrix.MulP(points[i])));
    const std::vector<RHXu16>& tris = m_hull->triangles;
    // An edge shared by two triangles is added once.
    std::vector<std::pair<RHXu32, RHXu32>> edges;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
    {
        const RHXu16 corner[3] = {tris[t], tris[t + 1], tris[t + 2]};
        bool all = true;
        for (int k = 0; k < 3; ++k)
        {
            const RHXu16 a = corner[k], b = corner[(k + 1) % 3];
            if (a >= points.size() || b >= points.size() || index[a] < 0 || index[b] < 0)
            {
                all = false;
                continue;
            }
            const RHXu32 ia = static_cast<RHXu32>(index[a]), ib = static_cast<RHXu32>(index[b]);
            const std::pair<RHXu32, RHXu32> edge{std::min(ia, ib), std::max(ia, ib)};
            if (std::find(edges.begin(), edges.end(), edge) == edges.end())
            {
                edges.push_back(edge);
                features->AddEdge(edge.first, edge.second);
            }
        }
        if (!all)
            continue;
        CPoint3F normal = CPoint3F::Cross(points[corner[1]] - points[corner[0]], points[corner[2]] - points[corner[0]]);
        normal = matrix.MulV(normal);
        normal.NormalizeUnit();
        features->AddFace(normal, static_cast<RHXu32>(index[corner[0]]), static_cast<RHXu32>(index[corner[1]]),
                          static_cast<RHXu32>(index[corner[2]]));
    }
}

void CActorStaticConvex::AppendPolygons(CAbstractPolygonList* list)
{
    list->SetTransform(ObjectTransform(), ObjectScale());
    list->SetCurrentObject(m_object);
    if (!m_hull || m_hull->points.empty())
        return;
    RHXu32 first = 0;
    for (std::size_t i = 0; i < m_hull->points.size(); ++i)
    {
        const RHXu32 at = list->AddPoint(m_hull->points[i]);
        if (i == 0)
            first = at;
    }
    const std::vector<RHXu16>& tris = m_hull->triangles;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
    {
        if (tris[t] >= m_hull->points.size() || tris[t + 1] >= m_hull->points.size() ||
            tris[t + 2] >= m_hull->points.size())
            continue;
        list->Begin(kNoPolygonMaterial, static_cast<RHXu32>(t / 3));
        // Polygon lists take their corners clockwise seen from outside (as the box convex writes
        // them); the hull's triangles run counter-clockwise, so they go in reversed.
        list->Vertex(first + tris[t]);
        list->Vertex(first + tris[t + 2]);
        list->Vertex(first + tris[t + 1]);
        list->PlaneFromPoints(first + tris[t], first + tris[t + 2], first + tris[t + 1]);
        list->End();
    }
}

void CActorStaticConvex::BoxInTransform(CBox3F* out, const CMatrixF& matrix, const CPoint3F& scale)
{
    out->min = {m_hullBox.min.x * scale.x, m_hullBox.min.y * scale.y, m_hullBox.min.z * scale.z};
    out->max = {m_hullBox.max.x * scale.x, m_hullBox.max.y * scale.y, m_hullBox.max.z * scale.z};
    if (out->min.x > out->max.x)
        std::swap(out->min.x, out->max.x);
    if (out->min.y > out->max.y)
        std::swap(out->min.y, out->max.y);
    if (out->min.z > out->max.z)
        std::swap(out->min.z, out->max.z);
    CMatrixF m = matrix;
    MathRoutineTable.MatrixTransformBox(&m, &out->min, &out->max);
}

void CActorStaticConvex::ObjectWorldBox(CBox3F* out)
{
    BoxInTransform(out, ObjectTransform(), ObjectScale());
}
