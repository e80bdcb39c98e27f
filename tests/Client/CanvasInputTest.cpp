// Scripted input end to end: SDL mouse and key events pushed under the offscreen driver, translated
// by the shell's pump, reach a script-built screen on the canvas: a button's command runs and a
// text control receives the typed characters.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "Client/ClientServices.h"
#include "Client/GameInterface.h"
#include "Client/MainWindow.h"
#include "Common/StringTable.h"
#include "Input/InputState.h"
#include "Input/KeyboardLayout.h"
#include "Platform/Display.h"
#include "Platform/GameEvent.h"
#include "Script/Console/Console.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"

namespace
{
// A button of the test: a release over it runs its command.
class TestButton : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CUIClass<TestButton> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods() {}
    void OnMouseUp(const UIEvent&) override { RunScript(GetCommand()); }
};
CUIClass<TestButton> TestButton::sClassRecord("E2ETestButton");

// A text control of the test: keeps the characters it is given.
class TestText : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CUIClass<TestText> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods() {}
    bool OnKeyChar(const UIEvent& e) override
    {
        typed += char(e.character);
        return true;
    }
    std::string typed;
};
CUIClass<TestText> TestText::sClassRecord("E2ETestText");

// The game interface of the shell, reduced to its input path: every input event and mouse
// position goes to the canvas.
class CanvasGame : public CGameInterface
{
  public:
    void ProcessMouseMoveEvent(const MouseMoveEvent& e) override
    {
        if (CUIMainWnd* canvas = CUIMainWnd::Instance())
            canvas->ProcessMousePosition(e.xPos, e.yPos, e.modifier);
    }
    void ProcessInputEvent(const InputEvent& e) override
    {
        if (CUIMainWnd* canvas = CUIMainWnd::Instance())
            canvas->ProcessInputEvent(e);
    }
};

class CanvasInput : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        registerUIStyleType();
        Con::init();
        CreateRootSets();
        ASSERT_TRUE(Platform::GetDisplay().Open());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SetClientServices(&m_services);
        SetGameEventHandler(DispatchToGameInterface);
        InitPlatform(false);
        BuildKeyboardLayoutFrom(UsLayoutKeySyms, nullptr);
        SetModifierBits(0);
        m_canvas = new CUIMainWnd;
        m_canvas->m_extent = {800, 600};
        ASSERT_TRUE(m_canvas->RegisterWithName("g_pMainWnd"));
        Con::evaluate(
            "new CUIStyle(style_default) {};"
            "new CUIStyle(E2EProfile) { modal = true; canKeyFocus = true; };"
            "function PushHotKeyMap() {} function AddOpenWndNum() {}"
            "new CUIControlBase(Screen) { extent = \"800 600\";"
            " new E2ETestButton(OkButton) { profile = E2EProfile; position = \"100 100\"; extent = \"80 30\";"
            "  command = \"$clicked = $clicked + 1;\"; };"
            " new E2ETestText(Name) { profile = E2EProfile; position = \"100 200\"; extent = \"200 30\"; }; };"
            "g_pMainWnd.setContent(Screen); $clicked = 0;");
    }

    void TearDown() override
    {
        m_canvas->DeleteObject();
        SetMouseLocked(false);
        ShutdownPlatform();
        SetGameEventHandler(nullptr);
        SetClientServices(nullptr);
        SetModifierBits(0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        DeleteRootSets();
        Con::shutdown();
        Con::clearTypes();
        CStringTable::Destroy();
    }

    static void MoveTo(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void Button(bool down, int x, int y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void Text(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    CanvasGame m_game;
    CClientServices m_services;
    CUIMainWnd* m_canvas = nullptr;
};
} // namespace

TEST_F(CanvasInput, aClickRunsTheButtonsCommandAndTypedTextReachesTheFocusedControl)
{
    MoveTo(120, 110);
    Button(true, 120, 110);
    Button(false, 120, 110);
    ASSERT_TRUE(PumpMessages());
    EXPECT_EQ(m_canvas->GetMouseOverControl(), CUIControlBase::AsControl(LookupObject("OkButton")));
    EXPECT_STREQ(Con::getVariable("$clicked"), "1");

    auto* name = static_cast<TestText*>(CUIControlBase::AsControl(LookupObject("Name")));
    ASSERT_NE(name, nullptr);
    name->FocusSelf();
    ASSERT_EQ(m_canvas->GetFirstResponder(), name);
    Text("hi");
    ASSERT_TRUE(PumpMessages());
    EXPECT_EQ(name->typed, "hi");
}
