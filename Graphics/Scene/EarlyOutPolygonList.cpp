// The clipping list that stops at its first hit.
#include "Graphics/Scene/EarlyOutPolygonList.h"

#include "Graphics/Scene/Polyhedron.h"

RHXu32 CEarlyOutPolygonList::AddPoint(const CPoint3F& point)
{
    if (m_hit)
        return 0;
    const RHXu32 index = StorePoint(point);
    if (m_vertices[index].outsideMask == 0)
        m_hit = 1;
    return index;
}

void CEarlyOutPolygonList::Begin(RHXu32 material, RHXu32 surfaceKey)
{
    if (!m_hit)
        BeginPolygon(material, surfaceKey);
}

void CEarlyOutPolygonList::PlaneByIndex(RHXu32 index)
{
    if (!m_hit)
        SetPolygonPlane(GetPlane(index));
}

void CEarlyOutPolygonList::Plane(const CPlaneF& plane)
{
    if (!m_hit)
        SetPolygonPlane(MapPlane(plane));
}

void CEarlyOutPolygonList::PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c)
{
    if (!m_hit)
        SetPolygonPlaneFromPoints(a, b, c);
}

void CEarlyOutPolygonList::Vertex(RHXu32 index)
{
    if (!m_hit)
        m_indices.PushBack(index);
}

void CEarlyOutPolygonList::End()
{
    if (!m_hit && ClipPolygon())
        m_hit = 1;
}

void CEarlyOutPolygonList::Clear()
{
    m_polygons.Clear();
    m_vertices.Clear();
    m_indices.Clear();
    m_planes.Clear();
    m_hit = 0;
}

void CEarlyOutPolygonList::SetClipVolume(const CPolyhedron& volume)
{
    CPoint3F middle{0.0f, 0.0f, 0.0f};
    const RHXu32 points = volume.m_points.Count();
    for (RHXu32 i = 0; i < points; ++i)
        middle = middle + volume.m_points[i];
    if (points > 0)
        middle = middle * (1.0f / static_cast<RHXf32>(points));
    Clear();
    ClearClipPlanes();
    for (RHXu32 i = 0; i < volume.m_planes.Count(); ++i)
    {
        CPlaneF plane = volume.m_planes[i];
        if (points > 0 && plane.DistToPlane(middle) > 0.0f)
            plane = CPlaneF{-plane.x, -plane.y, -plane.z, -plane.d};
        AddClipPlane(plane);
    }
}

void CEarlyOutPolygonList::SetObjectSpace(const CMatrixF& worldToObject, const CPoint3F& scale)
{
    CMatrixF inverseScale;
    inverseScale.Identity();
    inverseScale.Scale({scale.x != 0.0f ? 1.0f / scale.x : 0.0f, scale.y != 0.0f ? 1.0f / scale.y : 0.0f,
                        scale.z != 0.0f ? 1.0f / scale.z : 0.0f});
    CMatrixF base;
    base.SetProduct(inverseScale, worldToObject);
    SetBaseMatrix(base);
}
