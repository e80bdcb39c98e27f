// The clipping list that stops at its first hit.
#include "Graphics/Scene/EarlyOutPolygonList.h"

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
