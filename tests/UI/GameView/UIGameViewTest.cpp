// The game view base and the plain play view on Mesa: projection to canvas pixels and back over a
// test camera, partial repaints, children over the world, the screen cover and "snapToggle".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/GameView/GameViewWorld.h"
#include "UI/GameView/UIGamePlay.h"
#include "UITestSupport.h"

namespace
{
constexpr RHXf32 kHalfPi = 1.5707963f;

// A camera at (0, -10, 0) looking along +y with a 90-degree view, near 0.1, far 100; the world is
// a green clear of the viewport.
class TestWorld : public IGameViewWorld
{
  public:
    bool GetCameraQuery(CameraQuery& query) override
    {
        calls.push_back("query");
        if (!hasCamera)
            return false;
        query.nearPlane = 0.1f;
        query.farPlane = 100.0f;
        query.fov = kHalfPi;
        query.cameraTransform.Identity();
        query.cameraTransform.SetColumn(3, {0, -10, 0});
        return true;
    }
    void UpdateCameraFov() override { calls.push_back("fov"); }
    void RenderGameWorld() override
    {
        calls.push_back("world");
        GLActiveTable.glClearColor(0.0f, 200.0f / 255.0f, 0.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }
    void RenderCameraOverlays(const CameraQuery&) override { calls.push_back("overlays"); }
    bool GetScreenCover(RHXf32& damageFlash, RHXf32& whiteOut, RHXf32& blackOut) override
    {
        damageFlash = flash;
        whiteOut = 0.0f;
        blackOut = blackOutLevel;
        return connected;
    }
    bool IsSceneLightingRunning() override { return lighting; }

    std::vector<std::string> calls;
    bool hasCamera = true, connected = true, lighting = false;
    RHXf32 flash = 0.0f, blackOutLevel = 0.0f;
};

class GameViewTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        IGameViewWorld::Set(&world);
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        Eval("new CUIStyle(RedFill) { opaque = true; fillColor = \"255 0 0 255\"; };"
             "new CUIGamePlay(View) { extent = \"64 64\";"
             " new CUIControlBase(Child) { profile = RedFill; position = \"40 40\"; extent = \"10 10\"; }; };"
             "TestCanvas.addObject(View);");
        view = dynamic_cast<CUIGamePlay*>(LookupObject("View"));
        ASSERT_NE(view, nullptr);
        GLActiveTable.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        IGameViewWorld::Set(nullptr);
        CUIGamePlay::SetSnapFlag(false);
        UITest::GLConsoleTest::TearDown();
    }
    void Render(const CRectI& rect)
    {
        world.calls.clear();
        GSurface::setClipRect(rect);
        view->OnRender({0, 0}, rect);
    }
    static CRectI Rect(int x, int y, int w, int h)
    {
        CRectI r;
        r.Set(x, y, w, h);
        return r;
    }

    TestWorld world;
    RecordingCanvas* m_canvas = nullptr;
    CUIGamePlay* view = nullptr;
};
} // namespace

TEST_F(GameViewTest, projectsAWorldPointToItsPixelAndBackAndRefusesPointsBehindOrBeyond)
{
    Render(Rect(0, 0, 64, 64));
    struct Case
    {
        CPoint3F world;
        RHXf32 x, y;
    };
    // 10 ahead the half-width is 10: +x is right, +z is up (smaller canvas y).
    const Case cases[] = {{{0, 0, 0}, 32, 32}, {{5, 0, 5}, 48, 16}, {{-10, 0, -10}, 0, 64}};
    for (const Case& c : cases)
    {
        CPoint3F screen;
        ASSERT_TRUE(view->ProjectToScreen(c.world, screen));
        EXPECT_NEAR(screen.x, c.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.y, 1e-3f);
        CPoint3F back;
        ASSERT_TRUE(view->UnprojectToWorld(screen, back));
        EXPECT_NEAR(back.x, c.world.x, 1e-2f);
        EXPECT_NEAR(back.y, c.world.y, 1e-2f);
        EXPECT_NEAR(back.z, c.world.z, 1e-2f);
    }
    for (const CPoint3F& refused : {CPoint3F{0, -20, 0}, CPoint3F{0, 200, 0}})
    {
        CPoint3F screen{-7, -7, -7};
        EXPECT_FALSE(view->ProjectToScreen(refused, screen));
        EXPECT_EQ(screen.x, -7.0f);
    }
    // Depth 1 under the centre is the far plane straight ahead.
    CPoint3F far;
    ASSERT_TRUE(view->UnprojectToWorld({32, 32, 1}, far));
    EXPECT_NEAR(far.y, 90.0f, 0.05f);
}

TEST_F(GameViewTest, aPartialRepaintDrawsThePartOfTheSamePicture)
{
    Render(Rect(32, 0, 32, 64));
    CPoint3F screen;
    ASSERT_TRUE(view->ProjectToScreen({5, 0, 5}, screen));
    EXPECT_NEAR(screen.x, 48.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 16.0f, 1e-3f);
    ASSERT_TRUE(view->ProjectToScreen({0, 0, 0}, screen));
    EXPECT_NEAR(screen.x, 32.0f, 1e-3f);
    EXPECT_EQ(view->GetViewport()[1], 64);
    EXPECT_EQ(view->GetViewport()[3], -64);
}

TEST_F(GameViewTest, childrenDrawOverTheWorldAndTheOverlaysComeLast)
{
    Render(Rect(0, 0, 64, 64));
    EXPECT_EQ(world.calls, (std::vector<std::string>{"fov", "query", "world", "query", "overlays"}));
    m_gl.ExpectPixels({{10, 10, {0, 200, 0, 255}}, {45, 45, {255, 0, 0, 255}}}, 3);
}

TEST_F(GameViewTest, aCoveredScreenOrNoCameraDrawsNoWorld)
{
    struct Case
    {
        const char* name;
        bool connected, hasCamera, lighting;
        RHXf32 flash, blackOut;
        std::vector<std::string> calls;
        bool children;
    };
    // A covered screen draws neither the world nor the children; without a camera or during the
    // lighting pass the base draws nothing, and the play view still draws its children once.
    const Case cases[] = {
        // The black-out still gets its overlay over the undrawn world.
        {"black-out", true, true, false, 0.0f, 1.0f, {"query", "overlays"}, false},
        {"damage flash", true, true, false, 1.0f, 0.0f, {"query", "overlays"}, false},
        {"no connection", false, true, false, 0.0f, 0.0f, {"query", "overlays"}, false},
        {"no camera", true, false, false, 0.0f, 0.0f, {"fov", "query", "query"}, true},
        {"lighting pass", true, true, true, 0.0f, 0.0f, {"query", "overlays"}, true},
    };
    for (const Case& c : cases)
    {
        world.connected = c.connected;
        world.hasCamera = c.hasCamera;
        world.lighting = c.lighting;
        world.flash = c.flash;
        world.blackOutLevel = c.blackOut;
        GLActiveTable.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        Render(Rect(0, 0, 64, 64));
        EXPECT_EQ(world.calls, c.calls) << c.name;
        const CColorI child = c.children ? CColorI{255, 0, 0, 255} : CColorI{0, 0, 0, 255};
        m_gl.ExpectPixels({{10, 10, {0, 0, 0, 255}}, {45, 45, child}}, 3);
    }
}

TEST_F(GameViewTest, snapToggleFlipsTheFlagAndTheViewsAreCreatableByName)
{
    EXPECT_EQ(Eval("return snapToggle();"), "1");
    EXPECT_EQ(Eval("return snapToggle();"), "0");
    EXPECT_EQ(Eval("new CUIGameViewBase(Base); return Base.getClassName();"), "CUIGameViewBase");
    auto* base = dynamic_cast<CUIGameViewBase*>(LookupObject("Base"));
    ASSERT_NE(base, nullptr);
    // The base has no camera: nothing is drawn.
    base->OnRender({0, 0}, Rect(0, 0, 64, 64));
    EXPECT_TRUE(world.calls.empty());
}
