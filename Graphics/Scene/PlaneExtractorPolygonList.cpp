// The polygon list that keeps the distinct planes.
#include "Graphics/Scene/PlaneExtractorPolygonList.h"

#include <cassert>
#include <cmath>

RHXu32 CPlaneExtractorPolygonList::AddPoint(const CPoint3F& point)
{
    m_points.PushBack(MapPoint(point));
    return m_points.Count() - 1;
}

RHXu32 CPlaneExtractorPolygonList::AddPlane(const CPlaneF& plane)
{
    m_planes.PushBack(MapPlane(plane));
    return m_planes.Count() - 1;
}

void CPlaneExtractorPolygonList::Clear()
{
    m_points.Clear();
    m_planes.Clear();
}

CPlaneF* CPlaneExtractorPolygonList::LastOutput()
{
    return m_output && !m_output->Empty() ? &m_output->Last() : nullptr;
}

void CPlaneExtractorPolygonList::Begin(RHXu32, RHXu32)
{
    if (m_output)
        m_output->PushBack({0.0f, 0.0f, 1.0f, 0.0f});
}

void CPlaneExtractorPolygonList::PlaneByIndex(RHXu32 index)
{
    assert(index < m_planes.Count());
    if (CPlaneF* last = LastOutput(); last && index < m_planes.Count())
        *last = m_planes[index];
}

void CPlaneExtractorPolygonList::Plane(const CPlaneF& plane)
{
    if (CPlaneF* last = LastOutput())
        *last = MapPlane(plane);
}

void CPlaneExtractorPolygonList::PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c)
{
    const RHXu32 n = m_points.Count();
    assert(a < n && b < n && c < n);
    if (CPlaneF* last = LastOutput(); last && a < n && b < n && c < n)
        last->Set(m_points[a], m_points[b], m_points[c]);
}

void CPlaneExtractorPolygonList::End()
{
    if (!m_output || m_output->Empty())
        return;
    CDynamicArray<CPlaneF>& output = *m_output;
    const CPlaneF added = output.Last();
    for (RHXu32 i = 0; i + 1 < output.Count(); ++i)
    {
        const CPlaneF& earlier = output[i];
        if (std::fabs(added.d - earlier.d) < kSameDistance &&
            CPoint3F::Dot(added.Normal(), earlier.Normal()) > kSameNormalCosine)
        {
            output.PopBack();
            return;
        }
    }
}

CPlaneF CPlaneExtractorPolygonList::GetPlane(RHXu32 index) const
{
    assert(index < m_planes.Count());
    return index < m_planes.Count() ? m_planes[index] : CPlaneF{0.0f, 0.0f, 1.0f, 0.0f};
}
