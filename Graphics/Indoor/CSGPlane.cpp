// The in-place polygon clipper of the interior portal walks.
#include "Graphics/Indoor/CSGPlane.h"

#include <cassert>

#include "Common/DynamicArray.h"
#include "Platform/ConsoleOutput.h"

namespace
{
int Side(const CPlaneF& plane, const CPoint3F& p)
{
    const RHXf32 d = plane.DistToPlane(p);
    if (d >= CSGPlane::kSideTolerance)
        return 1;
    if (d <= -CSGPlane::kSideTolerance)
        return -1;
    return 0;
}

CPoint3F Meet(const CPlaneF& plane, const CPoint3F& a, const CPoint3F& b)
{
    const CPoint3F d{b.x - a.x, b.y - a.y, b.z - a.z};
    const RHXf32 t = -plane.DistToPlane(a) / (plane.x * d.x + plane.y * d.y + plane.z * d.z);
    return {a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
}
} // namespace

bool CSGPlane::clipWindingToPlaneFront(const CPlaneF& plane, CPoint3F* w, RHXu32& count, RHXu32 capacity)
{
    const RHXu32 n = count;
    RHXu32 first = 0;
    while (first < n && Side(plane, w[first]) != 1)
        ++first;
    if (first == n)
    {
        count = 0;
        return true;
    }
    // Each step writes at most two points and passes at least one input point.
    static CDynamicArray<CPoint3F> out;
    if (out.Count() < 2 * n + 2)
        out.Resize(2 * n + 2);
    RHXu32 written = 0;
    RHXu32 cur = first, next = (first + 1) % n;
    while (next != first)
    {
        const int sc = Side(plane, w[cur]), sn = Side(plane, w[next]);
        if (sc >= 0 && sn >= 0)
        {
            out[written++] = w[cur];
            cur = next;
            next = (next + 1) % n;
            continue;
        }
        if (sc < 0)
        {
            static bool reported = false;
            assert(!"CSGPlane::clipWindingToPlaneFront: error in polygon clipper");
            if (!reported)
                Con::error("CSGPlane::clipWindingToPlaneFront: error in polygon clipper");
            reported = true;
            count = 0;
            return false;
        }
        // cur in front or on the plane, next behind.
        out[written++] = w[cur];
        if (sc > 0)
            out[written++] = Meet(plane, w[cur], w[next]);
        while (Side(plane, w[next]) < 0)
            next = (next + 1) % n;
        const RHXu32 prev = (next + n - 1) % n;
        w[prev] = Meet(plane, w[prev], w[next]);
        cur = prev;
    }
    out[written++] = w[cur];
    if (written > capacity)
    {
        count = 0;
        return false;
    }
    for (RHXu32 i = 0; i < written; ++i)
        w[i] = out[i];
    count = written;
    return true;
}
