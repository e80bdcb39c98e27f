// Rectangle clipping and union.
#include "Math/Rect.h"

#include <algorithm>

bool CRectI::intersect(const CRectI& other)
{
    // 64-bit edges: a corner near the integer limits plus its extent must not overflow.
    const RHXi64 left = std::max<RHXi64>(point.x, other.point.x);
    const RHXi64 top = std::max<RHXi64>(point.y, other.point.y);
    const RHXi64 right = std::min<RHXi64>(RHXi64(point.x) + extent.x, RHXi64(other.point.x) + other.extent.x);
    const RHXi64 bottom = std::min<RHXi64>(RHXi64(point.y) + extent.y, RHXi64(other.point.y) + other.extent.y);
    if (right <= left || bottom <= top)
        return false;
    Set(RHXi32(left), RHXi32(top), RHXi32(right - left), RHXi32(bottom - top));
    return true;
}

void CRectI::unionWith(const CRectI& other)
{
    const RHXi64 left = std::min<RHXi64>(point.x, other.point.x);
    const RHXi64 top = std::min<RHXi64>(point.y, other.point.y);
    const RHXi64 right = std::max<RHXi64>(RHXi64(point.x) + extent.x, RHXi64(other.point.x) + other.extent.x);
    const RHXi64 bottom = std::max<RHXi64>(RHXi64(point.y) + extent.y, RHXi64(other.point.y) + other.extent.y);
    Set(RHXi32(left), RHXi32(top), RHXi32(right - left), RHXi32(bottom - top));
}
