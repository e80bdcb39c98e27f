// The canvas's frame on Mesa: layers drawn bottom to top, the fade overlay's alphas as blended
// pixels, front-buffer frames without a swap, and the frame skipped without a client area.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/Display.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIPlayControl.h"
#include "UIMainWndTestSupport.h"
#include "Video/VideoDevice.h"
#include "NullPlayControl.h"

namespace
{
constexpr int kTolerance = 3;
int gSwaps = 0;

bool CountSwap(Platform::WindowHandle)
{
    ++gSwaps;
    return true;
}

class CanvasRenderTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        InstallFont(12);
        InstallFont(10);
        DeclareDefaultProfile();
        Platform::SetWindowClientSize(m_gl.Width(), m_gl.Height());
        CanvasHooks = UICanvasHooks{};
        m_canvas = new CUIMainWnd;
        ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
        Eval("new CUIStyle(RedFill) { opaque = true; fillColor = \"255 0 0 255\"; };"
             "new CUIStyle(GreenFill) { opaque = true; fillColor = \"0 255 0 255\"; };"
             "new CUIStyle(BlackFill) { opaque = true; fillColor = \"0 0 0 255\"; };");
        m_savedSwap = GLActiveTable.wglSwapBuffers;
        m_savedDC = VideoState.windowDC;
        m_savedDevice = VideoState.device;
        gSwaps = 0;
    }
    void TearDown() override
    {
        GLActiveTable.wglSwapBuffers = m_savedSwap;
        VideoState.windowDC = m_savedDC;
        VideoState.device = m_savedDevice;
        m_canvas->DeleteObject();
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    // Presents through a device whose swap is counted.
    void CountSwaps()
    {
        m_device = std::make_unique<COpenGLVideoDevice>();
        VideoState.device = m_device.get();
        VideoState.windowDC = m_gl.Window();
        GLActiveTable.wglSwapBuffers = CountSwap;
    }
    int Red(int x, int y)
    {
        unsigned char rgba[4];
        m_gl.ReadPixel(x, y, rgba);
        return rgba[0];
    }

    CUIMainWnd* m_canvas = nullptr;
    bool (*m_savedSwap)(Platform::WindowHandle) = nullptr;
    Platform::WindowHandle m_savedDC = nullptr;
    COpenGLVideoDevice* m_savedDevice = nullptr;
    std::unique_ptr<COpenGLVideoDevice> m_device;
};
} // namespace

TEST_F(CanvasRenderTest, anOpaqueDialogIsDrawnOverTheContent)
{
    Eval("new CUIControlBase(Content) { profile = RedFill; };"
         "new CUIControlBase(Dialog) { new CUIControlBase(Box) { profile = GreenFill; position = \"16 16\";"
         " extent = \"16 16\"; }; };"
         "g_pMainWnd.setContent(Content); g_pMainWnd.pushDialog(Dialog);");
    CountSwaps();
    m_canvas->RenderFrame(false);
    EXPECT_EQ(gSwaps, 1);
    // Both layers were sized to the window.
    EXPECT_EQ(m_canvas->Content()->GetExtent().x, m_gl.Width());
    EXPECT_EQ(m_canvas->TopLayer()->GetExtent().y, m_gl.Height());
    m_gl.ExpectPixels({{4, 4, {255, 0, 0, 255}}, {20, 20, {0, 255, 0, 255}}, {40, 40, {255, 0, 0, 255}}}, kTolerance);
    // A frame that only runs the pre-frame pass draws and presents nothing.
    m_canvas->RenderFrame(true);
    EXPECT_EQ(gSwaps, 1);
}

TEST_F(CanvasRenderTest, aFadeOutDrawsAtZeroHundredAndTwoHundredThenStops)
{
    Eval("new CUIControlBase(Content) { profile = BlackFill; }; g_pMainWnd.setContent(Content);"
         "g_pMainWnd.FadeOut(100, 255, 255, 255);");
    for (int expected : {0, 100, 200, 0})
    {
        m_canvas->RenderFrame(false);
        EXPECT_NEAR(Red(30, 30), expected, kTolerance);
    }
    EXPECT_EQ(m_canvas->m_fadeAlpha, 300);
}

TEST_F(CanvasRenderTest, renderFrontDrawsIntoTheFrontBufferWithoutASwap)
{
    Eval("new CUIControlBase(Content) { profile = RedFill; }; g_pMainWnd.setContent(Content);"
         "g_pMainWnd.renderFront(true);");
    CountSwaps();
    m_canvas->RenderFrame(false);
    m_canvas->RenderFrame(false);
    EXPECT_EQ(gSwaps, 0);
    GLint buffer = 0;
    GLActiveTable.glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    EXPECT_EQ(buffer, GL_FRONT);
    Eval("g_pMainWnd.renderFront(false);");
    m_canvas->RenderFrame(false);
    EXPECT_EQ(gSwaps, 1);
    GLActiveTable.glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    EXPECT_EQ(buffer, GL_BACK);
}

TEST_F(CanvasRenderTest, aWindowWithoutClientAreaSkipsTheFrame)
{
    Eval("new CUIControlBase(Content) { profile = BlackFill; }; g_pMainWnd.setContent(Content);"
         "g_pMainWnd.FadeOut(100);");
    CountSwaps();
    Platform::SetWindowClientSize(0, 0);
    m_canvas->RenderFrame(false);
    EXPECT_EQ(gSwaps, 0);
    EXPECT_EQ(m_canvas->m_fadeAlpha, 0) << "the fade does not advance";
    EXPECT_NE(m_canvas->Content()->GetExtent().x, 0);
    Platform::SetWindowClientSize(m_gl.Width(), m_gl.Height());
}

namespace
{
// Records the play control's frame operations and the colour under the screen's corner when each
// runs, so the order against the layers and the fade shows.
class RecordingPlayControl : public NullPlayControl
{
  public:
    explicit RecordingPlayControl(GLTestContext& gl) : m_gl(gl) {}
    void RenderLowerMessages() override { Record("lower"); }
    void RenderMiddleMessages() override { Record("middle"); }
    void RenderUpperMessages() override { Record("upper"); }
    void RenderWordMessages() override { Record("words"); }
    void UpdateAutoMoveIndicator() override { Record("automove"); }
    void UpdateFpsText() override { Record("fps"); }

    std::vector<std::string> calls;
    std::vector<int> reds;

  private:
    void Record(const char* name)
    {
        calls.push_back(name);
        unsigned char rgba[4];
        m_gl.ReadPixel(4, 4, rgba);
        reds.push_back(rgba[0]);
    }
    GLTestContext& m_gl;
};
} // namespace

TEST_F(CanvasRenderTest, thePlayControlsOverlaysRunAfterTheLayersInTheirOrderAndBeforeTheFade)
{
    Eval("new CUIControlBase(Content) { profile = RedFill; }; g_pMainWnd.setContent(Content);"
         "g_pMainWnd.FadeOut(100, 0, 0, 0);");
    {
        RecordingPlayControl play(m_gl);
        m_canvas->RenderFrame(false);
        EXPECT_EQ(play.calls, (std::vector<std::string>{"lower", "middle", "upper", "words", "automove", "fps"}));
        // The second frame's fade darkens the red by 100, after the overlays saw the layers' red.
        play.reds.clear();
        m_canvas->RenderFrame(false);
        ASSERT_EQ(play.reds.size(), 6u);
        for (int red : play.reds)
            EXPECT_NEAR(red, 255, kTolerance);
        EXPECT_NEAR(Red(4, 4), 155, kTolerance);
    }
    // Without a play control the frame draws as before.
    m_canvas->RenderFrame(false);
    EXPECT_EQ(IPlayControl::Instance(), nullptr);
}
