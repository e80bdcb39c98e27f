// Fixtures of the canvas tests.
#include "UIMainWndTestSupport.h"

#include "Script/Objects/ObjectRegistry.h"

namespace UITest
{
CUIClass<Recorder> Recorder::sClassRecord("UITestRecorder");

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

void Recorder::Note(const std::string& what)
{
    Log().push_back(std::string(GetName() ? GetName() : "?") + "." + what);
}

void Recorder::OnMouseDown(const UIEvent& e)
{
    Note("MouseDown#" + std::to_string(e.clickCount));
    if (deleteOnDown)
        DeleteWhenSafe();
}
void Recorder::OnMouseUp(const UIEvent&)
{
    Note("MouseUp");
}
void Recorder::OnMouseDragged(const UIEvent&)
{
    Note("Dragged");
}
void Recorder::OnRightMouseDown(const UIEvent& e)
{
    Note("RightDown#" + std::to_string(e.clickCount));
}
void Recorder::OnRightMouseUp(const UIEvent&)
{
    Note("RightUp");
}
void Recorder::OnMiddleMouseDown(const UIEvent& e)
{
    Note("MiddleDown#" + std::to_string(e.clickCount));
}
void Recorder::OnMouseMove(const UIEvent&)
{
    Note("Move");
}
void Recorder::OnMouseEnter(const UIEvent&)
{
    Note("Enter");
    if (deleteOnEnter)
        DeleteWhenSafe();
}
void Recorder::OnMouseLeave(const UIEvent&)
{
    Note("Leave");
}
bool Recorder::OnWheelUp(const UIEvent&)
{
    Note("WheelUp");
    return true;
}
bool Recorder::OnWheelDown(const UIEvent&)
{
    Note("WheelDown");
    return true;
}
bool Recorder::OnKeyDown(const UIEvent& e)
{
    Note("KeyDown" + std::to_string(e.keyCode));
    return e.keyCode == 3;
}
bool Recorder::OnKeyUp(const UIEvent& e)
{
    Note("KeyUp" + std::to_string(e.keyCode));
    return false;
}
bool Recorder::OnKeyRepeat(const UIEvent& e)
{
    Note("Repeat" + std::to_string(e.keyCode));
    return false;
}
bool Recorder::OnKeyChar(const UIEvent& e)
{
    Note("Char" + std::to_string(e.character));
    return true;
}
void Recorder::OnAcceleratorDown(RHXu32 index)
{
    Note("AccDown" + std::to_string(index));
}
void Recorder::OnAcceleratorUp(RHXu32 index)
{
    Note("AccUp" + std::to_string(index));
}
void Recorder::RebuildAccelerators()
{
    if (acceleratorKey)
        if (CUIMainWnd* canvas = CUIMainWnd::Instance())
            canvas->AddAcceleratorKey(this, 0, acceleratorKey, 0);
    CUIControlBase::RebuildAccelerators();
}

void CanvasTest::SetUp()
{
    ConsoleTest::SetUp();
    InstallFont(12);
    DeclareDefaultProfile();
    CanvasHooks = UICanvasHooks{};
    Log().clear();
    Eval("function PushHotKeyMap() {} function AddOpenWndNum() {}");
    m_canvas = new CUIMainWnd;
    m_canvas->m_extent = {800, 600};
    ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
    ASSERT_EQ(CUIMainWnd::Instance(), m_canvas);
}

void CanvasTest::TearDown()
{
    if (m_canvas)
        m_canvas->DeleteObject();
    CanvasHooks = UICanvasHooks{};
    ConsoleTest::TearDown();
}

void CanvasTest::Screen()
{
    Eval("new CUIStyle(RecProfile) { modal = true; };"
         "new CUIStyle(TabRecProfile) { modal = true; tab = true; canKeyFocus = true; };"
         "new UITestRecorder(Content) { extent = \"800 600\";"
         " new UITestRecorder(A) { profile = RecProfile; position = \"0 0\"; extent = \"300 300\"; };"
         " new UITestRecorder(B) { profile = RecProfile; position = \"300 0\"; extent = \"300 300\"; };"
         " new UITestRecorder(Edit) { profile = TabRecProfile; position = \"0 400\"; extent = \"100 30\"; };"
         " new UITestRecorder(Edit2) { profile = TabRecProfile; position = \"200 400\"; extent = \"100 30\"; }; };"
         "g_pMainWnd.setContent(Content);"
         "Edit.SetActive(true); Edit2.SetActive(true);");
    ASSERT_EQ(m_canvas->Content(), Ctrl("Content"));
}

CUIControlBase* CanvasTest::Ctrl(const char* name)
{
    return CUIControlBase::AsControl(LookupObject(name));
}
} // namespace UITest
