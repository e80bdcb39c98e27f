// Polynomial solvers: the roots of known polynomials in ascending order, degenerate leading
// coefficients and the quartic's resolvent edge.
#include <gtest/gtest.h>

#include <vector>

#include "Math/PolySolve.h"

namespace
{
struct SolveCase
{
    std::vector<RHXf32> coefficients; // highest degree first
    std::vector<RHXf32> roots;
};

std::vector<RHXf32> Solve(const std::vector<RHXf32>& c)
{
    RHXf32 out[4] = {};
    RHXi32 count = 0;
    switch (c.size())
    {
    case 3: count = gPolySolvers.Quadratic(c[0], c[1], c[2], out); break;
    case 4: count = gPolySolvers.Cubic(c[0], c[1], c[2], c[3], out); break;
    case 5: count = gPolySolvers.Quartic(c[0], c[1], c[2], c[3], c[4], out); break;
    default: break;
    }
    return std::vector<RHXf32>(out, out + count);
}

TEST(PolySolve, givesTheRealRootsInAscendingOrder)
{
    const SolveCase cases[] = {
        {{1, -3, 2}, {1, 2}},
        {{0, 2, -4}, {2}},
        {{1, 2, 1}, {-1}},
        {{1, 0, 1}, {}},
        {{0, 0, 5}, {}},
        {{-1, 0, 4}, {-2, 2}},
        {{1, -6, 11, -6}, {1, 2, 3}},
        {{2, -12, 22, -12}, {1, 2, 3}},
        {{0, 1, -3, 2}, {1, 2}},
        {{1, 0, 0, -8}, {2}},
        {{1, 0, 0, 0}, {0}},
        {{1, -3, 3, -1}, {1}},
        {{1, 0, -25, 60, -36}, {-6, 1, 2, 3}},
        {{1, 0, -25, -60, -36}, {-3, -2, -1, 6}},
        {{1, -10, 35, -50, 24}, {1, 2, 3, 4}},
        {{1, 0, -1, 0, 0}, {-1, 0, 0, 1}},
        {{0, 1, -6, 11, -6}, {1, 2, 3}},
    };
    for (const SolveCase& c : cases)
    {
        const std::vector<RHXf32> roots = Solve(c.coefficients);
        ASSERT_EQ(roots.size(), c.roots.size()) << "coefficients starting " << c.coefficients[0] << ", "
                                                << c.coefficients[1] << ", " << c.coefficients[2];
        for (std::size_t i = 0; i < roots.size(); ++i)
            EXPECT_NEAR(roots[i], c.roots[i], 2e-3f) << "root " << i;
    }
}

TEST(PolySolve, aQuarticWhoseResolventLeavesANegativeSquareGivesNoRoots)
{
    // (y^2 - 1)(y^2 - 4) has four real roots, but its resolvent's smallest root makes 2z - p
    // slightly negative in float arithmetic (0 in exact arithmetic): the solver gives up.
    EXPECT_TRUE(Solve({1, 0, -5, 0, 4}).empty());
    // x^4 + 1 has no real root at all.
    EXPECT_TRUE(Solve({1, 0, 0, 0, 1}).empty());
}
} // namespace
