// The argument lists of the gameplay request and notice events: counts cut to what the wire
// carries, and values taken from a variadic call.
#pragma once

#include <cstdarg>

#include "Common/Types.h"

namespace EventArguments
{
// The count as the wire carries it: above wireMax it is cut to wireMax (with a debug assertion,
// since a caller asked for more than travels), below 0 it is 0.
RHXi32 CutCount(RHXi32 count, RHXi32 wireMax);
// Takes count 32-bit integers from the argument list into out.
void TakeInts(va_list args, RHXi32 count, RHXi32* out);
} // namespace EventArguments
