#include <gtest/gtest.h>

#include <cmath>

#include "Math/Box.h"
#include "Math/Geometry.h"
#include "Math/ScaledTransform.h"
#include "MathTestUtil.h"

namespace
{
const CBox3F kUnitBox{{0, 0, 0}, {1, 1, 1}};
constexpr float kPi = 3.14159265f;
} // namespace

TEST(CBox3F, collideLine)
{
    struct Case
    {
        const char* name;
        CPoint3F start, end;
        bool hit;
        float t;
        CPoint3F normal;
    };
    const CPoint3F unset{7, 7, 7};
    const Case cases[] = {
        {"through -x face", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true, 1.0f / 3, {-1, 0, 0}},
        {"through +x face", {2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, true, 1.0f / 3, {1, 0, 0}},
        {"down through the top", {0.5f, 0.5f, 3}, {0.5f, 0.5f, -1}, true, 0.5f, {0, 0, 1}},
        {"diagonal enters by y last", {-0.5f, -1, 0.5f}, {1.5f, 2, 0.5f}, true, 1.0f / 3, {0, -1, 0}},
        {"starts inside", {0.5f, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, true, 0.0f, unset},
        {"parallel to the x face outside", {1.5f, -1, 0.5f}, {1.5f, 2, 0.5f}, false, 0, unset},
        {"stops short", {-2, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, false, 0, unset},
        {"passes beside", {-1, 1.5f, 0.5f}, {2, 1.2f, 0.5f}, false, 0, unset},
        {"zero length outside", {2, 2, 2}, {2, 2, 2}, false, 0, unset},
        {"ends on the face", {-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, true, 1.0f, {-1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        float t = -1;
        CPoint3F normal = unset;
        ASSERT_EQ(kUnitBox.CollideLine(c.start, c.end, &t, &normal), c.hit) << c.name;
        if (!c.hit)
        {
            EXPECT_EQ(t, -1) << c.name; // a miss writes nothing
            ExpectPointNear(normal, unset, 0.0f);
            continue;
        }
        EXPECT_NEAR(t, c.t, 1e-6f) << c.name;
        ExpectPointNear(normal, c.normal, 0.0f);
    }
}

TEST(CBox3F, closestPointClampsPerAxis)
{
    ExpectPointNear(kUnitBox.GetClosestPoint({-1, 0.5f, 3}), {0, 0.5f, 1}, 0.0f);
    ExpectPointNear(kUnitBox.GetClosestPoint({0.2f, 0.3f, 0.4f}), {0.2f, 0.3f, 0.4f}, 0.0f);
}

namespace
{
CMatrixF Placed(CMatrixF rotation, CPoint3F at)
{
    rotation.m[3] = at.x;
    rotation.m[7] = at.y;
    rotation.m[11] = at.z;
    return rotation;
}
} // namespace

TEST(BoxOverlapsOrientedBox, separatingAxisCases)
{
    const CMatrixF turn45 = UsualRotation({0, 0, 1}, kPi / 4);
    const CMatrixF tilted = UsualRotation({0.6f, 0.8f, 0}, 0.9);
    struct Case
    {
        const char* name;
        CPoint3F half;
        CMatrixF m;
        bool overlaps;
    };
    const Case cases[] = {
        {"shares a face", {0.5f, 0.5f, 0.5f}, Placed(IdentityMatrix(), {1.5f, 0.5f, 0.5f}), true},
        {"apart along x", {0.5f, 0.5f, 0.5f}, Placed(IdentityMatrix(), {1.6f, 0.5f, 0.5f}), false},
        {"inside", {0.1f, 0.1f, 0.1f}, Placed(tilted, {0.5f, 0.5f, 0.5f}), true},
        // The diamond's corner reaches x = 1 + 0.5 . sqrt(2) - 0.6: it overlaps...
        {"turned corner reaches", {0.5f, 0.5f, 0.5f}, Placed(turn45, {1.6f, 0.5f, 0.5f}), true},
        // ...but not diagonally past the box's corner, where only a box axis separates.
        {"turned, beyond the corner", {0.5f, 0.5f, 0.5f}, Placed(turn45, {1.5f, 1.5f, 0.5f}), false},
        {"apart along z", {0.5f, 0.5f, 0.5f}, Placed(tilted, {0.5f, 0.5f, 2.5f}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxOverlapsOrientedBox(kUnitBox, c.half, c.m), c.overlaps) << c.name;
}

TEST(COrientedBox3F, overlapsCases)
{
    COrientedBox3F a;
    a.SetFromBox(kUnitBox);
    ExpectPointNear(a.centre, {0.5f, 0.5f, 0.5f}, 0.0f);
    ExpectPointNear(a.halfExtents, {0.5f, 0.5f, 0.5f}, 0.0f);

    struct Case
    {
        const char* name;
        CBox3F box;
        CMatrixF m;
        bool overlaps;
    };
    const CMatrixF turn45 = UsualRotation({0, 0, 1}, kPi / 4);
    const CMatrixF edgeOn = UsualRotation({1, 0, 0}, kPi / 4);
    const Case cases[] = {
        {"shares a face", {{1, 0, 0}, {2, 1, 1}}, IdentityMatrix(), true},
        {"apart", {{1.01f, 0, 0}, {2, 1, 1}}, IdentityMatrix(), false},
        {"turned about its corner", {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}}, Placed(turn45, {1.6f, 0.5f, 0}), true},
        {"turned, beyond the corner", {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}}, Placed(turn45, {1.5f, 1.5f, 0}), false},
        {"turned both ways, apart diagonally",
         {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
         Placed(Product(turn45, edgeOn), {1.5f, 1.5f, 1.5f}),
         false},
    };
    for (const Case& c : cases)
    {
        COrientedBox3F b;
        b.SetFromBoxAndMatrix(c.box, c.m);
        EXPECT_EQ(a.Overlaps(b), c.overlaps) << c.name;
        EXPECT_EQ(b.Overlaps(a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(COrientedBox3F, transformMovesCentreAndTurnsAxes)
{
    COrientedBox3F box;
    box.SetFromBox({{0, 0, 0}, {2, 4, 6}});
    box.Transform(Placed(UsualRotation({0, 0, 1}, kPi / 2), {10, 0, 0}));
    ExpectPointNear(box.centre, {10 - 2, 1, 3});
    ExpectPointNear(box.axis[0], {0, 1, 0});
    ExpectPointNear(box.axis[1], {-1, 0, 0});
    ExpectPointNear(box.halfExtents, {1, 2, 3}, 0.0f);
}

TEST(SegmentTriangleIntersect, cases)
{
    const CPoint3F c0{0, 0, 0}, c1{1, 0, 0}, c2{0, 1, 0};
    struct Case
    {
        const char* name;
        CPoint3F start, delta;
        bool hit;
        float t, u, v;
    };
    const Case cases[] = {
        {"straight down", {0.25f, 0.25f, 1}, {0, 0, -2}, true, 0.5f, 0.25f, 0.25f},
        {"from below (two-sided)", {0.25f, 0.5f, -1}, {0, 0, 4}, true, 0.25f, 0.25f, 0.5f},
        {"starts on the plane", {0.2f, 0.2f, 0}, {0, 0, 1}, true, 0.0f, 0.2f, 0.2f},
        {"ends on the plane", {0.2f, 0.2f, 1}, {0, 0, -1}, true, 1.0f, 0.2f, 0.2f},
        {"on the edge u = 0", {0, 0.5f, 1}, {0, 0, -2}, true, 0.5f, 0.0f, 0.5f},
        {"on the edge u + v = 1", {0.5f, 0.5f, 1}, {0, 0, -2}, true, 0.5f, 0.5f, 0.5f},
        {"outside the triangle", {0.6f, 0.6f, 1}, {0, 0, -2}, false, 0, 0, 0},
        {"too short", {0.25f, 0.25f, 1}, {0, 0, -0.5f}, false, 0, 0, 0},
        {"in the plane", {-1, 0.2f, 0}, {3, 0, 0}, false, 0, 0, 0},
        {"behind the start", {0.25f, 0.25f, 1}, {0, 0, 2}, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        float t = -1;
        CPoint2F uv{-1, -1};
        ASSERT_EQ(SegmentTriangleIntersect(c.start, c.delta, c0, c1, c2, &t, &uv), c.hit) << c.name;
        const CPoint3D d0{0, 0, 0}, d1{1, 0, 0}, d2{0, 1, 0};
        EXPECT_EQ(
            SegmentTriangleTestD({c.start.x, c.start.y, c.start.z}, {c.delta.x, c.delta.y, c.delta.z}, d0, d1, d2),
            c.hit)
            << c.name;
        if (!c.hit)
            continue;
        EXPECT_NEAR(t, c.t, 1e-6f) << c.name;
        EXPECT_NEAR(uv.x, c.u, 1e-6f) << c.name;
        EXPECT_NEAR(uv.y, c.v, 1e-6f) << c.name;
    }
}

TEST(YawPitch, vectorToYawPitch)
{
    struct Case
    {
        CPoint3F d;
        float yaw, pitch;
    };
    const Case cases[] = {
        {{0, 1, 0}, 0, 0},
        {{1, 0, 0}, kPi / 2, 0},
        {{0, -1, 0}, kPi, 0},
        {{-1, 0, 0}, 3 * kPi / 2, 0},
        {{1, 1, 1}, kPi / 4, kPi / 4}, // the larger of |x| and |y|, not the true horizontal length
        {{0, 2, -2}, 0, -kPi / 4},
    };
    for (const Case& c : cases)
    {
        float yaw, pitch;
        VectorToYawPitch(c.d, &yaw, &pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-6f);
        EXPECT_NEAR(pitch, c.pitch, 1e-6f);
        EXPECT_GE(yaw, 0.0f);
        EXPECT_LT(yaw, 6.2831855f);
    }
}

TEST(YawPitch, yawPitchToVector)
{
    for (float yaw : {0.0f, 0.7f, 3.0f, 5.5f})
        for (float pitch : {-1.2f, 0.0f, 0.4f})
        {
            CPoint3F d;
            YawPitchToVector(&d, yaw, pitch);
            ExpectPointNear(d, {std::sin(yaw) * std::cos(pitch), std::cos(yaw) * std::cos(pitch), std::sin(pitch)});
        }
}

TEST(MatrixFromDirection, buildsAFrameAroundTheDirection)
{
    struct Case
    {
        CPoint3F f, right, up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
        {{0.005f, 0.005f, 1}, {0, -1, 0}, {-1, 0, 0.005f}}, // the same fallback
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        CMatrixF m;
        MatrixFromDirection(&m, c.f);
        ExpectPointNear(m.GetColumn(0), c.right);
        ExpectPointNear(m.GetColumn(1), c.f, 0.0f);
        ExpectPointNear(m.GetColumn(2), c.up);
        ExpectPointNear(m.GetColumn(3), {0, 0, 0}, 0.0f);
        EXPECT_EQ(m.m[15], 1.0f);
    }
}

TEST(RandomConeDirection, tiltsByTheDrawnAngleAndTurnsAboutTheDirection)
{
    CPoint3F out;
    // Fixed angles: a quarter tilt of up towards +x, then a quarter turn about up.
    RandomConeDirection(&out, {0, 0, 1}, 90, 90, 0, 0);
    ExpectPointNear(out, {1, 0, 0});
    RandomConeDirection(&out, {0, 0, 1}, 90, 90, 90, 90);
    ExpectPointNear(out, {0, -1, 0});

    // Drawn angles stay within the cone.
    const CPoint3F dir{0.6f, 0, 0.8f};
    for (int i = 0; i < 200; ++i)
    {
        RandomConeDirection(&out, dir, 10, 30, 0, 360);
        EXPECT_NEAR(out.Magnitude(), 1.0f, 1e-5f);
        const float angle = std::acos(std::clamp(CPoint3F::Dot(out, dir), -1.0f, 1.0f)) * 180 / kPi;
        EXPECT_GE(angle, 10 - 1e-2f);
        EXPECT_LE(angle, 30 + 1e-2f);
    }
}

TEST(TransformBoxScaled, enclosesTheScaledTurnedCorners)
{
    const CMatrixF m = Placed(UsualRotation({0, 0, 1}, kPi / 2), {10, 0, 0});
    CBox3F out;
    TransformBoxScaled({{0, 0, 0}, {1, 2, 3}}, m, 2, 1, 0.5f, &out);
    // Scaled to (0..2, 0..2, 0..1.5), turned so x' = -y, y' = x, then moved by 10 along x.
    ExpectPointNear(out.min, {8, 0, 0});
    ExpectPointNear(out.max, {10, 2, 1.5f});
}

TEST(CScaledTransform, setComputesTheInverseTransposeOfTheScaledMatrix)
{
    const CMatrixF m = Placed(UsualRotation({0.6f, 0, 0.8f}, 0.7), {1, 2, 3});
    const CPoint3F s{2, 3, 0.5f};
    CScaledTransform record;
    record.Set(m, s);
    ExpectMatrixNear(record.matrix, m, 0.0f);
    ExpectPointNear(record.scale, s, 0.0f);

    // The upper 3x3 is ((M S)^T)^-1: it times (M S)^T is the identity.
    CMatrixF scaled = m;
    scaled.Scale(s);
    scaled.m[3] = scaled.m[7] = scaled.m[11] = 0;
    CMatrixF check = Product(record.inverseTranspose, Transposed(scaled));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(check(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // Normals through it stay perpendicular to transformed surface directions.
    const CPoint3F n{0, 0, 1}, along{1, 1, 0};
    const CPoint3F n2 = record.inverseTranspose.MulV(n);
    const CPoint3F along2 = scaled.MulV(along);
    EXPECT_NEAR(CPoint3F::Dot(n2, along2), 0.0f, 1e-5f);
}

TEST(GetIdentityTransform, copiesTheIdentityRecord)
{
    CScaledTransform t;
    GetIdentityTransform(&t);
    ExpectMatrixNear(t.matrix, IdentityMatrix(), 0.0f);
    ExpectPointNear(t.scale, {1, 1, 1}, 0.0f);
    ExpectMatrixNear(t.inverseTranspose, IdentityMatrix(), 0.0f);
    t.scale.x = 5;
    CScaledTransform again;
    GetIdentityTransform(&again);
    EXPECT_EQ(again.scale.x, 1.0f);
}

TEST(TransformPlane, forwardsToTheRoutineTable)
{
    CPlaneF plane;
    plane.Set(CPoint3F{0, 0, 1}, CPoint3F{0, 0, 1}); // z = 1
    CPlaneF out;
    TransformPlane(Placed(IdentityMatrix(), {0, 0, 5}), {1, 1, 2}, plane, &out);
    // Scaled to z = 2, moved to z = 7.
    ExpectPointNear(out.Normal(), {0, 0, 1});
    EXPECT_NEAR(out.d, -7.0f, 1e-5f);
}
