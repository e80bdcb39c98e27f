// CSplineObject: the three curve kinds, the sample counts and arc lengths, and the guards on
// indexes, subdivision and array sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "LibraryTestSupport.h"
#include "Script/Library/SplineObject.h"

namespace
{
using LibraryTest::LibraryFixture;

CPoint3F P(float x, float y, float z)
{
    CPoint3F p;
    p.Set(x, y, z);
    return p;
}

void ExpectPoint(const CPoint4F& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}

class SplineObjectTest : public LibraryFixture
{
  protected:
    void FourPoints(CSplineObject& s, RHXi32 kind)
    {
        ASSERT_TRUE(s.Initialize(4, 5, kind));
        s.SetControlPoint(0, P(0, 0, 0));
        s.SetControlPoint(1, P(6, 0, 0));
        s.SetControlPoint(2, P(6, 6, 0));
        s.SetControlPoint(3, P(12, 6, 6));
        s.SetStartPoint(P(-1, -1, -1));
        s.SetEndPoint(P(20, 20, 20));
    }
};

TEST_F(SplineObjectTest, bSplineOfFourPointsGivesStartFiveSamplesAndTheEndTwice)
{
    CSplineObject s;
    FourPoints(s, 0);
    ASSERT_TRUE(s.BuildSpline());
    EXPECT_EQ(s.GetCurvePointCount(), 8);
    CPoint4F p;
    ASSERT_TRUE(s.GetCurvePoint(0, p));
    ExpectPoint(p, -1, -1, -1);
    ASSERT_TRUE(s.GetCurvePoint(1, p));
    ExpectPoint(p, (0 + 4 * 6 + 6) / 6.0f, (0 + 0 + 6) / 6.0f, 0);
    EXPECT_EQ(p.w, 0.0f);
    const float firstW = p.w;
    ASSERT_TRUE(s.GetCurvePoint(5, p));
    ExpectPoint(p, (6 + 4 * 6 + 12) / 6.0f, (0 + 4 * 6 + 6) / 6.0f, 1.0f);
    CPoint4F second;
    ASSERT_TRUE(s.GetCurvePoint(2, second));
    EXPECT_GT(second.w, firstW);
    EXPECT_FLOAT_EQ(s.GetMinArcLength(), second.w);
    ASSERT_TRUE(s.GetCurvePoint(6, p));
    ExpectPoint(p, 20, 20, 20);
    ASSERT_TRUE(s.GetCurvePoint(7, p));
    ExpectPoint(p, 20, 20, 20);
    EXPECT_FALSE(s.GetCurvePoint(8, p));
    EXPECT_FALSE(s.GetCurvePoint(-1, p));
}

TEST_F(SplineObjectTest, catmullRomRunsFromTheSecondToTheThirdPoint)
{
    CSplineObject s;
    FourPoints(s, 1);
    ASSERT_TRUE(s.BuildSpline());
    CPoint4F p;
    ASSERT_TRUE(s.GetCurvePoint(1, p));
    ExpectPoint(p, 6, 0, 0);
    ASSERT_TRUE(s.GetCurvePoint(5, p));
    ExpectPoint(p, 6, 6, 0);
    // The cumulative length grows along the samples.
    CPoint4F q;
    for (RHXi32 i = 2; i <= 5; ++i)
    {
        s.GetCurvePoint(i - 1, p);
        s.GetCurvePoint(i, q);
        EXPECT_GE(q.w, p.w);
    }
}

TEST_F(SplineObjectTest, quadraticPiecesStartAtTheSecondPoint)
{
    CSplineObject s;
    ASSERT_TRUE(s.Initialize(5, 3, 0));
    s.SetSplineType(CSplineObject::KindQuadratic);
    for (RHXi32 i = 0; i < 5; ++i)
        s.SetControlPoint(i, P(static_cast<float>(i), static_cast<float>(i * i), 0));
    ASSERT_TRUE(s.BuildSpline());
    EXPECT_EQ(s.GetCurvePointCount(), 1 + 3 + 2);
    CPoint4F p;
    s.GetCurvePoint(1, p);
    ExpectPoint(p, 1, 1, 0);
    s.GetCurvePoint(2, p);
    ExpectPoint(p, 2, (1 + 2 * 4 + 9) / 4.0f, 0);
    s.GetCurvePoint(3, p);
    ExpectPoint(p, 3, 9, 0);
}

TEST_F(SplineObjectTest, guardsRefuseBadSizesAndIndexesWithoutWritingPastTheArrays)
{
    CSplineObject s;
    EXPECT_FALSE(s.Initialize(4, 1, 0));
    EXPECT_FALSE(s.Initialize(4, 0, 0));
    EXPECT_FALSE(s.Initialize(-1, 5, 0));
    EXPECT_FALSE(s.Initialize(1 << 20, 1 << 20, 0));
    ASSERT_TRUE(s.Initialize(4, 2, 0));
    EXPECT_FALSE(s.SetControlPoint(4, P(1, 1, 1)));
    EXPECT_FALSE(s.SetControlPoint(-1, P(1, 1, 1)));
    // With one control point the build writes start, end, end: more than 1 x 2 entries hold.
    ASSERT_TRUE(s.Initialize(1, 2, 0));
    EXPECT_FALSE(s.BuildSpline());
    EXPECT_EQ(s.GetCurvePointCount(), 0);
}

TEST_F(SplineObjectTest, scriptsDriveTheObjectThroughItsMethodsAndFields)
{
    const std::string result = Eval(
        "function run() {"
        "new CSplineObject(sp);"
        "sp.Initialize(4, 5, 7);"
        "%kind = sp.SplineType;"
        "sp.SetControlPoint(0, 0, 0, 0); sp.SetControlPoint(1, 6, 0, 0);"
        "sp.SetControlPoint(2, 6, 6, 0); sp.SetControlPoint(3, 12, 6, 6);"
        "sp.BuildSpline();"
        "%text = %kind @ \"|\" @ sp.CurvePointCount @ \"|\" @ sp.GetCurvePoint(1) @ \"|\" @ sp.GetCurvePoint(99);"
        // A subdivision raised after Initialize would overrun the curve array: the build is refused.
        "sp.Subdivision = 50; sp.BuildSpline();"
        "%text = %text @ \"|\" @ sp.CurvePointCount;"
        "sp.Initialize(4, 5, 1); %text = %text @ \"|\" @ sp.SplineType;"
        "sp.delete(); return %text; }"
        "return run();");
    EXPECT_EQ(result, "1|8|5.000000 1.000000 0.000000||8|2");
}
} // namespace
