// The rigid body: contacts with restitution and friction, the zero impulse, integration of a
// spinning body, the rest check and the transform round trip.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Effects/RigidBody.h"

namespace
{
constexpr CPoint3F kUp{0.0f, 0.0f, 1.0f};

void ExpectNear(const CPoint3F& a, const CPoint3F& b, RHXf32 tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST(RigidBody, resetGivesTheInitialValues)
{
    RigidBody body;
    body.linMomentum = {1, 2, 3};
    body.restitution = 0.9f;
    body.atRest = true;
    body.Reset();
    ExpectNear(body.linMomentum, {0, 0, 0});
    EXPECT_EQ(body.angPosition.w, 1.0f);
    EXPECT_EQ(body.oneOverMass, 1.0f);
    EXPECT_EQ(body.restitution, 0.3f);
    EXPECT_EQ(body.friction, 0.5f);
    EXPECT_FALSE(body.atRest);
}

TEST(RigidBody, aPointHittingAPlaneAtSpeedTwoLeavesAtPointSixWithRestitutionPointThree)
{
    RigidBody body;
    body.linMomentum = {0, 0, -2};
    body.UpdateVelocity();
    body.atRest = true;
    // The contact point straight below the centre: r is parallel to the normal, so no spin.
    ASSERT_TRUE(body.ResolveContact(body, {0, 0, -1}, kUp));
    ExpectNear(body.linVelocity, {0, 0, 0.6f});
    ExpectNear(body.angVelocity, {0, 0, 0});
    EXPECT_FALSE(body.atRest);
}

TEST(RigidBody, contactsAwayFromTheObstacleOrWithoutSlipGetNoFrictionOrNoImpulse)
{
    // Separating already: nothing but the rest flag changes.
    RigidBody away;
    away.linMomentum = {1, 0, 0.5f};
    away.UpdateVelocity();
    away.atRest = true;
    away.ResolveContact(away, {0, 0, -1}, kUp);
    ExpectNear(away.linVelocity, {1, 0, 0.5f});
    EXPECT_FALSE(away.atRest);

    // Sliding into the plane: friction takes tangential speed off and turns the body.
    RigidBody sliding;
    sliding.linMomentum = {1, 0, -2};
    sliding.UpdateVelocity();
    sliding.ResolveContact(sliding, {0, 0, -1}, kUp);
    EXPECT_LT(sliding.linVelocity.x, 1.0f);
    EXPECT_GT(sliding.linVelocity.z, 0.0f);
    EXPECT_NE(sliding.angMomentum.y, 0.0f);
}

TEST(RigidBody, theZeroImpulseBringsTheContactVelocityToZero)
{
    RigidBody body;
    body.linMomentum = {0.3f, -0.2f, -1.5f};
    body.angMomentum = {0.4f, 0.1f, -0.3f};
    body.UpdateVelocity();
    const CPoint3F r{0.5f, -0.25f, -1.0f};
    CPoint3F n{0.2f, 0.1f, 1.0f};
    n.NormalizeUnit();
    const RHXf32 vn = CPoint3F::Dot(body.GetVelocityAt(r), n);
    ASSERT_LT(vn, 0.0f);
    const RHXf32 k = body.GetZeroImpulse(r, n);
    body.ApplyImpulse(r, n * (-vn * k));
    EXPECT_NEAR(CPoint3F::Dot(body.GetVelocityAt(r), n), 0.0f, 1e-5f);
}

TEST(RigidBody, integrationMovesTurnsAndKeepsTheQuaternionNormalised)
{
    RigidBody body;
    body.linMomentum = {2, 0, 0};
    body.angMomentum = {0, 0, 3};
    body.UpdateVelocity();
    for (int i = 0; i < 500; ++i)
        body.Integrate(body, 1.0f / 32.0f);
    const CQuaternionF& q = body.angPosition;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    EXPECT_NEAR(body.linPosition.x, 2.0f * 500.0f / 32.0f, 1e-3f);
    EXPECT_EQ(body.lastStep, 1.0f / 32.0f);
    // About z only, by 3 rad/s for 500/32 s.
    CMatrixF m;
    body.GetTransform(&m);
    const RHXf32 angle = 3.0f * 500.0f / 32.0f;
    const CPoint3F x = m.GetColumn(0);
    EXPECT_NEAR(std::fabs(x.x), std::fabs(std::cos(angle)), 1e-3f);
    EXPECT_NEAR(x.z, 0.0f, 1e-5f);
    ExpectNear(body.angVelocity, {0, 0, 3});

    // A force adds momentum; without spin the orientation stays exactly as it was.
    RigidBody still;
    still.angPosition.Set(0.0f, 0.6f, 0.0f, 0.8f);
    still.force = {0, 0, -10};
    still.Integrate(still, 0.5f);
    EXPECT_EQ(still.angPosition.y, 0.6f);
    EXPECT_EQ(still.angPosition.w, 0.8f);
    ExpectNear(still.linMomentum, {0, 0, -5});
    ExpectNear(still.linVelocity, {0, 0, -5});
}

TEST(RigidBody, checkRestAfterTheMomentaFallUnderTheThresholds)
{
    RigidBody body;
    body.linMomentum = {0.2f, 0, 0};
    body.angMomentum = {0, 0, 0.01f};
    body.UpdateVelocity();
    EXPECT_FALSE(body.CheckRest());
    body.linMomentum = {0.05f, 0, 0};
    body.angMomentum = {0, 0.06f, 0};
    EXPECT_FALSE(body.CheckRest());
    body.angMomentum = {0, 0.04f, 0};
    EXPECT_TRUE(body.CheckRest());
    ExpectNear(body.linVelocity, {0, 0, 0});
    ExpectNear(body.linMomentum, {0, 0, 0});
    body.ApplyImpulse({0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(body.atRest);
}

TEST(RigidBody, transformRoundTripAndKineticEnergy)
{
    CMatrixF m;
    CQuaternionF q;
    q.Set(0.0f, 0.0f, std::sin(0.4f), std::cos(0.4f));
    q.ToMatrix(&m);
    m.SetColumn(3, {1, 2, 3});
    RigidBody body;
    body.SetTransform(m);
    body.SetObjectInertia({1, 2, 3});
    CMatrixF back;
    body.GetTransform(&back);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back.m[i], m.m[i], 1e-5f) << i;
    body.mass = 2.0f;
    body.linVelocity = {3, 0, 0};
    body.angVelocity = {0, 0, 2};
    CMatrixF identity;
    identity.Identity();
    EXPECT_NEAR(body.GetKineticEnergy(identity), 0.5f * (2.0f * 9.0f + 4.0f), 1e-5f);
}

TEST(RigidBody, aTransformWithoutAFiniteOrientationLeavesTheBodyAsItWas)
{
    RigidBody body;
    body.linPosition = {1, 2, 3};
    CMatrixF m;
    m.Identity();
    for (int i : {0, 5, 10})
        m.m[i] = 3e38f;
    m.m[1] = -3e38f;
    m.SetColumn(3, {4, 5, 6});
    body.SetTransform(m);
    EXPECT_TRUE(body.IsFinite());
    EXPECT_EQ(body.angPosition.w, 1.0f);
    EXPECT_EQ(body.linPosition.x, 4.0f);
}
