// Real roots of quadratic, cubic and quartic polynomials, in ascending order.
#include "Math/PolySolve.h"

#include <algorithm>
#include <cmath>

namespace
{
bool NearZero(RHXf32 value)
{
    return value > -kPolyNearZero && value < kPolyNearZero;
}

constexpr RHXf32 kThird = 0.33333334f;
constexpr RHXf32 kTwoOver27 = 0.074074075f;
constexpr RHXf32 kThirdOfPi = 1.0471976f;

RHXf32 CubeRoot(RHXf32 x)
{
    const RHXf32 root = std::pow(std::fabs(x), kThird);
    return x < 0.0f ? -root : root;
}
} // namespace

RHXi32 SolveQuadratic(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32* out)
{
    if (NearZero(a))
    {
        if (NearZero(b))
            return 0;
        out[0] = -c / b;
        return 1;
    }
    const RHXf32 discriminant = b * b - 4.0f * a * c;
    if (NearZero(discriminant))
    {
        out[0] = -b / (2.0f * a);
        return 1;
    }
    if (discriminant < 0.0f)
        return 0;
    const RHXf32 root = std::sqrt(discriminant);
    const RHXf32 r0 = (-b - root) / (2.0f * a);
    const RHXf32 r1 = (-b + root) / (2.0f * a);
    out[0] = std::min(r0, r1);
    out[1] = std::max(r0, r1);
    return 2;
}

RHXi32 SolveCubic(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d, RHXf32* out)
{
    if (NearZero(a))
        return SolveQuadratic(b, c, d, out);
    const RHXf32 B = b / a;
    const RHXf32 C = c / a;
    const RHXf32 D = d / a;
    const RHXf32 p3 = (C - B * B * kThird) * kThird;
    const RHXf32 q2 = (kTwoOver27 * B * B * B - B * C * kThird + D) * 0.5f;
    const RHXf32 discriminant = q2 * q2 + p3 * p3 * p3;
    RHXi32 count = 0;
    if (NearZero(discriminant))
    {
        if (NearZero(q2))
        {
            out[0] = 0.0f;
            count = 1;
        }
        else
        {
            const RHXf32 u = CubeRoot(-q2);
            out[0] = 2.0f * u;
            out[1] = -u;
            count = 2;
        }
    }
    else if (discriminant < 0.0f)
    {
        const RHXf32 phi = std::acos(-q2 / std::sqrt(-p3 * p3 * p3)) * kThird;
        const RHXf32 r = 2.0f * std::sqrt(-p3);
        out[0] = r * std::cos(phi);
        out[1] = -r * std::cos(phi + kThirdOfPi);
        out[2] = -r * std::cos(phi - kThirdOfPi);
        count = 3;
    }
    else
    {
        const RHXf32 root = std::sqrt(discriminant);
        out[0] = CubeRoot(root - q2) - CubeRoot(root + q2);
        count = 1;
    }
    const RHXf32 shift = B * kThird;
    for (RHXi32 i = 0; i < count; ++i)
        out[i] -= shift;
    std::sort(out, out + count);
    return count;
}

RHXi32 SolveQuartic(RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d, RHXf32 e, RHXf32* out)
{
    if (NearZero(a))
        return SolveCubic(b, c, d, e, out);
    const RHXf32 B = b / a;
    const RHXf32 C = c / a;
    const RHXf32 D = d / a;
    const RHXf32 E = e / a;
    const RHXf32 B2 = B * B;
    const RHXf32 p = -0.375f * B2 + C;
    const RHXf32 q = 0.125f * B2 * B - 0.5f * B * C + D;
    const RHXf32 r = -0.01171875f * B2 * B2 + 0.0625f * B2 * C - 0.25f * B * D + E;
    RHXi32 count = 0;
    if (NearZero(r))
    {
        count = SolveCubic(1.0f, 0.0f, p, q, out);
        out[count++] = 0.0f;
    }
    else
    {
        RHXf32 cubic[3];
        if (SolveCubic(1.0f, -0.5f * p, -r, 0.5f * r * p - 0.125f * q * q, cubic) == 0)
            return 0;
        const RHXf32 z = cubic[0];
        RHXf32 u = z * z - r;
        RHXf32 v = 2.0f * z - p;
        if (NearZero(u))
            u = 0.0f;
        if (NearZero(v))
            v = 0.0f;
        if (u < 0.0f || v < 0.0f)
            return 0;
        u = std::sqrt(u);
        v = std::sqrt(v);
        const RHXf32 signedV = q < 0.0f ? -v : v;
        count = SolveQuadratic(1.0f, signedV, z - u, out);
        count += SolveQuadratic(1.0f, -signedV, z + u, out + count);
    }
    const RHXf32 shift = 0.25f * B;
    for (RHXi32 i = 0; i < count; ++i)
        out[i] -= shift;
    std::sort(out, out + count);
    return count;
}

const PolySolverTable gPolySolvers = {SolveQuadratic, SolveCubic, SolveQuartic};
