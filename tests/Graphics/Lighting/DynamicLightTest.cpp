// Dynamic lights: key animation over time (rise and fall, times of 0, short key texts), the
// datablock corrections at restart, the ghost update and registration through "LightSet".
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Graphics/Lighting/DynamicLight.h"
#include "Graphics/Lighting/LightKeys.h"
#include "LightingTestObjects.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
using D = CDynamicLightData;

class DynamicLightTest : public ::testing::Test
{
  protected:
    void SetUp() override { CNetConn::GetLastErrorBuffer()[0] = '\0'; }
    // A light bound to the datablock, animation restarted.
    void Bind(CDynamicLight& light) { ASSERT_TRUE(light.OnNewDataBlock(&data)); }

    LightingEnvironment env;
    D data;
};

TEST(LightKeys, keyLettersCountFromAAndIgnoreLetterCase)
{
    EXPECT_EQ(LightKeys::KeyLetter('A'), 0);
    EXPECT_EQ(LightKeys::KeyLetter('z'), 25);
    EXPECT_EQ(LightKeys::KeyCount(nullptr), 0u);
    EXPECT_FLOAT_EQ(LightKeys::KeyValue("az", 0, 1, 10.0f, 20.0f, 0.5f), 15.0f);
    // An index past the text's end is held at its last key.
    EXPECT_FLOAT_EQ(LightKeys::Evaluate("M", 1, 10.0f, 3.0f, true, 0.0f, 25.0f), 12.0f);
}

TEST(LightKeys, clocksWrapForAnyTimeAndNeverRunAway)
{
    EXPECT_FLOAT_EQ(LightKeys::Advance(4.0f, 2.0f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightKeys::Advance(0.0f, 5.0f, 5.0f), 5.0f);
    // Times of 0, below 0 or not a number run at the shortest time.
    for (RHXf32 time : {0.0f, -3.0f, std::nanf("")})
        EXPECT_NEAR(LightKeys::Advance(0.0f, 0.25f, time), 0.05f, 1e-5f) << time;
    EXPECT_FLOAT_EQ(LightKeys::Advance(0.0f, std::nanf(""), 5.0f), 0.0f);
    // A huge step wraps at once.
    EXPECT_LE(LightKeys::Advance(0.0f, 1e30f, 5.0f), 5.0f);
}

TEST_F(DynamicLightTest, aBrightnessOfAZARisesOverHalfItsTimeAndFallsBack)
{
    data.animate[D::BrightnessChannel] = true;
    CDynamicLight light;
    Bind(light);
    struct Step
    {
        RHXf32 dt, brightness;
    };
    // Clock 0, 1.25, 2.5 and 5 s of a 5 s pass.
    const Step steps[] = {{0.0f, 0.0f}, {1.25f, 0.5f}, {1.25f, 1.0f}, {2.5f, 0.0f}, {1.25f, 0.5f}};
    for (const Step& s : steps)
    {
        light.AnimateBy(s.dt);
        EXPECT_NEAR(light.GetCurrentColour().r, s.brightness, 1e-4f);
        EXPECT_NEAR(light.GetCurrentColour().b, s.brightness, 1e-4f);
    }
}

TEST_F(DynamicLightTest, aKeyTimeOfZeroAnimatesOverATenthOfASecond)
{
    data.animate[D::RadiusChannel] = true;
    data.keyTime[D::RadiusChannel] = 0.0f;
    CDynamicLight light;
    Bind(light);
    EXPECT_FLOAT_EQ(data.keyTime[D::RadiusChannel], LightKeys::kMinKeyTime);
    light.AnimateBy(0.05f);
    EXPECT_NEAR(light.GetCurrentRadius(), data.maxRadius, 1e-3f);
    light.AnimateBy(0.05f);
    EXPECT_NEAR(light.GetCurrentRadius(), data.minRadius, 1e-3f);
}

TEST_F(DynamicLightTest, aShortBlueKeyTextHoldsItsKeyAgainstTheRedKeysRate)
{
    data.animate[D::ColourChannel] = true;
    data.singleColourKeys = false;
    data.keys[D::BlueKeys] = "Z";
    data.minColour = {0.0f, 0.0f, 0.2f, 1.0f};
    data.maxColour = {1.0f, 1.0f, 0.8f, 1.0f};
    CDynamicLight light;
    Bind(light);
    for (RHXf32 dt : {0.0f, 1.25f, 1.25f, 1.25f})
    {
        light.AnimateBy(dt);
        EXPECT_NEAR(light.GetCurrentColour().b, 0.8f, 1e-5f);
    }
    EXPECT_NEAR(light.GetCurrentColour().r, 0.5f, 1e-4f); // 3.75 s: half-way down
}

TEST_F(DynamicLightTest, restartCorrectsTheBlendModeAndTheDistances)
{
    data.blendMode = 7;
    data.farDistance = -1.0f;
    data.nearDistance = 50.0f;
    CDynamicLight light;
    Bind(light);
    EXPECT_EQ(data.blendMode, 0);
    EXPECT_FLOAT_EQ(data.farDistance, 0.001f);
    EXPECT_LT(data.nearDistance, data.farDistance);
}

TEST_F(DynamicLightTest, theFlareSizeRunsFromTheNearToTheFarSizeWithoutAJump)
{
    CDynamicLight light;
    Bind(light);
    // At 800 pixels of width the scale is half the distance: near size 3 to 10 m, far 0.5 from 30.
    struct Case
    {
        RHXf32 distance, size;
    };
    const Case cases[] = {{4.0f, 6.0f}, {10.0f, 15.0f}, {20.0f, 17.5f}, {30.0f, 7.5f}, {40.0f, 10.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(light.FlareSizeAt(c.distance, 800.0f), c.size, 1e-4f) << c.distance;
    EXPECT_NEAR(light.FlareSizeAt(10.001f, 800.0f), light.FlareSizeAt(10.0f, 800.0f), 0.01f);
    EXPECT_NEAR(light.FlareSizeAt(4.0f, 1600.0f), 3.0f, 1e-4f); // twice the pixels, half the size
    data.constantFlareSize = true;
    EXPECT_NEAR(light.FlareSizeAt(20.0f, 800.0f), 10.0f, 1e-4f);
    EXPECT_EQ(light.FlareSizeAt(20.0f, 0.0f), 0.0f);
}

TEST_F(DynamicLightTest, anAnimatedOffsetMovesTheLightAndItsBox)
{
    data.animate[D::OffsetChannel] = true;
    data.keys[D::OffsetKeys] = "Z";
    CDynamicLight light;
    Bind(light);
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, {10.0f, 0.0f, 0.0f});
    light.ApplyTransform(at);
    light.AnimateBy(0.5f);
    EXPECT_NEAR(light.GetLightPosition().x, 15.0f, 1e-4f);
    EXPECT_NEAR(light.GetObjectBox().max.x, 5.5f, 1e-4f);
    EXPECT_NEAR(light.GetObjectBox().min.x, -0.5f, 1e-4f);
}

TEST_F(DynamicLightTest, theGhostUpdateCarriesTheAttachedPositionAndTheLightState)
{
    RHXu8 buffer[256] = {};
    CPacketStream out(buffer, sizeof buffer);
    out.WriteFlag(false); // no datablock name
    out.WriteFlag(true);  // mask 2: attached at (1, 2, 3)
    out.WriteFlag(true);
    for (RHXf32 v : {1.0f, 2.0f, 3.0f})
        out.WriteRawFloat(v);
    out.WriteFlag(true); // mask 1
    CMatrixF transform;
    transform.Identity();
    transform.SetColumn(3, {4.0f, 5.0f, 6.0f});
    out.WriteTransform(transform);
    out.WriteUInt8(0);
    out.WriteRawFloat(2.5f);

    CDynamicLight light;
    light.SetNetFlags(light.GetNetFlags() | CNetObject::IsGhost);
    Bind(light);
    CPacketStream in(buffer, out.GetBytePosition(), 0);
    light.UnpackUpdate(nullptr, &in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_TRUE(light.IsAttached());
    EXPECT_FALSE(light.IsEnabled());
    EXPECT_FLOAT_EQ(light.GetFlareScale(), 2.5f);
    EXPECT_FLOAT_EQ(light.GetWorldPosition().x, 4.0f);
    light.SetEnabled(true);
    light.AnimateBy(0.1f);
    // Attached, the light stands where the followed object is.
    EXPECT_FLOAT_EQ(light.GetLightPosition().y, 2.0f);

    // The state group alone writes the same bits (the datablock and attachment flags clear).
    RHXu8 expected[256] = {};
    CPacketStream hand(expected, sizeof expected);
    hand.WriteFlag(false);
    hand.WriteFlag(false);
    hand.WriteFlag(true);
    hand.WriteTransform(light.GetTransform());
    hand.WriteUInt8(1);
    hand.WriteRawFloat(2.5f);
    RHXu8 packed[256] = {};
    CPacketStream rewrite(packed, sizeof packed);
    RHXu32 remaining = 0;
    light.PackUpdate(nullptr, CDynamicLight::kStateMask, 0, &rewrite, remaining);
    ASSERT_EQ(rewrite.GetBitPosition(), hand.GetBitPosition());
    EXPECT_EQ(std::vector<RHXu8>(packed, packed + rewrite.GetBytePosition()),
              std::vector<RHXu8>(expected, expected + hand.GetBytePosition()));
}

TEST_F(DynamicLightTest, aNonFiniteFlareScaleIsABadPacket)
{
    RHXu8 buffer[128] = {};
    CPacketStream out(buffer, sizeof buffer);
    out.WriteFlag(false);
    out.WriteFlag(false);
    out.WriteFlag(true);
    CMatrixF transform;
    transform.Identity();
    out.WriteTransform(transform);
    out.WriteUInt8(1);
    out.WriteRawFloat(std::nanf(""));
    CDynamicLight light;
    light.SetNetFlags(light.GetNetFlags() | CNetObject::IsGhost);
    Bind(light);
    CPacketStream in(buffer, out.GetBytePosition(), 0);
    light.UnpackUpdate(nullptr, &in);
    EXPECT_NE(CNetConn::GetLastError()[0], '\0');
    EXPECT_FLOAT_EQ(light.GetFlareScale(), 1.0f);
}

TEST_F(DynamicLightTest, aRegisteredGhostJoinsLightSetAndAddsItsLightEachFrame)
{
    data.colour = {0.5f, 0.25f, 1.0f, 1.0f};
    data.radius = 7.0f;
    auto* light = new CDynamicLight;
    light->SetNetFlags(light->GetNetFlags() | CNetObject::IsGhost);
    ASSERT_TRUE(light->Register());
    Bind(*light);
    ASSERT_EQ(GetRootSet(RootSet::LightSet)->Count(), 1u);

    CLightManager manager;
    manager.registerLights(false);
    ASSERT_EQ(manager.getRegisteredLights().Count(), 1u);
    const CLightInfo* got = manager.getRegisteredLights()[0];
    EXPECT_FLOAT_EQ(got->radius, 7.0f);
    EXPECT_FLOAT_EQ(got->color.g, 0.25f);
    // The static pass and a switched-off light add nothing.
    manager.registerLights(true);
    EXPECT_EQ(manager.getRegisteredLights().Count(), 0u);
    data.lightOn = false;
    manager.registerLights(false);
    EXPECT_EQ(manager.getRegisteredLights().Count(), 0u);

    light->DeleteObject();
    EXPECT_EQ(GetRootSet(RootSet::LightSet)->Count(), 0u);
}

TEST_F(DynamicLightTest, aLightWithoutItsDatablockKindIsRefused)
{
    CTimeCriticalObjectData other;
    CDynamicLight light;
    EXPECT_FALSE(light.OnNewDataBlock(&other));
    EXPECT_FALSE(light.OnNewDataBlock(nullptr));
}
} // namespace
