// Fixtures of the list and tree tests: the canvas on a GL window, input events and the tip double.
#include "TextListTestSupport.h"

#include <filesystem>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Input/InputState.h"
#include "Platform/Clock.h"
#include "Platform/Display.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Menus/UIScreenTip.h"
#include "Video/VideoDevice.h"

namespace UITest
{
namespace
{
std::vector<ShownTip> gTips;

void RecordTip(const CPoint2I& point, CUIControlBase* owner, const char* text)
{
    gTips.push_back({point, owner, text ? text : ""});
}

bool IgnoreSwap(Platform::WindowHandle)
{
    return true;
}

constexpr RHXu16 kDeviceMouse = 1;
constexpr RHXu16 kDeviceKeyboard = 2;
constexpr RHXu16 kObjectButton = 2;
} // namespace

std::vector<ShownTip>& ListCanvasTest::Tips()
{
    return gTips;
}

void ListCanvasTest::SetUp()
{
    m_gl = std::make_unique<GLTestContext>(kWidth, kHeight);
    ASSERT_TRUE(m_gl->Ok());
    ConsoleTest::SetUp();
    Platform::SetWindowClientSize(kWidth, kHeight);
    CTextureManager::init();
    std::filesystem::create_directories(m_dir.Path("ui/gui"));
    // The profile font scaled to the window's client size, and the size it was declared with.
    InstallFont(10);
    InstallFont(12);
    DeclareDefaultProfile();
    CanvasHooks = UICanvasHooks{};
    SetModifierBits(0);
    gTips.clear();
    UIScreenTip::SetShowTipHandler(RecordTip);
    Eval("function PushHotKeyMap() {} function AddOpenWndNum() {}");
    m_canvas = new CUIMainWnd;
    m_canvas->m_extent = {kWidth, kHeight};
    ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
    m_savedSwap = GLActiveTable.wglSwapBuffers;
    m_savedDC = VideoState.windowDC;
    m_savedDevice = VideoState.device;
    m_device = std::make_unique<COpenGLVideoDevice>();
    VideoState.device = m_device.get();
    VideoState.windowDC = m_gl->Window();
    GLActiveTable.wglSwapBuffers = IgnoreSwap;
}

void ListCanvasTest::TearDown()
{
    UIScreenTip::SetShowTipHandler(nullptr);
    gTips.clear();
    SetModifierBits(0);
    if (m_gl && m_gl->Ok())
    {
        GLActiveTable.wglSwapBuffers = m_savedSwap;
        VideoState.windowDC = m_savedDC;
        VideoState.device = m_savedDevice;
        if (m_canvas)
            m_canvas->DeleteObject();
        // Profiles and fonts hold textures: they go before the texture manager.
        DeleteRootSets();
        gResourceManager->Purge();
        CTextureManager::destroy();
        CreateRootSets();
    }
    CanvasHooks = UICanvasHooks{};
    ConsoleTest::TearDown();
    m_device.reset();
    m_gl.reset();
}

void ListCanvasTest::Screen(const std::string& script)
{
    Eval(script);
    Eval("g_pMainWnd.setContent(Content);");
    ASSERT_NE(m_canvas->Content(), nullptr);
}

void ListCanvasTest::Frame()
{
    GLActiveTable.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    m_canvas->RenderFrame(false);
}

void ListCanvasTest::MoveTo(int x, int y)
{
    m_canvas->ProcessMousePosition(x, y, 0);
}

void ListCanvasTest::Button(RHXu16 button, bool press)
{
    InputEvent e{};
    e.header.type = 0;
    e.header.size = sizeof(InputEvent);
    e.deviceType = kDeviceMouse;
    e.objType = kObjectButton;
    e.objInst = button;
    e.action = press ? 1 : 0;
    m_canvas->ProcessInputEvent(e);
}

void ListCanvasTest::Click(int x, int y, RHXu16 button)
{
    SetGameTime(GetGameTimeMs() + 1000);
    MoveTo(x, y);
    Button(button, true);
    Button(button, false);
}

void ListCanvasTest::DoubleClick(int x, int y)
{
    Click(x, y);
    SetGameTime(GetGameTimeMs() + 100);
    Button(kLeftButton, true);
    Button(kLeftButton, false);
}

void ListCanvasTest::Press(RHXu16 keyCode, RHXu8 modifier)
{
    InputEvent e{};
    e.header.type = 0;
    e.header.size = sizeof(InputEvent);
    e.deviceType = kDeviceKeyboard;
    e.objInst = keyCode;
    e.action = 1;
    e.modifier = modifier;
    m_canvas->ProcessInputEvent(e);
    e.action = 0;
    m_canvas->ProcessInputEvent(e);
}

void ListCanvasTest::Expect(const std::vector<PixelCheck>& checks) const
{
    constexpr int kTolerance = 3;
    m_gl->ExpectPixels(checks, kTolerance);
}

CUIControlBase* ListCanvasTest::Ctrl(const char* name)
{
    return CUIControlBase::AsControl(LookupObject(name));
}
} // namespace UITest
