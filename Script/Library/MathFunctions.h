// The elementary math script functions and the polynomial solvers for scripts.
#pragma once

#include "Common/Types.h"

namespace MathFunctions
{
// The integer remainder with the sign of the dividend; a zero divisor, and the smallest integer
// divided by -1 (whose quotient does not fit), give 0.
RHXi32 Modulo(RHXi32 value, RHXi32 divisor);
// Half away from zero.
RHXi32 RoundHalfAway(RHXf32 value);
} // namespace MathFunctions
