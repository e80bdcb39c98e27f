// The integer sums, clips and column scaling the cell grids (lists, menus) share.
#pragma once

#include <algorithm>
#include <climits>

#include "Common/Types.h"
#include "Math/Rect.h"
#include "Script/Console/ConsoleTypes.h"

namespace CellGeometry
{
// A 64-bit sum of sizes brought back into the integer range (clamped, never wrapped).
inline RHXi32 ClampToInt(RHXi64 v)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(v, INT_MIN, INT_MAX));
}

// The intersection of two rectangles into out; false (and out unchanged) when it is empty.
inline bool Intersect(const CRectI& a, const CRectI& b, CRectI& out)
{
    CRectI clipped = a;
    if (!clipped.intersect(b))
        return false;
    out = clipped;
    return true;
}

// A column offset scaled from the width it was given for to the new width (single precision,
// +0.55 and truncation). Hidden (negative) columns stay hidden.
inline RHXi32 ScaleOffset(RHXi32 offset, RHXi32 fromWidth, RHXi32 toWidth)
{
    if (offset < 0 || fromWidth <= 0)
        return offset;
    const RHXf32 scaled = static_cast<RHXf32>(offset) / static_cast<RHXf32>(fromWidth) * static_cast<RHXf32>(toWidth);
    return Con::truncToInt(static_cast<RHXf64>(scaled + 0.55f));
}
} // namespace CellGeometry
