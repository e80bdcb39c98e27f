// The interior lighting proxy on a two-room hut built by the interior description compiler: the
// surface batches of the light calls, the lexel mapping from the texture-generation planes, the
// lit light maps with the vertex colours taken from them, and the cache chunk's round trip through
// the file form, including lit bytes darker than the hut's own and a stored map of another size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Common/FileStream.h"
#include "Common/MemoryStream.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/LightingModel.h"
#include "Graphics/Lighting/SceneLightingInteriorProxy.h"
#include "Graphics/Lighting/ShadowObjects.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/ShadowTree.h"
#include "InteriorDescription.h"
#include "InteriorWorld.h"
#include "LightingTestObjects.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TempDir.h"

namespace
{
using Proxy = CSceneLighting::InteriorProxy;

const char* const kFile = "Data/Interiors/Hut.dif";
const char* const kHut = "material wall\n"
                         "material floor\n"
                         "lightmap 16 404040\n"
                         "room a 0 0 0 4 4 3\n"
                         "room b 4 0 0 8 4 3\n"
                         "door a +x 1.5 0 2.5 2\n"
                         "door a -y 1 0 2 2\n";

CLightInfo Lamp(const CPoint3F& at)
{
    CLightInfo light = MakePointLight(at, 1.0f, 6.0f);
    light.type = CLightInfo::StaticPointLight;
    light.castsShadows = 0;
    return light;
}

class InteriorLightingProxyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(InteriorWorld::WriteInterior(m_dir.Path(), kFile, kHut));
        m_env = InteriorWorld::Start(m_dir.Path());
        savedPreferences = gLightManagerPreferences;
        gLightManagerPreferences = CLightManagerPreferences{};
        instance = new CInteriorInstance;
        instance->interiorFile = kFile;
        ASSERT_TRUE(instance->Register());
        m_id = instance->GetId();
    }
    void TearDown() override
    {
        proxy.reset();
        gLightManagerPreferences = savedPreferences;
        if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(m_id))
            object->DeleteObject();
        qlShadowObjects::clearMeshInfos();
        gResourceManager->Purge();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
    }
    const Interior& level() const { return *instance->getDetailLevel(0); }
    CGraphicImage* own(RHXu32 j) const
    {
        return gInteriorLightmaps.getLightmapBitmap(level().lightmapSet, instance->getLightmapSlot(), j);
    }
    CGraphicImage* shared(RHXu32 j) const { return gInteriorLightmaps.getLightmapBitmap(level().lightmapSet, 0, j); }
    std::vector<RHXu8> bytes(const CGraphicImage* image) const
    {
        return {image->getBits(0), image->getBits(0) + image->getWidth(0) * image->getHeight(0) * 3};
    }
    // A full run of the proxy with the lamps: begin, accept, one call per lamp, finish.
    void Light(std::vector<CLightInfo>& lamps)
    {
        proxy = std::make_unique<Proxy>(instance);
        proxy->validationWord = proxy->getValidationWord();
        ASSERT_TRUE(proxy->prepareResources());
        proxy->beginLighting();
        for (CLightInfo& lamp : lamps)
            ASSERT_TRUE(proxy->acceptLight(&lamp));
        for (CLightInfo& lamp : lamps)
            proxy->applyLight(&lamp);
        proxy->finishLighting(true);
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    CInteriorInstance* instance = nullptr;
    RHXi32 m_id = 0;
    std::unique_ptr<Proxy> proxy;
    CLightManagerPreferences savedPreferences;
};
} // namespace

TEST(InteriorLexelMapping, MapsTheRegionOriginAndStepsOntoTheSurfacePlane)
{
    struct Case
    {
        CPlaneF s, t, plane;
        RHXu32 w, h;
        RHXi32 x, y;
        CPoint3D origin, sStep, tStep;
    };
    const RHXf32 r = 0.70710678f;
    const Case cases[] = {
        // The floor z = 0, 16 lexels per unit square image over 16 units: lexel (2, 3) at (2, 3, 0).
        {{1.0f / 16, 0, 0, 0}, {0, 1.0f / 16, 0, 0}, {0, 0, 1, 0}, 16, 16, 2, 3, {2, 3, 0}, {1, 0, 0}, {0, 1, 0}},
        // x free, S on y, T on z, a slanted plane x + z = 0: the steps climb along x to stay on it.
        {{0, 0.25f, 0, 0.5f}, {0, 0, 0.125f, 0}, {r, 0, r, 0}, 32, 16, 8, 4, {-2, -1, 2}, {0, 0.125, 0},
         {-0.5, 0, 0.5}},
        // z free but S weighs only z's neighbour y (S.x = 0): S controls y, T controls x.
        {{0, 0.5f, 0, 0}, {0.25f, 0, 0, 0}, {0, 0, 1, -1}, 8, 8, 4, 2, {1, 1, 1}, {0, 0.25, 0}, {0.5, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CPoint3D origin, sStep, tStep;
        ASSERT_TRUE(Proxy::lexelMapping(c.s, c.t, c.plane, c.w, c.h, c.x, c.y, &origin, &sStep, &tStep));
        EXPECT_NEAR(origin.x, c.origin.x, 1e-5);
        EXPECT_NEAR(origin.y, c.origin.y, 1e-5);
        EXPECT_NEAR(origin.z, c.origin.z, 1e-5);
        EXPECT_NEAR(sStep.x, c.sStep.x, 1e-6);
        EXPECT_NEAR(sStep.y, c.sStep.y, 1e-6);
        EXPECT_NEAR(sStep.z, c.sStep.z, 1e-6);
        EXPECT_NEAR(tStep.x, c.tStep.x, 1e-6);
        EXPECT_NEAR(tStep.y, c.tStep.y, 1e-6);
        EXPECT_NEAR(tStep.z, c.tStep.z, 1e-6);
        // The origin lies on the plane and its texture coordinates are the region's offset.
        const CPoint3F o{RHXf32(origin.x), RHXf32(origin.y), RHXf32(origin.z)};
        EXPECT_NEAR(c.plane.DistToPlane(o), 0.0f, 1e-5f);
        EXPECT_NEAR(c.s.DistToPlane(o), RHXf32(c.x) / RHXf32(c.w), 1e-5f);
        EXPECT_NEAR(c.t.DistToPlane(o), RHXf32(c.y) / RHXf32(c.h), 1e-5f);
    }
    // Planes that weigh all three axes leave no free axis.
    CPoint3D o, s, t;
    EXPECT_FALSE(Proxy::lexelMapping({1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}, 16, 16, 0, 0, &o, &s, &t));
}

TEST_F(InteriorLightingProxyTest, LightCallsShareTheSurfacesEvenlyAndTheLastTakesTheRest)
{
    proxy = std::make_unique<Proxy>(instance);
    ASSERT_TRUE(proxy->prepareResources());
    proxy->beginLighting();
    std::vector<CLightInfo> lamps = {Lamp({2, 2, 1.5f}), Lamp({6, 2, 1.5f}), Lamp({1, 1, 1})};
    for (CLightInfo& lamp : lamps)
        ASSERT_TRUE(proxy->acceptLight(&lamp));
    const RHXu32 surfaces = RHXu32(proxy->getSurfaces().size());
    ASSERT_EQ(surfaces, level().surfaces.Count() + 0u);
    ASSERT_GT(surfaces % 3, 0u) << "a remainder shows the last call's share";
    const RHXu32 share = surfaces / 3;
    EXPECT_EQ(proxy->getSurfacesPerLightCall(), share);
    std::vector<RHXu32> lit;
    for (CLightInfo& lamp : lamps)
    {
        const RHXu32 before = proxy->getNextSurface();
        proxy->applyLight(&lamp);
        lit.push_back(proxy->getNextSurface() - before);
    }
    EXPECT_EQ(lit, (std::vector<RHXu32>{share, share, surfaces - 2 * share}));
    // A light that reaches nowhere near the hut is accepted but adds nothing.
    CLightInfo far = Lamp({500, 500, 500});
    EXPECT_TRUE(proxy->acceptLight(&far));
    EXPECT_EQ(proxy->getAcceptedLights().Count(), 3u);
    // The surface records: world planes of the hut's own, one vertex per winding entry.
    const auto& record = *proxy->getSurfaces()[0];
    EXPECT_EQ(record.vertices.Count(), RHXu32(level().surfaces[0].windingCount));
    EXPECT_EQ(record.regionWidth, RHXu32(level().surfaces[0].lightmapWidth));
}

TEST_F(InteriorLightingProxyTest, LightsTheOwnMapsAndTakesTheVertexColoursFromThem)
{
    // The map that holds a surface of room a, where the lamp stands.
    RHXu32 map = 0;
    for (RHXu32 s = 0; s < level().surfaces.Count(); ++s)
        if (level().surfaceZones[s] == 0)
        {
            map = level().surfaceNormalLightmap[s];
            break;
        }
    const std::vector<RHXu8> base = bytes(shared(map));
    std::vector<CLightInfo> lamps = {Lamp({2, 2, 1.5f})};
    Light(lamps);
    ASSERT_NE(own(map), shared(map)) << "the instance has its own copy";
    const std::vector<RHXu8> lit = bytes(own(map));
    EXPECT_EQ(bytes(shared(map)), base) << "the hut's own map is unchanged";
    RHXu32 brighter = 0;
    for (std::size_t i = 0; i < lit.size(); ++i)
        brighter += lit[i] > base[i];
    EXPECT_GT(brighter, 100u);
    CDynamicArray<RHXu32> normal, alarm;
    level().computeVertexColors(instance->getLightmapSlot(), normal, alarm);
    const CDynamicArray<RHXu32>& colours = instance->getVertexColors(0, false);
    ASSERT_EQ(colours.Count(), normal.Count());
    RHXu32 same = 0, notGrey = 0;
    for (RHXu32 i = 0; i < colours.Count(); ++i)
    {
        same += colours[i] == normal[i];
        notGrey += (colours[i] & 0xFFFFFFu) != 0x404040u;
    }
    EXPECT_EQ(same, colours.Count());
    EXPECT_GT(notGrey, 0u) << "the colours come from the lit map";
}

TEST_F(InteriorLightingProxyTest, TheChunkRestoresTheLitMapsAndColoursExactly)
{
    std::vector<CLightInfo> lamps = {Lamp({2, 2, 1.5f}), Lamp({6, 2, 2})};
    Light(lamps);
    // Some lit bytes darker than the hut's own: the differences wrap around 256.
    own(0)->getBits(0)[0] = 3;
    own(0)->getBits(0)[1] = 0;
    const std::vector<RHXu8> lit = bytes(own(0));
    const std::vector<RHXu32> colours(instance->getVertexColors(0, false).begin(),
                                      instance->getVertexColors(0, false).end());

    PersistInfo::InteriorChunk chunk;
    ASSERT_TRUE(proxy->storeToChunk(&chunk));
    EXPECT_EQ(chunk.validationWord, instance->getFileCrc());
    ASSERT_EQ(chunk.mapCounts.size(), instance->getNumDetailLevels());
    ASSERT_FALSE(chunk.mapImages.empty());

    // Through the file form, both image forms.
    for (bool raw : {false, true})
    {
        std::vector<RHXu8> buffer(4u << 20);
        PersistInfo written;
        written.rawImages = raw;
        auto mission = std::make_unique<PersistInfo::MissionChunk>();
        mission->validationWord = PersistInfo::kVersion ^ 77u;
        written.chunks.push_back(std::move(mission));
        auto copy = std::make_unique<PersistInfo::InteriorChunk>();
        ASSERT_TRUE(proxy->storeToChunk(copy.get()));
        written.chunks.push_back(std::move(copy));
        CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
        ASSERT_TRUE(written.write(out));
        const RHXu32 length = out.GetPosition();

        // Dropped and restored: the same bytes and colours.
        releaseInstanceLightmaps(instance);
        instance->rebuildVertexColors();
        ASSERT_EQ(own(0), shared(0));
        PersistInfo read;
        read.rawImages = raw;
        CMemoryStream in(length, buffer.data(), true, false);
        ASSERT_TRUE(read.read(in)) << raw;
        ASSERT_EQ(read.chunks.size(), 2u);
        ASSERT_TRUE(proxy->restoreFromChunk(read.chunks[1].get())) << raw;
        EXPECT_EQ(bytes(own(0)), lit) << raw;
        EXPECT_EQ(std::vector<RHXu32>(instance->getVertexColors(0, false).begin(),
                                      instance->getVertexColors(0, false).end()),
                  colours);
    }

    // Refused: another validation word, another level count, a stored map of another size, a
    // colour list of another length.
    chunk.validationWord ^= 1;
    EXPECT_FALSE(proxy->restoreFromChunk(&chunk));
    chunk.validationWord ^= 1;
    chunk.normalColours.emplace_back();
    EXPECT_FALSE(proxy->restoreFromChunk(&chunk));
    chunk.normalColours.pop_back();
    const RHXu32 w = chunk.mapImages[0]->getWidth(0), h = chunk.mapImages[0]->getHeight(0);
    auto original = std::move(chunk.mapImages[0]);
    chunk.mapImages[0] = std::make_unique<CGraphicImage>(w * 2, h, false, RGB);
    EXPECT_FALSE(proxy->restoreFromChunk(&chunk));
    chunk.mapImages[0] = std::move(original);
    chunk.normalColours[0].pop_back();
    EXPECT_FALSE(proxy->restoreFromChunk(&chunk));
    chunk.normalColours[0].push_back(0);
    EXPECT_TRUE(proxy->restoreFromChunk(&chunk));
}

TEST_F(InteriorLightingProxyTest, ShadowPolygonsComeOnlyFromLightFacingOutsideSurfacesOfAnOutdoorInstance)
{
    proxy = std::make_unique<Proxy>(instance);
    CLightInfo sun;
    sun.type = CLightInfo::VectorLight;
    sun.direction = {0.0f, 0.0f, -1.0f};
    // Not in a scene: in no outdoor zone, nothing is added.
    CShadowTree tree;
    CSceneLighting::addInteriorShadowPolygons(tree, proxy.get(), &sun, -1);
    EXPECT_EQ(tree.VolumeCount(), 0u);
    CLightInfo lamp = Lamp({2, 2, 1});
    CSceneLighting::addInteriorShadowPolygons(tree, proxy.get(), &lamp, -1);
    EXPECT_EQ(tree.VolumeCount(), 0u);

    // Standing in the outdoor zone: the roof, facing the sun, shadows the ground under the hut
    // and nothing beside it; the lamp still adds nothing.
    CZoneRef outdoors;
    outdoors.object = instance;
    outdoors.zone = 0;
    instance->m_zoneRefHead = &outdoors;
    CSceneLighting::addInteriorShadowPolygons(tree, proxy.get(), &lamp, -1);
    EXPECT_EQ(tree.VolumeCount(), 0u);
    CSceneLighting::addInteriorShadowPolygons(tree, proxy.get(), &sun, -1);
    instance->m_zoneRefHead = nullptr;
    EXPECT_GT(tree.VolumeCount(), 0u);
    EXPECT_TRUE(tree.IsPointInShadow(tree.Root(), {2.0f, 2.0f, -1.0f}));
    EXPECT_TRUE(tree.IsPointInShadow(tree.Root(), {6.0f, 3.0f, -1.0f}));
    EXPECT_FALSE(tree.IsPointInShadow(tree.Root(), {-3.0f, 2.0f, -1.0f}));
    EXPECT_FALSE(tree.IsPointInShadow(tree.Root(), {4.0f, 7.0f, -1.0f}));
}

TEST_F(InteriorLightingProxyTest, TheCacheFileRestoresTheRunAndRefusesAChangedObjectCountOrChunk)
{
    std::vector<CLightInfo> lamps = {Lamp({2, 2, 1.5f})};
    Light(lamps);
    RHXu32 map = 0;
    while (map < 16 && own(map) == shared(map))
        ++map;
    ASSERT_LT(map, 16u);
    const std::vector<RHXu8> lit = bytes(own(map));
    CSceneLighting run;
    run.proxies.PushBack(proxy.get());
    const char* const path = "Data/Missions/test.ml";
    ASSERT_TRUE(CSceneLighting::saveCacheFile(run, path));
    releaseInstanceLightmaps(instance);
    ASSERT_TRUE(CSceneLighting::loadCacheFile(run, path));
    EXPECT_EQ(bytes(own(map)), lit);

    // Another interior file (its checksum), another object count: the cache does not load.
    proxy->validationWord ^= 0x100;
    EXPECT_FALSE(CSceneLighting::loadCacheFile(run, path));
    proxy->validationWord ^= 0x100;
    run.proxies.PushBack(proxy.get());
    EXPECT_FALSE(CSceneLighting::loadCacheFile(run, path));
    run.proxies.PopBack();
    // The interior's chunk made a terrain chunk: refused.
    {
        CFileStream stream;
        ASSERT_TRUE(stream.Open((m_dir.Path() + "/" + path).c_str(), CFileStream::ModeReadWrite));
        ASSERT_TRUE(stream.SetPosition(16));
        ASSERT_TRUE(stream.WriteUInt32(PersistInfo::kTerrainChunk));
    }
    gResourceManager->SetModPaths(1, std::vector<const char*>{"Data"}.data());
    EXPECT_FALSE(CSceneLighting::loadCacheFile(run, path));
    run.proxies.Clear();
}
