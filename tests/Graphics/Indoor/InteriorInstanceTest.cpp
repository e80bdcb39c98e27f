// The placed interior on a two-room building written by the description compiler: adding a ghost
// with its CRC check, the lightmap registry, the light mask table and the light timelines, the
// lightmap rebuild, the vertex colours, the detail choice, the ghost update with its refusals and
// the skins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "InteriorFixture.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Math/RandomGen.h"
#include "Graphics/Indoor/InteriorConvex.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/SceneGraph.h"
#include "InteriorDescription.h"
#include "InteriorWorld.h"
#include "InteriorUpdateWriter.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
const char* const kFile = "Data/Interiors/Hut.dif";

const char* const kHut = "material wall\n"
                         "material floor\n"
                         "lightmap 16 808080\n"
                         "room a 0 0 0 4 4 3\n"
                         "room b 4 0 0 8 4 3\n"
                         "door a +x 1.5 0 2.5 2\n"
                         "door a -y 1 0 2 2\n"
                         "solid b 5 1 0 6 2 2\n";

class InteriorInstanceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(InteriorWorld::WriteInterior(m_dir.Path(), kFile, kHut));
        m_env = InteriorWorld::Start(m_dir.Path());
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        m_resource.Assign(gResourceManager->Load(kFile, true));
        ASSERT_NE(level(), nullptr);
    }
    void TearDown() override
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
        m_resource.Release();
        gResourceManager->Purge();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }

    Interior* level() const
    {
        auto* resource = m_resource.Get<CInteriorResource>();
        return resource && resource->detailLevels.Count() ? resource->detailLevels[0] : nullptr;
    }
    RHXu32 crc() const { return m_resource.GetEntry()->crc; }

    // A registered instance of the hut (a ghost with the given CRC when ghost is set); null when
    // its add failed.
    CInteriorInstance* Add(bool ghost = false, RHXu32 fileCrc = 0, const char* file = kFile)
    {
        auto* instance = new CInteriorInstance;
        instance->interiorFile = file;
        if (ghost)
        {
            instance->SetNetFlags(instance->GetNetFlags() | CNetObject::IsGhost);
            instance->setFileCrc(fileCrc);
        }
        if (!instance->Register())
        {
            delete instance;
            return nullptr;
        }
        m_owned.push_back(instance->GetId());
        return instance;
    }

    // Gives surface 0 three light slots and the level lights: light i has the states given, each
    // state tinting surface 0 through slot i with a full-intensity map.
    struct LightSpec
    {
        RHXu16 flags;
        RHXu32 duration;
        std::vector<std::pair<RHXu32, RHXu8>> states; // time, grey
        const char* name;
    };
    void SetLights(const std::vector<LightSpec>& lights, RHXu32 triggerable)
    {
        Interior& l = *level();
        Interior::Surface& s = l.surfaces[0];
        const RHXu32 texels = RHXu32(s.lightmapWidth) * s.lightmapHeight;
        l.intensityBytes.Clear();
        for (RHXu32 i = 0; i < texels; ++i)
            l.intensityBytes.PushBack(255);
        l.animatedLights.Clear();
        l.lightStates.Clear();
        l.lightStateData.Clear();
        l.lightNames.Clear();
        for (RHXu32 i = 0; i < lights.size(); ++i)
        {
            Interior::Light light{};
            light.nameOffset = l.lightNames.Count();
            for (const char* c = lights[i].name; *c; ++c)
                l.lightNames.PushBack(RHXu8(*c));
            l.lightNames.PushBack(0);
            light.stateStart = l.lightStates.Count();
            light.stateCount = RHXu16(lights[i].states.size());
            light.lightFlags = lights[i].flags;
            light.duration = lights[i].duration;
            for (const auto& [time, grey] : lights[i].states)
            {
                Interior::LightState state{grey, grey, grey, time, l.lightStateData.Count(), 1};
                l.lightStates.PushBack(state);
                l.lightStateData.PushBack({0, 0, RHXu16(i)});
            }
            l.animatedLights.PushBack(light);
        }
        l.triggerableLightCount = triggerable;
        l.lightSlotCount = RHXu32(lights.size());
        s.slotStart = 0;
        s.slotCount = RHXu16(lights.size());
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    CResourceRef m_resource;
    std::vector<RHXi32> m_owned;
};

std::vector<RHXu8> Packed(CInteriorInstance& instance, RHXu32 mask)
{
    std::vector<RHXu8> buffer(4096, 0);
    CPacketStream out(buffer.data(), RHXi32(buffer.size()));
    RHXu32 remaining2 = 0;
    instance.PackUpdate(nullptr, mask, 0, &out, remaining2);
    buffer.resize(std::size_t(out.GetBytePosition()));
    return buffer;
}

void Unpack(CInteriorInstance& instance, std::vector<RHXu8> bytes)
{
    CPacketStream in(bytes.data(), RHXi32(bytes.size()), 0);
    instance.UnpackUpdate(nullptr, &in);
}
} // namespace

TEST(LightMaskTable, nineTriggerableLightsWrapIntoTheGroupOfBitThree)
{
    LightMaskTable table;
    for (RHXu32 i = 0; i < 9; ++i)
        table.addKey(LightMaskTable::makeKey(0, i));
    CDynamicArray<RHXu32> group;
    table.getGroup(3, group);
    ASSERT_EQ(group.Count(), 2u);
    EXPECT_EQ(group[0], 0u);
    EXPECT_EQ(group[1], 8u);
    table.getGroup(4, group);
    ASSERT_EQ(group.Count(), 1u);
    EXPECT_EQ(group[0], 1u);
    EXPECT_EQ(table.getMaskBit(8), 1u << 3);
    EXPECT_EQ(table.getMaskBit(7), 1u << 10);
    EXPECT_EQ(table.getMaskBit(LightMaskTable::makeKey(1, 0)), 0u);
}

TEST_F(InteriorInstanceTest, ghostAddChecksTheServersCrcAndRemovalLeavesTheLightmapSets)
{
    ConsoleCapture console;
    EXPECT_EQ(Add(true, crc() ^ 1), nullptr);
    EXPECT_STREQ(CNetConn::GetLastErrorBuffer(),
                 "Local interior file 'Data/Interiors/Hut.dif' does not match version on server.");
    EXPECT_EQ(Add(true, 0, "Data/Interiors/Missing.dif"), nullptr);
    EXPECT_STREQ(CNetConn::GetLastErrorBuffer(), "Unable to load interior: Data/Interiors/Missing.dif");

    CInteriorInstance* ghost = Add(true, crc());
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetTypeMask() & CInteriorInstance::kTypeBits, CInteriorInstance::kTypeBits);
    const RHXi32 set = level()->lightmapSet;
    ASSERT_GE(set, 0);
    EXPECT_EQ(ghost->getLightmapSlot(), 1);
    EXPECT_EQ(gInteriorLightmaps.getSet(set)->entries.Count(), 2u);
    EXPECT_EQ(level()->lightmaps.Count(), 0u) << "the bitmaps went to the shared textures";
    ghost->DeleteObject();
    m_owned.clear();
    EXPECT_EQ(gInteriorLightmaps.getSet(set)->entries.Count(), 1u);
}

TEST_F(InteriorInstanceTest, removingTheMiddleInstanceMovesTheLastIntoItsSlot)
{
    CInteriorInstance* a = Add();
    CInteriorInstance* b = Add();
    CInteriorInstance* c = Add();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->getLightmapSlot(), 1);
    EXPECT_EQ(b->getLightmapSlot(), 2);
    EXPECT_EQ(c->getLightmapSlot(), 3);
    const RHXi32 set = level()->lightmapSet;
    CTextureRef* own = gInteriorLightmaps.makeInstanceLightmap(set, 3, 0);
    ASSERT_NE(own, nullptr);
    b->DeleteObject();
    EXPECT_EQ(c->getLightmapSlot(), 2);
    EXPECT_EQ(gInteriorLightmaps.getSet(set)->entries[2]->instance, c);
    EXPECT_EQ(gInteriorLightmaps.getLightmap(set, 2, 0), own) << "the moved entry keeps its own lightmap";
    // A newcomer in slot 3 gets its own copy without taking the moved one's texture.
    CInteriorInstance* d = Add();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getLightmapSlot(), 3);
    CTextureRef* second = gInteriorLightmaps.makeInstanceLightmap(set, 3, 0);
    EXPECT_NE(second->getEntry(), own->getEntry());
}

TEST_F(InteriorInstanceTest, textureEventsDropGLNamesAndRelightOnlyWithSets)
{
    static int relights = 0;
    relights = 0;
    InteriorLightmapManager::SetRelightFunction([] {
        ++relights;
        return true;
    });
    ASSERT_NE(Add(), nullptr);
    const RHXi32 set = level()->lightmapSet;
    CTextureRef* shared = gInteriorLightmaps.getLightmap(set, 0, 0);
    ASSERT_NE(shared, nullptr);
    shared->getEntry()->glName = 0; // nothing uploaded without GL: no name to delete
    gInteriorLightmaps.onTextureEvent(0);
    EXPECT_EQ(shared->getEntry()->glName, 0u);
    gInteriorLightmaps.onTextureEvent(1);
    EXPECT_EQ(relights, 1);
    gInteriorLightmaps.onTextureEvent(7);
    EXPECT_EQ(relights, 1);
    EXPECT_EQ(gInteriorLightmaps.getVertexBuffer(0x8703), -1);

    // The wrappers: the entry's handles for the instance.
    auto* instance = dynamic_cast<CInteriorInstance*>(ObjectRegistry::IdDictionary()->Find(m_owned.back()));
    CDynamicArray<CTextureRef*>* textures = prepareInstanceLightMaps(instance, 0);
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(textures, &gInteriorLightmaps.getEntryTextures(set, instance->getLightmapSlot()));
    deleteInstanceTextures(instance);

    instance->DeleteObject();
    m_owned.clear();
    m_resource.Release();
    gResourceManager->Purge();
    EXPECT_EQ(gInteriorLightmaps.getSetCount(), 0u);
    gInteriorLightmaps.onTextureEvent(1);
    EXPECT_EQ(relights, 1) << "no set, no relight";
    InteriorLightmapManager::SetRelightFunction(nullptr);
}

TEST_F(InteriorInstanceTest, lightTimelines)
{
    enum Kind : RHXu16
    {
        Ramp = LightTriggerableRamp,
        Loop = LightTriggerableLoop,
        Flicker = LightTriggerableFlicker,
    };
    const struct
    {
        const char* what;
        LightSpec light;
        std::vector<RHXu32> steps;
        RHXu8 grey; // after the steps
    } cases[] = {
        {"ramp halfway", {Ramp, 1000, {{0, 0}, {1000, 200}}, "r"}, {500}, 100},
        {"ramp rounds half up", {Ramp, 1000, {{0, 0}, {1000, 201}}, "r"}, {500}, 101},
        {"ramp clamps at its end", {Ramp, 1000, {{0, 0}, {500, 100}, {1000, 200}}, "r"}, {900, 900}, 200},
        {"ramp without time holds", {Ramp, 0, {{0, 40}, {0, 200}}, "r"}, {100}, 40},
        {"ramp of one state holds", {Ramp, 1000, {{0, 40}}, "r"}, {300}, 40},
        {"loop back to the first state", {Loop, 1000, {{0, 0}, {500, 200}}, "l"}, {750}, 100},
        {"loop wraps at its duration", {Loop, 1000, {{0, 0}, {500, 200}}, "l"}, {1000, 250}, 100},
        {"loop without time holds", {Loop, 0, {{0, 60}, {0, 90}}, "l"}, {10}, 60},
        {"loop with equal times takes the next", {Loop, 1000, {{0, 10}, {0, 90}, {1000, 50}}, "l"}, {0, 1}, 90},
        {"flicker waits for its second state", {Flicker, 1000, {{0, 30}, {500, 80}}, "f"}, {499}, 30},
        {"flicker of one state holds", {Flicker, 1000, {{0, 30}}, "f"}, {5000}, 30},
    };
    for (const auto& c : cases)
    {
        SetLights({c.light}, 1);
        CInteriorInstance* instance = Add();
        ASSERT_NE(instance, nullptr) << c.what;
        instance->activateLight(c.light.name);
        for (RHXu32 ms : c.steps)
            instance->updateAllLights(ms);
        const InteriorLightState& state = instance->getLightInfo(0)->lights[0];
        EXPECT_EQ(state.colour[0], c.grey) << c.what;
        EXPECT_EQ(state.colour[3], 255) << c.what;
        instance->DeleteObject();
        m_owned.pop_back();
    }

    // A flicker past its second state jumps to the state the seeded generator picks.
    SetLights({{Flicker, 1000, {{0, 30}, {500, 80}, {900, 160}}, "f"}}, 1);
    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    instance->activateLight("F");
    CInteriorInstance::seedFlickerRandom(1234);
    CRandomGenLC expected(1234);
    const RHXu32 r = RHXu32(expected.RandI()) % 1001u;
    instance->updateAllLights(500);
    const RHXu8 grey = r >= 900 ? 160 : r >= 500 ? 80 : 30;
    EXPECT_EQ(instance->getLightInfo(0)->lights[0].colour[0], grey);
    EXPECT_EQ(instance->getLightInfo(0)->lights[0].elapsed, 0u);
}

TEST_F(InteriorInstanceTest, switchingLightsByNameAndTheirMaskBits)
{
    std::vector<LightSpec> lights;
    const char* names[] = {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8"};
    for (const char* name : names)
        lights.push_back({LightTriggerableLoop, 1000, {{0, 0}, {500, 200}}, name});
    lights.push_back({LightAmbientLooping, 1000, {{0, 0}, {500, 200}}, "ambient"});
    SetLights(lights, 9);
    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getLightInfo(0)->lights[9].active, 1) << "ambient lights run from the add";
    EXPECT_EQ(instance->getLightInfo(0)->lights[0].active, 0);
    instance->ClearMaskBits(~0u, ~0u);
    instance->activateLight("L8");
    EXPECT_EQ(instance->getLightInfo(0)->lights[8].active, 1);
    EXPECT_EQ(instance->GetDirtyMask() & 0x7F8u, 1u << 3);
    instance->ClearMaskBits(~0u, ~0u);
    instance->activateLight("l8");
    EXPECT_EQ(instance->GetDirtyMask(), 0u) << "an active light switched on again changes nothing";
    instance->activateLight("ambient");
    EXPECT_EQ(instance->GetDirtyMask(), 0u) << "ambient lights are not switched by name";

    // The later update carries the group of bit 3 (lights 0 and 8); a ghost applies it.
    instance->ClearMaskBits(~0u, ~0u);
    CInteriorInstance* ghost = Add(true, crc());
    ASSERT_NE(ghost, nullptr);
    Unpack(*ghost, Packed(*instance, 1u << 3));
    EXPECT_EQ(ghost->getLightInfo(0)->lights[8].active, 1);
    EXPECT_EQ(ghost->getLightInfo(0)->lights[0].active, 0);
    EXPECT_EQ(CNetConn::GetLastErrorBuffer()[0], '\0');
}

TEST_F(InteriorInstanceTest, rebuildsStartFromTheBaseTexels)
{
    SetLights({{LightTriggerableRamp, 1000, {{0, 100}, {1000, 100}}, "lamp"}}, 1);
    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    instance->activateLight("lamp");
    const Interior::Surface& s = level()->surfaces[0];
    const RHXu32 bytes = RHXu32(s.lightmapWidth) * s.lightmapHeight * 3;
    ASSERT_GT(bytes, 0u);
    instance->rebuildSurfaceLightmap(0, 0);
    const std::vector<RHXu8> first(CInteriorInstance::getRegionBuffer(), CInteriorInstance::getRegionBuffer() + bytes);
    instance->rebuildSurfaceLightmap(0, 0);
    const std::vector<RHXu8> second(CInteriorInstance::getRegionBuffer(), CInteriorInstance::getRegionBuffer() + bytes);
    EXPECT_EQ(first, second);
    // Base 0x80 plus (100 x 255 + 128) >> 8 = 100.
    EXPECT_EQ(first[0], 0x80 + 100);

    // Blending saturates: two full white contributions on 100 give 255.
    RHXu8 region[3] = {100, 100, 100};
    const RHXu8 intensity[1] = {255};
    SurfaceLightSlot white;
    std::memset(white.colour, 255, 4);
    blendLightIntensity(region, 1, 1, intensity, white);
    blendLightIntensity(region, 1, 1, intensity, white);
    EXPECT_EQ(region[0], 255);
}

// With sub-image uploads switched off the lightmap goes up whole: the rebuilt region lit, the rest
// of the texture as the unlit bitmap has it, the bitmap itself untouched, and a second rebuild
// gives the same texture (nothing piles up).
TEST_F(InteriorInstanceTest, withoutSubImagesTheWholeLightmapIsUploadedFromItsLitCopy)
{
    GLTestContext gl{16, 16};
    ASSERT_TRUE(gl.Ok());
    Con::setBoolVariable("$Config::OpenGL::disableSubImage", true);
    SetLights({{LightTriggerableRamp, 1000, {{0, 100}, {1000, 100}}, "lamp"}}, 1);
    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    instance->activateLight("lamp");
    gInteriorLightmaps.uploadMissingLightmaps();
    const Interior& lit = *level();
    const Interior::Surface& s = lit.surfaces[0];
    CTextureRef* texture =
        gInteriorLightmaps.getLightmap(lit.lightmapSet, instance->getLightmapSlot(), lit.surfaceNormalLightmap[0]);
    ASSERT_TRUE(texture && !texture->isNull() && texture->getEntry()->glName != 0);
    const CGraphicImage* bitmap = texture->getEntry()->bitmap;
    ASSERT_NE(bitmap, nullptr);
    const RHXu32 bw = bitmap->getWidth(0), bh = bitmap->getHeight(0);
    ASSERT_TRUE(s.lightmapWidth < bw || s.lightmapHeight < bh) << "the fixture's region leaves texels outside";
    const std::vector<RHXu8> unlit(bitmap->getBits(0), bitmap->getBits(0) + std::size_t(bw) * bh * 3);
    const auto uploaded = [&] {
        std::vector<RHXu8> texels(std::size_t(bw) * bh * 3);
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, texture->getEntry()->glName);
        GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GLActiveTable.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    };
    // A driver whose sub-image upload does nothing (why the switch exists): it is never called.
    static int subImages = 0;
    subImages = 0;
    const auto realSubImage = GLActiveTable.glTexSubImage2D;
    GLActiveTable.glTexSubImage2D = [](GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*) {
        ++subImages;
    };
    instance->rebuildSurfaceLightmap(0, 0);
    const std::vector<RHXu8> first = uploaded();
    instance->rebuildSurfaceLightmap(0, 0);
    EXPECT_EQ(uploaded(), first);
    GLActiveTable.glTexSubImage2D = realSubImage;
    EXPECT_EQ(subImages, 0);
    EXPECT_EQ(std::vector<RHXu8>(bitmap->getBits(0), bitmap->getBits(0) + unlit.size()), unlit)
        << "the kept bitmap stays unlit";
    int litTexels = 0, sameOutside = 0, outside = 0;
    for (RHXu32 y = 0; y < bh; ++y)
        for (RHXu32 x = 0; x < bw; ++x)
        {
            const std::size_t at = (std::size_t(y) * bw + x) * 3;
            const bool inside = x >= s.lightmapX && x < s.lightmapX + s.lightmapWidth && y >= s.lightmapY &&
                                y < s.lightmapY + s.lightmapHeight;
            if (inside)
                litTexels += first[at] > unlit[at];
            else
            {
                ++outside;
                sameOutside += first[at] == unlit[at];
            }
        }
    EXPECT_GT(litTexels, 0) << "the lamp lights the rebuilt region";
    EXPECT_EQ(sameOutside, outside);
    Con::setBoolVariable("$Config::OpenGL::disableSubImage", false);
}

TEST_F(InteriorInstanceTest, vertexColoursAreTheLightmapTexelsUnderTheWindingPoints)
{
    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    const RHXi32 set = level()->lightmapSet;
    CTextureRef* own = gInteriorLightmaps.makeInstanceLightmap(set, instance->getLightmapSlot(), 0);
    CGraphicImage* bitmap = own->getEntry()->bitmap;
    ASSERT_NE(bitmap, nullptr);
    // A gradient, so every texel differs.
    for (RHXu32 y = 0; y < bitmap->getHeight(0); ++y)
        for (RHXu32 x = 0; x < bitmap->getWidth(0); ++x)
            bitmap->setColor(x, y, CColorI{RHXu8(x * 8), RHXu8(y * 8), 7, 255});
    instance->rebuildVertexColors();
    const Interior& l = *level();
    const CDynamicArray<RHXu32>& colours = instance->getVertexColors(0, false);
    ASSERT_EQ(colours.Count(), l.windings.Count());
    RHXu32 checked = 0;
    for (RHXu32 s = 0; s < l.surfaces.Count(); ++s)
        for (RHXu32 j = l.surfaces[s].windingStart; j < l.surfaces[s].windingStart + l.surfaces[s].windingCount; ++j)
        {
            if (l.surfaceNormalLightmap[s] != 0)
                continue;
            const CPoint3F& p = l.points[l.windings[j]];
            const Interior::TexGen& t = l.lightmapTexGens[s];
            const RHXf32 u = t.s.x * p.x + t.s.y * p.y + t.s.z * p.z + t.s.d;
            const RHXf32 v = t.t.x * p.x + t.t.y * p.y + t.t.z * p.z + t.t.d;
            CColorI texel{};
            if (!bitmap->getColor(RHXu32(std::floor(u * 16)), RHXu32(std::floor(v * 16)), texel))
                continue;
            RHXu8 got[4];
            std::memcpy(got, &colours[j], 4);
            EXPECT_EQ(got[0], texel.r) << "surface " << s;
            EXPECT_EQ(got[1], texel.g) << "surface " << s;
            EXPECT_EQ(got[3], 255);
            ++checked;
        }
    EXPECT_GT(checked, 8u);
    // Without a kept bitmap the colours are white.
    delete own->getEntry()->bitmap;
    own->getEntry()->bitmap = nullptr;
    CTextureRef* shared = gInteriorLightmaps.getLightmap(set, 0, 0);
    CGraphicImage* sharedBitmap = shared->getEntry()->bitmap;
    shared->getEntry()->bitmap = nullptr;
    instance->rebuildVertexColors();
    EXPECT_EQ(instance->getVertexColors(0, false)[0], 0xFFFFFFFFu);
    shared->getEntry()->bitmap = sharedBitmap;
    EXPECT_EQ(instance->getVertexColors(0, true).Count(), l.hasAlarmState ? l.windings.Count() : 0u);
}

TEST_F(InteriorInstanceTest, ghostUpdateRoundTripsAndRefusesUnsafeNames)
{
    CInteriorInstance* server = Add();
    ASSERT_NE(server, nullptr);
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, CPoint3F{10.0f, 20.0f, 1.0f});
    server->ApplyTransform(m);
    server->showTerrainInside = true;
    const std::vector<RHXu8> initial = Packed(*server, ~0u);

    auto* ghost = new CInteriorInstance;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    Unpack(*ghost, initial);
    EXPECT_STREQ(ghost->interiorFile, kFile);
    EXPECT_EQ(ghost->getFileCrc(), crc());
    EXPECT_TRUE(ghost->showTerrainInside);
    EXPECT_EQ(ghost->GetTransform().GetColumn(3).y, 20.0f);
    ASSERT_TRUE(ghost->Register());
    m_owned.push_back(ghost->GetId());

    // A later update with a skin base that climbs out of the folder is refused.
    server->setSkinBase("..");
    ConsoleCapture console;
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    Unpack(*ghost, Packed(*server, CInteriorInstance::kSkinMask));
    EXPECT_STRNE(CNetConn::GetLastErrorBuffer(), "");
    EXPECT_STREQ(ghost->getSkinBase(), "base");

    // An initial update naming a path outside the resource roots is refused.
    server->interiorFile = "../x.dif";
    auto* other = new CInteriorInstance;
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    Unpack(*other, Packed(*server, ~0u));
    EXPECT_STRNE(CNetConn::GetLastErrorBuffer(), "");
    EXPECT_STRNE(other->interiorFile, "../x.dif");
    delete other;
    // A short packet reads its flags as false and changes nothing.
    Unpack(*ghost, {});
    EXPECT_STREQ(ghost->interiorFile, kFile);
}

TEST_F(InteriorInstanceTest, blendMaterialsTakeTheSkinOrFallBack)
{
    // A GL context, so that loaded textures get GL names; the base texture and a green skin exist,
    // a red one does not.
    GLTestContext gl{16, 16};
    ASSERT_TRUE(gl.Ok());
    RegisterBitmapLoaders(*gResourceManager);
    const auto png = InteriorTest::SolidPNG(8, 8, 90);
    m_dir.WriteFile("Data/Interiors/wall.blnd.png", std::string(png.begin(), png.end()));
    m_dir.WriteFile("Data/Interiors/wall.green.png", std::string(png.begin(), png.end()));
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);

    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    CMaterialList* list = instance->getMaterialLists()[0];
    const RHXu32 wall = list->addMaterial("Data/Interiors/wall.blnd");
    const RHXu32 bare = list->addMaterial(".blnd");
    instance->SetNetFlags(instance->GetNetFlags() | CNetObject::IsGhost);
    const auto textureName = [&](RHXu32 i)
    { return list->getMaterial(i).isNull() ? std::string() : std::string(list->getMaterial(i)->name); };

    instance->setSkinBase("red");
    EXPECT_NE(textureName(wall).find("wall.blnd"), std::string::npos) << textureName(wall);
    EXPECT_TRUE(list->getMaterial(bare).isNull()) << "the bare suffix is no blend material";
    instance->setSkinBase("green");
    EXPECT_NE(textureName(wall).find("wall.green"), std::string::npos) << textureName(wall);
    instance->setSkinBase("GREEN");
    EXPECT_STREQ(instance->getSkinBase(), "green") << "the same skin in another case changes nothing";
    instance->setSkinBase("Base");
    EXPECT_NE(textureName(wall).find("wall.blnd"), std::string::npos) << textureName(wall);
}

TEST_F(InteriorInstanceTest, detailChoiceAndZones)
{
    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    CInteriorInstance::sDetailAdjust = 0.1f;
    EXPECT_EQ(instance->chooseDetailLevel(nullptr, {2, 2, 1}), 0u) << "one level: always level 0";
    EXPECT_FLOAT_EQ(CInteriorInstance::sDetailAdjust, 0.3f);
    CInteriorInstance::sDetailAdjust = 2.0f;
    instance->chooseDetailLevel(nullptr, {2, 2, 1});
    EXPECT_FLOAT_EQ(CInteriorInstance::sDetailAdjust, 1.0f);

    // Not in a scene: no zone range, so the inside zones map below it; the outside is 0.
    EXPECT_EQ(instance->GetPointZone({-5, -5, 1}), 0u);
    EXPECT_EQ(instance->getInsideFactor({-5, -5, 1}), 0.0f);
    const RHXf32 deep = instance->getInsideFactor({7.5f, 3.5f, 1.0f});
    const RHXf32 nearDoor = instance->getInsideFactor({1.5f, 0.5f, 1.0f});
    EXPECT_GT(deep, nearDoor);
    EXPECT_LE(deep, 1.0f);
    EXPECT_GE(nearDoor, 0.0f);
}

namespace
{
// A small ghost box that joins the client database and scene.
class Crate : public CRenderableObject
{
  public:
    Crate()
    {
        SetNetFlags(GetNetFlags() | IsGhost);
        SetTypeMaskBits(TypeMasks::StaticObject);
        SetObjectBox(CBox3F{{-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.4f}});
    }
    bool OnAdd() override
    {
        if (!CRenderableObject::OnAdd())
            return false;
        AddToContainerAndScene();
        return true;
    }
    void OnRemove() override
    {
        RemoveFromContainerAndScene();
        CRenderableObject::OnRemove();
    }
    RHXi32 Zone() const { return m_zoneRefHead ? m_zoneRefHead->zone : -1; }
};
} // namespace

TEST_F(InteriorInstanceTest, aGhostFromTheServersUpdateManagesItsZonesInTheScene)
{
    CreateSceneGraphs();
    // A crate already standing where room b will be.
    auto* crate = new Crate;
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, CPoint3F{106.5f, 2.0f, 0.5f});
    crate->ApplyTransform(at);
    ASSERT_TRUE(crate->Register());
    EXPECT_EQ(crate->Zone(), 0);
    InteriorUpdate update;
    update.initial = InteriorUpdate::Initial{crc(), kFile};
    update.position[0] = 100.0f;
    auto* ghost = new CInteriorInstance;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    Unpack(*ghost, update.Bytes());
    ASSERT_EQ(CNetConn::GetLastErrorBuffer()[0], '\0');
    ASSERT_TRUE(ghost->Register());
    m_owned.push_back(ghost->GetId());

    // Two rooms: two scene zones from the range start on.
    ASSERT_NE(ghost->m_zoneRangeStart, -1);
    const RHXu32 first = RHXu32(ghost->m_zoneRangeStart);
    EXPECT_EQ(gClientSceneGraph->GetZoneOwner(first), ghost);
    EXPECT_EQ(gClientSceneGraph->GetZoneOwner(first + 1), ghost);
    EXPECT_EQ(ghost->GetPointZone({102, 2, 1}), first);
    EXPECT_EQ(ghost->GetPointZone({106, 2, 1}), first + 1);
    EXPECT_EQ(ghost->GetPointZone({90, 2, 1}), 0u);
    CRenderableObject* manager = nullptr;
    RHXu32 zone = 0;
    gClientSceneGraph->FindZoneAtPoint({106, 2, 1}, &manager, &zone);
    EXPECT_EQ(manager, ghost);
    EXPECT_EQ(zone, first + 1);
    EXPECT_EQ(crate->Zone(), RHXi32(first + 1)) << "the interior took the crate into room b";

    // Removed while the crate stands in it: the zones go and the crate is back outside.
    ghost->DeleteObject();
    m_owned.clear();
    EXPECT_EQ(gClientSceneGraph->GetZoneOwner(first), nullptr);
    EXPECT_EQ(gClientSceneGraph->GetZoneOwner(first + 1), nullptr);
    EXPECT_EQ(crate->Zone(), 0);
    crate->DeleteObject();
    DestroySceneGraphs();
}

TEST_F(InteriorInstanceTest, scriptMethodsAndIsPointInside)
{
    CInteriorInstance* ghost = Add(true, crc());
    ASSERT_NE(ghost, nullptr);
    ghost->RegisterWithName("Hut");
    ConsoleCapture console;
    const auto text = [&]
    {
        std::string all;
        for (const std::string& line : console.Lines())
            all += line + "\n";
        return all;
    };
    // A ghost answers for its levels but takes no commands.
    EXPECT_EQ(Con::evaluate("return Hut.getNumDetailLevels();"), std::string("1"));
    Con::evaluate("Hut.setAlarmMode(\"On\");");
    EXPECT_FALSE(ghost->getAlarmMode());
    EXPECT_NE(text().find("CInteriorInstance: client objects may not receive console commands.  Ignored"),
              std::string::npos)
        << text();
    Con::evaluate("Hut.setDetailLevel(3);");
    EXPECT_EQ(ghost->getForcedDetailLevel(), 3);

    // The walls have no thickness, so only the solid block in room b stops a ray: from above it
    // the ray meets its top, an inside face. A ray that meets nothing keeps the last answer.
    const auto inside = [](const char* expression) { return std::string(Con::evaluate(expression)); };
    EXPECT_EQ(inside("return isPointInside(\"500 500 1\");"), "0");
    EXPECT_EQ(inside("return isPointInside(\"5.5 1.5 2.5\");"), "1");
    EXPECT_EQ(inside("return isPointInside(5.5, 1.5, 2.5);"), "1");
    EXPECT_EQ(inside("return isPointInside(500, 500, 1);"), "1");
    EXPECT_EQ(inside("return isPointInside(1, 2);"), "1");
    EXPECT_NE(text().find("cIsPointInside: invalid parameters"), std::string::npos) << text();
}

TEST_F(InteriorInstanceTest, convexesOfThePlacedInstanceMeasureTheGapToItsHull)
{
    CInteriorInstance* instance = Add();
    ASSERT_NE(instance, nullptr);
    CMatrixF placed;
    placed.Identity();
    placed.SetColumn(3, CPoint3F{100.0f, 0.0f, 0.0f});
    instance->ApplyTransform(placed);

    // A box beside the block's +x face (world x = 106), at the height of its middle.
    const RHXf32 gap = 0.5f;
    CBoxConvex box;
    box.m_halfExtents = {0.25f, 0.25f, 0.25f};
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, CPoint3F{106.0f + gap + 0.25f, 1.5f, 1.0f});
    const CBox3F query{{105.5f, 0.5f, 0.0f}, {108.0f, 2.5f, 2.0f}};
    for (int pass = 0; pass < 2; ++pass)
        instance->BuildConvex(query, &box);
    std::vector<CInteriorConvex*> hulls;
    CConvexWorkingLink* head = box.WorkingListHead();
    for (CConvexWorkingLink* link = head->workingNext; link != head; link = link->workingNext)
        if (link->convex->GetType() == kConvexTypeInterior)
            hulls.push_back(static_cast<CInteriorConvex*>(link->convex));
    ASSERT_EQ(hulls.size(), 1u) << "a hull already in the working list is not added again";
    EXPECT_EQ(hulls[0]->GetObject(), instance);
    EXPECT_EQ(hulls[0]->hullId, 0);
    CConvexPairState state;
    state.Set(&box, hulls[0], at, instance->GetTransform());
    EXPECT_NEAR(state.Distance(at, instance->GetTransform()), gap, 1e-3f);
    state.Unlink();

    // A box away from the interior gets no convex.
    CBoxConvex far;
    instance->BuildConvex(CBox3F{{300, 300, 0}, {301, 301, 1}}, &far);
    EXPECT_EQ(far.WorkingListHead()->workingNext, far.WorkingListHead());
}
