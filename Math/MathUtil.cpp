// Powers of two.
#include "Math/MathUtil.h"

#include <bit>

RHXu32 RoundUpPow2(RHXu32 n)
{
    // Counts the set bits and finds the highest: a single bit is already a power of two, more
    // than one rounds up to the next. 0 has no highest bit and gives the top power.
    if (n == 0)
        return 0x80000000u;
    const int high = 31 - std::countl_zero(n);
    if (std::popcount(n) > 1)
        return high >= 31 ? 0x80000000u : (1u << (high + 1));
    return 1u << high;
}

RHXu32 FloorLog2(RHXu32 n)
{
    if (n == 0)
        return 0;
    return RHXu32(31 - std::countl_zero(n));
}
