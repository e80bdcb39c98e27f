#include <gtest/gtest.h>

#include "Math/MathUtil.h"
#include "Math/Point.h"
#include "MathTestUtil.h"

TEST(CPoint3F, lenTreatsShortComponentsAsZeroUnlikeMagnitude)
{
    const CPoint3F p{0.009f, 0.009f, 0.009f};
    EXPECT_EQ(p.Len(), 0.0f);
    EXPECT_NEAR(p.Magnitude(), 0.0155885f, 1e-6f);
    EXPECT_FLOAT_EQ(p.LenSquared(), 3 * 0.009f * 0.009f);
    // One component above the per-component tolerance is enough for a length.
    EXPECT_NEAR((CPoint3F{0.011f, 0.0f, 0.0f}.Len()), 0.011f, 1e-7f);
}

TEST(CPoint3F, inlineNormalizeLeavesShortVectorsAndScalesOthers)
{
    CPoint3F shortVector{0.005f, 0.0f, 0.0f};
    shortVector.Normalize();
    EXPECT_EQ(shortVector.x, 0.005f);
    EXPECT_EQ(shortVector.y, 0.0f);
    EXPECT_EQ(shortVector.z, 0.0f);

    CPoint3F v{3.0f, 0.0f, 4.0f};
    v.Normalize();
    ExpectPointNear(v, {0.6f, 0.0f, 0.8f});
}

TEST(CPoint3F, crossFollowsTheRightHandedWorld)
{
    ExpectPointNear(CPoint3F::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    ExpectPointNear(CPoint3F::Cross({0, 1, 0}, {0, 0, 1}), {1, 0, 0});
    ExpectPointNear(CPoint3F::Cross({2, 3, 4}, {5, 6, 7}), {3 * 7 - 4 * 6, 4 * 5 - 2 * 7, 2 * 6 - 3 * 5});
}

TEST(CPoint3F, equalUsesTheComponentTolerance)
{
    const CPoint3F a{1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(a.Equal({1.00005f, 2.0f, 2.99995f}));
    EXPECT_FALSE(a.Equal({1.0f, 2.0002f, 3.0f}));
}

TEST(CPoint3F, arithmeticIsPerComponent)
{
    const CPoint3F a{1, 2, 3}, b{4, 5, 6};
    ExpectPointNear(a + b, {5, 7, 9});
    ExpectPointNear(b - a, {3, 3, 3});
    ExpectPointNear(2.0f * a, {2, 4, 6});
    ExpectPointNear(-a, {-1, -2, -3});
    CPoint3F c = a;
    c *= 3.0f;
    ExpectPointNear(c, {3, 6, 9});
}

TEST(CPoint2F, equalIsLooseToOneTenth)
{
    const CPoint2F a{1.0f, 1.0f};
    EXPECT_TRUE(a.Equal({1.09f, 0.95f}));
    EXPECT_FALSE(a.Equal({1.11f, 1.0f}));
    EXPECT_FALSE(a.Equal({1.0f, 0.85f}));
}

TEST(CPoint4F, subtractAndDivide)
{
    CPoint4F p{4, 8, 12, 16};
    p -= CPoint4F{2, 2, 2, 2};
    p /= 2.0f;
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 3);
    EXPECT_FLOAT_EQ(p.z, 5);
    EXPECT_FLOAT_EQ(p.w, 7);
}

TEST(MathUtil, roundUpPow2)
{
    struct Case
    {
        RHXu32 n, expected;
    };
    const Case cases[] = {{1, 1},
                          {2, 2},
                          {3, 4},
                          {4, 4},
                          {5, 8},
                          {1000, 1024},
                          {1024, 1024},
                          {1025, 2048},
                          {0x40000001, 0x80000000u},
                          {0x80000000u, 0x80000000u},
                          {0, 0x80000000u}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundUpPow2(c.n), c.expected) << c.n;
}

TEST(MathUtil, floorLog2)
{
    EXPECT_EQ(FloorLog2(1), 0u);
    EXPECT_EQ(FloorLog2(2), 1u);
    EXPECT_EQ(FloorLog2(3), 1u);
    EXPECT_EQ(FloorLog2(1024), 10u);
    EXPECT_EQ(FloorLog2(0xFFFFFFFFu), 31u);
}

TEST(MathUtil, catmullRomPassesThroughTheInnerPoints)
{
    const CPoint3F p0{0, 0, 0}, p1{1, 2, 3}, p2{4, 4, 4}, p3{9, 0, 1};
    ExpectPointNear(CatmullRom(0.0f, p0, p1, p2, p3), p1);
    ExpectPointNear(CatmullRom(1.0f, p0, p1, p2, p3), p2);
    // Mid-point by the formula: 0.5 (2 p1 + (p2 - p0) t + (2p0 - 5p1 + 4p2 - p3) t^2 + (3p1 - 3p2 + p3 - p0) t^3).
    const float t = 0.5f;
    const auto scalar = [t](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (3 * b - 3 * c + d - a) * t * t * t);
    };
    const CPoint2F mid = CatmullRom(t, CPoint2F{0, 0}, CPoint2F{1, 2}, CPoint2F{4, 4}, CPoint2F{9, 0});
    EXPECT_NEAR(mid.x, scalar(0, 1, 4, 9), 1e-5f);
    EXPECT_NEAR(mid.y, scalar(0, 2, 4, 0), 1e-5f);
}

TEST(MathUtil, mulDivUsesA64BitIntermediate)
{
    EXPECT_EQ(MulDivSigned(0x40000000, 8, 16), 0x20000000);
    EXPECT_EQ(MulDivSigned(-0x40000000, 8, 16), -0x20000000);
    EXPECT_EQ(MulDivUnsigned(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(MulDivSigned(7, 3, 0), 0);
    EXPECT_EQ(MulDivUnsigned(7, 3, 0), 0u);
}
