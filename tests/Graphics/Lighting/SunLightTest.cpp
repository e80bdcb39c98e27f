// The sun flare without GL: its defaults, the folding of elevations past the zenith, the key
// animation (times of 0, short key texts), the ghost update against hand-written bits, the line of
// sight and the near flare's fade.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Common/StreamMath.h"
#include "Graphics/Lighting/FlareView.h"
#include "Graphics/Lighting/SunLight.h"
#include "LightingTestObjects.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
CFlareView gView;
bool gConnected = true;
bool FakeView(CFlareView& view)
{
    view = gView;
    return gConnected;
}

class SunLightTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        gView = CFlareView{};
        gConnected = true;
        SetFlareViewSource(FakeView);
    }
    void TearDown() override { SetFlareViewSource(nullptr); }

    LightingEnvironment env;
};

TEST_F(SunLightTest, theDefaultsAreTheFieldsOfANewSun)
{
    CSunLight sun;
    EXPECT_TRUE(sun.GetEnable());
    EXPECT_STREQ(sun.GetLocalFlareBitmap(), "Data/Scene/Lighting/corona");
    EXPECT_FLOAT_EQ(sun.GetSunElevation(), 30.0f);
    EXPECT_EQ(sun.GetElevationAnim().minimum, -30.0f);
    EXPECT_EQ(sun.GetElevationAnim().maximum, 210.0f);
    EXPECT_STREQ(sun.GetAzimuthAnim().keys[0], "AZ");
    EXPECT_FLOAT_EQ(sun.GetAzimuthAnim().rate, 0.2f);
    EXPECT_FLOAT_EQ(sun.GetValueAnim(CSunLight::Brightness).rate, 0.4f);
    EXPECT_NE(sun.GetTypeMask() & 0x14000001u, 0u);
}

TEST_F(SunLightTest, elevationsPastTheZenithFoldBackAndTurnTheAzimuth)
{
    struct Case
    {
        RHXf32 azimuth, elevation, foldedAzimuth, foldedElevation;
    };
    const Case cases[] = {{0, 120, 180, 60}, {200, -120, 20, -60}, {10, 30, 10, 30}, {400, 30, 359, 30},
                          {359, 90, 359, 90}};
    for (const Case& c : cases)
    {
        RHXf32 a = c.azimuth, e = c.elevation;
        CSunLight::FoldAngles(a, e);
        EXPECT_FLOAT_EQ(a, c.foldedAzimuth) << c.azimuth << " " << c.elevation;
        EXPECT_FLOAT_EQ(e, c.foldedElevation) << c.azimuth << " " << c.elevation;
    }
    // The placed sun lies that way from the camera: 120 at azimuth 0 looks like 60 behind.
    CSunLight high, folded;
    high.SetSunElevation(120.0f);
    folded.SetSunElevation(60.0f);
    folded.SetSunAzimuth(180.0f);
    high.Animate(0.0f);
    folded.Animate(0.0f);
    EXPECT_NEAR(high.GetSunDirection().x, folded.GetSunDirection().x, 1e-5f);
    EXPECT_NEAR(high.GetSunDirection().y, folded.GetSunDirection().y, 1e-5f);
    EXPECT_NEAR(high.GetSunDirection().z, folded.GetSunDirection().z, 1e-5f);
    EXPECT_NEAR(std::fabs(high.GetSunDirection().z), std::sin(60.0f * 3.1415927f / 180.0f), 1e-5f);
}

TEST_F(SunLightTest, brightnessRunsZeroOneZeroOverFiveSecondsAndAZeroTimeRunsATenth)
{
    CSunLight sun;
    sun.ValueAnim(CSunLight::Brightness).animate = true;
    const RHXf32 expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    RHXf32 dt = 0.0f;
    for (RHXf32 value : expected)
    {
        sun.Animate(dt);
        EXPECT_NEAR(sun.GetColourAnim().current.r, value, 1e-4f);
        dt = 1.25f;
    }
    // A time of 0 (as an update may carry) is raised to a tenth of a second at the restart.
    sun.ValueAnim(CSunLight::Brightness).time = 0.0f;
    sun.RestartAnimation();
    EXPECT_FLOAT_EQ(sun.GetValueAnim(CSunLight::Brightness).time, 0.1f);
    sun.Animate(0.05f);
    EXPECT_NEAR(sun.GetValueAnim(CSunLight::Brightness).current, 1.0f, 1e-4f);
}

// The bits of an update whose only animated block is the brightness's, written by hand.
std::vector<RHXu8> HandUpdate()
{
    std::vector<RHXu8> buffer(512, 0);
    CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
    out.WriteFlag(true);
    CMatrixF transform;
    transform.Identity();
    out.WriteTransform(transform);
    out.WriteUInt8(1);
    out.WriteString("", 255);
    out.WriteString("", 255);
    out.CStream::WriteFloat(45.0f);
    out.CStream::WriteFloat(120.0f);
    out.WriteUInt8(0);
    out.WriteColor(CColorI{255, 128, 0, 255});
    out.CStream::WriteFloat(0.5f);
    out.CStream::WriteFloat(2.0f);
    out.CStream::WriteFloat(0.25f);
    out.WriteInt32(2);
    out.WriteFlag(true);  // LinkFlareSize
    out.WriteFlag(false); // SingleColourKeys
    out.WriteFlag(false); // colour not animated
    out.WriteFlag(true);  // brightness animated
    out.WriteFlag(false); // step, not lerp
    out.CStream::WriteFloat(0.2f);
    out.CStream::WriteFloat(0.9f);
    out.WriteString("MZ", 255);
    out.WriteString("AZA", 255);
    out.WriteString("AZA", 255);
    out.CStream::WriteFloat(0.0f); // a time of 0
    for (int block = 0; block < 4; ++block)
        out.WriteFlag(false);
    buffer.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return buffer;
}

TEST_F(SunLightTest, theUpdateReadsItsHandWrittenBitsAndWritesThemBack)
{
    std::vector<RHXu8> bits = HandUpdate();
    CSunLight ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream in(bits.data(), static_cast<RHXi32>(bits.size()), 0);
    ghost.UnpackUpdate(nullptr, &in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_FLOAT_EQ(ghost.GetSunAzimuth(), 45.0f);
    EXPECT_FLOAT_EQ(ghost.GetSunElevation(), 120.0f);
    EXPECT_NEAR(ghost.GetBaseColour().g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(ghost.GetBlendMode(), 2);
    EXPECT_TRUE(ghost.GetLinkFlareSize());
    EXPECT_FALSE(ghost.GetSingleColourKeys());
    const SunValueAnim& brightness = ghost.GetValueAnim(CSunLight::Brightness);
    EXPECT_TRUE(brightness.animate);
    EXPECT_FALSE(brightness.lerp);
    EXPECT_STREQ(brightness.keys[0], "MZ");
    EXPECT_FLOAT_EQ(brightness.time, 0.1f); // raised at the restart
    ghost.Animate(0.05f);
    EXPECT_NEAR(brightness.current, 0.2f + 12 * 0.7f * 0.04f, 1e-5f); // steps: "M" ...
    ghost.Animate(0.05f);
    EXPECT_NEAR(brightness.current, 0.9f, 1e-5f); // ... then "Z"

    // Its own update is the hand-written one, but for the raised time.
    ghost.ValueAnim(CSunLight::Brightness).time = 0.0f;
    std::vector<RHXu8> again(512, 0);
    CPacketStream out(again.data(), static_cast<RHXi32>(again.size()));
    RHXu32 remaining = 0;
    ghost.PackUpdate(nullptr, CSunLight::kStateMask, 0, &out, remaining);
    again.resize(static_cast<std::size_t>(out.GetBytePosition()));
    EXPECT_EQ(again, bits);
}

TEST_F(SunLightTest, blueKeysOfZHoldTheMaximumBlueWhateverTheGreenKeys)
{
    // The hand-written update turns "SingleColourKeys" off.
    std::vector<RHXu8> bits = HandUpdate();
    CSunLight sun;
    CPacketStream in(bits.data(), static_cast<RHXi32>(bits.size()), 0);
    sun.UnpackUpdate(nullptr, &in);
    ASSERT_FALSE(sun.GetSingleColourKeys());
    sun.ValueAnim(CSunLight::Brightness).animate = false;
    SunColourAnim& c = sun.ColourAnim();
    c.animate = true;
    c.keys[1] = "AAZZAAZZ";
    c.keys[2] = "z";
    c.maximum = {1.0f, 1.0f, 0.75f, 1.0f};
    sun.SetBlendMode(7);
    sun.RestartAnimation();
    EXPECT_EQ(sun.GetBlendMode(), 0);
    for (RHXf32 dt : {0.0f, 1.0f, 1.3f, 2.2f})
    {
        sun.Animate(dt);
        EXPECT_FLOAT_EQ(sun.GetColourAnim().current.b, 0.75f * 0.5f); // brightness 0.5 from the update
    }
}

TEST_F(SunLightTest, aCutUpdateIsABadPacketAndKeepsTheSun)
{
    std::vector<RHXu8> bits = HandUpdate();
    bits.resize(bits.size() / 2);
    CSunLight ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream in(bits.data(), static_cast<RHXi32>(bits.size()), 0);
    ghost.UnpackUpdate(nullptr, &in);
    EXPECT_NE(CNetConn::GetLastError()[0], '\0');
    EXPECT_STREQ(ghost.GetLocalFlareBitmap(), "Data/Scene/Lighting/corona");
}

TEST_F(SunLightTest, aWallBetweenCameraAndSunFadesTheNearFlareOutOverTheFadeTime)
{
    LitBox viewer({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}}, 0x8000);
    gView.viewer = &viewer;
    gView.firstPerson = true;
    LitBox wall({{-10.0f, 5.0f, -10.0f}, {10.0f, 6.0f, 10.0f}}, TypeMasks::StaticObject);
    CSunLight sun;
    sun.SetFadeTime(0.2f);
    const CPoint3F ahead{0.0f, 100.0f, 0.0f};
    const CPoint3F behind{0.0f, -100.0f, 0.0f};
    EXPECT_TRUE(sun.TestSunVisible(ahead));
    gClientObjectDB.AddObject(&wall);
    EXPECT_FALSE(sun.TestSunVisible(ahead));
    EXPECT_TRUE(sun.TestSunVisible(behind));
    EXPECT_EQ(viewer.GetCollisionDisableCount(), 0);

    // In at 0.1 s steps: half, whole; out again behind the wall.
    const struct
    {
        CPoint3F at;
        RHXf32 fade;
    } steps[] = {{behind, 0.5f}, {behind, 1.0f}, {behind, 1.0f}, {ahead, 0.5f}, {ahead, 0.0f}, {ahead, 0.0f}};
    for (const auto& s : steps)
    {
        sun.StepFade(0.1f, sun.TestSunVisible(s.at));
        EXPECT_NEAR(sun.GetFade(), s.fade, 1e-5f);
    }
    // Without a game connection nothing is visible.
    gClientObjectDB.RemoveObject(&wall);
    gConnected = false;
    EXPECT_FALSE(sun.TestSunVisible(behind));
}
} // namespace
