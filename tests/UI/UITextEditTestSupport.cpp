// Fixtures of the text edit tests.
#include "UITextEditTestSupport.h"

#include "Graphics/GrafX/GSurface.h"
#include "Input/ImeManager.h"
#include "Input/InputState.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace UITest
{
void TextEditTest::SetUp()
{
    GLConsoleTest::SetUp();
    InstallFont(12);
    InstallFont(10);
    DeclareDefaultProfile();
    CanvasHooks = UICanvasHooks{};
    CanvasHooks.isTextEdit = CUITextEdit::IsTextEdit;
    TextEditHooks = UITextEditHooks{};
    SetImeComposing(false);
    CImeManager::Get()->SwitchOff();
    Eval("$isreplaymiliao = 1; function PushHotKeyMap() {} function PopHotKeyMap() { $popped++; } function "
         "AddOpenWndNum() {}"
         "new CUIStyle(EditProfile) { fontType = \"Pinned\"; fontSize = 12; canKeyFocus = true; modal = true;"
         " fontColor = \"250 250 250 255\"; fontColorHL = \"0 0 0 255\"; fillColorHL = \"0 200 0 255\";"
         " fontColorNA = \"90 90 90 255\"; justify = \"left\"; };");
    m_canvas = new CUIMainWnd;
    m_canvas->m_extent = {800, 600};
    ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
}

void TextEditTest::TearDown()
{
    m_canvas->DeleteObject();
    CanvasHooks = UICanvasHooks{};
    TextEditHooks = UITextEditHooks{};
    SetImeComposing(false);
    CImeManager::Get()->SwitchOff();
    DeleteRootSets();
    gResourceManager->Purge();
    GLConsoleTest::TearDown();
}

void TextEditTest::Screen(const std::string& controls)
{
    Eval("new CUIControlBase(ScreenRoot) { extent = \"800 600\"; " + controls + " };");
    m_canvas->SetContentControl(dynamic_cast<CUIControlBase*>(LookupObject("ScreenRoot")));
}

void TextEditTest::EditScreen(const std::string& fields)
{
    Screen("new CUITextEdit(Edit) { profile = EditProfile; position = \"2 2\"; extent = \"60 20\"; " + fields + " };");
}

CUITextEdit* TextEditTest::Edit(const char* name)
{
    return dynamic_cast<CUITextEdit*>(LookupObject(name));
}

void TextEditTest::MoveTo(int x, int y)
{
    m_canvas->SetCursorPosition({static_cast<RHXf32>(x), static_cast<RHXf32>(y)});
}

void TextEditTest::Press(int x, int y)
{
    MoveTo(x, y);
    InputEvent e{};
    e.deviceType = 1;
    e.objType = 2;
    e.objInst = 256;
    e.action = 1;
    m_canvas->ProcessInputEvent(e);
}

void TextEditTest::Release()
{
    InputEvent e{};
    e.deviceType = 1;
    e.objType = 2;
    e.objInst = 256;
    e.action = 0;
    m_canvas->ProcessInputEvent(e);
}

void TextEditTest::DragBy(int dx)
{
    InputEvent e{};
    e.deviceType = 1;
    e.objType = 523;
    e.fValue = static_cast<RHXf32>(dx);
    m_canvas->ProcessInputEvent(e);
}

void TextEditTest::Click(int x, int y)
{
    Press(x, y);
    Release();
}

bool TextEditTest::Key(RHXu16 code, RHXu8 modifier, RHXu16 character)
{
    InputEvent e{};
    e.deviceType = 2;
    e.objType = 10;
    e.objInst = code;
    e.action = 1;
    e.modifier = modifier;
    e.ascii = character;
    return m_canvas->ProcessInputEvent(e);
}

void TextEditTest::Type(const std::string& gbk)
{
    for (size_t i = 0; i < gbk.size(); ++i)
    {
        InputEvent e{};
        e.deviceType = 2;
        e.action = 5;
        e.ascii = static_cast<RHXu8>(gbk[i]);
        if (static_cast<RHXu8>(gbk[i]) >= 0x81 && i + 1 < gbk.size())
            e.secondByte = static_cast<RHXu8>(gbk[++i]);
        m_canvas->ProcessInputEvent(e);
    }
}

void TextEditTest::Render()
{
    GLActiveTable.glClearColor(0.0f, 0.0f, 200.0f / 255.0f, 1.0f);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    CRectI all;
    all.Set(0, 0, m_gl.Width(), m_gl.Height());
    GSurface::setClipRect(all);
    m_canvas->RenderChildren({0, 0}, all);
}
} // namespace UITest
