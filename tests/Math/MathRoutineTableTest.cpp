#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "Math/MathRoutineTable.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Quaternion.h"
#include "MathTestUtil.h"
#include "Platform/Processor.h"

namespace
{
CMatrixF RandomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-10.0f, 10.0f);
    CMatrixF m;
    for (float& v : m.m)
        v = d(rng);
    return m;
}

// A rotation about a tilted axis with a translation: rigid.
CMatrixF RigidTransform()
{
    CMatrixF m = UsualRotation({0.48f, 0.6f, 0.64f}, 0.9);
    m.m[3] = 5;
    m.m[7] = -2;
    m.m[11] = 7;
    return m;
}

// The full Euler formula, written out for comparison with every path of EulerToMatrix.
CMatrixF EulerFormula(float x, float y, float z)
{
    const float sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y), sz = std::sin(z),
                cz = std::cos(z);
    return MakeMatrix({cz * cy - sz * sy * sx, cz * sy * sx + sz * cy, -sy * cx, 0, -sz * cx, cz * cx, sx, 0,
                       sz * cy * sx + cz * sy, sz * sy - cz * cy * sx, cy * cx, 0, 0, 0, 0, 1});
}

class MathRoutineTableTest : public ::testing::Test
{
  protected:
    void TearDown() override { InitMathLibrary(0, ProcessorAlways | ProcessorFPU | ProcessorMMX | ProcessorSSE); }
};
} // namespace

TEST(MathNormalize, point3FTestsTheSquaredLength)
{
    struct Case
    {
        CPoint3F in, expected;
    };
    const Case cases[] = {
        {{0.001f, 0.001f, 0.001f}, {0, 0, 1}}, // s = 3e-6
        {{0.01f, 0.0f, 0.0f}, {1, 0, 0}},      // s = 1e-4
        {{0.0f, 0.0f, 0.0f}, {0, 0, 1}},
        {{0.0f, -3.0f, 4.0f}, {0, -0.6f, 0.8f}},
    };
    for (const Case& c : cases)
    {
        CPoint3F p = c.in;
        MathRoutineTable.Point3FNormalize(&p);
        ExpectPointNear(p, c.expected);
    }
}

TEST(MathNormalize, fixedResultsOfTheOtherForms)
{
    CPoint3F p3{0, 0, 0};
    MathRoutineTable.Point3FNormalizeTo(&p3, 5.0f);
    ExpectPointNear(p3, {1, 1, 1});
    p3.Set(0, 3, 4);
    MathRoutineTable.Point3FNormalizeTo(&p3, 10.0f);
    ExpectPointNear(p3, {0, 6, 8});

    CPoint2F p2{0.001f, 0.002f};
    MathRoutineTable.Point2FNormalize(&p2);
    EXPECT_EQ(p2.x, 1.0f);
    EXPECT_EQ(p2.y, 1.0f);
    p2.Set(0, 0);
    MathRoutineTable.Point2FNormalizeTo(&p2, 3.0f);
    EXPECT_EQ(p2.x, 1.0f);
    EXPECT_EQ(p2.y, 1.0f);
    p2.Set(3, 4);
    MathRoutineTable.Point2FNormalizeTo(&p2, 10.0f);
    EXPECT_NEAR(p2.x, 6.0f, 1e-5f);
    EXPECT_NEAR(p2.y, 8.0f, 1e-5f);

    // The double forms test the length itself: 1e-4 is long enough for them although its square
    // would not be for the float forms.
    CPoint3D d3{1e-4, 0, 0};
    MathRoutineTable.Point3DNormalize(&d3);
    EXPECT_DOUBLE_EQ(d3.x, 1.0);
    d3 = {1e-6, 0, 0};
    MathRoutineTable.Point3DNormalizeTo(&d3, 4.0);
    EXPECT_DOUBLE_EQ(d3.x, 1.0);
    EXPECT_DOUBLE_EQ(d3.y, 1.0);
    EXPECT_DOUBLE_EQ(d3.z, 1.0);
    CPoint2D d2{1e-6, 0};
    MathRoutineTable.Point2DNormalize(&d2);
    EXPECT_DOUBLE_EQ(d2.x, 1.0);
    EXPECT_DOUBLE_EQ(d2.y, 1.0);
    d2 = {0, -2};
    MathRoutineTable.Point2DNormalizeTo(&d2, 3.0);
    EXPECT_DOUBLE_EQ(d2.y, -3.0);
}

TEST(MathRoutines, lerpAndDotArrays)
{
    const CPoint3F a{0, 0, 0}, b{10, 20, 30};
    CPoint3F out;
    MathRoutineTable.Point3FLerp(&a, &b, 0.25f, &out);
    ExpectPointNear(out, {2.5f, 5, 7.5f});
    const CPoint3D da{1, 1, 1}, db{3, 5, 7};
    CPoint3D dout;
    MathRoutineTable.Point3DLerp(&da, &db, 0.5, &dout);
    EXPECT_DOUBLE_EQ(dout.y, 3.0);

    // Points inside 20-byte records, the first at offset 2 (unaligned).
    unsigned char records[4 * 20 + 2] = {};
    const CPoint3F points[4] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i)
        std::memcpy(records + 2 + 20 * i, &points[i], sizeof(CPoint3F));
    const CPoint3F v{1, 10, 100};
    float dots[4];
    MathRoutineTable.Point3FDotArray(&v, records + 2, 4, 20, dots);
    EXPECT_FLOAT_EQ(dots[0], 1);
    EXPECT_FLOAT_EQ(dots[1], 20);
    EXPECT_FLOAT_EQ(dots[2], 300);
    EXPECT_FLOAT_EQ(dots[3], 111);
    const RHXi32 index[3] = {3, 0, 2};
    MathRoutineTable.Point3FDotIndexedArray(&v, records + 2, 3, 20, index, dots);
    EXPECT_FLOAT_EQ(dots[0], 111);
    EXPECT_FLOAT_EQ(dots[1], 1);
    EXPECT_FLOAT_EQ(dots[2], 300);
}

TEST(MathRoutines, quatToMatrixIsTheTransposeOfTheUsualRotation)
{
    const CPoint3F axis{0.48f, 0.6f, 0.64f};
    const float angle = 1.1f;
    const float s = std::sin(angle / 2);
    CMatrixF m;
    MathRoutineTable.QuatToMatrix(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2), &m);
    ExpectMatrixNear(m, Transposed(UsualRotation(axis, angle)));

    // A quarter turn about z takes +x to -y under MulV (the rotation by the conjugate).
    const float h = std::sqrt(0.5f);
    MathRoutineTable.QuatToMatrix(0, 0, h, h, &m);
    ExpectPointNear(m.MulV({1, 0, 0}), {0, -1, 0});
}

TEST(MathRoutines, eulerToMatrixEqualsTheFormulaOnEveryPath)
{
    struct Case
    {
        float x, y, z;
    };
    const Case cases[] = {{0.3f, 0, 0},     {0, -0.7f, 0},   {0, 0, 2.1f},
                          {0.3f, -0.7f, 0}, {0.3f, 0, 2.1f}, {0.3f, -0.7f, 2.1f}};
    for (const Case& c : cases)
    {
        CEulerF e;
        e.Set(c.x, c.y, c.z);
        CMatrixF m;
        MathRoutineTable.EulerToMatrix(&e, &m);
        ExpectMatrixNear(m, EulerFormula(c.x, c.y, c.z));
    }
    // And the formula is the transpose of Rz . Rx . Ry in the usual convention.
    const CMatrixF usual =
        Product(Product(UsualRotation({0, 0, 1}, 2.1), UsualRotation({1, 0, 0}, 0.3)), UsualRotation({0, 1, 0}, -0.7));
    ExpectMatrixNear(EulerFormula(0.3f, -0.7f, 2.1f), Transposed(usual));

    CEulerF zero;
    zero.Set(0, 0, 0);
    std::mt19937 rng(1);
    CMatrixF m = RandomMatrix(rng);
    MathRoutineTable.EulerToMatrix(&zero, &m);
    ExpectMatrixNear(m, IdentityMatrix(), 0.0f);

    CEulerF e;
    e.Set(0.3f, -0.7f, 2.1f);
    const CPoint3F position{4, 5, 6};
    MathRoutineTable.EulerPositionToMatrix(&e, &position, &m);
    CMatrixF expected = EulerFormula(0.3f, -0.7f, 2.1f);
    expected.m[3] = 4;
    expected.m[7] = 5;
    expected.m[11] = 6;
    ExpectMatrixNear(m, expected);
}

TEST(MathRoutines, inverseTimesMatrixIsTheIdentity)
{
    CMatrixF scaled = RigidTransform();
    const CPoint3F s{2, 0.5f, 3};
    scaled.Scale(s);
    const CMatrixF sources[] = {RigidTransform(), scaled,
                                MakeMatrix({1, 2, 0, 1, 0, 1, 3, -2, 4, 0, 1, 5, 0, 0, 0, 1})};
    for (const CMatrixF& source : sources)
    {
        CMatrixF inv = source;
        inv.Inverse();
        ExpectMatrixNear(Product(inv, source), IdentityMatrix(), 1e-4f);
        ExpectMatrixNear(Product(source, inv), IdentityMatrix(), 1e-4f);
    }
    CMatrixF affine = RigidTransform();
    affine.AffineInverse();
    ExpectMatrixNear(Product(affine, RigidTransform()), IdentityMatrix(), 1e-5f);
}

TEST(MathRoutines, inverseOfASingularMatrixDoesNotTrap)
{
    CMatrixF m = MakeMatrix({1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_EQ(m.Determinant(), 0.0f);
    m.Inverse();
    EXPECT_FALSE(std::isfinite(m.m[0]));
}

TEST(MathRoutines, transposeScaleDeterminantAndNormalize)
{
    CMatrixF m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i);
    CMatrixF t = m;
    t.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t(r, c), m(c, r));

    CMatrixF s = m;
    s.Scale({2, 3, 4});
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_EQ(s(r, 0), 2 * m(r, 0));
        EXPECT_EQ(s(r, 1), 3 * m(r, 1));
        EXPECT_EQ(s(r, 2), 4 * m(r, 2));
        EXPECT_EQ(s(r, 3), m(r, 3));
    }

    const CMatrixF d = MakeMatrix({2, 0, 1, 9, 1, 3, 0, 9, 0, 1, 4, 9, 9, 9, 9, 9});
    EXPECT_FLOAT_EQ(d.Determinant(), 2 * 12 - 0 + 1 * 1); // cofactor expansion along row 0

    // A skewed frame comes back orthonormal, keeping the direction of x and the plane of x and y.
    CMatrixF n = MakeMatrix({2, 1, 0, 7, 0, 1, 0, 8, 0, 0, 5, 9, 0, 0, 0, 1});
    MathRoutineTable.MatrixNormalize(&n);
    ExpectPointNear(n.GetColumn(0), {1, 0, 0});
    ExpectPointNear(n.GetColumn(1), {0, 1, 0});
    ExpectPointNear(n.GetColumn(2), {0, 0, 1});
    ExpectPointNear(n.GetColumn(3), {7, 8, 9}, 0.0f);
}

TEST(MathRoutines, mulPoint4UsesAllFourRows)
{
    CMatrixF m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i + 1);
    const CPoint4F out = m.MulP4({1, 0, -1, 2});
    EXPECT_FLOAT_EQ(out.x, 1 - 3 + 8);
    EXPECT_FLOAT_EQ(out.y, 5 - 7 + 16);
    EXPECT_FLOAT_EQ(out.z, 9 - 11 + 24);
    EXPECT_FLOAT_EQ(out.w, 13 - 15 + 32);
}

TEST(MathRoutines, transformBoxEnclosesTheRotatedBox)
{
    const CMatrixF m = MakeMatrix({0, -1, 0, 5, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    CPoint3F min{0, 0, 0}, max{1, 1, 1};
    MathRoutineTable.MatrixTransformBox(&m, &min, &max);
    ExpectPointNear(min, {4, 0, 0}, 0.0f);
    ExpectPointNear(max, {5, 1, 1}, 0.0f);
}

TEST(MathRoutines, transformPlaneKeepsTransformedPointsOnThePlane)
{
    CPlaneF plane;
    plane.Set(CPoint3F{0, 0, 2}, CPoint3F{0.3f, -0.4f, 1.0f});
    const CPoint3F scale{2, 0.5f, 3};
    const CMatrixF m = RigidTransform();
    CPlaneF out;
    MathRoutineTable.MatrixTransformPlane(&m, &scale, &plane, &out);
    EXPECT_NEAR(out.Normal().Magnitude(), 1.0f, 1e-5f);
    // Points on the plane, taken through M x S, lie on the result.
    const CPoint3F n = plane.Normal();
    const CPoint3F u = CPoint3F::Cross(n, {1, 0, 0}), v = CPoint3F::Cross(n, u);
    const CPoint3F base = n * -plane.d;
    for (float a : {-3.0f, 0.0f, 2.5f})
        for (float b : {-1.0f, 4.0f})
        {
            const CPoint3F p = base + u * a + v * b;
            ASSERT_NEAR(plane.DistToPlane(p), 0.0f, 1e-4f);
            const CPoint3F q = m.MulP({p.x * scale.x, p.y * scale.y, p.z * scale.z});
            EXPECT_NEAR(out.DistToPlane(q), 0.0f, 1e-3f);
        }
    // And the side of a point is kept.
    const CPoint3F front = base + n;
    EXPECT_GT(out.DistToPlane(m.MulP({front.x * scale.x, front.y * scale.y, front.z * scale.z})), 0.0f);
}

TEST(MathRoutines, portableAndSSEProductsAgree)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i)
    {
        const CMatrixF a = RandomMatrix(rng), b = RandomMatrix(rng);
        CMatrixF p, s;
        MathVariants::MatrixMultiplyPortable(&a, &b, &p);
        MathVariants::MatrixMultiplySSE(&a, &b, &s);
        for (int k = 0; k < 16; ++k)
        {
            double exact = 0;
            for (int j = 0; j < 4; ++j)
                exact += double(a(k / 4, j)) * b(j, k % 4);
            ASSERT_NEAR(p.m[k], exact, 1e-3);
            ASSERT_FLOAT_EQ(s.m[k], p.m[k]);
        }
    }
}

TEST_F(MathRoutineTableTest, initChoosesTheMultiplyFromTheFlags)
{
    const RHXu32 intel = ProcessorAlways | ProcessorFPU | ProcessorMMX | ProcessorSSE | ProcessorTSC;
    const RHXu32 amd = ProcessorAlways | ProcessorFPU | ProcessorMMX | Processor3DNow | ProcessorTSC;
    struct Case
    {
        RHXu32 requested, detected;
        bool sse;
    };
    // On x86-64 SSE is part of the architecture: only a request without it keeps the portable code.
    const Case cases[] = {
        {0, intel, true},                              // automatic choice
        {ProcessorAlways, intel, false},               // restricted to the portable code
        {ProcessorAlways | ProcessorSSE, intel, true}, // SSE asked for and present
        {ProcessorSSE, amd, true},                     // SSE asked for, not in the record
        {0, amd, true},                                // the record's vendor check left SSE out
        {0, ProcessorAlways, true},
        {ProcessorAlways | Processor3DNow, amd, false}, // 3DNow! has no 64-bit variant
    };
    for (const Case& c : cases)
    {
        InitMathLibrary(c.requested, c.detected);
        EXPECT_EQ(MathRoutineTable.MatrixMultiply,
                  c.sse ? &MathVariants::MatrixMultiplySSE : &MathVariants::MatrixMultiplyPortable)
            << c.requested << " " << c.detected;
        EXPECT_NE(MathRoutineTable.Point3FNormalize, nullptr);
        EXPECT_NE(MathRoutineTable.MatrixTransformBox, nullptr);
    }
}

TEST_F(MathRoutineTableTest, productThroughEitherVariantAppliesTheRightOperandFirst)
{
    CMatrixF translate = IdentityMatrix();
    translate.m[3] = 10;
    CMatrixF rotate = UsualRotation({0, 0, 1}, M_PI / 2);
    for (RHXu32 flags : {RHXu32(ProcessorAlways), RHXu32(ProcessorAlways | ProcessorSSE)})
    {
        InitMathLibrary(0, flags);
        // translate x rotate: rotate (1, 0, 0) to (0, 1, 0), then move by 10 along x.
        ExpectPointNear(Product(translate, rotate).MulP({1, 0, 0}), {10, 1, 0});
        CMatrixF m = rotate;
        m.Mul(translate);
        ExpectPointNear(m.MulP({1, 0, 0}), {0, 11, 0});
    }
}

TEST_F(MathRoutineTableTest, theSseMultiplyIsChosenWhateverTheVendorString)
{
    // FPU, MMX and SSE in the feature word, as every x86-64 processor reports them.
    const RHXu32 featureWord = (1u << 0) | (1u << 23) | (1u << 25);
    for (const char* vendor : {"GenuineIntel", "AuthenticAMD", "HygonGenuine", "CentaurHauls", "CyrixInstead"})
    {
        SCOPED_TRACE(vendor);
        ProcessorIdentity identity{};
        std::snprintf(identity.vendor, sizeof identity.vendor, "%s", vendor);
        identity.signature = 0x00A20F10;
        identity.featureWord = featureWord;
        const ProcessorRecord record = IdentifyProcessor(identity);
        InitMathLibrary(0, record.features);
        EXPECT_EQ(MathRoutineTable.MatrixMultiply, &MathVariants::MatrixMultiplySSE);
    }
    // The record itself keeps the fields as detection reads them.
    ProcessorIdentity amd{};
    std::snprintf(amd.vendor, sizeof amd.vendor, "%s", "AuthenticAMD");
    amd.featureWord = featureWord;
    EXPECT_EQ(IdentifyProcessor(amd).features & ProcessorSSE, 0u);
}
