// The world render and the camera overlays on Mesa: the flash, the fade and the liquid tints in
// pixels, what each leaves of the GL state, and the order of the world render.
#include <gtest/gtest.h>

#include <algorithm>

#include "Client/GameWorldRender.h"
#include "Common/ScratchBlock.h"
#include "GLTestContext.h"
#include "Graphics/Landscape/WaterEye.h"
#include "ShellWorldDoubles.h"

using namespace WorldTest;

namespace
{
constexpr int kWidth = 32;
constexpr int kHeight = 24;

class WorldRenderTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (!m_gl.Ok())
            GTEST_SKIP() << "no GL context";
        SetShellWorldServices(&m_world);
        m_world.m_connection = &m_connection;
        m_camera.MakeGameObject();
        m_query.cameraObject = &m_camera;
        eyeUnderWater = false;
        eyeLiquidType = 0;
    }
    void TearDown() override
    {
        SetShellWorldServices(nullptr);
        eyeUnderWater = false;
        eyeLiquidType = 0;
    }
    void Fill(int r, int g, int b)
    {
        GLActiveTable.glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }
    void ExpectEverywhere(int r, int g, int b, int tolerance = 2)
    {
        const CColorI colour{static_cast<RHXu8>(r), static_cast<RHXu8>(g), static_cast<RHXu8>(b), 255};
        m_gl.ExpectPixels({{0, 0, colour}, {kWidth - 1, kHeight - 1, colour}, {kWidth / 2, kHeight / 2, colour}},
                          tolerance);
    }
    GLTestContext m_gl{kWidth, kHeight};
    RecordingWorld m_world;
    CameraConnectionDouble m_connection;
    ControlProbe m_camera;
    CameraQuery m_query;
};

TEST_F(WorldRenderTest, aFlashOfThreeIsFullyOpaqueAndTheFadeBlendsByItsLevel)
{
    Fill(200, 100, 50);
    m_connection.m_whiteOut = 3.0f;
    RenderCameraOverlays(m_query);
    ExpectEverywhere(255, 255, 235);

    Fill(200, 100, 50);
    m_connection.m_whiteOut = 0.0f;
    m_connection.m_blackOut = 0.5f;
    RenderCameraOverlays(m_query);
    ExpectEverywhere(100, 50, 25);

    // Each quad gives back blending, depth writes and both matrix stacks.
    GLboolean blend = GL_TRUE;
    GLboolean depthWrites = GL_FALSE;
    GLint modelview = 0;
    GLint projection = 0;
    GLActiveTable.glGetBooleanv(GL_BLEND, &blend);
    GLActiveTable.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    GLActiveTable.glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelview);
    GLActiveTable.glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
    EXPECT_FALSE(blend);
    EXPECT_TRUE(depthWrites);
    EXPECT_EQ(modelview, 1);
    EXPECT_EQ(projection, 1);
}

struct LiquidCase
{
    RHXi32 kind;
    int r, g, b;
    bool lava;
};

TEST_F(WorldRenderTest, theEyeUnderALiquidTintsWaterRunsTheLavaEffectAndDrawsNothingForQuicksand)
{
    const LiquidCase cases[] = {
        {0, 15, 46, 46, false}, {3, 15, 46, 46, false}, {4, 0, 0, 0, true}, {6, 0, 0, 0, true}, {7, 0, 0, 0, false}};
    for (const LiquidCase& c : cases)
    {
        Fill(0, 0, 0);
        m_world.m_log.clear();
        eyeUnderWater = true;
        eyeLiquidType = c.kind;
        RenderCameraOverlays(m_query);
        ExpectEverywhere(c.r, c.g, c.b);
        EXPECT_EQ(m_world.m_log, c.lava ? std::vector<std::string>{"lava"} : std::vector<std::string>{}) << c.kind;
        EXPECT_FALSE(eyeUnderWater) << "the report is cleared once drawn, kind " << c.kind;
    }
}

TEST_F(WorldRenderTest, aCameraThatIsNoGameObjectGetsNoOverlayAndThePendingTintWaitsForTheNextWorldRender)
{
    ControlProbe other;
    CameraQuery query;
    query.cameraObject = &other;
    Fill(200, 100, 50);
    m_connection.m_whiteOut = 1.0f;
    eyeUnderWater = true;
    eyeLiquidType = 2;
    RenderCameraOverlays(query);
    ExpectEverywhere(200, 100, 50);
    EXPECT_TRUE(eyeUnderWater) << "kept";
    EXPECT_EQ(eyeLiquidType, 2);

    CameraQuery none;
    RenderCameraOverlays(none);
    ExpectEverywhere(200, 100, 50);

    // The next frame's world render drops the old report before the water can make a new one.
    ScratchCreate(4096);
    ScratchAlloc(100);
    RenderGameWorld();
    EXPECT_FALSE(eyeUnderWater);
    EXPECT_EQ(ScratchGetMark(), 0u);
    ScratchDestroy();
}

TEST_F(WorldRenderTest, theWorldRenderDrawsEveryTypeWithTheDepthTestThenTheCollisionTest)
{
    ScratchCreate(4096);
    GLActiveTable.glEnable(GL_CULL_FACE);
    RenderGameWorld();
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"scene -1", "collision render"}));
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_DEPTH_TEST)) << "off again after the scene";
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_CULL_FACE));
    GLint depthFunc = 0;
    GLActiveTable.glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    ScratchDestroy();
}

TEST_F(WorldRenderTest, theWireCubeDrawsItsFaceLoopsInTheCornerColours)
{
    Fill(0, 0, 0);
    GLActiveTable.glMatrixMode(GL_PROJECTION);
    GLActiveTable.glLoadIdentity();
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    GLActiveTable.glLoadIdentity();
    // Half size 0.5 around the origin, seen along z: the square's right edge (x = +0.5, column 24 of
    // 32) joins corners 4 (yellow), 6 (cyan), 5 (magenta) and 7 (white), so it is green half way up.
    DrawWireCube(0.5f, 0.0f, 0.0f, 0.0f);
    unsigned char px[4];
    int green = 0;
    for (int x = 22; x <= 25; ++x)
    {
        m_gl.ReadPixel(x, kHeight / 2, px);
        green = std::max(green, static_cast<int>(px[1]));
    }
    EXPECT_GT(green, 100);
    // Inside the square nothing is drawn.
    m_gl.ReadPixel(kWidth / 2, kHeight / 2, px);
    EXPECT_EQ(px[0] + px[1] + px[2], 0);
}
} // namespace
