#include <gtest/gtest.h>

#include <cmath>

#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Quaternion.h"
#include "Math/Rect.h"
#include "MathTestUtil.h"

TEST(CMatrixF, mulPAppliesTranslationAndMulVDoesNot)
{
    const CMatrixF identity = IdentityMatrix();
    ExpectPointNear(identity.MulP({1.5f, -2, 3}), {1.5f, -2, 3}, 0.0f);
    CMatrixF moved = identity;
    moved.m[3] = 10;
    moved.m[7] = 20;
    moved.m[11] = 30;
    ExpectPointNear(moved.MulP({1, 2, 3}), {11, 22, 33}, 0.0f);
    ExpectPointNear(moved.MulV({1, 2, 3}), {1, 2, 3}, 0.0f);
    ExpectPointNear(moved.GetRow(1), {0, 1, 0}, 0.0f);
}

TEST(CPlaneF, setThroughThreePoints)
{
    CPlaneF p;
    p.Set(CPoint3F{0, 0, 5}, CPoint3F{1, 0, 5}, CPoint3F{0, 1, 5});
    // n = (p1 - p2) x (p3 - p2) = (-1, 0, 0) x (-1, 1, 0) = (0, 0, -1).
    ExpectPointNear(p.Normal(), {0, 0, -1});
    EXPECT_FLOAT_EQ(p.d, 5);
    EXPECT_NEAR(p.DistToPlane({3, 4, 2}), 3.0f, 1e-6f);

    CPlaneF collinear;
    collinear.Set(CPoint3F{0, 0, 1}, CPoint3F{1, 1, 2}, CPoint3F{2, 2, 3});
    ExpectPointNear(collinear.Normal(), {0, 0, 1}, 0.0f);
    EXPECT_EQ(collinear.d, -2.0f);
}

TEST(CPlaneF, setFromPointAndNormalNormalisesTheNormal)
{
    CPlaneF p;
    p.Set(CPoint3F{1, 2, 3}, CPoint3F{0, 0, 4});
    ExpectPointNear(p.Normal(), {0, 0, 1});
    EXPECT_FLOAT_EQ(p.d, -3);
    // A zero normal takes the routine table's fixed (0, 0, 1).
    p.Set(CPoint3F{1, 2, 7}, CPoint3F{0, 0, 0});
    ExpectPointNear(p.Normal(), {0, 0, 1}, 0.0f);
    EXPECT_FLOAT_EQ(p.d, -7);
}

TEST(CPlaneF, whichSideBox)
{
    CPlaneF plane; // z = 0, normal up
    plane.Set(CPoint3F{0, 0, 0}, CPoint3F{0, 0, 1});
    const CPoint3F ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
    struct Case
    {
        CPoint3F centre;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 2}, 1},   {{0, 0, 1}, 1}, // touching from above counts as in front
        {{0, 0, -2}, -1}, {{0, 0, -1}, -1}, {{0, 0, 0.5f}, 0}, {{5, 5, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plane.WhichSideBox(c.centre, ax, ay, az), c.expected) << c.centre.z;
    // Tilted half-axes widen the box along the normal.
    EXPECT_EQ(plane.WhichSideBox({0, 0, 1.2f}, {0.7f, 0, 0.7f}, ay, az), 0);
}

TEST(CPlaneF, intersectSegmentGivesTheFractionAtThePlane)
{
    const CPlaneF plane{0.0f, 0.0f, 1.0f, -2.0f}; // z = 2
    EXPECT_FLOAT_EQ(plane.intersectSegment({0, 0, 0}, {0, 0, 4}), 0.5f);
    EXPECT_FLOAT_EQ(plane.intersectSegment({1, 1, 6}, {1, 1, 4}), 2.0f); // beyond the end
    EXPECT_FLOAT_EQ(plane.intersectSegment({0, 0, 2}, {3, 0, 7}), 0.0f);
    EXPECT_EQ(plane.intersectSegment({0, 0, 1}, {5, 5, 1}), 1e20f); // parallel
}

TEST(CRectI, pointInRectIsHalfOpen)
{
    CRectI r;
    r.Set(10, 20, 5, 3);
    EXPECT_TRUE(r.PointInRect({10, 20}));
    EXPECT_TRUE(r.PointInRect({14, 22}));
    EXPECT_FALSE(r.PointInRect({15, 22}));
    EXPECT_FALSE(r.PointInRect({14, 23}));
    EXPECT_FALSE(r.PointInRect({9, 21}));
}

TEST(CRectI, intersectAndUnion)
{
    struct Case
    {
        CRectI a, b;
        bool overlaps;
        CRectI clipped, united;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 10}}, {{5, 5}, {10, 10}}, true, {{5, 5}, {5, 5}}, {{0, 0}, {15, 15}}},
        {{{0, 0}, {10, 10}}, {{2, 3}, {4, 5}}, true, {{2, 3}, {4, 5}}, {{0, 0}, {10, 10}}},
        {{{0, 0}, {10, 10}}, {{10, 0}, {5, 5}}, false, {{0, 0}, {10, 10}}, {{0, 0}, {15, 10}}}, // edge only
        {{{-5, -5}, {2, 2}}, {{5, 5}, {1, 1}}, false, {{-5, -5}, {2, 2}}, {{-5, -5}, {11, 11}}},
        // An empty rectangle still counts with its corner: the union reaches out to it.
        {{{2, 2}, {3, 3}}, {{10, 0}, {0, 0}}, false, {{2, 2}, {3, 3}}, {{2, 0}, {8, 5}}},
    };
    for (const Case& c : cases)
    {
        CRectI r = c.a;
        EXPECT_EQ(r.intersect(c.b), c.overlaps);
        EXPECT_EQ(r.point.x, c.clipped.point.x);
        EXPECT_EQ(r.point.y, c.clipped.point.y);
        EXPECT_EQ(r.extent.x, c.clipped.extent.x);
        EXPECT_EQ(r.extent.y, c.clipped.extent.y);
        r = c.a;
        r.unionWith(c.b);
        EXPECT_EQ(r.point.x, c.united.point.x);
        EXPECT_EQ(r.point.y, c.united.point.y);
        EXPECT_EQ(r.extent.x, c.united.extent.x);
        EXPECT_EQ(r.extent.y, c.united.extent.y);
    }
}

TEST(CColorF, conversions)
{
    CColorF c;
    c.Set(1.0f, 0.5f, 0.0f, 0.2f);
    CColorI i = c.toColorI();
    EXPECT_EQ(i.r, 255);
    EXPECT_EQ(i.g, 128); // 127.5 + 0.5
    EXPECT_EQ(i.b, 0);
    EXPECT_EQ(i.a, 51);
    // Out-of-range channels stay at the ends instead of wrapping round the byte.
    c.Set(1.5f, -0.2f, NAN, 2.0f);
    i = c.toColorI();
    EXPECT_EQ(i.r, 255);
    EXPECT_EQ(i.g, 0);
    EXPECT_EQ(i.b, 0);
    EXPECT_EQ(i.a, 255);

    c.setFromRGB(0xFF8000, 0.75f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);

    CColorF from, to;
    from.Set(0, 0, 0, 0);
    to.Set(1, 0.5f, 0.2f, 1);
    c.interpolate(from, to, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.1f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

namespace
{
CQuaternionF FromAxisAngle(CPoint3F axis, float angle)
{
    CAxisAngleF aa;
    aa.Set(axis, angle);
    CQuaternionF q;
    aa.ToQuaternion(&q);
    return q;
}

CMatrixF MatrixOf(const CQuaternionF& q)
{
    CMatrixF m;
    q.ToMatrix(&m);
    return m;
}

void ExpectSameRotation(const CQuaternionF& a, const CQuaternionF& b, float tolerance = 1e-5f)
{
    // q and -q are the same rotation.
    const float sign = a.Dot(b) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, tolerance);
    EXPECT_NEAR(a.y, sign * b.y, tolerance);
    EXPECT_NEAR(a.z, sign * b.z, tolerance);
    EXPECT_NEAR(a.w, sign * b.w, tolerance);
}
} // namespace

TEST(CQuaternionF, setFromMatrixInvertsToMatrixOnEveryBranch)
{
    // Small angles take the trace branch; half turns about x, y and z take each diagonal branch.
    const CQuaternionF cases[] = {
        FromAxisAngle({0.48f, 0.6f, 0.64f}, 0.7f),
        FromAxisAngle({1, 0, 0}, 3.0f),
        FromAxisAngle({0, 1, 0}, 3.1f),
        FromAxisAngle({0, 0, 1}, 3.05f),
        FromAxisAngle({0.6f, 0.0f, -0.8f}, 2.9f),
        FromAxisAngle({0, 0, 1}, 0.0f),
    };
    for (const CQuaternionF& q : cases)
    {
        CQuaternionF back;
        back.SetFromMatrix(MatrixOf(q));
        ExpectSameRotation(back, q);
    }
}

TEST(CQuaternionF, toMatrixOfANearZeroVectorPartIsTheIdentity)
{
    CQuaternionF q;
    q.Set(1e-10f, 0, 0, 0.5f); // not normalised: the identity all the same
    ExpectMatrixNear(MatrixOf(q), IdentityMatrix(), 0.0f);
}

TEST(CQuaternionF, normalize)
{
    CQuaternionF q;
    q.Set(0, 0, 0, 0);
    q.Normalize();
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    q.Set(0, 3, 0, 4);
    q.Normalize();
    EXPECT_FLOAT_EQ(q.y, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
}

TEST(CQuaternionF, productMatrixIsTheReversedMatrixProduct)
{
    const CQuaternionF a = FromAxisAngle({0, 0, 1}, 0.8f), b = FromAxisAngle({0.6f, 0.8f, 0}, -1.3f);
    CQuaternionF ab;
    ab.Mul(a, b);
    ExpectMatrixNear(MatrixOf(ab), Product(MatrixOf(b), MatrixOf(a)));
}

TEST(CQuaternionF, slerpAndExtrapolate)
{
    const CQuaternionF q0 = FromAxisAngle({0, 0, 1}, 0.2f), q1 = FromAxisAngle({0, 0, 1}, 1.4f);
    CQuaternionF r;
    r.Slerp(q0, q1, 0.0f);
    ExpectSameRotation(r, q0);
    r.Slerp(q0, q1, 1.0f);
    ExpectSameRotation(r, q1);
    r.Slerp(q0, q1, 0.25f);
    ExpectSameRotation(r, FromAxisAngle({0, 0, 1}, 0.5f));
    // The shorter arc: -q1 is the same rotation and gives the same result.
    CQuaternionF negated;
    negated.Set(-q1.x, -q1.y, -q1.z, -q1.w);
    CQuaternionF viaNegated;
    viaNegated.Slerp(q0, negated, 0.25f);
    ExpectSameRotation(viaNegated, r);
    // Nearly equal quaternions interpolate linearly.
    const CQuaternionF close = FromAxisAngle({0, 0, 1}, 0.2001f);
    r.Slerp(q0, close, 0.5f);
    EXPECT_NEAR(r.z, 0.5f * (q0.z + close.z), 1e-7f);

    // Extrapolate gives the end that the slerp at t would reach q1 from.
    CQuaternionF end;
    end.Extrapolate(q0, q1, 0.4f);
    ExpectSameRotation(end, FromAxisAngle({0, 0, 1}, 0.2f + 1.2f / 0.4f), 1e-4f);
    r.Slerp(q0, end, 0.4f);
    ExpectSameRotation(r, q1, 1e-4f);
    end.Extrapolate(q0, close, 0.5f); // linear branch
    EXPECT_NEAR(end.z, (close.z - 0.5f * q0.z) / 0.5f, 1e-6f);
}

TEST(CAxisAngleF, roundTripThroughTheMatrix)
{
    CAxisAngleF aa;
    aa.Set({0, 0.6f, 0.8f}, 1.2f);
    CMatrixF m;
    aa.ToMatrix(&m);
    CAxisAngleF back;
    back.SetFromMatrix(m);
    EXPECT_NEAR(back.angle, 1.2f, 1e-5f);
    ExpectPointNear({back.x, back.y, back.z}, {0, 0.6f, 0.8f});

    // No rotation: angle 0 with the axis (1, 0, 0); a zero axis gives the identity matrix.
    back.SetFromMatrix(IdentityMatrix());
    EXPECT_EQ(back.angle, 0.0f);
    ExpectPointNear({back.x, back.y, back.z}, {1, 0, 0}, 0.0f);
    aa.Set({0, 0, 0}, 2.0f);
    aa.ToMatrix(&m);
    ExpectMatrixNear(m, IdentityMatrix(), 0.0f);
}
