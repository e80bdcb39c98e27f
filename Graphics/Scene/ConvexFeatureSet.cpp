// Contact generation between the feature sets of two convexes.
#include "Graphics/Scene/ConvexFeatureSet.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Scene/CollisionContact.h"

bool CConvexFeatureSet::Collide(const CConvexFeatureSet& other, CCollisionContactList* list, RHXf32 tolerance) const
{
    for (const CPoint3F& vertex : m_vertices)
        other.TestVertex(vertex, list, false, tolerance);
    for (const CPoint3F& vertex : other.m_vertices)
    {
        const RHXu32 before = list->count;
        TestVertex(vertex, list, true, tolerance);
        // The contact lies on this set's face but the hit object is the other one.
        for (RHXu32 i = before; i < list->count; ++i)
        {
            list->contacts[i].object = other.m_object;
            list->contacts[i].material = other.m_material;
        }
    }
    for (const Edge& edge : m_edges)
        other.TestEdge(m_vertices[edge.vertex[0]], m_vertices[edge.vertex[1]], list, tolerance);
    return true;
}

void CConvexFeatureSet::TestVertex(const CPoint3F& point, CCollisionContactList* list, bool flip,
                                   RHXf32 tolerance) const
{
    for (const Face& face : m_faces)
    {
        if (list->IsFull())
            return;
        const CPoint3F& t1 = m_vertices[face.vertex[0]];
        const CPoint3F& t2 = m_vertices[face.vertex[1]];
        const CPoint3F& t3 = m_vertices[face.vertex[2]];
        const CPoint3F& n = face.normal;
        const RHXf32 distance = std::fabs(CPoint3F::Dot(n, point - t1));
        if (distance > tolerance)
            continue;
        // Inside when on the inner side of (or on) all three edges.
        const CPoint3F* corners[4] = {&t1, &t2, &t3, &t1};
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k)
        {
            const CPoint3F& a = *corners[k];
            const CPoint3F e = *corners[k + 1] - a;
            inside = CPoint3F::Dot(point - a, CPoint3F::Cross(n, e)) <= 0.0f;
        }
        if (!inside)
            continue;
        CCollisionContact* contact = list->Add();
        contact->point = point;
        contact->normal = flip ? -n : n;
        contact->material = m_material;
        contact->object = m_object;
        contact->distance = distance;
    }
}

void CConvexFeatureSet::TestEdge(const CPoint3F& start, const CPoint3F& end, CCollisionContactList* list,
                                 RHXf32 tolerance) const
{
    for (const Edge& edge : m_edges)
    {
        if (list->IsFull())
            return;
        const CPoint3F& a = m_vertices[edge.vertex[0]];
        const CPoint3F& b = m_vertices[edge.vertex[1]];
        if (CPoint3F::Cross(b - a, end - start).LenSquared() < kParallelEdges)
            continue;
        CPoint3F onThis, onOther;
        const RHXf32 squared = ClosestPointsOfSegments(start, end, a, b, &onThis, &onOther);
        if (squared > tolerance * tolerance)
            continue;
        CPoint3F normal = onThis - onOther;
        if (normal.x * normal.x <= kShortNormal && normal.y * normal.y <= kShortNormal &&
            normal.z * normal.z <= kShortNormal)
            normal = {0.0f, 0.0f, 1.0f};
        else
            normal.NormalizeUnit();
        CCollisionContact* contact = list->Add();
        contact->point = onThis;
        contact->normal = normal;
        contact->material = m_material;
        contact->object = m_object;
        contact->distance = std::sqrt(squared);
    }
}

namespace
{
CPoint3F At(const CPoint3F& origin, const CPoint3F& direction, RHXf32 t)
{
    return origin + direction * t;
}

RHXf32 Clamp01(RHXf32 v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

RHXf32 ClosestPointsOfSegments(const CPoint3F& p0, const CPoint3F& p1, const CPoint3F& q0, const CPoint3F& q1,
                               CPoint3F* onFirst, CPoint3F* onSecond)
{
    const CPoint3F d1 = p1 - p0;
    const CPoint3F d2 = q1 - q0;
    const CPoint3F r = p0 - q0;
    const RHXf32 a = CPoint3F::Dot(d1, d1);
    const RHXf32 c = CPoint3F::Dot(d2, d2);
    const RHXf32 b = -CPoint3F::Dot(d1, d2);
    const RHXf32 e = CPoint3F::Dot(d1, r);
    const RHXf32 f = CPoint3F::Dot(d2, r);
    // The squared distance is |r + s.d1 - t.d2|^2; its gradient vanishes where
    // a.s + b.t = -e and b.s + c.t = f.
    auto squaredAt = [&](RHXf32 s, RHXf32 t) { return (At(p0, d1, s) - At(q0, d2, t)).LenSquared(); };

    RHXf32 bestS = 0.0f, bestT = 0.0f;
    const RHXf32 det = a * c - b * b;
    bool inside = false;
    if (std::fabs(det) >= kParallelSegments)
    {
        const RHXf32 s = (-e * c - b * f) / det;
        const RHXf32 t = (a * f + b * e) / det;
        if (s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)
        {
            bestS = s;
            bestT = t;
            inside = true;
        }
    }
    if (!inside)
    {
        // The minimum lies on the square's boundary (for parallel segments, with one parameter at
        // an end of its range): the best of the four sides, each minimised along its free parameter.
        RHXf32 best = -1.0f;
        auto consider = [&](RHXf32 s, RHXf32 t) {
            const RHXf32 squared = squaredAt(s, t);
            if (best < 0.0f || squared < best)
            {
                best = squared;
                bestS = s;
                bestT = t;
            }
        };
        for (RHXf32 s : {0.0f, 1.0f})
            consider(s, c > 0.0f ? Clamp01((f - s * b) / c) : 0.0f);
        for (RHXf32 t : {0.0f, 1.0f})
            consider(a > 0.0f ? Clamp01((-e - t * b) / a) : 0.0f, t);
    }
    *onFirst = At(p0, d1, bestS);
    *onSecond = At(q0, d2, bestT);
    return std::fabs((*onFirst - *onSecond).LenSquared());
}
