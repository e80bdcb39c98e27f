// The quadratic spline patch and its control-point list.
#include <gtest/gtest.h>

#include "Math/SplinePatch.h"

namespace
{
CPoint3F P(float x, float y, float z)
{
    CPoint3F p;
    p.Set(x, y, z);
    return p;
}

TEST(SplinePatch, quadraticPatchEvaluatesCPlusBtPlusAtSquared)
{
    CQuadraticSplinePatch patch;
    EXPECT_EQ(patch.GetControlPointCount(), 3);
    CSplineControlPoint list;
    list.Append(P(0, 0, 0));
    list.Append(P(1, 2, 0));
    list.Append(P(3, 3, 1));
    list.Append(P(9, 9, 9)); // beyond the patch's three points
    patch.SetControlPoints(list);
    EXPECT_EQ(patch.GetControlPoints().Count(), 3u);
    // a = P2 - P1 = (2, 1, 1), b = P1 - P0 = (1, 2, 0), c = P0.
    CPoint3F out;
    patch.Calc(0.5f, out);
    EXPECT_FLOAT_EQ(out.x, 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(out.y, 1.0f + 0.25f);
    EXPECT_FLOAT_EQ(out.z, 0.25f);
    patch.Calc(1.0f, out);
    EXPECT_FLOAT_EQ(out.x, 3.0f);
    const CPoint3F same = patch.Evaluate(list.Data(), 0.5f);
    EXPECT_FLOAT_EQ(same.y, 1.25f);
    patch.SetControlPoint(P(10, 0, 0), 2);
    patch.SetControlPoint(P(99, 99, 99), 3); // outside: ignored
    patch.Calc(1.0f, out);
    EXPECT_FLOAT_EQ(out.x, 10.0f);
    EXPECT_EQ(patch.GetControlPoints().Count(), 3u);
}

TEST(SplinePatch, controlPointListsCopyAndReplace)
{
    CSplineControlPoint a;
    const CPoint3F points[] = {P(1, 1, 1), P(2, 2, 2)};
    a.Assign(points, 2);
    CSplineControlPoint b;
    b.Append(P(7, 7, 7));
    b.CopyFrom(a);
    ASSERT_EQ(b.Count(), 2u);
    EXPECT_EQ(b.At(1).x, 2.0f);
    a.Assign(nullptr, 0);
    EXPECT_EQ(a.Count(), 0u);
    EXPECT_EQ(a.Data(), nullptr);
}
} // namespace
