// Plane construction and the box side test.
#include "Math/Plane.h"

#include <cmath>

void CPlaneF::Set(const CPoint3F& point, const CPoint3F& normal)
{
    CPoint3F n = normal;
    n.NormalizeUnit();
    x = n.x;
    y = n.y;
    z = n.z;
    d = -CPoint3F::Dot(n, point);
}

void CPlaneF::Set(const CPoint3F& p1, const CPoint3F& p2, const CPoint3F& p3)
{
    CPoint3F n = CPoint3F::Cross(p1 - p2, p3 - p2);
    if (n.LenSquared() > kMinNormalSquared)
    {
        n.NormalizeUnit();
        x = n.x;
        y = n.y;
        z = n.z;
        d = -CPoint3F::Dot(n, p2);
    }
    else
    {
        x = 0.0f;
        y = 0.0f;
        z = 1.0f;
        d = -p2.z;
    }
}

int CPlaneF::WhichSideBox(const CPoint3F& centre, const CPoint3F& a1, const CPoint3F& a2, const CPoint3F& a3) const
{
    const CPoint3F n = Normal();
    const RHXf32 s = DistToPlane(centre);
    const RHXf32 r =
        std::fabs(CPoint3F::Dot(n, a1)) + std::fabs(CPoint3F::Dot(n, a2)) + std::fabs(CPoint3F::Dot(n, a3));
    if (r <= s)
        return 1;
    if (s <= -r)
        return -1;
    return 0;
}
