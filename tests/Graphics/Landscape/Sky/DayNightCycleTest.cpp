// The day-night cycle: the keyframe table at given times of day, the time scale's fallback, the
// static mode and the sun's light in clock mode.
#include <gtest/gtest.h>

#include "SkyFixtures.h"

namespace
{
struct Expected
{
    RHXu32 now;
    RHXi32 timeScale;
    RHXf32 light[3];
    RHXf32 sky[3];
    RHXf32 band; // before the visible distance factor
};
} // namespace

TEST_F(SkyTest, theCycleInterpolatesTheKeyframesAtTheTimeOfDay)
{
    CDayNightCycle cycle;
    cycle.buildKeyframes();
    ASSERT_EQ(cycle.keyframes.Count(), CDayNightCycle::kKeyframeCount);
    EXPECT_FLOAT_EQ(cycle.keyframes[19].minute, 1110.0f);
    EXPECT_FLOAT_EQ(cycle.keyframes[25].minute, 1440.0f);
    CSkyObject* sky = LooseSky();
    sky->SetDistances(440.0f, 100.0f);
    const Expected cases[] = {
        // Noon of a 96-second day.
        {48000, 96000, {0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.9f}, 1.0f},
        // 18:15, half-way between the 18 and 18:30 keyframes.
        {73000, 96000, {0.675f, 0.595f, 0.525f}, {0.775f, 0.55f, 0.35f}, 2.875f},
        // A time scale of 0 or less is the default day.
        {48000, 0, {0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.9f}, 1.0f},
        {48000, -5, {0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.9f}, 1.0f},
        // The clock wraps: the same noon a day later.
        {144000, 96000, {0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.9f}, 1.0f},
    };
    for (const Expected& c : cases)
    {
        sky->SetDaylightCycle(true, c.timeScale);
        cycle.updateWith(sky, c.now);
        EXPECT_NEAR(cycle.lightColor.r, c.light[0], 1e-4f) << c.now << " " << c.timeScale;
        EXPECT_NEAR(cycle.lightColor.g, c.light[1], 1e-4f) << c.now;
        EXPECT_NEAR(cycle.lightColor.b, c.light[2], 1e-4f) << c.now;
        EXPECT_NEAR(cycle.skyColor.r, c.sky[0], 1e-4f) << c.now;
        EXPECT_NEAR(cycle.skyColor.g, c.sky[1], 1e-4f) << c.now;
        EXPECT_NEAR(cycle.skyColor.b, c.sky[2], 1e-4f) << c.now;
        EXPECT_NEAR(cycle.bandScale, c.band * 2.0f, 1e-4f) << c.now;
        EXPECT_NEAR(cycle.fogColorOut.g, c.sky[1], 1e-4f) << c.now;
        EXPECT_FLOAT_EQ(cycle.lightDirection.z, -0.57f);
    }
}

TEST_F(SkyTest, theStaticModeTakesTheSunsLightAndTheClockModeWritesIt)
{
    CDayNightCycle cycle;
    cycle.buildKeyframes();
    CSunObject sun;
    sun.sunLight.color = {0.6f, 0.5f, 0.4f, 1.0f};
    sun.sunLight.ambient = {0.2f, 0.3f, 0.1f, 1.0f};
    // Without any sun nothing is copied.
    cycle.copySunLight();
    EXPECT_FLOAT_EQ(cycle.ownLight.color.r, 0.0f);
    cycle.sunObjectAlt = &sun;
    cycle.copySunLight();
    EXPECT_FLOAT_EQ(cycle.ownLight.color.r, 0.6f);
    cycle.fixedFogColor = {0.1f, 0.2f, 0.3f, 1.0f};
    CSkyObject* sky = LooseSky();
    sky->SetDaylightCycle(false, 96000);
    cycle.updateWith(sky, 48000);
    EXPECT_FLOAT_EQ(cycle.lightColor.g, 0.5f);
    EXPECT_FLOAT_EQ(cycle.skyColor.g, 0.3f);
    EXPECT_FLOAT_EQ(cycle.fogColorOut.b, 0.3f);
    // Clock mode writes the light of the day into the sun (sunObject only).
    cycle.sunObject = &sun;
    sky->SetDaylightCycle(true, 96000);
    cycle.updateWith(sky, 48000);
    EXPECT_FLOAT_EQ(sun.sunLight.color.r, 0.9f);
    EXPECT_FLOAT_EQ(sun.sunLight.ambient.r, 0.9f * 0.375f);
    EXPECT_FLOAT_EQ(sun.sunLight.direction.x, 0.57f);
    cycle.sunObject = cycle.sunObjectAlt = nullptr;
    // A cycle without keyframes gives white.
    CDayNightCycle empty;
    empty.updateWith(nullptr, 1000);
    EXPECT_FLOAT_EQ(empty.lightColor.b, 1.0f);
}
