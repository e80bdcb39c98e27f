// The clipping polygon lists' shared part (outside masks, whole-polygon accept and reject, the
// plane-by-plane clip) and the list that keeps what survives.
#include "Graphics/Scene/ClippedPolygonList.h"

#include <cassert>
#include <cstring>

namespace
{
void Truncate(CDynamicArray<RHXu32>& array, RHXu32 count)
{
    while (array.Count() > count)
        array.PopBack();
}

const CPlaneF kNoPlane{0.0f, 0.0f, 1.0f, 0.0f};
} // namespace

CClippingPolygonList::CClippingPolygonList()
{
    m_indices.Resize(kReservedIndices);
    m_indices.Clear();
}

bool CClippingPolygonList::AddClipPlane(const CPlaneF& plane)
{
    assert(m_clipPlanes.Count() < kMaxClipPlanes && "a clipping list takes at most 32 clip planes");
    if (m_clipPlanes.Count() >= kMaxClipPlanes)
        return false;
    m_clipPlanes.PushBack(plane);
    return true;
}

RHXu32 CClippingPolygonList::OutsideMask(const CPoint3F& p) const
{
    const CPlaneF* planes = m_clipPlanes.Data();
    const RHXu32 count = m_clipPlanes.Count();
    RHXu32 mask = 0;
    RHXu32 i = 0;
    // Four planes a step.
    for (; i + 4 <= count; i += 4)
    {
        const RHXu32 b0 = planes[i].DistToPlane(p) > 0.0f;
        const RHXu32 b1 = planes[i + 1].DistToPlane(p) > 0.0f;
        const RHXu32 b2 = planes[i + 2].DistToPlane(p) > 0.0f;
        const RHXu32 b3 = planes[i + 3].DistToPlane(p) > 0.0f;
        mask |= (b0 | (b1 << 1) | (b2 << 2) | (b3 << 3)) << i;
    }
    for (; i < count; ++i)
        if (planes[i].DistToPlane(p) > 0.0f)
            mask |= 1u << i;
    return mask;
}

RHXu32 CClippingPolygonList::StorePoint(const CPoint3F& point)
{
    CClipVertex vertex;
    vertex.point = MapPoint(point);
    vertex.outsideMask = OutsideMask(vertex.point);
    m_vertices.PushBack(vertex);
    return m_vertices.Count() - 1;
}

RHXu32 CClippingPolygonList::AddPlane(const CPlaneF& plane)
{
    m_planes.PushBack(MapPlane(plane));
    return m_planes.Count() - 1;
}

CPlaneF CClippingPolygonList::GetPlane(RHXu32 index) const
{
    assert(index < m_planes.Count());
    return index < m_planes.Count() ? m_planes[index] : kNoPlane;
}

void CClippingPolygonList::BeginPolygon(RHXu32 material, RHXu32 surfaceKey)
{
    Polygon polygon{};
    polygon.record.plane = kNoPlane;
    polygon.record.object = m_object;
    polygon.record.material = material;
    polygon.record.vertexStart = m_indices.Count();
    polygon.record.vertexCount = 0;
    polygon.record.surfaceKey = surfaceKey;
    polygon.flags = 1;
    m_polygons.PushBack(polygon);
}

void CClippingPolygonList::SetPolygonPlane(const CPlaneF& plane)
{
    assert(!m_polygons.Empty());
    if (!m_polygons.Empty())
        m_polygons.Last().record.plane = plane;
}

void CClippingPolygonList::SetPolygonPlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c)
{
    const RHXu32 n = m_vertices.Count();
    assert(!m_polygons.Empty() && a < n && b < n && c < n);
    if (!m_polygons.Empty() && a < n && b < n && c < n)
        m_polygons.Last().record.plane.Set(m_vertices[a].point, m_vertices[b].point, m_vertices[c].point);
}

void CClippingPolygonList::RemoveLastPolygon()
{
    Truncate(m_indices, m_polygons.Last().record.vertexStart);
    m_polygons.PopBack();
}

bool CClippingPolygonList::ClipRing(RHXu32 ringStart, RHXu32 ringEnd, RHXu32 j)
{
    const CPlaneF plane = m_clipPlanes[j];
    const RHXu32 bit = 1u << j;
    const RHXu32 newStart = m_indices.Count();
    RHXu32 previous = m_indices[ringEnd - 1];
    for (RHXu32 k = ringStart; k < ringEnd; ++k)
    {
        const RHXu32 current = m_indices[k];
        const CClipVertex from = m_vertices[previous];
        const CClipVertex to = m_vertices[current];
        if ((from.outsideMask ^ to.outsideMask) & bit)
        {
            const CPoint3F direction = to.point - from.point;
            const RHXf32 along = CPoint3F::Dot(plane.Normal(), direction);
            const RHXf32 t = along != 0.0f ? -plane.DistToPlane(from.point) / along : 0.0f;
            CClipVertex cut;
            cut.point = from.point + direction * t;
            // Only the first later plane the new corner lies beyond matters: the clip against
            // that plane removes the corner before any plane after it is looked at.
            cut.outsideMask = 0;
            for (RHXu32 later = j + 1; later < m_clipPlanes.Count(); ++later)
                if (m_clipPlanes[later].DistToPlane(cut.point) > 0.0f)
                {
                    cut.outsideMask = 1u << later;
                    break;
                }
            m_vertices.PushBack(cut);
            m_indices.PushBack(m_vertices.Count() - 1);
        }
        if (!(to.outsideMask & bit))
            m_indices.PushBack(current);
        previous = current;
    }
    return m_indices.Count() - newStart >= 3;
}

bool CClippingPolygonList::ClipPolygon()
{
    if (m_polygons.Empty())
        return false;
    CPolygonRecord& polygon = m_polygons.Last().record;
    if (CPoint3F::Dot(m_cullNormal, polygon.plane.Normal()) > 0.0f)
    {
        RemoveLastPolygon();
        return false;
    }
    const RHXu32 start = polygon.vertexStart;
    const RHXu32 end = m_indices.Count();
    RHXu32 unionMask = 0;
    RHXu32 commonMask = ~0u;
    for (RHXu32 i = start; i < end; ++i)
    {
        const RHXu32 index = m_indices[i];
        assert(index < m_vertices.Count());
        if (index >= m_vertices.Count())
        {
            // A corner that names no stored point: the polygon cannot be placed.
            RemoveLastPolygon();
            return false;
        }
        unionMask |= m_vertices[index].outsideMask;
        commonMask &= m_vertices[index].outsideMask;
    }
    if (unionMask == 0)
    {
        polygon.vertexCount = end - start;
        return true;
    }
    if (commonMask != 0)
    {
        RemoveLastPolygon();
        return false;
    }
    // Straddled planes, judged from the corners the polygon had before clipping.
    const RHXu32 straddled = unionMask & ~commonMask;
    RHXu32 ringStart = start;
    RHXu32 ringEnd = end;
    for (RHXu32 j = 0; j < m_clipPlanes.Count(); ++j)
    {
        if (!(straddled & (1u << j)))
            continue;
        const RHXu32 next = m_indices.Count();
        if (!ClipRing(ringStart, ringEnd, j))
        {
            RemoveLastPolygon();
            return false;
        }
        ringStart = next;
        ringEnd = m_indices.Count();
    }
    const RHXu32 count = ringEnd - ringStart;
    std::memmove(m_indices.Data() + start, m_indices.Data() + ringStart, count * sizeof(RHXu32));
    Truncate(m_indices, start + count);
    m_polygons.Last().record.vertexCount = count;
    return true;
}

void CClippingPolygonList::RenderPolygons() const
{
    DrawPolygons(m_vertices.Data(), sizeof(CClipVertex), m_vertices.Count(), m_indices.Data(), m_polygons.Data(),
                 sizeof(Polygon), m_polygons.Count(), false);
}

void CClippedPolygonList::PlaneByIndex(RHXu32 index)
{
    SetPolygonPlane(GetPlane(index));
}

void CClippedPolygonList::Clear()
{
    m_polygons.Clear();
    m_vertices.Clear();
    m_indices.Clear();
    m_planes.Clear();
}
