// Screen effects: the effect list and the frame-copy clock, the script switches, and on Mesa the
// motion blur's decaying trail, the bloom's glow from the content's programs (and nothing without
// GLSL), and a view that grows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Common/FilePath.h"
#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "GamePlay/GameObjects/CameraHooks.h"
#include "Graphics/Effects/ScreenFXManager.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "TempDir.h"
#include "Video/ShaderManager.h"

namespace
{
// An effect that finishes after its duration and counts its deletion.
class CountedScreenFX : public CScreenFX
{
  public:
    explicit CountedScreenFX(int& deleted) : m_deleted(deleted) {}
    ~CountedScreenFX() override { ++m_deleted; }

  private:
    int& m_deleted;
};

TEST(ScreenFXManagerTest, theDefaultEffectsAreOffAndNeverFinishWhileOthersAreDeletedWhenDone)
{
    CScreenFXManager manager;
    manager.CreateDefaultEffects();
    ASSERT_EQ(manager.GetEffects().Count(), 2u);
    EXPECT_EQ(manager.GetEffects().Head()->item, manager.GetBloom()) << "bloom first";
    EXPECT_EQ(manager.GetEffects().Head()->next->item, manager.GetMotionBlur());
    EXPECT_FALSE(manager.GetBloom()->IsActive());
    EXPECT_FALSE(manager.GetMotionBlur()->IsActive());
    EXPECT_FLOAT_EQ(manager.GetMotionBlur()->GetAlpha(), 0.2f);

    int deleted = 0;
    auto* timed = new CountedScreenFX(deleted);
    timed->SetDuration(0.5f);
    manager.AddEffect(timed);
    manager.Advance(0.3f);
    EXPECT_EQ(manager.GetEffects().Count(), 3u);
    EXPECT_EQ(deleted, 0);
    manager.Advance(0.3f);
    EXPECT_EQ(deleted, 1) << "finished at 0.6 s of 0.5";
    EXPECT_EQ(manager.GetEffects().Count(), 2u);
    manager.Advance(100.0f);
    EXPECT_EQ(manager.GetEffects().Count(), 2u) << "the bloom and the blur never finish";
    EXPECT_FLOAT_EQ(manager.GetBloom()->GetElapsed(), 0.0f) << "the bloom's advance does nothing";

    auto* left = new CountedScreenFX(deleted);
    left->SetDuration(1000.0f);
    manager.AddEffect(left);
    manager.Release();
    EXPECT_EQ(deleted, 2) << "the release deletes what the list still holds";
    EXPECT_EQ(manager.GetEffects().Count(), 0u);
    EXPECT_EQ(manager.GetBloom(), nullptr);
}

// Counts the frame and bloom copies and passes them on to the driver.
decltype(GLFunctionTable::glCopyTexSubImage2D) gRealCopy = nullptr;
int gCopies = 0;
void APIENTRY CountingCopy(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                           GLsizei height)
{
    ++gCopies;
    gRealCopy(target, level, xoffset, yoffset, x, y, width, height);
}

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

class ScreenFXRenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        // The content's bloom programs, where the shader manager looks for them.
        for (const char* name : {"bloom_vp11.cg", "bloom1_fp11.cg", "bloom2_fp11.cg", "bloom3_fp11.cg", "bloom4_fp11.cg"})
        {
            std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/Client/CG/" + name, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ASSERT_FALSE(text.str().empty()) << name;
            m_dir.WriteFile(std::string("Client/CG/") + name, text.str());
        }
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        ClearFilePathCache();
        const char* mods[] = {"Client"};
        gResourceManager->SetModPaths(1, mods);
        Con::registerBuiltinTypes();
        Con::init();
        CTextureManager::init();
        gCgShaderManager.vertexProfile = kShaderProfileUnknown;
        gCgShaderManager.fragmentProfile = kShaderProfileUnknown;
        gRealCopy = GLActiveTable.glCopyTexSubImage2D;
        GLActiveTable.glCopyTexSubImage2D = CountingCopy;
        gCopies = 0;
        Platform::SetWindowClientSize(kWindowWidth, kWindowHeight);
        GLLogClear();
    }
    void TearDown() override
    {
        m_manager.reset();
        if (gRealCopy)
            GLActiveTable.glCopyTexSubImage2D = gRealCopy;
        gCgShaderManager.releaseShaders();
        setHiddenGLExtensions("");
        initGLExtensions();
        CTextureManager::destroy();
        Con::shutdown();
        m_env.reset();
    }
    // A manager with its two effects switched off.
    CScreenFXManager& Manager()
    {
        if (!m_manager)
        {
            m_manager = std::make_unique<CScreenFXManager>();
            m_manager->CreateDefaultEffects();
        }
        return *m_manager;
    }
    // The world of one frame: black with a white square, drawn into the view as the play view does.
    static void DrawWorld(const CRectI& view, const CRectI& square)
    {
        GSurface::setClipRect(view);
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GSurface::drawRectFill(square, CColorI(255, 255, 255, 255));
        GSurface::setClipRect(view);
    }
    int Red(int x, int y) const
    {
        unsigned char rgba[4];
        m_gl.ReadPixel(x, y, rgba);
        return rgba[0];
    }
    static CRectI Rect(int x, int y, int w, int h)
    {
        CRectI rect;
        rect.Set(x, y, w, h);
        return rect;
    }

    GLTestContext m_gl{kWindowWidth, kWindowHeight};
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    std::unique_ptr<CScreenFXManager> m_manager;
};

TEST_F(ScreenFXRenderTest, theFrameIsCopiedOncePerFiftyMillisecondsAndNothingIsDrawnWhileBothAreOff)
{
    const CRectI view = Rect(0, 0, kWindowWidth, kWindowHeight);
    const CRectI square = Rect(100, 100, 20, 20);
    CScreenFXManager& manager = Manager();
    // Steps of a fake clock and the copies counted after the render that follows each.
    struct Step
    {
        RHXf32 dt;
        int copies;
    };
    const Step steps[] = {{0.0f, 1}, {0.0f, 1}, {0.03f, 1}, {0.03f, 2}, {0.01f, 2}, {0.035f, 3}, {0.2f, 4}};
    int index = 0;
    for (const Step& step : steps)
    {
        manager.Advance(step.dt);
        DrawWorld(view, square);
        manager.Render(view);
        EXPECT_EQ(gCopies, step.copies) << "step " << index;
        EXPECT_FALSE(manager.IsCopyPending()) << "step " << index;
        ++index;
    }
    EXPECT_EQ(Red(110, 110), 255);
    EXPECT_EQ(Red(200, 200), 0);
    EXPECT_EQ(Red(98, 110), 0) << "no glow while the bloom is off";

    // A view without area: no copy and no drawing, even with a copy due and both effects on.
    manager.GetBloom()->SetActive(true);
    manager.GetMotionBlur()->SetActive(true);
    manager.Advance(0.05f);
    DrawWorld(view, square);
    manager.Render(Rect(0, 0, 0, kWindowHeight));
    manager.Render(Rect(0, 0, kWindowWidth, 0));
    EXPECT_EQ(gCopies, 4);
    EXPECT_EQ(Red(110, 110), 255);
    EXPECT_EQ(Red(98, 110), 0);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ScreenFXRenderTest, theBlurLeavesAMovedSquaresOldPlacesAtPowersOfItsAlpha)
{
    const CRectI view = Rect(0, 0, kWindowWidth, kWindowHeight);
    const CRectI places[] = {Rect(40, 40, 20, 20), Rect(140, 40, 20, 20), Rect(240, 40, 20, 20)};
    CScreenFXManager& manager = Manager();
    DrawWorld(view, places[0]);
    manager.Render(view);

    // Off, the old place does not show.
    manager.Advance(0.05f);
    DrawWorld(view, places[1]);
    manager.Render(view);
    EXPECT_EQ(Red(50, 50), 0);
    EXPECT_EQ(Red(150, 50), 255);

    // On: the frame copied one step ago (the square at place 1) shows at 0.2 over the new one.
    manager.GetMotionBlur()->SetActive(true);
    manager.Advance(0.05f);
    DrawWorld(view, places[2]);
    manager.Render(view);
    EXPECT_NEAR(Red(150, 50), 51, 3) << "one copy ago: 0.2";
    EXPECT_NEAR(Red(250, 50), 204, 3) << "the new square under the old black";
    EXPECT_EQ(Red(50, 50), 0);

    // One more copy: the square of two copies ago at 0.04, that of one copy ago at 0.2 x 0.8.
    manager.Advance(0.05f);
    DrawWorld(view, Rect(340, 40, 20, 20));
    manager.Render(view);
    EXPECT_NEAR(Red(150, 50), 10, 3) << "two copies ago: 0.04";
    EXPECT_NEAR(Red(250, 50), 41, 3);
    EXPECT_NEAR(Red(350, 50), 204, 3);

    // A still scene looks the same once the copy has caught up with it.
    manager.GetMotionBlur()->SetAlpha(0.5f);
    for (int frame = 0; frame < 12; ++frame)
    {
        manager.Advance(0.05f);
        DrawWorld(view, places[0]);
        manager.Render(view);
    }
    EXPECT_NEAR(Red(50, 50), 255, 3);
    EXPECT_NEAR(Red(350, 50), 0, 3);
}

TEST_F(ScreenFXRenderTest, aViewAwayFromTheWindowCornerCopiesItsOwnArea)
{
    const CRectI view = Rect(100, 60, 320, 240);
    CScreenFXManager& manager = Manager();
    DrawWorld(view, Rect(150, 100, 20, 20));
    manager.Render(view);
    manager.GetMotionBlur()->SetActive(true);
    manager.Advance(0.05f);
    DrawWorld(view, Rect(300, 100, 20, 20));
    manager.Render(view);
    EXPECT_NEAR(Red(160, 110), 51, 3) << "the old square where it was in the view";
    EXPECT_NEAR(Red(310, 110), 204, 3);
    EXPECT_EQ(Red(160, 250), 0);
}

TEST_F(ScreenFXRenderTest, aGrowingViewGetsNewTexturesAndABlurOfItsWholeArea)
{
    CScreenFXManager& manager = Manager();
    manager.GetMotionBlur()->SetActive(true);
    // The window first has a client area of 320 x 240.
    Platform::SetWindowClientSize(320, 240);
    const CRectI small = Rect(0, 0, 320, 240);
    DrawWorld(small, Rect(20, 20, 20, 20));
    manager.Render(small);
    EXPECT_EQ(manager.GetFrameTexture()->bitmapWidth, 320u);

    // It grows to 640 x 480: a square far outside the old size must reach the new frame texture.
    Platform::SetWindowClientSize(kWindowWidth, kWindowHeight);
    const CRectI large = Rect(0, 0, kWindowWidth, kWindowHeight);
    const CRectI far = Rect(560, 400, 20, 20);
    DrawWorld(large, far);
    manager.Render(large);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(manager.GetFrameTexture()->bitmapWidth, 640u);
    EXPECT_EQ(manager.GetFrameTexture()->bitmapHeight, 480u);
    EXPECT_NE(manager.GetFrameTexture().getGLName(), 0u);

    manager.Advance(0.05f);
    DrawWorld(large, Rect(100, 100, 20, 20));
    manager.Render(large);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_NEAR(Red(570, 410), 51, 3) << "the far square one copy ago, blurred in";
    EXPECT_NEAR(Red(110, 110), 204, 3);

    // The bloom's texture follows the size too.
    manager.GetMotionBlur()->SetActive(false);
    manager.GetBloom()->SetActive(true);
    Platform::SetWindowClientSize(320, 240);
    DrawWorld(small, Rect(20, 20, 20, 20));
    manager.Render(small);
    ASSERT_FALSE(manager.GetBloom()->GetBloomTexture().isNull());
    EXPECT_EQ(manager.GetBloom()->GetBloomTexture()->bitmapWidth, 320u);
    Platform::SetWindowClientSize(kWindowWidth, kWindowHeight);
    manager.Advance(0.05f);
    DrawWorld(large, far);
    manager.Render(large);
    EXPECT_EQ(manager.GetBloom()->GetBloomTexture()->bitmapWidth, 640u);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Red(570, 410), 255);
    EXPECT_GT(Red(581, 410), 20) << "the glow next to the far square";
}

TEST_F(ScreenFXRenderTest, theBloomSpreadsABrightSquaresLightAroundIt)
{
    const CRectI view = Rect(0, 0, kWindowWidth, kWindowHeight);
    const CRectI square = Rect(200, 200, 20, 20);
    CScreenFXManager& manager = Manager();
    manager.GetBloom()->SetActive(true);
    DrawWorld(view, square);
    manager.Render(view);
    for (RHXu32 pass = 0; pass < CBloomScreenFX::kPassCount; ++pass)
    {
        ASSERT_NE(manager.GetBloom()->GetShader(pass), nullptr);
        EXPECT_NE(manager.GetBloom()->GetShader(pass)->program, 0u) << "pass " << pass + 1;
    }
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Red(210, 210), 255) << "the square stays";
    // One pixel outside each edge the glow lights the black.
    EXPECT_GT(Red(220, 210), 20);
    EXPECT_GT(Red(198, 210), 20);
    EXPECT_GT(Red(210, 220), 20);
    EXPECT_GT(Red(210, 198), 20);
    EXPECT_NEAR(Red(240, 210), 0, 2) << "far from the square the background is unchanged";
    EXPECT_NEAR(Red(100, 100), 0, 2);

    // A dark square is below the threshold: no glow.
    GSurface::setClipRect(view);
    GLActiveTable.glClearColor(0, 0, 0, 1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    GSurface::drawRectFill(square, CColorI(80, 80, 80, 255));
    manager.Advance(0.05f);
    manager.Render(view);
    EXPECT_NEAR(Red(210, 210), 80, 2);
    EXPECT_NEAR(Red(220, 210), 0, 2);
}

TEST_F(ScreenFXRenderTest, withoutGLSLTheBloomDrawsNothingAndTheBlurStillRuns)
{
    setHiddenGLExtensions("GL_ARB_vertex_shader GL_ARB_fragment_shader GL_ARB_shader_objects");
    initGLExtensions();
    const CRectI view = Rect(0, 0, kWindowWidth, kWindowHeight);
    const CRectI square = Rect(200, 200, 20, 20);
    CScreenFXManager& manager = Manager();
    manager.GetBloom()->SetActive(true);
    DrawWorld(view, square);
    manager.Render(view);
    EXPECT_EQ(gCgShaderManager.fragmentProfile, kShaderProfileUnknown);
    ASSERT_NE(manager.GetBloom()->GetShader(0), nullptr);
    EXPECT_EQ(manager.GetBloom()->GetShader(0)->program, 0u);
    EXPECT_EQ(Red(210, 210), 255);
    EXPECT_EQ(Red(220, 210), 0) << "no glow: the frame is unchanged";
    EXPECT_EQ(Red(198, 210), 0);
    // Pairs without a program are not made again every frame.
    const RHXu32 pairs = gCgShaderManager.shaderCount();
    manager.Render(view);
    EXPECT_EQ(gCgShaderManager.shaderCount(), pairs);

    manager.GetMotionBlur()->SetActive(true);
    manager.Advance(0.05f);
    DrawWorld(view, Rect(300, 200, 20, 20));
    manager.Render(view);
    EXPECT_NEAR(Red(210, 210), 51, 3);
}

class ScreenFXScriptTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        InstallScreenEffects();
    }
    void TearDown() override
    {
        CScreenFXManager::Destroy();
        CameraHooks::SetScreenEffectsAdvance(nullptr);
        Con::shutdown();
        CStringTable::Destroy();
    }
};

TEST_F(ScreenFXScriptTest, theSwitchesReadTheirArgumentAsAnIntegerAndWaitForTheManager)
{
    // Before the manager exists the switches do nothing.
    Con::evaluate("ActiveBloom(1);");
    EXPECT_EQ(gScreenFXManager, nullptr);

    CScreenFXManager* manager = CScreenFXManager::Create();
    ASSERT_EQ(manager, gScreenFXManager);
    EXPECT_EQ(CScreenFXManager::Create(), manager) << "one manager";
    struct Case
    {
        const char* argument;
        bool on;
    };
    const Case cases[] = {{"1", true}, {"0", false}, {"7", true}, {"\"abc\"", false}, {"-2", true}, {"\"\"", false}};
    for (const Case& c : cases)
    {
        Con::evaluate((std::string("ActiveBloom(") + c.argument + ");").c_str());
        EXPECT_EQ(manager->GetBloom()->IsActive(), c.on) << c.argument;
        Con::evaluate((std::string("ActiveBlur(") + c.argument + ");").c_str());
        EXPECT_EQ(manager->GetMotionBlur()->IsActive(), c.on) << c.argument;
    }
    // Wrong argument counts are refused with the usage text.
    manager->GetBloom()->SetActive(true);
    Con::evaluate("ActiveBloom();");
    Con::evaluate("ActiveBloom(0, 0);");
    EXPECT_TRUE(manager->GetBloom()->IsActive());

    // The local player's advance reaches the manager through the hook.
    CameraHooks::AdvanceScreenEffects(0.01f);
    EXPECT_TRUE(manager->GetMotionBlur() != nullptr);
    EXPECT_FLOAT_EQ(manager->GetMotionBlur()->GetElapsed(), 0.01f);
    CScreenFXManager::Destroy();
    EXPECT_EQ(gScreenFXManager, nullptr);
    CameraHooks::AdvanceScreenEffects(0.01f); // nothing to advance
}
} // namespace
