// The light manager without GL: registration from "LightSet", the list of all lights, scoring and
// its weights, zone and spot restrictions, the selection limit, the filter, the synthetic sun or
// ambient light by the object's lighting options, the occlusion rays and their cache, the relight
// filter and the statistics report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Graphics/Lighting/DynamicLightingCache.h"
#include "Graphics/Lighting/LightManagerHost.h"
#include "LightingTestObjects.h"

namespace
{
const CBox3F kUnitBox{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};

class LightManagerTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        for (TestLightSource* source : sources)
            source->DeleteObject();
        gDTSDynamicLightingCache.clear();
    }
    TestLightSource* AddSource(bool inSet = true)
    {
        auto* source = new TestLightSource;
        EXPECT_TRUE(source->Register());
        if (inSet)
            GetRootSet(RootSet::LightSet)->AddObject(source);
        sources.push_back(source);
        return source;
    }
    RHXi32 Score(CLightInfo& light, LitBox& object)
    {
        manager.setObjectZones(&object);
        const CBox3F& box = object.GetWorldBox();
        manager.scoreLight(&light, &object, box, box.Centre(), (box.max - box.min).Len() * 0.5f, false);
        return light.score;
    }

    LightingEnvironment env;
    CLightManager manager;
    std::vector<TestLightSource*> sources;
};
} // namespace

TEST_F(LightManagerTest, registersTheMembersOfLightSetInOrderAndListsEachLightOnce)
{
    TestLightSource* a = AddSource();
    TestLightSource* sun = AddSource();
    sun->isSun = true;
    TestLightSource* outside = AddSource(false);
    TestLightSource* b = AddSource();
    manager.addLight(&a->light); // from an earlier pass: emptied by the registration
    manager.registerLights(true);
    EXPECT_EQ(a->calls, std::vector<bool>{true});
    EXPECT_EQ(b->calls, std::vector<bool>{true});
    EXPECT_TRUE(outside->calls.empty());
    EXPECT_EQ(manager.getSunLight(), &sun->light);
    ASSERT_EQ(manager.getRegisteredLights().Count(), 2u);
    EXPECT_EQ(manager.getRegisteredLights()[0], &a->light);

    // A null light is ignored and a twice-registered light listed once, sorted by address.
    manager.addLight(nullptr);
    manager.addLight(&a->light);
    CDynamicArray<CLightInfo*> all;
    manager.getAllLights(all);
    ASSERT_EQ(all.Count(), 2u);
    EXPECT_LT(all[0], all[1]);

    // Without a sun the stand-in is used: a white light travelling downwards.
    GetRootSet(RootSet::LightSet)->RemoveObject(sun);
    manager.registerLights(false);
    EXPECT_EQ(manager.getSunLight(), &CLightManager::getDefaultLight());
    EXPECT_LT(manager.getSunDirection().z, -0.5f);
    EXPECT_NEAR(manager.getSunDirection().Len(), 1.0f, 1e-5f);
}

TEST_F(LightManagerTest, elevenLitLightsSelectTheTenBrightestInOrder)
{
    std::vector<CLightInfo> lights;
    for (int i = 0; i < 11; ++i)
        lights.push_back(MakePointLight({0.0f, 0.0f, 3.0f}, 0.1f + 0.05f * RHXf32(i)));
    CLightInfo dark = MakePointLight({0.0f, 0.0f, 3.0f}, 0.0f);
    for (CLightInfo& light : lights)
        manager.addLight(&light);
    manager.addLight(&dark);
    LitBox object(kUnitBox);
    EXPECT_EQ(manager.selectBestLights(&object, object.GetWorldBox(), 10, false), 10u);
    const CDynamicArray<CLightInfo*>& best = manager.getBestLightList();
    EXPECT_EQ(best[0], &lights[10]);
    for (RHXu32 i = 1; i < best.Count(); ++i)
        EXPECT_GE(best[i - 1]->score, best[i]->score);
    EXPECT_EQ(dark.score, 0);
    // A limit cuts before the zero scores too.
    EXPECT_EQ(manager.selectBestLights(&object, object.GetWorldBox(), 20, false), 11u);
    CDynamicArray<CLightInfo*> copy;
    manager.getBestLights(copy);
    EXPECT_EQ(copy.Count(), 11u);
}

TEST_F(LightManagerTest, weightsAreSixForAttachedAndVectorLightsFourForStaticAndOneForDynamic)
{
    LitBox object(kUnitBox);
    CLightInfo dynamic = MakePointLight({0.0f, 0.0f, 5.0f}, 0.5f);
    const RHXi32 base = Score(dynamic, object);
    ASSERT_GT(base, 0);
    CLightInfo stat = dynamic;
    stat.type = CLightInfo::StaticPointLight;
    CLightInfo attached = dynamic;
    attached.attachedToObject = 1;
    EXPECT_NEAR(Score(stat, object), base * 4, 4);
    EXPECT_NEAR(Score(attached, object), base * 6, 6);
    // brightness x value x weight x 1024: the stock model at radius 10 and distance 5 gives 4.
    EXPECT_NEAR(base, RHXi32(0.5f * 3 * 0.3333f * 4.0f * 1024.0f), 1);

    CLightInfo vector;
    vector.type = CLightInfo::VectorLight;
    vector.color = {0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_NEAR(Score(vector, object), RHXi32(0.5f * (0.07f + 0.588f + 0.346f) * 6 * 1024.0f), 1);

    // A contribution under 1/255 counts as nothing.
    CLightInfo faint = MakePointLight({0.0f, 0.0f, 5.0f}, 0.0009f);
    EXPECT_EQ(Score(faint, object), 0);
}

TEST_F(LightManagerTest, zoneRestrictedLightsLightOnlyObjectsInTheirZones)
{
    LitBox object(kUnitBox);
    CLightInfo light = MakePointLight({0.0f, 0.0f, 3.0f}, 1.0f);
    light.diffuseZoneRestricted = 1;
    light.zones[0] = 7;
    struct Case
    {
        std::vector<RHXi32> objectZones;
        bool lit;
    } cases[] = {{{7}, true}, {{3, 7}, true}, {{3}, false}, {{}, false}, {{3, 4, 7}, false}};
    for (const Case& c : cases)
    {
        object.SetZones(c.objectZones);
        EXPECT_EQ(Score(light, object) > 0, c.lit) << c.objectZones.size();
    }
    EXPECT_TRUE(CLightManager::isLightInZone(&light, 7));
    EXPECT_FALSE(CLightManager::lightReachesZone(&light, 3));
    light.diffuseZoneRestricted = 0;
    EXPECT_TRUE(CLightManager::lightReachesZone(&light, 3));
}

TEST_F(LightManagerTest, aSpotWithTheWholeBoxBehindItsPlaneScoresNothing)
{
    LitBox object(kUnitBox);
    CLightInfo spot = MakePointLight({0.0f, 0.0f, 3.0f}, 1.0f);
    spot.type = CLightInfo::SpotLight;
    struct Case
    {
        RHXf32 planeD; // the plane z = -d, normal +z
        bool lit;
    } cases[] = {{-0.5f, true}, {-1.004f, true}, {-1.006f, false}, {-3.0f, false}};
    for (const Case& c : cases)
    {
        spot.spotPlane = {0.0f, 0.0f, 1.0f, c.planeD};
        EXPECT_EQ(Score(spot, object) > 0, c.lit) << c.planeD;
    }
}

TEST_F(LightManagerTest, filterBestLightsKeepsWhatItsFlagsName)
{
    CLightInfo dynamic = MakePointLight({0.0f, 0.0f, 3.0f}, 1.0f);
    CLightInfo stat = dynamic;
    stat.type = CLightInfo::StaticPointLight;
    CLightInfo spot = stat;
    spot.type = CLightInfo::StaticSpotLight;
    spot.spotPlane = {0.0f, 0.0f, 1.0f, 10.0f};
    struct Case
    {
        bool keepStatic, keepDynamic;
        RHXu32 statics, dynamics;
    } cases[] = {{false, false, 0, 0}, {true, false, 2, 0}, {false, true, 0, 1}, {true, true, 2, 1}};
    LitBox object(kUnitBox);
    for (const Case& c : cases)
    {
        manager.registeredLights.Clear();
        manager.addLight(&dynamic);
        manager.addLight(&stat);
        manager.addLight(&spot);
        ASSERT_EQ(manager.selectBestLights(&object, object.GetWorldBox(), 10, false), 3u);
        manager.filterBestLights(c.keepStatic, c.keepDynamic);
        RHXu32 statics = 0, dynamics = 0;
        for (CLightInfo* light : manager.getBestLightList())
            (light->IsStatic() ? statics : dynamics)++;
        EXPECT_EQ(statics, c.statics) << c.keepStatic << c.keepDynamic;
        EXPECT_EQ(dynamics, c.dynamics) << c.keepStatic << c.keepDynamic;
    }
}

TEST_F(LightManagerTest, theSyntheticLightFollowsTheObjectsLightingOptions)
{
    TestLightSource* sun = AddSource();
    sun->isSun = true;
    sun->light.direction = {0.0f, 0.6f, -0.8f};
    sun->light.color = {0.6f, 0.5f, 0.4f, 1.0f};
    sun->light.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    manager.registerLights(false);
    const CColorF ground{0.1f, 0.2f, 0.3f, 1.0f};
    struct Case
    {
        const char* name;
        RHXu8 options[6];
        bool outdoors;
        RHXi32 type;
        CColorF color, ambient;
        bool sunDirection;
    } cases[] = {
        {"sun and ground outdoors", {1, 1, 1, 0, 0, 0}, true, CLightInfo::VectorLight, {0.7f, 0.7f, 0.7f, 1}, ground, true},
        {"sun and ground indoors", {1, 1, 1, 0, 0, 0}, false, CLightInfo::AmbientLight, {0.7f, 0.7f, 0.7f, 1}, ground, false},
        {"custom ambient", {0, 1, 1, 0, 1, 0}, true, CLightInfo::AmbientLight, {0.5f, 0.0f, 0.0f, 1}, {0.5f, 0.0f, 0.0f, 1}, false},
        {"sun with ground", {0, 1, 1, 0, 1, 1}, true, CLightInfo::VectorLight, {0.08f, 0.16f, 0.24f, 1}, {0.2f, 0.2f, 0.2f, 1}, true},
        {"sun alone indoors", {0, 0, 1, 0, 0, 0}, false, CLightInfo::VectorLight, {0.6f, 0.5f, 0.4f, 1}, {0.2f, 0.2f, 0.2f, 1}, false},
        {"ground alone", {0, 1, 0, 0, 0, 0}, true, CLightInfo::AmbientLight, {0.05f, 0.1f, 0.15f, 1}, {0.05f, 0.1f, 0.15f, 1}, false},
        {"none", {0, 0, 0, 0, 0, 0}, true, CLightInfo::AmbientLight, {0, 0, 0, 1}, {0, 0, 0, 1}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LitBox object(kUnitBox);
        object.ground = ground;
        std::copy(std::begin(c.options), std::end(c.options), object.m_lightFlags);
        object.SetZones(c.outdoors ? std::vector<RHXi32>{0} : std::vector<RHXi32>{5});
        ASSERT_TRUE(manager.buildSyntheticLight(&object));
        const CLightInfo& light = CLightManager::getSyntheticLight();
        EXPECT_EQ(light.type, c.type);
        EXPECT_NEAR(light.color.r, c.color.r, 1e-5f);
        EXPECT_NEAR(light.color.g, c.color.g, 1e-5f);
        EXPECT_NEAR(light.color.b, c.color.b, 1e-5f);
        EXPECT_NEAR(light.ambient.r, c.ambient.r, 1e-5f);
        EXPECT_NEAR(light.ambient.b, c.ambient.b, 1e-5f);
        const CPoint3F expected = c.sunDirection ? CPoint3F{0.0f, 0.6f, -0.8f} : CPoint3F{0.0f, 0.0f, -1.0f};
        EXPECT_NEAR(light.direction.y, expected.y, 1e-5f);
        EXPECT_NEAR(light.direction.z, expected.z, 1e-5f);
        EXPECT_NEAR(light.position.z, expected.z * -10000.0f, 0.1f);
        manager.resetGLLights();
    }

    // Without a ground sample there is no synthetic light: with no lights nothing is selected.
    sun->isSun = false;
    GetRootSet(RootSet::LightSet)->RemoveObject(sun);
    manager.registerLights(false);
    LitBox dark(kUnitBox);
    dark.hasGround = false;
    EXPECT_FALSE(manager.buildSyntheticLight(&dark));
    EXPECT_EQ(manager.getObjectLights().Count(), 0u);
    EXPECT_EQ(manager.selectBestLights(&dark, dark.GetWorldBox(), 10, false), 0u);
}

TEST_F(LightManagerTest, distanceScoringRanksByHowFarIntoTheNearRangeTheBoxReaches)
{
    CLightInfo nearLight = MakePointLight({0.0f, 0.0f, 20.0f}, 0.01f, 10.0f);
    CLightInfo farLight = MakePointLight({0.0f, 0.0f, 200.0f}, 1.0f, 10.0f);
    manager.addLight(&nearLight);
    manager.addLight(&farLight);
    LitBox object(kUnitBox);
    // Stock at radius 10: near range sqrt(10 / 0.01) = 31.6; the far light is beyond it.
    EXPECT_EQ(manager.selectBestLightsForPoint(&object, {0.0f, 0.0f, 0.0f}, 1.0f, 10), 1u);
    EXPECT_EQ(manager.getBestLightList()[0], &nearLight);
    const RHXf32 reach = std::sqrt(3.0f) + std::sqrt(1000.0f);
    EXPECT_NEAR(nearLight.score, RHXi32((1.0f - 20.0f / reach) * 1024.0f), 1);
}

TEST_F(LightManagerTest, occlusionRaysAttenuateStaticLightsBehindAWallAndAreCached)
{
    LitBox object(kUnitBox);
    LitBox wall({{-5.0f, 4.0f, -5.0f}, {5.0f, 4.5f, 5.0f}}, CLightManager::kShadowCasterTypeMask);
    gClientObjectDB.AddObject(&wall);
    CLightInfo light = MakePointLight({0.0f, 10.0f, 0.0f}, 1.0f, 20.0f);
    light.type = CLightInfo::StaticPointLight;

    // Quality 3: no test.
    EXPECT_GT(Score(light, object), 0);
    EXPECT_FLOAT_EQ(light.occlusion, 1.0f);
    EXPECT_EQ(wall.raysHit, 0);

    // Quality 0: all seven targets; the wall between the object and the light at y = 10 blocks
    // every ray.
    gLightManagerPreferences.dynamicLightingOcclusionQuality = 0;
    EXPECT_EQ(Score(light, object), 0);
    EXPECT_FLOAT_EQ(light.occlusion, 0.0f);
    const int cast = wall.raysHit;
    EXPECT_EQ(cast, 7);
    // The cached fraction is used while the keys stay.
    Score(light, object);
    EXPECT_EQ(wall.raysHit, cast);
    // A bumped change key recasts.
    ++light.changeKey;
    Score(light, object);
    EXPECT_EQ(wall.raysHit, cast * 2);
    // So does the object's lighting key; quality 2 casts only the centre ray.
    gLightManagerPreferences.dynamicLightingOcclusionQuality = 2;
    ++object.m_lightWord;
    Score(light, object);
    EXPECT_EQ(wall.raysHit, cast * 2 + 1);

    // Half the wall gone: the rays to targets with x <= 0 are blocked.
    gLightManagerPreferences.dynamicLightingOcclusionQuality = 1;
    gClientObjectDB.RemoveObject(&wall);
    LitBox half({{-5.0f, 4.0f, -5.0f}, {0.5f, 4.5f, 5.0f}}, CLightManager::kShadowCasterTypeMask);
    gClientObjectDB.AddObject(&half);
    ++light.changeKey;
    EXPECT_GT(Score(light, object), 0);
    // From quality 1 on the target at the box's minimum y (beyond the centre) is skipped; of the
    // other six, only the ray to the maximum x passes the wall's edge at x = 0.5.
    EXPECT_NEAR(light.occlusion, 1.0f / 6.0f, 1e-5f);
    // The object's occlusion option off: no rays.
    object.m_lightFlag2 = 0;
    ++light.changeKey;
    Score(light, object);
    EXPECT_FLOAT_EQ(light.occlusion, 1.0f);
    gClientObjectDB.RemoveObject(&half);
    EXPECT_TRUE(object.IsCollisionEnabled());
}

TEST_F(LightManagerTest, theRelightFilterAnswersItsVisibleSetting)
{
    CLightManagerPreferences& p = gLightManagerPreferences;
    p.filterRelightVisible = false;
    EXPECT_TRUE(CLightManager::relightFilterAllows(kUnitBox, false));
    EXPECT_FALSE(CLightManager::relightFilterAllows(kUnitBox, true));
    p.filterRelight = true;
    EXPECT_FALSE(CLightManager::relightFilterAllows(kUnitBox, false));
    p.filterRelightByDistance = false;
    EXPECT_TRUE(CLightManager::relightFilterAllows(kUnitBox, false));
}

TEST_F(LightManagerTest, thePreferencesAreScriptVariablesWithTheirDefaults)
{
    EXPECT_STREQ(Con::evaluate("return $Config::CLightManager::qlMaxBestLights;"), "10");
    EXPECT_STREQ(Con::evaluate("return $Config::CLightManager::qlDynamicLightingOcclusionQuality;"), "3");
    EXPECT_STREQ(Con::evaluate("return $SceneLighting::qlFilterRelightByDistanceRadius;"), "60");
    Con::evaluate("$Config::CLightManager::qlMaxBestLights = 4;");
    EXPECT_EQ(gLightManagerPreferences.maxBestLights, 4);
}

TEST_F(LightManagerTest, theStatisticsReportListsEveryCounterAndTheTwoDerivedTimes)
{
    CLightManager::resetStatistics();
    gLightingStatistics.interiorLexelIlluminationCount = 4;
    gLightingStatistics.interiorLexelIlluminationTimeTotal = 10;
    gLightingStatistics.terrainLexelTimeTotal = 7;
    CDynamicArray<char*> lines;
    CLightManager::formatStatistics(lines);
    ASSERT_EQ(lines.Count(), 25u);
    std::vector<std::string> text;
    for (char* line : lines)
    {
        text.push_back(line ? line : "(null)");
        std::free(line);
    }
    EXPECT_EQ(text[0], "");
    EXPECT_EQ(text[1], "  Lumivar lighting system stats:");
    EXPECT_EQ(text[2], "    Interior Lexel Count:                        0");
    EXPECT_EQ(text[3], "    Interior Lexel Illumination Count:           4");
    EXPECT_EQ(text[4], "    Interior Lexel Illumination Time (ms):       2.500000");
    EXPECT_EQ(text[5], "    Interior Lexel Illumination Time Total (ms): 10");
    EXPECT_EQ(text[22], "    Terrain Lexel Count:                         0");
    EXPECT_EQ(text[23], "    Terrain Lexel Time (ms):                     7.000000");
    EXPECT_EQ(text[24], "    Terrain Lexel Time Total (ms):               7");
    CLightManager::resetStatistics();
    EXPECT_EQ(gLightingStatistics.interiorLexelIlluminationCount, 0u);
}

// What the terrain asks of the lighting host: the frame's registered lights, the sun direction and
// the zone test of the client scene graph's light manager; without a scene graph no lights and a
// sun straight down. The modulate-2x path needs multitexturing, so without GL it is off.
TEST_F(LightManagerTest, theLightingHostAnswersTheTerrainsQuestionsFromTheClientLightManager)
{
    CLightManagerHost& host = LightManagerHost();
    CDynamicArray<CLightInfo*> lights;
    host.GetRegisteredLights(lights);
    EXPECT_EQ(lights.Count(), 0u);
    EXPECT_EQ(host.GetSunDirection().z, -1.0f);
    EXPECT_FALSE(host.UseBlendedTerrainDynamicLighting());

    CSceneGraph graph(true);
    graph.SetLightManager(&manager);
    gClientSceneGraph = &graph;
    TestLightSource* a = AddSource();
    TestLightSource* sun = AddSource();
    sun->isSun = true;
    sun->light.direction = CPoint3F{0.0f, 3.0f, -4.0f};
    TestLightSource* b = AddSource();
    manager.registerLights(false);
    host.GetRegisteredLights(lights);
    ASSERT_EQ(lights.Count(), 2u);
    EXPECT_EQ(lights[0], &a->light);
    EXPECT_EQ(lights[1], &b->light);
    EXPECT_NEAR(host.GetSunDirection().y, 0.6f, 1e-5f);
    EXPECT_NEAR(host.GetSunDirection().z, -0.8f, 1e-5f);

    a->light.diffuseZoneRestricted = 1;
    a->light.zones[0] = 3;
    EXPECT_FALSE(host.LightReachesZone(&a->light, 0));
    EXPECT_TRUE(host.LightReachesZone(&a->light, 3));
    EXPECT_TRUE(host.LightReachesZone(&b->light, 0));
    EXPECT_FALSE(host.LightReachesZone(nullptr, 0));
    gClientSceneGraph = nullptr;
    graph.SetLightManager(nullptr);
}
