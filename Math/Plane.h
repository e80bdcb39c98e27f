// Plane: the points p with n.p + d = 0, positive distances on the side the unit normal points to.
#pragma once

#include "Math/Point.h"

struct CPlaneF
{
    // Below this squared normal length three points count as collinear.
    static constexpr RHXf32 kMinNormalSquared = 1e-8f;

    RHXf32 x, y, z; // unit normal
    RHXf32 d;

    CPoint3F Normal() const { return {x, y, z}; }
    RHXf32 DistToPlane(const CPoint3F& p) const { return x * p.x + y * p.y + z * p.z + d; }

    // Through point with the given normal, which is normalised through the routine table.
    void Set(const CPoint3F& point, const CPoint3F& normal);
    // Through three points, n = (p1 - p2) x (p3 - p2). Collinear points give the normal (0, 0, 1)
    // through p2.
    void Set(const CPoint3F& p1, const CPoint3F& p2, const CPoint3F& p3);
    // Side of a box given as centre and three half-axis vectors: 1 wholly in front, -1 wholly
    // behind, 0 straddling (touching counts as on that side).
    int WhichSideBox(const CPoint3F& centre, const CPoint3F& a1, const CPoint3F& a2, const CPoint3F& a3) const;
    // The fraction along the segment from start to end at which it meets the plane:
    // -(n.start + d) / (n.(end - start)), or 1e20 for a segment parallel to the plane.
    RHXf32 intersectSegment(const CPoint3F& start, const CPoint3F& end) const
    {
        const RHXf32 denominator = x * (end.x - start.x) + y * (end.y - start.y) + z * (end.z - start.z);
        if (denominator == 0.0f)
            return 1e20f;
        return -DistToPlane(start) / denominator;
    }
};
