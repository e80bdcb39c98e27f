// The terrain's draw passes on Mesa: the ground covers the view below the horizon over a
// contrasting clear colour, with and without the multitexture and compiled-array paths; the detail,
// emboss, light-map and dynamic-light passes change the pixels they should; and the draw leaves
// the GL state as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "GLTestContext.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Landscape/TerrainRendererState.h"
#include "Graphics/Lighting/LightManagerHost.h"
#include "Graphics/Scene/LightInfo.h"
#include "TerrainFixtures.h"

namespace
{

constexpr int kSize = 64;

// The client's lighting host with a light list of the test's own (it has no scene graph).
class ListLightingHost : public CLightManagerHost
{
  public:
    void GetRegisteredLights(CDynamicArray<CLightInfo*>& out) override
    {
        out.Clear();
        for (CLightInfo* light : lights)
            out.PushBack(light);
    }
    std::vector<CLightInfo*> lights;
};

// A texture of size x size texels filled by the function (r, g, b of texel x, y).
CTextureRef MakeTexture(RHXu32 size, const std::function<void(RHXu32, RHXu32, RHXu8*)>& fill)
{
    auto* image = new CGraphicImage(size, size, false, RGB);
    for (RHXu32 y = 0; y < size; ++y)
        for (RHXu32 x = 0; x < size; ++x)
            fill(x, y, image->getAddress(x, y));
    CTextureRef texture;
    texture.set(nullptr, image, TextureInterface, false);
    return texture;
}

CTextureRef Plain(RHXu8 r, RHXu8 g, RHXu8 b)
{
    return MakeTexture(4, [=](RHXu32, RHXu32, RHXu8* p) { p[0] = r, p[1] = g, p[2] = b; });
}

struct Pixel
{
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// A driver vertex buffer in host memory: the lock gives the memory (or nothing, when refusing), and
// the calls are counted.
struct FakeVertexBuffer
{
    static constexpr GLint kHandle = 5;
    alignas(16) static inline unsigned char memory[TerrainRenderer::kVertexCapacity * sizeof(TerrainVertex)];
    static inline int locks = 0, unlocks = 0, sets = 0, wrongHandles = 0;
    static inline bool refuse = false;
    static inline bool locked = false;
    static void Check(GLint handle) { wrongHandles += handle != kHandle; }
    static void* APIENTRY Lock(GLint handle, GLsizei)
    {
        Check(handle);
        if (refuse)
            return nullptr;
        ++locks;
        locked = true;
        return memory;
    }
    static void APIENTRY Unlock(GLint handle)
    {
        Check(handle);
        ++unlocks;
        locked = false;
    }
    static void APIENTRY Set(GLint handle)
    {
        Check(handle);
        sets += !locked; // a buffer is made current only once unlocked
    }
};

class TerrainDrawPassesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CTextureManager::init();
        TerrainRenderer::init();
        m_file = std::make_unique<CTerrainFile>();
        for (RHXi32 i = 0; i < 256 * 256; ++i)
            m_file->heights[i] = RHXu16(((i * 7) % 13) * 8); // a low ripple
        m_file->buildLevels();
    }
    void TearDown() override
    {
        gGLConfig.disableARBMultitexture = false;
        gGLConfig.disableEXTCompiledVertexArray = false;
        gGLExtensionFlags.hasEXTVertexBuffer = m_hadVertexBuffer;
        GLActiveTable.glLockVertexBufferEXT = m_lock;
        GLActiveTable.glUnlockVertexBufferEXT = m_unlock;
        GLActiveTable.glSetVertexBufferEXT = m_set;
        ILightingHost::Set(nullptr);
        TerrainRenderer::shutdown();
        CTextureManager::releaseAll();
        CTextureManager::destroy();
    }
    // Draws the terrain in plain white over red from a camera 20 units above the ground looking
    // along +y, and counts the red pixels in the rows below the horizon band.
    int BackgroundBelowHorizon(RHXu32 detailTexture = 0, std::vector<int>* greens = nullptr)
    {
        const CPoint3F camera{1000.0f, 900.0f, 20.0f};
        m_gl.LookAlongY(camera);
        GLActiveTable.glClearColor(1, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        TerrainFrameSetup setup;
        setup.camera = camera;
        setup.farDistance = 500.0f;
        setup.pixelsPerUnit = GSurface::projectRadius(1.0f, 1.0f);
        setup.errorScale = 4.0f / setup.pixelsPerUnit;
        setup.detailTexture = detailTexture;
        setup.detailDistance = 400.0f;
        setup.detailS[0] = setup.detailT[1] = 1.0f / 8.0f;
        TerrainRenderer::beginFrame(*m_file, setup);
        TerrainRenderer::walkFrame();
        TerrainRenderer::drawFrame();
        int red = 0;
        for (int y = kSize / 2 + 4; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                unsigned char rgba[4];
                m_gl.ReadPixel(x, y, rgba);
                if (greens != nullptr)
                    greens->push_back(rgba[1]);
                if (rgba[0] > 200 && rgba[1] < 50)
                {
                    ++red;
                }
                else if (detailTexture == 0)
                {
                    EXPECT_GT(rgba[1], 200) << "pixel " << x << "," << y;
                }
            }
        unsigned char sky[4];
        m_gl.ReadPixel(kSize / 2, 4, sky);
        EXPECT_GT(sky[0], 200);
        EXPECT_LT(sky[1], 50) << "above the horizon the clear colour stays";
        return red;
    }

    // Draws the terrain from the same camera with the setup as the tweak leaves it and gives the
    // pixels of the rows below the horizon band.
    std::vector<Pixel> DrawBelowHorizon(const std::function<void(TerrainFrameSetup&)>& tweak)
    {
        const CPoint3F camera{1000.0f, 900.0f, 20.0f};
        m_gl.LookAlongY(camera);
        GLActiveTable.glClearColor(0, 0, 1, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        TerrainFrameSetup setup;
        setup.camera = camera;
        setup.farDistance = 500.0f;
        setup.pixelsPerUnit = GSurface::projectRadius(1.0f, 1.0f);
        setup.errorScale = 4.0f / setup.pixelsPerUnit;
        tweak(setup);
        TerrainRenderer::beginFrame(*m_file, setup);
        TerrainRenderer::walkFrame();
        TerrainRenderer::drawFrame();
        std::vector<Pixel> out;
        for (int y = kSize / 2 + 4; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                unsigned char rgba[4];
                m_gl.ReadPixel(x, y, rgba);
                out.push_back(Pixel{rgba[0], rgba[1], rgba[2]});
            }
        return out;
    }

    // Binds the fake vertex buffer as the driver's.
    void UseFakeVertexBuffer()
    {
        gGLExtensionFlags.hasEXTVertexBuffer = true;
        GLActiveTable.glLockVertexBufferEXT = FakeVertexBuffer::Lock;
        GLActiveTable.glUnlockVertexBufferEXT = FakeVertexBuffer::Unlock;
        GLActiveTable.glSetVertexBufferEXT = FakeVertexBuffer::Set;
        FakeVertexBuffer::locks = FakeVertexBuffer::unlocks = FakeVertexBuffer::sets = 0;
        FakeVertexBuffer::wrongHandles = 0;
        std::memset(FakeVertexBuffer::memory, 0, sizeof FakeVertexBuffer::memory);
    }

    TerrainEnvironment m_env;
    bool m_hadVertexBuffer = gGLExtensionFlags.hasEXTVertexBuffer;
    ZevLockVertexBufferEXTProc m_lock = GLActiveTable.glLockVertexBufferEXT;
    ZevVertexBufferHandleEXTProc m_unlock = GLActiveTable.glUnlockVertexBufferEXT;
    ZevVertexBufferHandleEXTProc m_set = GLActiveTable.glSetVertexBufferEXT;
    GLTestContext m_gl{kSize, kSize};
    std::unique_ptr<CTerrainFile> m_file;
};

TEST_F(TerrainDrawPassesTest, theGroundHidesTheBackgroundBelowTheHorizonOnEveryPath)
{
    EXPECT_EQ(BackgroundBelowHorizon(), 0);
    gGLConfig.disableARBMultitexture = true;
    gGLConfig.disableEXTCompiledVertexArray = true;
    EXPECT_EQ(BackgroundBelowHorizon(), 0);
}

// With the driver's vertex buffer the batches are written into its locked memory and drawn from
// it once unlocked: the picture is the scratch array's, detail pass included; a buffer the driver
// will not lock leaves the scratch array, and the ground is still drawn.
TEST_F(TerrainDrawPassesTest, theDriverVertexBufferDrawsTheSamePictureAsTheScratchArray)
{
    CTextureRef detail = MakeTexture(8, [](RHXu32 x, RHXu32 y, RHXu8* p) { p[0] = p[1] = p[2] = ((x / 4 + y / 4) % 2) ? 255 : 0; });
    auto draw = [&](RHXi32 buffer) {
        return DrawBelowHorizon([&](TerrainFrameSetup& setup) {
            setup.detailTexture = detail.getGLName();
            setup.detailDistance = 400.0f;
            setup.detailS[0] = setup.detailT[1] = 1.0f / 8.0f;
            setup.vertexBuffer = buffer;
        });
    };
    const std::vector<Pixel> scratch = draw(FakeVertexBuffer::kHandle);
    UseFakeVertexBuffer();
    std::memset(gTerrain.vertexStore, 0, sizeof gTerrain.vertexStore); // nothing left to draw from by mistake
    EXPECT_EQ(draw(FakeVertexBuffer::kHandle), scratch);
    EXPECT_GT(FakeVertexBuffer::locks, 0);
    EXPECT_EQ(FakeVertexBuffer::unlocks, FakeVertexBuffer::locks) << "every lock is undone";
    EXPECT_GT(FakeVertexBuffer::sets, 0) << "made current, and never while locked";
    EXPECT_EQ(FakeVertexBuffer::wrongHandles, 0);
    EXPECT_TRUE(std::any_of(std::begin(FakeVertexBuffer::memory), std::end(FakeVertexBuffer::memory),
                            [](unsigned char b) { return b != 0; }))
        << "the vertices went to the driver's memory";

    FakeVertexBuffer::locks = FakeVertexBuffer::unlocks = FakeVertexBuffer::sets = 0;
    EXPECT_EQ(draw(-1), scratch) << "a block without a buffer";
    EXPECT_EQ(FakeVertexBuffer::locks + FakeVertexBuffer::sets, 0);

    FakeVertexBuffer::refuse = true;
    EXPECT_EQ(draw(FakeVertexBuffer::kHandle), scratch);
    FakeVertexBuffer::refuse = false;
    EXPECT_EQ(FakeVertexBuffer::sets, 0) << "a refused lock leaves the buffer for the frame";
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}

// A black and white detail texture darkens the ground near the camera where it is black (2 x black)
// and leaves it where it is white; far away it fades to grey, which leaves the ground as it is.
TEST_F(TerrainDrawPassesTest, theDetailPassChangesTheNearGroundOnly)
{
    auto* checker = new CGraphicImage(8, 8, false, RGB);
    for (RHXu32 y = 0; y < 8; ++y)
        for (RHXu32 x = 0; x < 8; ++x)
        {
            RHXu8* p = checker->getAddress(x, y);
            p[0] = p[1] = p[2] = ((x / 4 + y / 4) % 2) ? 255 : 0;
        }
    CTextureRef detail;
    detail.set(nullptr, checker, TextureInterface, false);
    ASSERT_NE(detail.getGLName(), 0u);
    std::vector<int> plain, detailed;
    EXPECT_EQ(BackgroundBelowHorizon(0, &plain), 0);
    EXPECT_EQ(BackgroundBelowHorizon(detail.getGLName(), &detailed), 0);
    ASSERT_EQ(plain.size(), detailed.size());
    int darker = 0, unchanged = 0;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        EXPECT_LE(detailed[i], plain[i] + 2);
        if (detailed[i] < plain[i] - 60)
            ++darker;
        else if (detailed[i] >= plain[i] - 2)
            ++unchanged;
    }
    EXPECT_GT(darker, int(plain.size()) / 10) << "black detail texels darken the near ground";
    EXPECT_GT(unchanged, int(plain.size()) / 10) << "white ones leave it";
}

// On the modulate-2x path the blended texture (white here) is doubled by the GL light map on
// unit 1: a red-only light map tints the ground red. Without the path, or without multitexturing,
// the light map texture is not drawn.
TEST_F(TerrainDrawPassesTest, aRedLightMapTintsTheGroundOnTheModulate2xPath)
{
    ListLightingHost host;
    ILightingHost::Set(&host);
    CTextureRef red = Plain(255, 0, 0);
    ASSERT_NE(red.getGLName(), 0u);
    auto withLightMap = [&](bool modulate2x)
    {
        return DrawBelowHorizon(
            [&](TerrainFrameSetup& setup)
            {
                setup.modulate2x = modulate2x;
                setup.lightMapTexture = red.getGLName();
            });
    };
    for (const Pixel& p : withLightMap(true))
    {
        EXPECT_GT(p.r, 200);
        EXPECT_LT(p.g, 30);
        EXPECT_LT(p.b, 30) << "no background below the horizon";
    }
    for (const Pixel& p : withLightMap(false))
        EXPECT_TRUE(p.r > 200 && p.g > 200 && p.b > 200);
    gGLConfig.disableARBMultitexture = true;
    for (const Pixel& p : withLightMap(true))
        EXPECT_TRUE(p.r > 200 && p.g > 200 && p.b > 200) << "the light map needs a second unit";
}

// The emboss image is 0.5 + (b(p) - b(p + (u, v))) / 2 and the base pass doubles it: with no
// offset the ground stays as it is, with an offset of half the checker's period the squares whose
// neighbour is bright go black. Both forms (two draws, or one draw on two units) agree.
TEST_F(TerrainDrawPassesTest, theEmbossPassDarkensWhereTheShiftedBumpIsBrighter)
{
    auto checker = [](bool complement)
    {
        return MakeTexture(8,
                           [=](RHXu32 x, RHXu32 y, RHXu8* p)
                           {
                               const bool bright = ((x / 4 + y / 4) % 2) != 0;
                               p[0] = p[1] = p[2] = RHXu8((bright != complement) ? 127 : 0);
                           });
    };
    CTextureRef bump = checker(false), bump2 = checker(true);
    ASSERT_NE(bump.getGLName(), 0u);
    auto emboss = [&](RHXf32 u, bool openGLDevice, bool withSecond = true)
    {
        std::vector<Pixel> pixels = DrawBelowHorizon(
            [&](TerrainFrameSetup& setup)
            {
                setup.bumpTexture = bump.getGLName();
                setup.bumpTexture2 = withSecond ? bump2.getGLName() : 0;
                setup.bumpDistance = 1000.0f;
                setup.embossU = u;
                setup.openGLDevice = openGLDevice;
            });
        int dark = 0;
        for (const Pixel& p : pixels)
        {
            EXPECT_NE(p.b - p.r, 255) << "no background below the horizon";
            dark += p.g < 100;
        }
        return std::pair<int, int>{dark, int(pixels.size())};
    };
    for (bool openGLDevice : {false, true})
    {
        EXPECT_EQ(emboss(0.0f, openGLDevice).first, 0) << openGLDevice;
        const auto [dark, all] = emboss(0.5f, openGLDevice);
        EXPECT_GT(dark, all / 5) << openGLDevice;
        EXPECT_LT(dark, all * 4 / 5) << openGLDevice;
    }
    EXPECT_EQ(emboss(0.5f, false, false).first, 0) << "without the second bump texture the pass is skipped";
}

// A red light over the ground in front of the camera adds red where its falloff reaches, over a
// ground at half brightness (a dark light map on the modulate-2x path); with the dynamic lights
// off, or without a falloff texture, nothing is added.
TEST_F(TerrainDrawPassesTest, theDynamicLightPassAddsTheLightsColour)
{
    ListLightingHost host;
    ILightingHost::Set(&host);
    CTextureRef dark = Plain(64, 64, 64), falloff = Plain(255, 255, 255);
    const TerrainLight light{CPoint3F{1000.0f, 935.0f, 2.0f}, 30.0f};
    const CPoint3F red{1.0f, 0.0f, 0.0f};
    auto reddened = [&](bool withFalloff)
    {
        int count = 0;
        for (const Pixel& p : DrawBelowHorizon(
                 [&](TerrainFrameSetup& setup)
                 {
                     setup.modulate2x = true;
                     setup.lightMapTexture = dark.getGLName();
                     setup.falloffTexture = withFalloff ? falloff.getGLName() : 0;
                     setup.lights = &light;
                     setup.lightColors = &red;
                     setup.lightCount = 1;
                 }))
        {
            EXPECT_NEAR(p.g, 128, 12) << "the ground at half brightness";
            count += p.r > p.g + 40;
        }
        return count;
    };
    EXPECT_GT(reddened(true), 20);
    EXPECT_EQ(reddened(false), 0);
    Con::setBoolVariable("$Config::Terrain::dynamicLights", false);
    EXPECT_EQ(reddened(true), 0);
    Con::setBoolVariable("$Config::Terrain::dynamicLights", true);
}

// The frame's light table: the point lights that may light the outdoor zone, at most 32 of them
// (the width of a light mask), with their positions, radii and colours.
TEST_F(TerrainDrawPassesTest, theLightTableTakesThePointLightsOfTheOutdoorZoneUpToThirtyTwo)
{
    ListLightingHost host;
    ILightingHost::Set(&host);
    std::vector<CLightInfo> lights(45);
    for (size_t i = 0; i < lights.size(); ++i)
    {
        lights[i].type = CLightInfo::PointLight;
        lights[i].position = CPoint3F{RHXf32(i), 2.0f, 3.0f};
        lights[i].radius = 10.0f + RHXf32(i);
        lights[i].color = CColorF{0.25f, 0.5f, 0.75f, 1.0f};
    }
    lights[0].type = CLightInfo::SpotLight;
    lights[1].type = CLightInfo::VectorLight;
    lights[2].diffuseZoneRestricted = 1; // only its zones, and the outdoor zone is not one of them
    lights[2].zones[0] = 5;
    for (CLightInfo& light : lights)
        host.lights.push_back(&light);
    host.lights.insert(host.lights.begin() + 3, nullptr);
    TerrainFrameSetup setup;
    TerrainRenderer::collectLights(nullptr, setup);
    ASSERT_EQ(setup.lightCount, TerrainRenderer::kMaxLights);
    for (RHXu32 i = 0; i < setup.lightCount; ++i)
    {
        EXPECT_EQ(setup.lights[i].position.x, RHXf32(i + 3));
        EXPECT_EQ(setup.lights[i].radius, 13.0f + RHXf32(i));
        EXPECT_EQ(setup.lightColors[i].y, 0.5f);
    }
    host.lights.clear();
    TerrainRenderer::collectLights(nullptr, setup);
    EXPECT_EQ(setup.lightCount, 0u);
}

TEST_F(TerrainDrawPassesTest, theDrawRestoresTheGLState)
{
    GLFunctionTable& gl = GLActiveTable;
    ListLightingHost host;
    ILightingHost::Set(&host);
    const GLenum flags[] = {GL_CULL_FACE,           GL_BLEND,       GL_TEXTURE_2D,    GL_VERTEX_ARRAY,
                            GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T};
    const GLenum values[] = {
        GL_FRONT_FACE,      GL_BLEND_SRC,  GL_BLEND_DST, GL_ACTIVE_TEXTURE_ARB, GL_CLIENT_ACTIVE_TEXTURE_ARB,
        GL_DEPTH_WRITEMASK, GL_MATRIX_MODE};
    auto snapshot = [&] {
        std::vector<GLint> out;
        for (GLenum f : flags)
            out.push_back(gl.glIsEnabled(f));
        for (GLenum v : values)
        {
            GLint value = 0;
            gl.glGetIntegerv(v, &value);
            out.push_back(value);
        }
        GLint env = 0;
        gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        out.push_back(env);
        if (gl.glActiveTextureARB)
            for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE2_ARB})
            {
                gl.glActiveTextureARB(unit);
                gl.glClientActiveTextureARB(unit);
                out.push_back(gl.glIsEnabled(GL_TEXTURE_2D));
                out.push_back(gl.glIsEnabled(GL_TEXTURE_GEN_S));
                out.push_back(gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY));
                gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
                out.push_back(env);
                GLfloat scale = 0.0f;
                gl.glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, &scale);
                out.push_back(GLint(scale * 100.0f));
                gl.glActiveTextureARB(GL_TEXTURE0_ARB);
                gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
            }
        return out;
    };
    CTextureRef grey = Plain(128, 128, 128), white = Plain(255, 255, 255);
    const TerrainLight light{CPoint3F{1000.0f, 935.0f, 2.0f}, 30.0f};
    const CPoint3F colour{1.0f, 1.0f, 0.0f};
    m_gl.LookAlongY({1000.0f, 900.0f, 20.0f});
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    const std::vector<GLint> before = snapshot();
    // The base pass alone, then every pass: emboss in both forms, the light map, the detail
    // texture and a dynamic light.
    for (int passes = 0; passes < 3; ++passes)
    {
        TerrainFrameSetup setup;
        setup.camera = {1000.0f, 900.0f, 20.0f};
        setup.farDistance = 300.0f;
        setup.errorScale = 0.01f;
        if (passes > 0)
        {
            setup.bumpTexture = setup.bumpTexture2 = grey.getGLName();
            setup.bumpDistance = 200.0f;
            setup.embossU = 0.1f;
            setup.openGLDevice = passes == 2;
            setup.modulate2x = true;
            setup.lightMapTexture = grey.getGLName();
            setup.detailTexture = white.getGLName();
            setup.detailDistance = 100.0f;
            setup.falloffTexture = white.getGLName();
            setup.lights = &light;
            setup.lightColors = &colour;
            setup.lightCount = 1;
        }
        TerrainRenderer::beginFrame(*m_file, setup);
        TerrainRenderer::walkFrame();
        TerrainRenderer::drawFrame();
        EXPECT_EQ(snapshot(), before) << passes;
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR)) << passes;
        EXPECT_EQ(TerrainRenderer::frameEntries(), nullptr) << "the draw ends the frame";
    }
}

} // namespace
