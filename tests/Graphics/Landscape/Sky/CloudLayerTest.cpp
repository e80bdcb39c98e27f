// Cloud layers on the CPU: the grid and its distance alphas, the drift, the storm runs in both
// modes, and the polygon clipper.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Landscape/Sky/CloudLayer.h"
#include "Graphics/Landscape/Sky/SkyObject.h"

namespace
{
constexpr RHXf32 kR = 100.0f;

struct Layers
{
    CloudLayer layers[3];
    Layers()
    {
        gStormClouds.cloudRadius = kR;
        for (CloudLayer& l : layers)
            l.buildGrid();
    }
};

// Runs the storm on the layer it works on, one tick per step, until the run ends.
int RunStorm(Layers& set, int layerCount, int limit)
{
    gStormClouds.stormLayerCount = layerCount;
    int steps = 0;
    while (gStormClouds.stormActive && steps < limit)
    {
        CloudLayer& layer = set.layers[gStormClouds.stormLayer];
        layer.ticks = 1.0f;
        layer.moveStorm();
        ++steps;
    }
    return steps;
}
} // namespace

TEST(CloudLayer, theGridLiesOnTheRingsWithAlphasFadingToTheRim)
{
    Layers set;
    const CloudLayer& l = set.layers[0];
    EXPECT_FLOAT_EQ(l.points[12].x, 0.0f);
    EXPECT_FLOAT_EQ(l.points[12].z, 0.5f * kR);
    EXPECT_FLOAT_EQ(l.points[7].z, 0.45f * kR);
    EXPECT_FLOAT_EQ(l.points[2].z, 0.4f * kR);
    EXPECT_FLOAT_EQ(l.points[0].x, -kR);
    EXPECT_FLOAT_EQ(l.points[0].y, kR);
    EXPECT_FLOAT_EQ(l.points[0].z, (2.0f * 0.4f - 0.45f) * kR);
    EXPECT_FLOAT_EQ(l.points[24].x, kR);
    EXPECT_FLOAT_EQ(l.points[24].y, -kR);
    struct Alpha
    {
        int index;
        RHXf32 alpha;
    } alphas[] = {{12, 1.0f}, {7, 0.8f}, {11, 0.8f}, {6, 1.3f - std::sqrt(0.5f)}, {2, 0.0f}, {0, 0.0f}};
    for (const Alpha& a : alphas)
        EXPECT_NEAR(l.distanceAlpha[a.index], a.alpha, 1e-5f) << a.index;
}

TEST(CloudLayer, theTextureDriftsByItsSpeedPerTickAndStaysWithinOne)
{
    Layers set;
    CloudLayer& l = set.layers[0];
    CTextureRef none;
    l.driftSpeed[0] = 0.001f;
    l.driftSpeed[1] = -0.004f;
    // Without a texture the layer is skipped but its clock runs.
    EXPECT_FALSE(l.advance(1000, 0, 1));
    EXPECT_FLOAT_EQ(l.ticks, 1.0f);
    EXPECT_FALSE(l.advance(1000 + 3200, 0, 1));
    EXPECT_FLOAT_EQ(l.ticks, 100.0f);
    EXPECT_FLOAT_EQ(l.texOffset[0], 0.0f);
    // A clock that goes backwards gives no ticks.
    EXPECT_FALSE(l.advance(10, 0, 1));
    EXPECT_FLOAT_EQ(l.ticks, 0.0f);
}

TEST(CloudLayer, aStormRunInBringsTheLayersInFromTheFirstUpwards)
{
    Layers set;
    for (CloudLayer& l : set.layers)
    {
        l.driftSpeed[0] = 0.5f;
        l.driftSpeed[1] = -0.5f;
    }
    gStormClouds.stormActive = true;
    gStormClouds.stormMode = 1;
    gStormClouds.fadingIn = gStormClouds.fadingOut = false;
    gStormClouds.stormLayer = 0;
    for (CloudLayer& l : set.layers)
        l.startStorm(4.0f, 0.05f);
    // A tie goes to u: the front starts at (2R, -2R) and moves with (-a, a).
    EXPECT_FLOAT_EQ(set.layers[0].stormOffset[0], 2.0f * kR);
    EXPECT_FLOAT_EQ(set.layers[0].stormOffset[1], -2.0f * kR);
    EXPECT_FLOAT_EQ(set.layers[0].stormVelocity[0], -4.0f);
    EXPECT_FLOAT_EQ(set.layers[0].stormVelocity[1], 4.0f);
    EXPECT_EQ(gStormClouds.stormAxis, CloudLayer::kAxisX);
    const int steps = RunStorm(set, 3, 10000);
    EXPECT_FALSE(gStormClouds.stormActive);
    EXPECT_EQ(gStormClouds.stormLayer, 3);
    EXPECT_GT(steps, 3 * 50);
    for (const CloudLayer& l : set.layers)
        for (RHXf32 a : l.stormAlpha)
            EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST(CloudLayer, aStormRunOutClearsFromTheTopLayerDown)
{
    Layers set;
    gStormClouds.stormActive = true;
    gStormClouds.stormMode = 2;
    gStormClouds.fadingIn = false;
    gStormClouds.fadingOut = true;
    gStormClouds.stormLayer = 2;
    for (CloudLayer& l : set.layers)
    {
        l.driftSpeed[0] = 0.0f;
        l.driftSpeed[1] = 0.3f;
        l.startStorm(4.0f, 0.05f);
    }
    // The v-dominant branch with no u drift: the front on the y axis, no x velocity; mode 2
    // starts it at the centre.
    EXPECT_FLOAT_EQ(set.layers[0].stormVelocity[0], 0.0f);
    EXPECT_FLOAT_EQ(set.layers[0].stormVelocity[1], 4.0f);
    EXPECT_FLOAT_EQ(set.layers[0].stormOffset[0], 0.0f);
    EXPECT_EQ(gStormClouds.stormAxis, CloudLayer::kAxisY);
    RunStorm(set, 3, 10000);
    EXPECT_FALSE(gStormClouds.stormActive);
    EXPECT_EQ(gStormClouds.stormLayer, -1);
    // Layer 0's front has left the dome: its rim is clear.
    EXPECT_FLOAT_EQ(set.layers[0].stormAlpha[0], 0.0f);

    // A start with no u drift but v dominant in mode 1 starts on the y axis too.
    CloudLayer lone;
    gStormClouds.cloudRadius = kR;
    lone.buildGrid();
    lone.driftSpeed[0] = 0.0f;
    lone.driftSpeed[1] = -0.2f;
    gStormClouds.stormMode = 1;
    lone.startStorm(2.0f, 0.1f);
    EXPECT_FLOAT_EQ(lone.stormOffset[0], 0.0f);
    EXPECT_FLOAT_EQ(lone.stormOffset[1], 2.0f * kR);
    EXPECT_FLOAT_EQ(lone.stormVelocity[1], -2.0f);
}

TEST(CloudLayer, theClipperKeepsTheInsideAndInterpolatesEveryAttribute)
{
    CPoint3F p[CSkyObject::kMaxWindingPoints] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    RHXf32 t[CSkyObject::kMaxWindingPoints][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    RHXf32 a[CSkyObject::kMaxWindingPoints] = {0, 1, 1, 0};
    RHXf32 s[CSkyObject::kMaxWindingPoints] = {1, 1, 1, 1};
    RHXu32 count = 4;
    // Everything inside: unchanged, same order.
    EXPECT_TRUE(CSkyObject::clipToPlane(p, t, a, s, count, CPlaneF{1, 0, 0, 5}));
    ASSERT_EQ(count, 4u);
    EXPECT_FLOAT_EQ(p[1].x, 1.0f);
    EXPECT_FLOAT_EQ(p[2].y, 1.0f);
    // The plane x = 0.5, keeping x >= 0.5.
    EXPECT_TRUE(CSkyObject::clipToPlane(p, t, a, s, count, CPlaneF{1, 0, 0, -0.5f}));
    ASSERT_EQ(count, 4u);
    for (RHXu32 i = 0; i < count; ++i)
    {
        EXPECT_GE(p[i].x, 0.5f - 1e-6f) << i;
        EXPECT_FLOAT_EQ(t[i][0], p[i].x) << i;
        EXPECT_FLOAT_EQ(a[i], p[i].x) << i;
    }
    // Through a corner diagonal: a triangle is left.
    EXPECT_TRUE(CSkyObject::clipToPlane(p, t, a, s, count, CPlaneF{-1, 1, 0, 0.0f}));
    EXPECT_EQ(count, 3u);
    // Everything outside: nothing left.
    EXPECT_FALSE(CSkyObject::clipToPlane(p, t, a, s, count, CPlaneF{1, 0, 0, -5}));
    EXPECT_EQ(count, 0u);
}
