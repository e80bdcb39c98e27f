// Rectangles: a corner point and an extent, covering [x, x + w) x [y, y + h).
#pragma once

#include "Math/Point.h"

struct CRectI
{
    CPoint2I point;  // x, y
    CPoint2I extent; // w, h in the x and y fields

    void Set(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
    {
        point.Set(x, y);
        extent.Set(w, h);
    }
    bool PointInRect(const CPoint2I& p) const
    {
        return point.x <= p.x && p.x < point.x + extent.x && point.y <= p.y && p.y < point.y + extent.y;
    }
    // Clips this rectangle to other; false (and this unchanged) when nothing of it is left.
    bool intersect(const CRectI& other);
    // Grows this rectangle to the smallest one holding both.
    void unionWith(const CRectI& other);
};

struct CRectF
{
    CPoint2F point;
    CPoint2F extent;
};
