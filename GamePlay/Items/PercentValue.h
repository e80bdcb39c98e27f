// PercentValue: an amount that is either absolute or a percentage of another value.
#pragma once

#include "Common/Types.h"

// A one-byte flag and a 16-bit value, as the skill records keep their costs.
struct PercentValue
{
    RHXu8 IsPercent = 0;
    RHXu16 Value = 0;

    // Value x a / 100 (integer division, truncated toward zero) when the flag is set, else Value.
    // Worked out in 64 bits; a result outside 32 bits is clamped.
    RHXi32 Apply(RHXi32 a) const
    {
        if (!IsPercent)
            return Value;
        const RHXi64 result = static_cast<RHXi64>(Value) * a / 100;
        if (result > 0x7fffffffLL)
            return 0x7fffffff;
        if (result < -0x7fffffffLL - 1)
            return -0x7fffffff - 1;
        return static_cast<RHXi32>(result);
    }
};
