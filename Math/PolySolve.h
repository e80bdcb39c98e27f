// Real roots of quadratic, cubic and quartic polynomials, in ascending order.
#pragma once

#include "Common/Types.h"

// Coefficients strictly between -kPolyNearZero and kPolyNearZero count as zero.
constexpr RHXf32 kPolyNearZero = 1e-8f;

// Each solver writes its real roots into out in ascending order and returns their count. A
// leading coefficient near zero drops to the solver of the next lower degree.
RHXi32 SolveQuadratic(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32* out);
RHXi32 SolveCubic(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d, RHXf32* out);
// Ferrari's method through the smallest root of the resolvent cubic; a resolvent that leaves a
// negative square gives 0 roots even where real roots exist (symmetric quartics sit on that edge).
RHXi32 SolveQuartic(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d, RHXf32 e, RHXf32* out);

// The solvers as a routine table, filled statically.
struct PolySolverTable
{
    RHXi32 (*Quadratic)(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32* out);
    RHXi32 (*Cubic)(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d, RHXf32* out);
    RHXi32 (*Quartic)(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d, RHXf32 e, RHXf32* out);
};
extern const PolySolverTable gPolySolvers;
