// The polygon list that keeps every polygon.
#include "Graphics/Scene/ConcretePolygonList.h"

#include <cassert>

CConcretePolygonList::CConcretePolygonList()
{
    m_indices.Resize(kReservedIndices);
    m_indices.Clear();
}

void CConcretePolygonList::Clear()
{
    m_polygons.Clear();
    m_points.Clear();
    m_indices.Clear();
    m_planes.Clear();
}

RHXu32 CConcretePolygonList::AddPoint(const CPoint3F& point)
{
    m_points.PushBack(MapPoint(point));
    return m_points.Count() - 1;
}

RHXu32 CConcretePolygonList::AddPlane(const CPlaneF& plane)
{
    m_planes.PushBack(MapPlane(plane));
    return m_planes.Count() - 1;
}

void CConcretePolygonList::Begin(RHXu32 material, RHXu32 surfaceKey)
{
    CPolygonRecord polygon{};
    polygon.object = m_object;
    polygon.material = material;
    polygon.vertexStart = m_indices.Count();
    polygon.vertexCount = 0;
    polygon.surfaceKey = surfaceKey;
    polygon.plane = {0.0f, 0.0f, 1.0f, 0.0f};
    m_polygons.PushBack(polygon);
}

void CConcretePolygonList::PlaneByIndex(RHXu32 index)
{
    assert(!m_polygons.Empty() && index < m_planes.Count());
    if (!m_polygons.Empty() && index < m_planes.Count())
        m_polygons.Last().plane = m_planes[index];
}

void CConcretePolygonList::Plane(const CPlaneF& plane)
{
    assert(!m_polygons.Empty());
    if (!m_polygons.Empty())
        m_polygons.Last().plane = MapPlane(plane);
}

void CConcretePolygonList::PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c)
{
    const RHXu32 n = m_points.Count();
    assert(!m_polygons.Empty() && a < n && b < n && c < n);
    if (!m_polygons.Empty() && a < n && b < n && c < n)
        m_polygons.Last().plane.Set(m_points[a], m_points[b], m_points[c]);
}

void CConcretePolygonList::Vertex(RHXu32 index)
{
    m_indices.PushBack(index);
}

void CConcretePolygonList::End()
{
    if (m_polygons.Empty())
        return;
    CPolygonRecord& polygon = m_polygons.Last();
    polygon.vertexCount = m_indices.Count() - polygon.vertexStart;
}

CPlaneF CConcretePolygonList::GetPlane(RHXu32 index) const
{
    assert(index < m_planes.Count());
    return index < m_planes.Count() ? m_planes[index] : CPlaneF{0.0f, 0.0f, 1.0f, 0.0f};
}

void CConcretePolygonList::Render() const
{
    DrawPolygons(m_points.Data(), sizeof(CPoint3F), m_points.Count(), m_indices.Data(), m_polygons.Data(),
                 sizeof(CPolygonRecord), m_polygons.Count(), true);
}
