// The sky object: its ghost update into the scene's fog, the forged and short updates, the
// script methods, the storm fog and the real fog.
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "ConsoleCapture.h"
#include "Script/Library/EventQueue.h"
#include "SkyFixtures.h"

namespace
{
// A server sky with two fog volumes (one storm-marked) and distinctive settings.
CSkyObject* MakeServerSky()
{
    auto* sky = new CSkyObject;
    sky->SetMaterialList("Data/Sky/sky.tjw");
    sky->SetDistances(420.0f, 180.0f);
    sky->SetFogColor({0.25f, 0.5f, 0.75f, 1.0f});
    sky->SetFogVolume(0, {250.0f, 0.0f, 100.0f}, {0.1f, 0.2f, 0.3f, 1.0f}, false);
    sky->SetFogVolume(1, {400.0f, 0.0f, 50.0f}, {0.4f, 0.5f, 0.6f, 1.0f}, true);
    sky->SetDaylightCycle(true, 48000);
    return sky;
}

// Writes the fields of an update the way a server lays them out (see CSkyObject's header).
struct HandPacket
{
    std::vector<RHXu8> buffer = std::vector<RHXu8>(2048, 0);
    CPacketStream s{buffer.data(), RHXi32(buffer.size())};
    void F(RHXf32 f) { s.WriteInt(std::bit_cast<RHXu32>(f), 32); }
    void U(RHXu32 u) { s.WriteInt(u, 32); }
    void B(bool b) { s.WriteInt(b ? 1 : 0, 8); }
    std::vector<RHXu8> Bytes()
    {
        buffer.resize(std::size_t(s.GetBytePosition()));
        return buffer;
    }
    // The initial part up to the fog volume records.
    void InitialHead(const char* list, RHXu32 volumes)
    {
        s.WriteFlag(true);
        s.WriteString(list, 255);
        F(0.5f), F(0.5f), F(0.5f);
        U(volumes);
        B(true), B(false);
        F(0.0f), F(1.0f), F(0.0f);
        B(false);
        s.WriteFlag(false);
        B(false);
        U(96000);
        F(1.5f), F(0.0f);
    }
    void Volume(RHXf32 visible, RHXf32 top, bool storm)
    {
        F(visible), F(0.0f), F(top);
        F(0.3f), F(0.3f), F(0.3f);
        B(storm);
    }
    void CloudsWindAndRest()
    {
        for (int i = 0; i < 3; ++i)
        {
            s.WriteString("", 255);
            F(0.5f), F(0.001f);
        }
        F(2.0f), F(3.0f), F(4.0f);
        U(0xFFFFFFFFu);
        s.WriteFlag(false);
        for (int i = 0; i < 7; ++i)
            s.WriteFlag(false);
    }
};
} // namespace

TEST_F(SkyTest, aServersSkyUnpackedIntoAGhostSetsTheScenesFogFromItsFields)
{
    CSkyObject* server = Own(MakeServerSky());
    ASSERT_NE(server, nullptr);
    EXPECT_STREQ(server->GetName(), "CSkyObject");
    EXPECT_EQ(server->NumFogVolumes(), 2u);
    CSkyObject* ghost = GhostSky(Packed(*server, 0xFF));
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(gClientSceneGraph->GetSky(), ghost);
    EXPECT_FLOAT_EQ(gClientSceneGraph->GetFogDistance(), 180.0f);
    EXPECT_FLOAT_EQ(gClientSceneGraph->GetVisibleDistance(), 420.0f);
    EXPECT_FLOAT_EQ(gClientSceneGraph->GetFogTextureValueScale(), 1.5f);
    RHXf32 far = 0.0f;
    EXPECT_TRUE(gClientSceneGraph->GetSkyVisibleDistance(far));
    EXPECT_FLOAT_EQ(far, 420.0f);
    // The cycle is on: the scene's fog colour is the cycle's.
    EXPECT_TRUE(DayNightCycle().active);
    EXPECT_EQ(ghost->TimeScale(), 48000u);
    ASSERT_EQ(gClientSceneGraph->GetFogVolumeCount(), 2u);
    const CFogVolume* v = gClientSceneGraph->GetFogVolumes();
    EXPECT_FLOAT_EQ(v[0].visibleDistance, 250.0f);
    EXPECT_FLOAT_EQ(v[0].maxHeight, 100.0f);
    EXPECT_FLOAT_EQ(v[0].colour.b, 0.3f);
    EXPECT_FLOAT_EQ(v[1].visibleDistance, 400.0f);
    EXPECT_FLOAT_EQ(v[1].maxHeight, 50.0f);
    EXPECT_FLOAT_EQ(v[1].colour.r, 0.4f);
    // Strength 1 for the plain volume, 0 for the storm-marked one.
    EXPECT_FLOAT_EQ(v[0].strength, 1.0f);
    EXPECT_FLOAT_EQ(v[1].strength, 0.0f);
    EXPECT_STREQ(ghost->MaterialListName(), "Data/Sky/sky.tjw");

    // Without the cycle the scene's fog colour is the sky's own.
    DayNightCycle().active = false;
    ghost->applyFogParameters();
    const CColorF& fog = gClientSceneGraph->GetFogColor();
    EXPECT_FLOAT_EQ(fog.r, 0.25f);
    EXPECT_FLOAT_EQ(fog.g, 0.5f);
    EXPECT_FLOAT_EQ(fog.b, 0.75f);
    EXPECT_EQ(ghost->FogColorBytes()[0], 64);
    EXPECT_EQ(ghost->FogColorBytes()[1], 128);
    EXPECT_EQ(ghost->FogColorBytes()[2], 192);
}

TEST_F(SkyTest, theInitialUpdateLeavesTheStormFogPartsOutAndSendsTheWind)
{
    CSkyObject* server = Own(MakeServerSky());
    ASSERT_NE(server, nullptr);
    server->stormFog(0.5f, 2.0f);
    server->stormFogShow(true);
    // Sent as a storm-fog part, then over: the initial update finds no running storm fog.
    Packed(*server, CSkyObject::kStormFogMask);
    AdvanceEventClockBy(5000);
    // Initial with every other bit: the storm-fog and its visibility flags are written as 0.
    const std::vector<RHXu8> initial = Packed(*server, 0xFF);
    const std::vector<RHXu8> noInitial = Packed(*server, 0xFE);
    // The initial part adds its fields; without it the two storm-fog parts add theirs.
    EXPECT_GT(initial.size(), noInitial.size());
    CSkyObject* ghost = GhostSky(initial);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->StormFogShow());
    // A storm fog that is still running resumes on a ghost that arrives during it.
    Packed(*server, CSkyObject::kStormFogMask);
    AdvanceEventClockBy(500);
    CSkyObject* late = GhostSky(Packed(*server, 0xFF));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->StormFogShow());
    EXPECT_EQ(std::string(Con::evaluate("return CSkyObject.getWindVelocity();")), "1.000000 0.000000 0.000000");
}

TEST_F(SkyTest, anUpdateWithFiveFogVolumesKeepsThreeAndStaysInStep)
{
    HandPacket p;
    p.InitialHead("", 5);
    for (int i = 0; i < 5; ++i)
        p.Volume(100.0f + RHXf32(i), 10.0f * RHXf32(i + 1), false);
    p.CloudsWindAndRest();
    CSkyObject* ghost = GhostSky(p.Bytes());
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->NumFogVolumes(), 3u);
    EXPECT_FLOAT_EQ(ghost->FogVolumes()[2].visibleDistance, 102.0f);
    // What follows the records was read in step: the wind arrived whole.
    EXPECT_FLOAT_EQ(ghost->getWindVelocity().x, 2.0f);
    EXPECT_FLOAT_EQ(ghost->getWindVelocity().z, 4.0f);
    EXPECT_FLOAT_EQ(CSkyObject::GlobalWind().y, 3.0f);
    EXPECT_EQ(gClientSceneGraph->GetFogVolumeCount(), 3u);
}

TEST_F(SkyTest, shortAndForgedUpdatesKeepWhatWasReadAndRefuseOutsidePaths)
{
    HandPacket whole;
    whole.InitialHead("", 1);
    whole.Volume(100.0f, 10.0f, false);
    whole.CloudsWindAndRest();
    std::vector<RHXu8> bytes = whole.Bytes();
    // Cut inside the wind: the fields before it stay, the wind is not applied.
    const std::size_t windAt = bytes.size() - 10;
    CSkyObject* ghost = GhostSky(std::vector<RHXu8>(bytes.begin(), bytes.begin() + RHXi64(windAt)));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->NumFogVolumes(), 1u);
    EXPECT_FLOAT_EQ(ghost->getWindVelocity().x, 1.0f);
    EXPECT_FLOAT_EQ(ghost->getWindVelocity().y, 0.0f);

    for (const char* path : {"/etc/sky.tjw", "../sky.tjw", "Data\\sky.tjw", "c:sky.tjw"})
    {
        ConsoleCapture capture;
        HandPacket p;
        p.InitialHead(path, 0);
        p.CloudsWindAndRest();
        CSkyObject* refused = GhostSky(p.Bytes());
        ASSERT_NE(refused, nullptr);
        EXPECT_STREQ(refused->MaterialListName(), "") << path;
        EXPECT_EQ(refused->CloudLayerCount(), 0) << path;
        EXPECT_TRUE(capture.Contains("refused the material list path")) << path;
    }
}

TEST_F(SkyTest, theScriptMethodsSetTheStateAndMaskBitsWithTheirUsageTexts)
{
    CSkyObject* sky = Own(MakeServerSky());
    ASSERT_NE(sky, nullptr);
    sky->ClearMaskBits(0xFFFFFFFF);
    Con::evaluate("CSkyObject.stormClouds(0, 12);");
    EXPECT_EQ(sky->GetDirtyMask(), CSkyObject::kStormCloudsMask);
    Con::evaluate("CSkyObject.realFog(1, 0.8, 0.2, 0.01);");
    Con::evaluate("CSkyObject.setWindVelocity(3, 4, 5);");
    EXPECT_EQ(sky->GetDirtyMask(), CSkyObject::kStormCloudsMask | CSkyObject::kRealFogMask | CSkyObject::kWindMask);
    EXPECT_EQ(std::string(Con::evaluate("return CSkyObject.getWindVelocity();")), "3.000000 4.000000 5.000000");
    EXPECT_FLOAT_EQ(CSkyObject::GlobalWind().y, 4.0f);
    struct Case
    {
        const char* argument;
        bool shown;
    } cases[] = {{"TRUE", true}, {"1", true}, {"0.5", true}, {"yes", false}, {"0", false}};
    for (const Case& c : cases)
    {
        Con::evaluate((std::string("CSkyObject.stormCloudsShow(\"") + c.argument + "\");").c_str());
        EXPECT_EQ(sky->StormCloudsShow(), c.shown) << c.argument;
    }
    ConsoleCapture capture;
    Con::evaluate("CSkyObject.realFog(1);");
    EXPECT_TRUE(capture.Contains("sky.realFog(0 <off> or 1 <on>, max, min, speed)"));
    Con::evaluate("CSkyObject.stormClouds(1);");
    EXPECT_TRUE(capture.Contains("sky.stormCloudsOn(0<out> or 1<in>,Time<sec>)"));
}

TEST_F(SkyTest, aScriptedStormFogRisesThroughTheStormVolumesInTurn)
{
    CSkyObject* server = new CSkyObject;
    for (RHXu32 i = 0; i < 3; ++i)
        server->SetFogVolume(i, {300.0f, 0.0f, 20.0f * RHXf32(i + 1)}, {0.5f, 0.5f, 0.5f, 1.0f}, true);
    ASSERT_NE(Own(server), nullptr);
    CSkyObject* ghost = GhostSky(Packed(*server, 0xFF));
    ASSERT_NE(ghost, nullptr);
    for (RHXu32 i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ghost->FogVolumes()[i].strength, 0.0f);
    Con::evaluate("CSkyObject.stormFog(1, 3);");
    Read(*ghost, Packed(*server, CSkyObject::kStormFogMask));
    ASSERT_TRUE(ghost->StormFogShow());
    int ticks = 0;
    int reachedAt[3] = {-1, -1, -1};
    while (ghost->StormFogShow() && ticks < 200)
    {
        AdvanceEventClockBy(32);
        ghost->advanceStormFog();
        ++ticks;
        for (int i = 0; i < 3; ++i)
            if (reachedAt[i] < 0 && ghost->FogVolumes()[i].strength >= 1.0f)
                reachedAt[i] = ticks;
    }
    EXPECT_NEAR(reachedAt[0], 32, 1);
    EXPECT_NEAR(reachedAt[1], 64, 1);
    EXPECT_NEAR(ticks, 96, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ghost->FogVolumes()[i].strength, 1.0f);
    EXPECT_FLOAT_EQ(gClientSceneGraph->GetFogVolumes()[2].strength, 1.0f);
}

TEST_F(SkyTest, stormFogOnASkyWithoutVolumesOrWithABackwardClockDoesNothingWrong)
{
    CSkyObject* sky = LooseSky();
    sky->countFogVolumes();
    sky->startStormFog();
    EXPECT_FALSE(sky->StormFogShow());
    sky->resumeStormFog(1000);
    EXPECT_FALSE(sky->StormFogShow());
    sky->advanceStormFog();

    CSkyObject* one = LooseSky();
    one->SetFogVolume(0, {100.0f, 0.0f, 10.0f}, {1, 1, 1, 1}, true);
    one->countFogVolumes();
    one->FogVolumes()[0].strength = 0.0f;
    one->stormFog(1.0f, 1.0f);
    Con::evaluate("");
    // The client side of the stormFog part: level, time, index -1.
    one->startStormFog();
    ASSERT_TRUE(one->StormFogShow());
    AdvanceEventClockBy(100);
    one->advanceStormFog();
    const RHXf32 after = one->FogVolumes()[0].strength;
    EXPECT_GE(after, 0.0f);
    EXPECT_LE(after, 1.0f);
}

TEST_F(SkyTest, realFogBreathesBetweenItsBoundsAndALoneVolumeKeepsItsRate)
{
    CSkyObject* sky = LooseSky();
    sky->SetFogVolume(0, {100.0f, 0.0f, 10.0f}, {1, 1, 1, 1}, false);
    sky->SetFogVolume(1, {200.0f, 0.0f, 20.0f}, {1, 1, 1, 1}, false);
    sky->countFogVolumes();
    sky->realFog(1, 0.8f, 0.2f, 0.01f);
    sky->setupRealFog();
    EXPECT_FLOAT_EQ(sky->FogAnims()[0].rate, -0.01f);
    EXPECT_FLOAT_EQ(sky->FogAnims()[1].rate, -0.04f);
    RHXf32 lowest[2] = {1, 1}, highest[2] = {0, 0};
    bool reachedMin = false;
    for (int frame = 0; frame < 400; ++frame)
    {
        sky->stepRealFog();
        for (int i = 0; i < 2; ++i)
        {
            const RHXf32 p = sky->FogVolumes()[i].strength;
            lowest[i] = std::min(lowest[i], p);
            if (reachedMin)
                highest[i] = std::max(highest[i], p);
        }
        reachedMin = reachedMin || lowest[0] <= 0.2f;
    }
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(lowest[i], 0.2f);
        EXPECT_NEAR(highest[i], 0.8f, 1e-5f);
    }
    // The first frames: both go down first, by their own steps.
    CSkyObject* lone = LooseSky();
    lone->SetFogVolume(0, {100.0f, 0.0f, 10.0f}, {1, 1, 1, 1}, false);
    lone->countFogVolumes();
    lone->realFog(1, 0.8f, 0.2f, 0.05f);
    lone->setupRealFog();
    EXPECT_FLOAT_EQ(lone->FogAnims()[0].rate, -0.05f);
    lone->stepRealFog();
    EXPECT_FLOAT_EQ(lone->FogVolumes()[0].strength, 0.95f);
}

TEST_F(SkyTest, theFogBandFollowsTheCameraDepthInTheFog)
{
    CSkyObject* sky = LooseSky();
    sky->SetDistances(500.0f, 100.0f);
    sky->rebuild();
    // No volumes: the band from 0 to 60, fully transparent above.
    sky->renderSkyAt({0.0f, 0.0f, 10.0f});
    EXPECT_FLOAT_EQ(sky->BandBottom(), 0.0f);
    EXPECT_FLOAT_EQ(sky->BandTop(), 60.0f);
    EXPECT_FLOAT_EQ(sky->ZenithAlpha(), 0.0f);
    // A thick volume over the camera: the band covers everything up to its limit.
    CSkyObject* thick = LooseSky();
    thick->SetDistances(500.0f, 100.0f);
    thick->SetFogVolume(0, {5.0f, 0.0f, 400.0f}, {1, 1, 1, 1}, false);
    thick->countFogVolumes();
    thick->rebuild();
    thick->renderSkyAt({0.0f, 0.0f, 10.0f});
    EXPECT_FLOAT_EQ(thick->BandBottom(), thick->BandLimit());
    EXPECT_FLOAT_EQ(thick->BandTop(), thick->BandLimit());
    EXPECT_FLOAT_EQ(thick->ZenithAlpha(), 1.0f);
    // Above the fog the band is gone again.
    thick->renderSkyAt({0.0f, 0.0f, 500.0f});
    EXPECT_FLOAT_EQ(thick->BandBottom(), 0.0f);
}

TEST_F(SkyTest, underTheCycleTheFogTakesTheColourOfTheTimeOfDay)
{
    CSkyObject* server = Own(MakeServerSky());
    ASSERT_NE(server, nullptr);
    CSkyObject* ghost = GhostSky(Packed(*server, 0xFF));
    ASSERT_NE(ghost, nullptr);
    // A sun's arrival builds the keyframes; a quarter of the 48-second day is six in the morning.
    DayNightCycle().buildKeyframes();
    AdvanceEventClockBy(48000 - GetEventClock() % 48000 + 12000);
    ghost->renderSkyAt({0.0f, 0.0f, 500.0f});
    const CDayNightCycle& cycle = DayNightCycle();
    EXPECT_NEAR(cycle.skyColor.r, 0.9f, 1e-3f);
    EXPECT_NEAR(cycle.skyColor.g, 0.5f, 1e-3f);
    EXPECT_EQ(ghost->FogColorBytes()[0], RHXu8(std::ceil(cycle.skyColor.r * 255.0f)));
    EXPECT_EQ(ghost->FogColorBytes()[1], RHXu8(std::ceil(cycle.skyColor.g * 255.0f)));
    EXPECT_NEAR(gClientSceneGraph->GetFogColor().g, cycle.fogColorOut.g, 1e-6f);
}
