// Camera effects: the shake's restart phases, its falloff and transform, and the camera-effect
// list's combined matrix, removal of finished effects and lookups.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Effects/CameraFX.h"
#include "Graphics/Effects/CameraFXManager.h"
#include "Math/Quaternion.h"
#include "Math/RandomGen.h"

namespace
{
constexpr RHXf32 kTwoPi = 6.28318530717958647692f;

void ExpectMatrixNear(const CMatrixF& actual, const CMatrixF& expected, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << what << " element " << i;
}

CCameraShakeEffect* MakeShake(RHXf32 duration, const CPoint3F& frequency, const CPoint3F& amplitude,
                              RHXf32 falloff = CCameraShakeEffect::kDefaultFalloff)
{
    auto* shake = new CCameraShakeEffect;
    shake->SetDuration(duration);
    shake->SetFrequency(frequency);
    shake->SetAmplitude(amplitude);
    shake->SetFalloff(falloff);
    shake->Reset();
    return shake;
}

TEST(CameraShakeTest, aRestartZeroesTheFirstOffsetAndDrawsTheOtherTwoPhasesInOrder)
{
    SetRandomSeed(1234);
    CRandomGenLC reference(1234);
    CCameraShakeEffect shake;
    EXPECT_FLOAT_EQ(shake.GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(shake.GetFalloff(), 10.0f);
    shake.Update(0.5f);
    shake.Reset();
    EXPECT_FLOAT_EQ(shake.GetElapsed(), 0.0f) << "a restart starts the clock again";
    EXPECT_FLOAT_EQ(shake.GetTimeOffset(), 0.0f);
    const RHXf32 second = static_cast<RHXf32>(reference.RandI()) / 2147483648.0f;
    const RHXf32 third = static_cast<RHXf32>(reference.RandI()) / 2147483648.0f;
    EXPECT_FLOAT_EQ(shake.GetPhase1(), second);
    EXPECT_FLOAT_EQ(shake.GetPhase2(), third);

    const RHXf32 firstPhase1 = shake.GetPhase1(), firstPhase2 = shake.GetPhase2();
    shake.Reset();
    EXPECT_FLOAT_EQ(shake.GetTimeOffset(), 0.0f);
    EXPECT_NE(shake.GetPhase1(), firstPhase1);
    EXPECT_NE(shake.GetPhase2(), firstPhase2);
    for (RHXf32 phase : {shake.GetPhase1(), shake.GetPhase2()})
    {
        EXPECT_GE(phase, 0.0f);
        EXPECT_LT(phase, 1.0f);
    }
}

TEST(CameraShakeTest, theAmplitudeFallsToOneOverOnePlusFalloffSquaredAndStaysThere)
{
    struct Case
    {
        RHXf32 duration, falloff, elapsed, fraction;
    };
    const Case cases[] = {
        {1.5f, 10.0f, 0.0f, 1.0f},
        {1.5f, 10.0f, 0.75f, 1.0f / 36.0f},  // half way: 1 / (1 + 5)^2
        {1.5f, 10.0f, 1.5f, 1.0f / 121.0f},  // the end
        {1.5f, 10.0f, 9.0f, 1.0f / 121.0f},  // beyond it
        {2.0f, 3.0f, 1.0f, 1.0f / 6.25f},    // 1 / (1 + 1.5)^2
        {0.0f, 10.0f, 0.0f, 1.0f / 121.0f},  // no duration: over at once
    };
    for (const Case& c : cases)
    {
        CCameraShakeEffect shake;
        shake.SetDuration(c.duration);
        shake.SetFalloff(c.falloff);
        shake.SetAmplitude({2.0f, 4.0f, 8.0f});
        shake.Update(c.elapsed);
        EXPECT_NEAR(shake.GetCurrentAmplitude().x, 2.0f * c.fraction, 1e-5f) << c.elapsed;
        EXPECT_NEAR(shake.GetCurrentAmplitude().z, 8.0f * c.fraction, 1e-5f) << c.elapsed;
    }
}

TEST(CameraShakeTest, theTransformTurnsTenDegreesPerUnitOfOffsetAndMovesByIt)
{
    SetRandomSeed(99);
    CCameraShakeEffect* shake = MakeShake(100.0f, {1.0f, 2.0f, 0.5f}, {1.0f, 2.0f, 3.0f}, 0.0f);
    shake->Update(0.25f);
    const RHXf32 t = 0.25f;
    const CPoint3F offset{std::sin(t * 1.0f * kTwoPi) * 1.0f,
                          std::sin((t + shake->GetPhase1()) * 2.0f * kTwoPi) * 2.0f,
                          std::sin((t + shake->GetPhase2()) * 0.5f * kTwoPi) * 3.0f};
    EXPECT_NEAR(shake->GetOffset().x, 1.0f, 1e-5f) << "a quarter cycle of the first wave";
    EXPECT_NEAR(shake->GetOffset().y, offset.y, 1e-5f);
    EXPECT_NEAR(shake->GetOffset().z, offset.z, 1e-5f);
    CMatrixF expected;
    const RHXf32 k = 3.14159265f / 18.0f;
    CEulerF{offset.x * k, offset.y * k, offset.z * k}.ToMatrix(&expected);
    expected.SetColumn(3, offset);
    ExpectMatrixNear(shake->GetTransform(), expected, "shake transform");
    delete shake;
}

TEST(CameraFXManagerTest, theCombinedMatrixIsTheProductInListOrderAndFinishedEffectsLeave)
{
    SetRandomSeed(7);
    CCameraFXManager manager;
    CCameraShakeEffect* first = MakeShake(1.0f, {3.0f, 1.0f, 2.0f}, {1.0f, 1.0f, 1.0f});
    CCameraShakeEffect* second = MakeShake(0.5f, {1.0f, 4.0f, 1.0f}, {2.0f, 1.0f, 0.5f});
    manager.Add(first);
    manager.Add(second);
    manager.Update(0.2f);
    CMatrixF expected;
    expected.SetProduct(first->GetTransform(), second->GetTransform());
    ExpectMatrixNear(manager.GetCombinedMatrix(), expected, "first x second");
    CMatrixF reversed;
    reversed.SetProduct(second->GetTransform(), first->GetTransform());
    bool differs = false;
    for (int i = 0; i < 16; ++i)
        differs = differs || std::fabs(reversed.m[i] - expected.m[i]) > 1e-4f;
    EXPECT_TRUE(differs) << "the fixture must tell the two orders apart";

    // The second reaches its duration in this frame: it still counts, then it is gone.
    manager.Update(0.3f);
    EXPECT_NEAR(first->GetElapsed(), 0.5f, 1e-6f);
    EXPECT_EQ(manager.Count(), 1u);
    EXPECT_EQ(manager.Find(first), manager.Next(nullptr));
    EXPECT_EQ(manager.LastPayload(), first);
    manager.Update(0.5f);
    EXPECT_EQ(manager.Count(), 0u);
    manager.Update(0.1f);
    CMatrixF identity;
    identity.Identity();
    ExpectMatrixNear(manager.GetCombinedMatrix(), identity, "an empty list");
}

TEST(CameraFXManagerTest, lookupsOnEmptyAndFilledListsAndClear)
{
    CCameraFXManager manager;
    CCameraFX stranger;
    EXPECT_EQ(manager.Find(&stranger), nullptr);
    EXPECT_EQ(manager.LastPayload(), nullptr);
    EXPECT_EQ(manager.Next(nullptr), nullptr);
    manager.Add(nullptr);
    EXPECT_EQ(manager.Count(), 0u);

    CCameraFX* a = new CCameraFX;
    CCameraFX* b = new CCameraShakeEffect;
    manager.Add(a);
    manager.Add(b);
    CCameraFXManager::Entry* first = manager.Next(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->effect, a);
    EXPECT_EQ(manager.Next(first)->effect, b);
    EXPECT_EQ(manager.Next(manager.Next(first)), nullptr);
    EXPECT_EQ(manager.Find(b), manager.Next(first));
    EXPECT_EQ(manager.Find(&stranger), nullptr);
    EXPECT_EQ(manager.LastPayload(), b);
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_EQ(manager.LastPayload(), nullptr);
    EXPECT_EQ(&CCameraFXManager::Instance(), &CCameraFXManager::Instance());
}
} // namespace
