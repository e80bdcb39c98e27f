// The local player's camera-effect step: a landing shake moves the first-person render transform
// for one second and then stops, third person leaves it alone, and state 1 clears the effects.
#include <gtest/gtest.h>

#include <cmath>

#include "GamePlay/GameObjects/CameraHooks.h"
#include "Graphics/Effects/CameraFX.h"
#include "Graphics/Effects/CameraFXManager.h"
#include "Graphics/Effects/PlayerCameraEffects.h"

namespace
{
CMatrixF Placed()
{
    CMatrixF m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    m.SetColumn(3, {3.0f, 4.0f, 5.0f});
    return m;
}

RHXf32 Distance(const CMatrixF& a, const CMatrixF& b)
{
    RHXf32 d = 0.0f;
    for (int i = 0; i < 16; ++i)
        d = std::fmax(d, std::fabs(a.m[i] - b.m[i]));
    return d;
}

class PlayerCameraEffectsTest : public ::testing::Test
{
  protected:
    void SetUp() override { CameraHooks::SetCameraEffects(&m_effects); }
    void TearDown() override { CameraHooks::SetCameraEffects(nullptr); }
    CCameraFXManager m_manager;
    PlayerCameraEffects m_effects{&m_manager};
};

TEST_F(PlayerCameraEffectsTest, aLandingShakeMovesTheFirstPersonViewForOneSecondThenStops)
{
    CameraHooks::StartLandingShake();
    ASSERT_EQ(m_manager.Count(), 1u);
    auto* shake = dynamic_cast<CCameraShakeEffect*>(m_manager.LastPayload());
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->GetDuration(), 1.0f);
    EXPECT_EQ(shake->GetFrequency().x, 10.0f);
    EXPECT_EQ(shake->GetAmplitude().z, 1.0f);
    EXPECT_EQ(shake->GetFalloff(), 10.0f);

    const RHXf32 dt = 0.032f;
    int moved = 0, frames = 0;
    while (m_manager.Count() > 0 && frames < 100)
    {
        CMatrixF render = Placed();
        CameraHooks::AdvanceLocalCameraEffects(0, dt, true, render);
        moved += Distance(render, Placed()) > 1e-4f ? 1 : 0;
        ++frames;
    }
    // 1 s of 32 ms frames: the shake runs 32 frames and is gone after the 32nd.
    EXPECT_EQ(frames, 32);
    EXPECT_GE(moved, 28) << "the view shakes while the effect runs";
    CMatrixF after = Placed();
    CameraHooks::AdvanceLocalCameraEffects(0, dt, true, after);
    EXPECT_LT(Distance(after, Placed()), 1e-6f) << "stopped";
}

TEST_F(PlayerCameraEffectsTest, thirdPersonKeepsTheRenderTransformAndState1ClearsTheEffects)
{
    CameraHooks::StartLandingShake();
    CMatrixF render = Placed();
    CameraHooks::AdvanceLocalCameraEffects(0, 0.1f, false, render);
    EXPECT_EQ(Distance(render, Placed()), 0.0f);
    EXPECT_EQ(m_manager.Count(), 1u) << "still advanced";
    EXPECT_NEAR(m_manager.LastPayload()->GetElapsed(), 0.1f, 1e-6f);

    CameraHooks::AdvanceLocalCameraEffects(1, 0.1f, true, render);
    EXPECT_EQ(m_manager.Count(), 0u);
    EXPECT_LT(Distance(render, Placed()), 1e-6f);

    CameraHooks::SetCameraEffects(nullptr);
    CameraHooks::StartLandingShake();
    CameraHooks::AdvanceLocalCameraEffects(1, 0.1f, true, render);
    EXPECT_EQ(m_manager.Count(), 0u) << "no list registered: nothing happens";
}
} // namespace
