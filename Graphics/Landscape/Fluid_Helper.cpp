// The water surface's wet masks: wet grid corners from the terrain heights, the lake-mode seed
// fill, the mask pyramid and the point query.
#include "Graphics/Landscape/Fluid.h"

#include <cmath>

namespace
{
// Byte offset of each level inside a mask.
constexpr RHXi32 kLevelOffset[Fluid::kLevels] = {0, 1, 2, 4, 12, 44};

RHXu32 BitIndex(RHXi32 level, RHXi32 x, RHXi32 y)
{
    return RHXu32(x + (y << level));
}

bool GetBit(const RHXu8* mask, RHXi32 level, RHXi32 x, RHXi32 y)
{
    const RHXu32 i = BitIndex(level, x, y);
    return (mask[kLevelOffset[level] + RHXi32(i >> 3)] >> (i & 7)) & 1;
}

void PutBit(RHXu8* mask, RHXi32 level, RHXi32 x, RHXi32 y, bool value)
{
    const RHXu32 i = BitIndex(level, x, y);
    RHXu8& byte = mask[kLevelOffset[level] + RHXi32(i >> 3)];
    if (value)
        byte = RHXu8(byte | (1u << (i & 7)));
    else
        byte = RHXu8(byte & ~(1u << (i & 7)));
}

// The wet threshold in height units (1/32). Kept inside the heights' range: a surface below 0 wets
// nothing and one above the highest height wets every corner below it.
RHXu16 WetThreshold(RHXf32 level)
{
    const RHXf32 scaled = level * 32.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 65535.0f)
        return 65535;
    return RHXu16(scaled);
}
} // namespace

bool Fluid::emptyBit(RHXi32 level, RHXi32 x, RHXi32 y) const
{
    return GetBit(m_emptyMask, level, x, y);
}

bool Fluid::fullBit(RHXi32 level, RHXi32 x, RHXi32 y) const
{
    if (level >= 5)
        return !GetBit(m_emptyMask, 5, x, y);
    return GetBit(m_fullMask, level, x, y);
}

void Fluid::setEmptyBit(RHXi32 level, RHXi32 x, RHXi32 y, bool value)
{
    PutBit(m_emptyMask, level, x, y, value);
}

void Fluid::setFullBit(RHXi32 level, RHXi32 x, RHXi32 y, bool value)
{
    PutBit(m_fullMask, level, x, y, value);
}

// Clears the wet corners 4-connected to a wet seed. An explicit stack of spans: a row's run of
// wet corners is cleared at once and the rows above and below are searched for new runs.
void Fluid::seedFill(std::vector<RHXu8>& corners, RHXi32 columns, RHXi32 rows, RHXi32 x, RHXi32 y)
{
    auto wet = [&](RHXi32 cx, RHXi32 cy) { return corners[size_t(cy) * size_t(columns) + size_t(cx)] != 0; };
    if (!wet(x, y))
        return;
    std::vector<std::pair<RHXi32, RHXi32>> stack;
    stack.emplace_back(x, y);
    while (!stack.empty())
    {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        if (!wet(sx, sy))
            continue;
        RHXi32 left = sx, right = sx;
        while (left > 0 && wet(left - 1, sy))
            --left;
        while (right + 1 < columns && wet(right + 1, sy))
            ++right;
        for (RHXi32 cx = left; cx <= right; ++cx)
            corners[size_t(sy) * size_t(columns) + size_t(cx)] = 0;
        for (RHXi32 ny : {sy - 1, sy + 1})
        {
            if (ny < 0 || ny >= rows)
                continue;
            bool inRun = false;
            for (RHXi32 cx = left; cx <= right; ++cx)
            {
                const bool w = wet(cx, ny);
                if (w && !inRun)
                    stack.emplace_back(cx, ny);
                inRun = w;
            }
        }
    }
}

void Fluid::rebuildMasks()
{
    const RHXi32 columns = m_widthSquares + 1;
    const RHXi32 rows = m_heightSquares + 1;
    // Without terrain heights every corner is dry: no water until a terrain is found.
    std::vector<RHXu8> corners(size_t(columns) * size_t(rows), 0);
    if (m_heights)
    {
        const RHXu16 threshold = WetThreshold(m_shading.waveMagnitude * 0.5f + m_surfaceZ);
        for (RHXi32 i = 0; i < rows; ++i)
            for (RHXi32 j = 0; j < columns; ++j)
            {
                const RHXu16 h = m_heights[((m_originY + i) & 255) * 256 + ((m_originX + j) & 255)];
                corners[size_t(i) * size_t(columns) + size_t(j)] = h < threshold ? 1 : 0;
            }
        if (m_shading.removeWetEdges)
        {
            for (RHXi32 j = 0; j < columns; ++j)
            {
                seedFill(corners, columns, rows, j, 0);
                seedFill(corners, columns, rows, j, rows - 1);
            }
            for (RHXi32 i = 0; i < rows; ++i)
            {
                seedFill(corners, columns, rows, 0, i);
                seedFill(corners, columns, rows, columns - 1, i);
            }
        }
    }

    for (RHXu8& b : m_emptyMask)
        b = 0xFF;
    for (RHXu8& b : m_fullMask)
        b = 0xFF;
    const RHXi32 n = m_smallBlocks ? 4 : 8;
    for (RHXi32 by = 0; by < m_blocksY; ++by)
        for (RHXi32 bx = 0; bx < m_blocksX; ++bx)
        {
            bool any = false;
            for (RHXi32 i = by * n; i <= by * n + n && !any; ++i)
                for (RHXi32 j = bx * n; j <= bx * n + n; ++j)
                    if (corners[size_t(i) * size_t(columns) + size_t(j)])
                    {
                        any = true;
                        break;
                    }
            if (any)
                setEmptyBit(5, bx, by, false);
        }
    for (RHXi32 y = 0; y < kGrid; ++y)
        for (RHXi32 x = 0; x < kGrid; ++x)
        {
            const bool water = !emptyBit(5, x, y);
            for (RHXi32 level = 4; level >= 0; --level)
            {
                const RHXi32 ax = x >> (5 - level), ay = y >> (5 - level);
                if (water)
                    setEmptyBit(level, ax, ay, false);
                else
                    setFullBit(level, ax, ay, false);
            }
        }
}

// Points outside the block's window of 2048 eighths of a square are dry: the surface is one block
// over its terrain, not a tiling of it.
bool Fluid::isWater(RHXf32 x, RHXf32 y) const
{
    const RHXf32 fx = x * 8.0f / RHXf32(m_squareSize);
    const RHXf32 fy = y * 8.0f / RHXf32(m_squareSize);
    if (!(std::fabs(fx) < 1.0e9f) || !(std::fabs(fy) < 1.0e9f))
        return false;
    const RHXi64 u = RHXi64(fx) - RHXi64(m_originX) * 8;
    const RHXi64 v = RHXi64(fy) - RHXi64(m_originY) * 8;
    if (u < 0 || u >= kWindowEighths || v < 0 || v >= kWindowEighths)
        return false;
    const RHXi32 shift = m_smallBlocks ? 5 : 6;
    const RHXi32 column = RHXi32(u) >> shift;
    const RHXi32 row = RHXi32(v) >> shift;
    if (column >= kGrid || row >= kGrid)
        return false;
    return !emptyBit(5, column, row);
}
