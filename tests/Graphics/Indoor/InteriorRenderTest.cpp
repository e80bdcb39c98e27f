// The interior drawn on Mesa through the scene render: the visible zones' front faces with their
// lightmaps, the pass chosen by the preferences, fog, and the GL state left as found; the batch
// loop's limits and degenerate surfaces on the CPU.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/LightingHost.h"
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
constexpr int kSize = 48;
constexpr int kTolerance = 10;
const char* const kFile = "Data/Interiors/Hut.dif";

// Room a (zone 1) 0..4 x 0..4 x 0..3, room b (zone 2) 4..8; the inner door in x = 4 spans y 1.5
// to 2.5 and z 0 to 2, the front door in y = 0 spans x 1 to 2 and z 0 to 2. A low block stands in
// room a from (2, 1, 0) to (3, 3, 1).
const char* const kHut = "material wall\n"
                         "material floor\n"
                         "lightmap 16 808080\n"
                         "room a 0 0 0 4 4 3\n"
                         "room b 4 0 0 8 4 3\n"
                         "door a +x 1.5 0 2.5 2\n"
                         "door a -y 1 0 2 2\n"
                         "solid a 2 1 0 3 3 1\n";

class InteriorRenderTest : public ::testing::Test
{
  protected:
    virtual const char* Description() const { return kHut; }
    // Runs once the console and the texture manager are up, before the interior is loaded.
    virtual void BeforeLoad() {}
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        ASSERT_TRUE(InteriorWorld::WriteInterior(m_dir.Path(), kFile, Description()));
        m_env = InteriorWorld::Start(m_dir.Path());
        BeforeLoad();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        m_resource.Assign(gResourceManager->Load(kFile, true));
        ASSERT_NE(m_resource.GetEntry(), nullptr);
        CreateSceneGraphs();
        InteriorUpdate update;
        update.initial = InteriorUpdate::Initial{m_resource.GetEntry()->crc, kFile};
        auto* ghost = new CInteriorInstance;
        ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
        std::vector<RHXu8> bytes = update.Bytes();
        CPacketStream in(bytes.data(), RHXi32(bytes.size()), 0);
        ghost->UnpackUpdate(nullptr, &in);
        ASSERT_EQ(CNetConn::GetLastErrorBuffer()[0], '\0');
        ASSERT_TRUE(ghost->Register());
        m_instance = ghost;
    }
    void TearDown() override
    {
        if (m_instance)
            m_instance->DeleteObject();
        DestroySceneGraphs();
        m_resource.Release();
        gResourceManager->Purge();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
        CInteriorInstance::sVertexLighting = false;
        CInteriorInstance::sTexturedFog = false;
        gGLConfig.disableEXTFogCoord = false;
        gGLConfig.disableARBMultitexture = false;
    }

    // A camera at the point looking along the horizontal direction (dx, dy), 90 degrees wide.
    void Look(const CPoint3F& at, RHXf32 dx, RHXf32 dy) const
    {
        CRectI rect;
        rect.Set(0, 0, kSize, kSize);
        GSurface::setViewport(rect);
        GLActiveTable.glMatrixMode(GL_PROJECTION);
        GLActiveTable.glLoadIdentity();
        GSurface::setFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 1000.0);
        GLActiveTable.glMatrixMode(GL_MODELVIEW);
        const CPoint3F f{dx, dy, 0}, r{dy, -dx, 0}, u{0, 0, 1};
        CMatrixF view;
        view.Identity();
        const CPoint3F rows[3] = {r, f, u};
        for (int i = 0; i < 3; ++i)
        {
            view.m[i * 4 + 0] = rows[i].x;
            view.m[i * 4 + 1] = rows[i].y;
            view.m[i * 4 + 2] = rows[i].z;
            view.m[i * 4 + 3] = -(rows[i].x * at.x + rows[i].y * at.y + rows[i].z * at.z);
        }
        GSurface::setWorldMatrix(view);
        GLActiveTable.glDisable(GL_DEPTH_TEST);
        GLActiveTable.glDisable(GL_LIGHTING);
        // The neutral state every renderer of the scene leaves behind.
        GLActiveTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        GLActiveTable.glBlendFunc(GL_ONE, GL_ZERO);
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A frame as the client runs it: missing lightmaps uploaded, then the scene drawn.
    void Render()
    {
        gInteriorLightmaps.uploadMissingLightmaps();
        gClientSceneGraph->RenderScene(0xFFFFFFFFu);
    }
    Interior* Level() const { return m_instance->getDetailLevel(0); }
    // The zone (0 outside, 1 room a, 2 room b) a surface belongs to.
    RHXi32 ZoneOf(RHXu16 surface) const { return Level()->surfaceZones[surface] + 1; }
    std::vector<RHXu16> Visible() const { return gInteriorRenderLists.visibleSurfaces; }

    GLTestContext m_gl{kSize, kSize};
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    CResourceRef m_resource;
    CInteriorInstance* m_instance = nullptr;
};
} // namespace


const CColorI kBlack{0, 0, 0, 255};
const CColorI kLit{128, 128, 128, 255};

TEST_F(InteriorRenderTest, fromOutsideTheFrontDoorShowsRoomAButNotRoomB)
{
    Look({1.5f, -6.0f, 1.0f}, 0, 1);
    Render();
    const std::vector<RHXu16> drawn = Visible();
    ASSERT_FALSE(drawn.empty());
    const Interior& level = *Level();
    for (RHXu16 s : drawn)
    {
        EXPECT_NE(ZoneOf(s), 2) << "surface " << s << " lies in room b, hidden behind room a";
        // Every drawn surface faces the camera (the plane taken flipped when marked so).
        const Interior::Surface& surface = level.surfaces[s];
        CPlaneF plane = level.planes[Interior::planeIndex(surface.planeRef)];
        RHXf32 d = plane.DistToPlane({1.5f, -6.0f, 1.0f});
        if (surface.planeRef & Interior::kPlaneFlipBit)
            d = -d;
        EXPECT_GE(d, 0.0f) << "surface " << s << " faces away";
    }
    // The hut sits left-open in the lower middle of the view under a black sky.
    m_gl.ExpectPixels({{2, 2, kBlack}, {30, 24, kLit}, {45, 24, kLit}, {4, 24, kBlack}}, kTolerance);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(InteriorRenderTest, fromInsideRoomARoomBIsDrawnThroughTheDoor)
{
    Look({1.0f, 2.0f, 1.0f}, 1, 0);
    Render();
    const std::vector<RHXu16> drawn = Visible();
    bool roomB = false, roomA = false;
    for (RHXu16 s : drawn)
    {
        roomB |= ZoneOf(s) == 2;
        roomA |= ZoneOf(s) == 1;
    }
    EXPECT_TRUE(roomA);
    EXPECT_TRUE(roomB) << "room b is seen through the inner door";
    // Looking at the door: its opening shows room b's far wall, lit like the rest.
    m_gl.ExpectPixels({{24, 30, kLit}, {24, 10, kLit}, {2, 2, kLit}}, kTolerance);

    // Turned away from the door (looking at room a's west wall) room b is out of sight.
    Look({3.0f, 2.0f, 1.0f}, -1, 0);
    Render();
    for (RHXu16 s : Visible())
        EXPECT_NE(ZoneOf(s), 2) << "surface " << s;
}

TEST_F(InteriorRenderTest, everyPassDrawsTheLightmapTintAndLeavesTheGLStateAsFound)
{
    struct Case
    {
        const char* name;
        bool vertexLighting, texturedFog, noFogCoord, noMultitexture;
    };
    const Case cases[] = {
        {"lightmapped, fog coordinates", false, false, false, false},
        {"lightmapped, textured fog", false, true, false, false},
        {"lightmapped, fog coordinates hidden", false, false, true, false},
        {"vertex lit, fog coordinates", true, false, false, false},
        {"vertex lit, textured fog", true, true, false, false},
        {"no multitexture", false, false, false, true},
    };
    const GLenum enables[] = {GL_BLEND, GL_ALPHA_TEST, GL_TEXTURE_2D, GL_FOG, GL_POLYGON_OFFSET_FILL,
                              GL_CULL_FACE, GL_LIGHTING, GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY};
    for (const Case& c : cases)
    {
        CInteriorInstance::sVertexLighting = c.vertexLighting;
        CInteriorInstance::sTexturedFog = c.texturedFog;
        gGLConfig.disableEXTFogCoord = c.noFogCoord;
        gGLConfig.disableARBMultitexture = c.noMultitexture;
        Look({1.5f, -6.0f, 1.0f}, 0, 1);
        const GLFunctionTable& gl = GLActiveTable;
        std::vector<GLboolean> before;
        for (GLenum e : enables)
            before.push_back(gl.glIsEnabled(e));
        GLint envBefore = 0, blendSrc = 0, blendDst = 0, depthBefore = 0;
        gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envBefore);
        gl.glGetIntegerv(GL_BLEND_SRC, &blendSrc);
        gl.glGetIntegerv(GL_BLEND_DST, &blendDst);
        gl.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        Render();
        m_gl.ExpectPixels({{2, 2, kBlack}, {30, 24, kLit}}, kTolerance);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(gl.glIsEnabled(enables[i]), before[i]) << c.name << ": enable 0x" << std::hex << enables[i];
        GLint env = 0, src = 0, dst = 0, depth = 0, unit = 0;
        gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        gl.glGetIntegerv(GL_BLEND_SRC, &src);
        gl.glGetIntegerv(GL_BLEND_DST, &dst);
        gl.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        gl.glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
        EXPECT_EQ(env, envBefore) << c.name;
        EXPECT_EQ(src, blendSrc) << c.name;
        EXPECT_EQ(dst, blendDst) << c.name;
        EXPECT_EQ(depth, depthBefore) << c.name;
        EXPECT_EQ(unit, GLint(GL_TEXTURE0_ARB)) << c.name;
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        EXPECT_FALSE(gl.glIsEnabled(GL_TEXTURE_2D)) << c.name << ": unit 1";
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    }
}

TEST_F(InteriorRenderTest, fogReachesTheBuildingOnlyWhenItIsFarEnough)
{
    ASSERT_TRUE(gGLExtensionFlags.hasFogCoord) << "Mesa offers fog coordinates";
    gClientSceneGraph->SetFogColor(1.0f, 0.0f, 0.0f, 1.0f);
    gClientSceneGraph->SetVisibleDistance(12.0f);
    gClientSceneGraph->SetFogDistance(2.0f);
    Look({1.5f, -6.0f, 1.0f}, 0, 1);
    Render();
    ASSERT_TRUE(gInteriorRenderLists.fogActive);
    ASSERT_EQ(gInteriorRenderLists.fogValues.size(), Level()->points.Count());
    unsigned char px[4] = {};
    m_gl.ReadPixel(30, 24, px);
    EXPECT_GT(px[0], px[1] + 20) << "the grey walls are fogged towards red";
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));

    // The textured form computes one coordinate pair per point instead.
    CInteriorInstance::sTexturedFog = true;
    Look({1.5f, -6.0f, 1.0f}, 0, 1);
    Render();
    EXPECT_TRUE(gInteriorRenderLists.fogActive);
    EXPECT_EQ(gInteriorRenderLists.fogTexCoords.size(), 2 * std::size_t(Level()->points.Count()));
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));

    // Near the camera with the fog far away: no fog is set up at all.
    gClientSceneGraph->SetVisibleDistance(500.0f);
    gClientSceneGraph->SetFogDistance(400.0f);
    Look({1.5f, -6.0f, 1.0f}, 0, 1);
    Render();
    EXPECT_FALSE(gInteriorRenderLists.fogActive);
    m_gl.ExpectPixels({{30, 24, kLit}}, kTolerance);
}

TEST_F(InteriorRenderTest, aFlatInstanceIsNotDrawn)
{
    m_instance->SetScale({1.0f, 0.0f, 1.0f});
    Look({1.5f, -6.0f, 1.0f}, 0, 1);
    Render();
    m_gl.ExpectPixels({{30, 24, kBlack}, {45, 24, kBlack}}, kTolerance);
}

namespace
{
int gDraws = 0;
std::vector<GLsizei> gDrawCounts;
void APIENTRY CountingDraw(GLenum, GLsizei count, GLenum, const GLvoid*)
{
    ++gDraws;
    gDrawCounts.push_back(count);
}
} // namespace

TEST(InteriorBatchLoop, runsSplitWithinTheLimitsAndShortSurfacesEmitNothing)
{
    GLTestContext context(8, 8);
    ASSERT_TRUE(context.Ok());
    // 200 triangles of 3 points (600 vertices) plus surfaces of 0, 1 and 2 points.
    Interior level;
    gInteriorRenderLists.visibleSurfaces.clear();
    gInteriorRenderLists.fogActive = false;
    const RHXu32 triangles = 200;
    for (RHXu32 i = 0; i < triangles * 3; ++i)
    {
        level.points.PushBack(CPoint3F{RHXf32(i), 0, 0});
        level.windings.PushBack(i);
    }
    level.planes.PushBack(CPlaneF{0, 0, 1, 0});
    level.texGenPlanes.PushBack(Interior::TexGen{});
    for (RHXu32 i = 0; i < triangles; ++i)
    {
        Interior::Surface s{};
        s.windingStart = i * 3;
        s.windingCount = 3;
        level.surfaces.PushBack(s);
        gInteriorRenderLists.visibleSurfaces.push_back(RHXu16(i));
    }
    for (RHXu8 n : {RHXu8(0), RHXu8(1), RHXu8(2)})
    {
        Interior::Surface s{};
        s.windingCount = n;
        gInteriorRenderLists.visibleSurfaces.push_back(RHXu16(level.surfaces.Count()));
        level.surfaces.PushBack(s);
    }
    const auto saved = GLActiveTable.glDrawElements;
    const auto savedBind = GLActiveTable.glBindTexture;
    GLActiveTable.glDrawElements = CountingDraw;
    GLActiveTable.glBindTexture = [](GLenum, GLuint) {};
    gDraws = 0;
    gDrawCounts.clear();
    CDynamicArray<RHXu32> colours;
    level.runBatchLoop(Interior::Emitter::Colour, nullptr, nullptr, -1, &colours);
    GLActiveTable.glDrawElements = saved;
    GLActiveTable.glBindTexture = savedBind;
    gInteriorRenderLists.visibleSurfaces.clear();

    // 170 triangles fill 510 vertices; the next would reach 513 > 511.
    ASSERT_EQ(gDraws, 2);
    EXPECT_EQ(gDrawCounts[0], 170 * 3);
    EXPECT_EQ(gDrawCounts[1], 30 * 3);
    GLsizei total = 0;
    for (GLsizei c : gDrawCounts)
        total += c;
    EXPECT_EQ(total, GLsizei(triangles * 3)) << "surfaces under 3 points add no indices";

    // The strip order alternates the winding of odd triangles; a long surface stays whole.
    InteriorBatch batch;
    batch.addStrip(10, 5);
    EXPECT_EQ(batch.indexCount, 9u);
    const RHXu32 expected[9] = {10, 11, 12, 12, 11, 13, 12, 13, 14};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(batch.indices[i], expected[i]);
    batch.vertexCount = 500;
    EXPECT_TRUE(batch.fits(11));
    EXPECT_FALSE(batch.fits(12)) << "500 + 12 reaches 512";
    batch.vertexCount = 0;
    batch.indexCount = 2040;
    EXPECT_TRUE(batch.fits(4)) << "2040 + 6 = 2046";
    EXPECT_FALSE(batch.fits(5)) << "2040 + 9 passes 2047";
}

namespace
{
// The light manager seen by the interior: one selected light and one cache entry.
class OneLightHost : public ILightingHost
{
  public:
    RHXu32 SelectBestLightsForBox(CRenderableObject*, const CBox3F&, RHXu32 limit) override
    {
        lastLimit = limit;
        return light ? 1 : 0;
    }
    void GetBestLights(CDynamicArray<CLightInfo*>& out) override
    {
        out.Clear();
        if (light)
            out.PushBack(light);
    }
    qlInteriorDynamicLightingCacheEntry* LookupInteriorLighting(CRenderableObject*, const void*,
                                                                const CLightInfo*) override
    {
        ++lookups;
        return &entry;
    }
    CLightInfo* light = nullptr;
    qlInteriorDynamicLightingCacheEntry entry;
    RHXu32 lastLimit = 0;
    int lookups = 0;
};

int Brightness(const GLTestContext& gl, int x, int y)
{
    unsigned char p[4];
    gl.ReadPixel(x, y, p);
    return p[0] + p[1] + p[2];
}
} // namespace

TEST_F(InteriorRenderTest, aPointLightBrightensTheFloorAndItsSurfaceListIsCached)
{
    OneLightHost host;
    ILightingHost::Set(&host);
    CLightInfo light;
    light.type = CLightInfo::PointLight;
    light.position = {1.7f, 2.0f, 0.5f};
    light.radius = 1.0f;
    light.color = {1.0f, 1.0f, 1.0f, 1.0f};
    light.cacheable = 1;
    CInteriorInstance::sDynamicLights = true;
    // Inside room a, looking at the block: its front face (x = 2) fills the bottom of the view, the
    // light stands just in front of it.
    const CPoint3F eye{0.5f, 2.0f, 1.5f};
    Look(eye, 1, 0);
    Render();
    const int dark = Brightness(m_gl, 24, 40);

    host.light = &light;
    Look(eye, 1, 0);
    Render();
    EXPECT_EQ(host.lastLimit, CInteriorInstance::kMaxDynamicLights);
    const int lit = Brightness(m_gl, 24, 40);
    EXPECT_GT(lit, dark + 60) << "the light adds onto the block";
    ASSERT_TRUE(host.entry.valid);
    ASSERT_GT(host.entry.items.Count(), 0u);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));

    // The second frame reuses the cached list as it is (here emptied: nothing is added) ...
    host.entry.items.Clear();
    Look(eye, 1, 0);
    Render();
    EXPECT_NEAR(Brightness(m_gl, 24, 40), dark, 12) << "the cached (empty) list was used";
    // ... until the light's key changes, which refills it.
    light.changeKey = 7;
    Look(eye, 1, 0);
    Render();
    EXPECT_EQ(host.entry.lightKey, 7);
    EXPECT_GT(host.entry.items.Count(), 0u);
    EXPECT_NEAR(Brightness(m_gl, 24, 40), lit, 12);

    // A light of another kind, of no radius or at no finite place is ignored.
    for (int variant = 0; variant < 3; ++variant)
    {
        CLightInfo other = light;
        if (variant == 0)
            other.type = CLightInfo::SpotLight;
        else if (variant == 1)
            other.radius = 0.0f;
        else
            other.position.x = std::numeric_limits<RHXf32>::quiet_NaN();
        host.light = &other;
        host.lookups = 0;
        Look(eye, 1, 0);
        Render();
        EXPECT_EQ(host.lookups, 0) << "variant " << variant;
        EXPECT_NEAR(Brightness(m_gl, 24, 40), dark, 12) << "variant " << variant;
    }
    ILightingHost::Set(nullptr);
    CInteriorInstance::sDynamicLights = false;
}

TEST_F(InteriorRenderTest, aOneSidedLightBehindAFaceAddsNothingToIt)
{
    OneLightHost host;
    ILightingHost::Set(&host);
    CInteriorInstance::sDynamicLights = true;
    // Inside the block, behind its front face; the camera looks at that face.
    CLightInfo light;
    light.type = CLightInfo::PointLight;
    light.position = {2.5f, 2.0f, 0.5f};
    light.radius = 1.0f;
    light.color = {1.0f, 1.0f, 1.0f, 1.0f};
    const CPoint3F eye{0.5f, 2.0f, 1.5f};
    Look(eye, 1, 0);
    Render();
    const int dark = Brightness(m_gl, 24, 40);
    host.light = &light;
    Look(eye, 1, 0);
    Render();
    EXPECT_GT(host.entry.items.Count(), 0u) << "the block's faces are within reach";
    EXPECT_NEAR(Brightness(m_gl, 24, 40), dark, 12) << "the face looks away from the light";
    light.doubleSidedAmbient = 1;
    Look(eye, 1, 0);
    Render();
    EXPECT_GT(Brightness(m_gl, 24, 40), dark + 30) << "a two-sided light reaches it";
    ILightingHost::Set(nullptr);
    CInteriorInstance::sDynamicLights = false;
}

TEST_F(InteriorRenderTest, anEnvironmentMapReflectsOverItsMaterialAndHonoursItsSwitch)
{
    Interior& level = *Level();
    CGraphicImage* red = new CGraphicImage(8, 8, false, RGB);
    for (RHXu32 y = 0; y < 8; ++y)
        for (RHXu32 x = 0; x < 8; ++x)
            red->setColor(x, y, CColorI{255, 0, 0, 255});
    auto* envMap = new CTextureRef("testEnvironment", red, TextureInterface, true);
    ASSERT_NE(envMap->getGLName(), 0u);
    // Material 0 (the walls) reflects at half opacity; the floor (material 1) does not.
    while (level.envMaps.Count() < 2)
        level.envMaps.PushBack(nullptr);
    while (level.envMapAlphas.Count() < 2)
        level.envMapAlphas.PushBack(1.0f);
    CTextureRef* savedMap = level.envMaps[0];
    const RHXu32 savedCount = level.envMapCount;
    level.envMaps[0] = envMap;
    level.envMapAlphas[0] = 0.5f;
    level.envMapCount = 1;
    const bool savedSwitch = CInteriorInstance::sShowEnvironmentMaps;
    for (bool on : {true, false})
    {
        CInteriorInstance::sShowEnvironmentMaps = on;
        Look({1.5f, -6.0f, 1.0f}, 0, 1);
        Render();
        unsigned char px[4];
        m_gl.ReadPixel(30, 24, px);
        if (on)
        {
            EXPECT_FALSE(gInteriorRenderLists.envMapSurfaces.empty());
            for (RHXu16 s : gInteriorRenderLists.envMapSurfaces)
                EXPECT_EQ(level.surfaces[s].textureIndex, 0u) << "surface " << s;
            // Half red over the white base texture, both over the lightmapped grey.
            EXPECT_GT(int(px[0]), int(px[1]) + 40) << "reflection drawn";
        }
        else
        {
            EXPECT_TRUE(gInteriorRenderLists.envMapSurfaces.empty());
            EXPECT_NEAR(px[0], px[1], 10) << "no reflection";
        }
    }
    CInteriorInstance::sShowEnvironmentMaps = savedSwitch;
    level.envMaps[0] = savedMap;
    level.envMapCount = savedCount;
    delete envMap;
}

namespace
{
// Two GL lights (red from the left, green from the right) for every static mesh.
class TwoGLLightsHost : public ILightingHost
{
  public:
    RHXu32 SelectBestLightsForBox(CRenderableObject*, const CBox3F&, RHXu32) override
    {
        ++selections;
        return 2;
    }
    // GL lighting on with a black ambient, as the light manager installs its selection; the two
    // lights only when switched on.
    void InstallBestLights() override
    {
        const GLFunctionTable& gl = GLActiveTable;
        const GLfloat black[4] = {0, 0, 0, 1}, red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
        const GLfloat up[4] = {0, 0, 1, 0};
        gl.glEnable(GL_LIGHTING);
        gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        if (!on)
            return;
        gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, red);
        gl.glLightfv(GL_LIGHT0, GL_POSITION, up);
        gl.glLightfv(GL_LIGHT1, GL_DIFFUSE, green);
        gl.glLightfv(GL_LIGHT1, GL_POSITION, up);
        gl.glEnable(GL_LIGHT0);
        gl.glEnable(GL_LIGHT1);
    }
    void ResetGLLights() override
    {
        GLActiveTable.glDisable(GL_LIGHT0);
        GLActiveTable.glDisable(GL_LIGHT1);
        GLActiveTable.glDisable(GL_LIGHTING);
    }
    bool on = false;
    int selections = 0;
};
} // namespace

// The hut with a table mesh filling room a's floor from x 0.5 to 3.5, y 0.5 to 3.5.
class InteriorMeshRenderTest : public InteriorRenderTest
{
  protected:
    const char* Description() const override
    {
        return "material wall\n"
               "material floor\n"
               "lightmap 16 404040\n"
               "room a 0 0 0 4 4 3\n"
               "mesh table 0.5 0.5 0 3.5 3.5 0.75\n";
    }
};

TEST_F(InteriorMeshRenderTest, aStaticMeshIsLitByTwoGLLightsOverItsLightmap)
{
    ASSERT_GT(Level()->staticMeshes.Count(), 0u);
    TwoGLLightsHost host;
    ILightingHost::Set(&host);
    // Looking along +x from above the table: its top fills the bottom of the view.
    const CPoint3F eye{0.6f, 2.0f, 1.6f};
    Look(eye, 1, 0);
    Render();
    unsigned char unlit[4];
    m_gl.ReadPixel(24, 44, unlit);
    EXPECT_GT(host.selections, 0) << "lights are chosen per mesh";
    host.on = true;
    Look(eye, 1, 0);
    Render();
    unsigned char lit[4];
    m_gl.ReadPixel(24, 44, lit);
    // Unlit, the table shows its lightmap alone; both lights add onto its top (its normal faces
    // them): red and green rise, blue keeps the lightmap's value.
    EXPECT_NEAR(unlit[0], 64, 12);
    EXPECT_NEAR(unlit[2], 64, 12);
    EXPECT_GT(int(lit[0]), int(unlit[0]) + 40);
    EXPECT_GT(int(lit[1]), int(unlit[1]) + 40);
    EXPECT_NEAR(lit[2], 64, 12);
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    ILightingHost::Set(nullptr);
}

namespace
{
std::string ReadKept(const std::string& relative)
{
    std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kept sample hut with the material mapping the client's start-up script gives its window and
// the environment map that mapping names, copied from content/.
class SampleHutWindowTest : public InteriorRenderTest
{
  protected:
    const char* Description() const override
    {
        static const std::string text = ReadKept("InteriorSources/SampleHut.interior");
        return text.c_str();
    }
    void BeforeLoad() override
    {
        // The arguments of the script's addMaterialMapping("window", ...) line.
        const std::string script = ReadKept("Client/main_en.spt");
        const std::string call = "addMaterialMapping(\"window\", \"";
        const std::size_t at = script.find(call);
        ASSERT_NE(at, std::string::npos) << "the start-up script maps no window material";
        const std::size_t start = at + call.size();
        const std::size_t end = script.find('"', start);
        ASSERT_NE(end, std::string::npos);
        m_property = script.substr(start, end - start);
        const std::string prefix = "environment: ";
        ASSERT_EQ(m_property.rfind(prefix, 0), 0u) << m_property;
        const std::string name = m_property.substr(prefix.size(), m_property.find(' ', prefix.size()) - prefix.size());
        const std::string png = ReadKept(name + ".png");
        ASSERT_FALSE(png.empty()) << "no kept " << name << ".png";
        const std::filesystem::path file = std::filesystem::path(m_dir.Path()) / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << png;
        // PNGs load, and the mod folder is scanned again so that the copied file is found.
        RegisterBitmapLoaders(*gResourceManager);
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
        m_map = new CMaterialPropertyMap;
        ASSERT_TRUE(m_map->RegisterWithName(CMaterialPropertyMap::kObjectName));
        const char* argv[] = {"window", m_property.c_str()};
        m_map->addMapping(2, argv);
    }
    void TearDown() override
    {
        InteriorRenderTest::TearDown();
        if (m_map)
            m_map->DeleteObject();
    }

    std::string m_property;
    CMaterialPropertyMap* m_map = nullptr;
};
} // namespace

TEST_F(SampleHutWindowTest, theWindowMaterialReflectsTheKeptSky)
{
    Interior& level = *Level();
    ASSERT_NE(level.materialList, nullptr);
    ASSERT_EQ(level.materialList->size(), 3u);
    EXPECT_STREQ(level.materialList->getMaterialName(2), "window");
    EXPECT_EQ(level.envMapCount, 1u);
    ASSERT_GE(level.envMaps.Count(), 3u);
    EXPECT_EQ(level.envMaps[0], nullptr);
    EXPECT_EQ(level.envMaps[1], nullptr);
    ASSERT_NE(level.envMaps[2], nullptr);
    ASSERT_FALSE(level.envMaps[2]->isNull()) << "the sky named by the mapping loads";
    EXPECT_EQ(level.envMaps[2]->getEntry()->bitmapWidth, 32u);
    EXPECT_FLOAT_EQ(level.envMapAlphas[2], 0.5f);

    // Seen from the west, the pane is listed for the reflection (and only it); with the switch
    // off the pane's pixels change.
    const bool savedSwitch = CInteriorInstance::sShowEnvironmentMaps;
    unsigned char shown[2][4] = {};
    for (bool on : {true, false})
    {
        CInteriorInstance::sShowEnvironmentMaps = on;
        Look({-6.0f, 2.5f, 1.6f}, 1, 0);
        Render();
        if (on)
        {
            EXPECT_FALSE(gInteriorRenderLists.envMapSurfaces.empty());
            for (RHXu16 s : gInteriorRenderLists.envMapSurfaces)
                EXPECT_EQ(level.surfaces[s].textureIndex, 2u) << "surface " << s;
        }
        else
            EXPECT_TRUE(gInteriorRenderLists.envMapSurfaces.empty());
        m_gl.ReadPixel(kSize / 2, kSize / 2, shown[on ? 0 : 1]);
    }
    CInteriorInstance::sShowEnvironmentMaps = savedSwitch;
    const int difference = std::abs(int(shown[0][0]) - int(shown[1][0])) + std::abs(int(shown[0][1]) - int(shown[1][1])) +
                           std::abs(int(shown[0][2]) - int(shown[1][2]));
    EXPECT_GT(difference, 20) << "the reflection shows on the pane";
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}
