// Spline patches: the control-point list and the quadratic patch.
#include "Math/SplinePatch.h"

void CSplineControlPoint::Assign(const CPoint3F* points, RHXu32 count)
{
    m_points.Clear();
    for (RHXu32 i = 0; i < count; ++i)
        m_points.PushBack(points[i]);
}

void CSplinePatch::SetControlPoint(const CPoint3F& point, RHXi32 index)
{
    if (index < 0 || index >= m_controlPointCount)
        return;
    while (m_controlPoints.Count() < static_cast<RHXu32>(m_controlPointCount))
        m_controlPoints.Append(CPoint3F{});
    m_controlPoints.At(static_cast<RHXu32>(index)) = point;
    Update();
}

void CSplinePatch::SetControlPoints(const CSplineControlPoint& points)
{
    const RHXu32 wanted = static_cast<RHXu32>(m_controlPointCount);
    m_controlPoints.Assign(points.Data(), points.Count() < wanted ? points.Count() : wanted);
    while (m_controlPoints.Count() < wanted)
        m_controlPoints.Append(CPoint3F{});
    Update();
}

CQuadraticSplinePatch::CQuadraticSplinePatch() : CSplinePatch(kPoints)
{
    for (RHXi32 i = 0; i < kPoints; ++i)
        m_controlPoints.Append(CPoint3F{});
}

namespace
{
CPoint3F Quadratic(const CPoint3F& a, const CPoint3F& b, const CPoint3F& c, RHXf32 t)
{
    CPoint3F p;
    p.Set(c.x + b.x * t + a.x * t * t, c.y + b.y * t + a.y * t * t, c.z + b.z * t + a.z * t * t);
    return p;
}

CPoint3F Difference(const CPoint3F& p, const CPoint3F& q)
{
    CPoint3F d;
    d.Set(p.x - q.x, p.y - q.y, p.z - q.z);
    return d;
}
} // namespace

CPoint3F CQuadraticSplinePatch::Evaluate(const CPoint3F* points, RHXf32 t) const
{
    return Quadratic(Difference(points[2], points[1]), Difference(points[1], points[0]), points[0], t);
}

void CQuadraticSplinePatch::Calc(RHXf32 t, CPoint3F& out) const
{
    out = Quadratic(m_a, m_b, m_c, t);
}

void CQuadraticSplinePatch::Update()
{
    const CPoint3F* p = m_controlPoints.Data();
    m_a = Difference(p[2], p[1]);
    m_b = Difference(p[1], p[0]);
    m_c = p[0];
}
