// The window procedure on SDL events pushed under the offscreen driver: key, character, composition,
// mouse, wheel, focus and window records, as the game interface sees them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "Client/AlertBox.h"
#include "Client/ClientServices.h"
#include "Client/FrameInput.h"
#include "Client/GameInterface.h"
#include "Client/MainWindow.h"
#include "Client/SdlEventTranslation.h"
#include "Common/StringTable.h"
#include "Input/ApplicationActive.h"
#include "Input/ImeManager.h"
#include "Input/InputDevices.h"
#include "Input/InputState.h"
#include "Input/KeyboardLayout.h"
#include "Input/WindowMessage.h"
#include "Platform/Display.h"
#include "Platform/GameEvent.h"
#include "Platform/Process.h"
#include "Script/Console/Console.h"
#include "Video/VideoDevice.h"

namespace
{

const char* Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

class RecordingGame : public CGameInterface
{
  public:
    void RepaintAll() override { ++repaints; }
    void ProcessMouseMoveEvent(const MouseMoveEvent& event) override { moves.push_back(event); }
    void ProcessInputEvent(const InputEvent& event) override { inputs.push_back(event); }
    void ProcessQuitEvent() override { ++quits; }

    std::vector<InputEvent> inputs;
    std::vector<MouseMoveEvent> moves;
    int repaints = 0;
    int quits = 0;
};

class WindowServices : public CClientServices
{
  public:
    float GetGroupVolume(int group) override { return volumes[group]; }
    void SetGroupVolume(int group, float volume) override
    {
        volumes[group] = volume;
        log.push_back("volume " + std::to_string(group) + " " + std::to_string(volume).substr(0, 4));
    }
    void ShowYesNoDialog(const char* text, const char* yes, const char* no) override
    {
        log.push_back(std::string("yes/no ") + text + " | " + yes + " | " + no);
    }
    bool GetMouseLockPoint(RHXi32& x, RHXi32& y) override
    {
        x = 400;
        y = 300;
        return hasLockPoint;
    }
    void GetCursorPosition(RHXi32& x, RHXi32& y) override
    {
        x = cursorX;
        y = cursorY;
    }
    void WarpCursor(RHXi32 x, RHXi32 y) override
    {
        cursorX = x;
        cursorY = y;
        log.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
    }
    void ShowSystemCursor(bool) override {}

    float volumes[4] = {0.8f, 0.5f, 0.5f, 0.5f};
    bool hasLockPoint = true;
    RHXi32 cursorX = 400, cursorY = 300;
    std::vector<std::string> log;
};

class WindowProc : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        ASSERT_TRUE(Platform::GetDisplay().Open());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SetClientServices(&m_services);
        SetGameEventHandler(DispatchToGameInterface);
        InitPlatform(false);
        BuildKeyboardLayoutFrom(UsLayoutKeySyms, nullptr);
        SetModifierBits(0);
    }

    void TearDown() override
    {
        SetWindowActive(true);
        SetMouseLocked(false);
        ShutdownPlatform();
        SetGameEventHandler(nullptr);
        SetClientServices(nullptr);
        SetModifierBits(0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Con::shutdown();
        CStringTable::Destroy();
    }

    static void Key(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void Text(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void Editing(const char* utf8, int start)
    {
        SDL_Event event{};
        event.type = SDL_TEXTEDITING_EXT;
        event.editExt.text = SDL_strdup(utf8);
        event.editExt.start = start;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void Window(SDL_WindowEventID id)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void Button(Uint8 button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.x = 10;
        event.button.y = 20;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void Wheel(Sint32 y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void Pump() { ASSERT_TRUE(PumpMessages()); }

    // "code action modifier 'character'" for each input event.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const InputEvent& e : m_game.inputs)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "%u %u %u %u", e.objInst, e.action, e.modifier, e.ascii);
            keys.push_back(text);
        }
        return keys;
    }

    RecordingGame m_game;
    WindowServices m_services;
};

TEST_F(WindowProc, keysGiveTheirCodesModifiersAndCharacters)
{
    Key(SDL_SCANCODE_RSHIFT, true, KMOD_RSHIFT);
    Key(SDL_SCANCODE_A, true, KMOD_RSHIFT);
    Key(SDL_SCANCODE_RSHIFT, false);
    Key(SDL_SCANCODE_A, true, KMOD_NONE, true);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_KP_ENTER, true);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RCTRL, true, KMOD_RCTRL);
    Key(SDL_SCANCODE_EQUALS, true, KMOD_RCTRL);
    Key(SDL_SCANCODE_RCTRL, false);
    Key(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
    Key(SDL_SCANCODE_LCTRL, false);
    Key(SDL_SCANCODE_HOME, true);
    Key(SDL_SCANCODE_INTERNATIONAL1, true);
    Pump();
    const std::vector<std::string> expected = {
        "118 1 0 0", // right shift: code 118, modifier byte 0
        "33 1 2 65", // 'A' with bit 2 set
        "118 2 0 0", // the release clears the bit
        "33 4 0 97", // a repeat
        "33 2 0 97", // the release
        "86 1 0 13", // numpad enter: extended return
        "3 1 0 13",  // return
        "114 1 0 0", // right control
        "61 1 8 61", // '=' with bit 8
        "114 2 0 0",
        "113 1 0 0", // left control
        "113 2 0 0",
        "14 1 0 0", // home (extended, by its virtual key)
        "0 1 0 0",  // a key without a row: code 0, no character
    };
    EXPECT_EQ(Keys(), expected);
    for (const InputEvent& e : m_game.inputs)
    {
        EXPECT_EQ(e.deviceType, kInputDeviceKeyboard);
        EXPECT_EQ(e.objType, kInputObjectKey);
        EXPECT_EQ(e.fValue, (e.action == kInputActionRelease) ? 0.0f : 1.0f);
    }
    EXPECT_EQ(GetModifierBits(), 0u);
}

TEST_F(WindowProc, capsLockTwiceTogglesTheBitOnAndOff)
{
    Key(SDL_SCANCODE_CAPSLOCK, true);
    Key(SDL_SCANCODE_CAPSLOCK, false);
    Pump();
    EXPECT_EQ(GetKeyboardStateEntry(0x14) & 0x01, 0x01);
    Key(SDL_SCANCODE_B, true);
    Key(SDL_SCANCODE_1, true);
    Pump();
    ASSERT_EQ(m_game.inputs.size(), 4u);
    EXPECT_EQ(m_game.inputs[2].ascii, 'B');
    EXPECT_EQ(m_game.inputs[3].ascii, '1') << "caps lock shifts letters only";
    Key(SDL_SCANCODE_CAPSLOCK, true);
    Pump();
    EXPECT_EQ(GetKeyboardStateEntry(0x14), 0x80) << "down, no longer toggled";
    Key(SDL_SCANCODE_CAPSLOCK, false);
    Pump();
    EXPECT_EQ(GetKeyboardStateEntry(0x14), 0x00);
}

TEST_F(WindowProc, altF4EndsTheReplayAndOpensNoBoxTheCloseRequestOpensTheYesNoBox)
{
    Key(SDL_SCANCODE_LALT, true, KMOD_LALT);
    Key(SDL_SCANCODE_F4, true, KMOD_LALT);
    Pump();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"115 1 0 0"}));
    EXPECT_TRUE(m_services.log.empty());
    Window(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Pump();
    const std::string box = "yes/no Would you like to quit？ | CloseWindow();QuitGame(); | ";
    EXPECT_EQ(m_services.log, (std::vector<std::string>{box, box}));
    EXPECT_EQ(m_game.quits, 0) << "a close request never ends the client by itself";
}

TEST_F(WindowProc, typedTextBecomesCharacterEvents)
{
    Text("a");
    Text(Utf8(u8"中"));
    Text(Utf8(u8"😀é"));
    Pump();
    ASSERT_EQ(m_game.inputs.size(), 3u);
    EXPECT_EQ(m_game.inputs[0].action, kInputActionCharacter);
    EXPECT_EQ(m_game.inputs[0].ascii, 'a');
    EXPECT_EQ(m_game.inputs[1].action, kInputActionCharacter);
    EXPECT_EQ(m_game.inputs[1].ascii, 0xFFD6) << "lead byte sign-extended";
    EXPECT_EQ(m_game.inputs[1].secondByte, 0xFFD0);
    EXPECT_EQ(m_game.inputs[2].ascii, 0xFFA8) << "e acute in GBK; the emoji has no GBK form";
    EXPECT_EQ(m_game.inputs[2].secondByte, 0xFFA6);
}

TEST_F(WindowProc, characterRepeatCountsAndALoneLeadByte)
{
    MainWindowProc(kMsgChar, 'x', 3);
    EXPECT_EQ(m_game.inputs.size(), 3u);
    MainWindowProc(kMsgChar, 'y', 0);
    EXPECT_EQ(m_game.inputs.size(), 3u) << "a repeat count of 0 dispatches nothing";
    MainWindowProc(kMsgChar, 0xD6, 1);
    EXPECT_EQ(m_game.inputs.size(), 3u) << "a lead byte without its trail byte is dropped";
    MainWindowProc(kMsgChar, 'B', 1u | (0x38u << 16));
    EXPECT_EQ(m_game.inputs.size(), 3u) << "Alt+B characters are dropped";
    for (const InputEvent& e : m_game.inputs)
        EXPECT_EQ(e.ascii, 'x');
}

TEST_F(WindowProc, aCompositionArrivesAsOneCharacterEvent)
{
    CImeManager* ime = CImeManager::Get();
    ASSERT_NE(ime, nullptr);
    Editing("zhong", 5);
    Pump();
    EXPECT_TRUE(ime->IsComposing());
    EXPECT_TRUE(IsImeComposing());
    EXPECT_STREQ(ime->GetCompositionText(), "zhong");
    EXPECT_EQ(ime->GetCompositionCursor(), 5u);
    Editing(Utf8(u8"中国"), 1);
    Pump();
    EXPECT_STREQ(ime->GetCompositionText(), "中国");
    EXPECT_EQ(ime->GetCompositionCursor(), 2u) << "one character is two GBK bytes";
    EXPECT_TRUE(m_game.inputs.empty());
    Text(Utf8(u8"中"));
    Pump();
    EXPECT_FALSE(ime->IsComposing());
    EXPECT_FALSE(IsImeComposing());
    ASSERT_EQ(m_game.inputs.size(), 1u);
    EXPECT_EQ(m_game.inputs[0].action, kInputActionCharacter);
    EXPECT_EQ(m_game.inputs[0].ascii, 0xFFD6);
    EXPECT_EQ(m_game.inputs[0].secondByte, 0xFFD0);
}

TEST_F(WindowProc, aLongCompositionIsCutAtACharacterBoundary)
{
    std::u8string longText;
    for (int i = 0; i < 200; ++i)
        longText += u8"中";
    Editing(Utf8(longText.c_str()), 0);
    Pump();
    const char* text = CImeManager::Get()->GetCompositionText();
    EXPECT_EQ(std::strlen(text), 258u) << "129 whole characters within 259 bytes";
    CImeManager::Get()->SwitchOff();
    EXPECT_STREQ(CImeManager::Get()->GetCompositionText(), "");
    EXPECT_FALSE(CImeManager::Get()->IsComposing());
}

TEST_F(WindowProc, wheelStepsAndButtons)
{
    ProcessMouseWheelMessage(60);
    EXPECT_TRUE(m_game.inputs.empty());
    ProcessMouseWheelMessage(-120);
    Wheel(2);
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_RIGHT, false);
    Pump();
    ASSERT_EQ(m_game.inputs.size(), 4u);
    EXPECT_EQ(m_game.inputs[0].objType, kInputObjectWheel);
    EXPECT_EQ(m_game.inputs[0].fValue, -120.0f);
    EXPECT_EQ(m_game.inputs[1].fValue, 240.0f) << "two SDL steps";
    EXPECT_EQ(m_game.inputs[2].objInst, 257);
    EXPECT_EQ(m_game.inputs[2].action, kInputActionPress);
    EXPECT_EQ(m_game.inputs[3].action, kInputActionRelease);
    EXPECT_FALSE(IsMouseButtonDown(1));
}

TEST_F(WindowProc, focusLossReleasesHeldButtonsAndMutesTheGroupsRegainingRestoresThem)
{
    Button(SDL_BUTTON_LEFT, true);
    Pump();
    ASSERT_TRUE(IsMouseButtonDown(0));
    m_game.inputs.clear();
    m_services.volumes[2] = 0.25f;
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_FALSE(IsWindowActive());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "allowed with another window in front";
    ASSERT_EQ(m_game.inputs.size(), 1u);
    EXPECT_EQ(m_game.inputs[0].objInst, 256);
    EXPECT_EQ(m_game.inputs[0].action, kInputActionRelease);
    EXPECT_EQ(m_game.inputs[0].fValue, 0.0f);
    EXPECT_EQ(m_services.log,
              (std::vector<std::string>{"volume 0 0.00", "volume 2 0.00", "volume 3 0.00", "volume 1 0.00"}));
    m_services.log.clear();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_TRUE(m_services.log.empty()) << "already muted";
    SetModifierBits(kModLeftShift);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    EXPECT_TRUE(IsWindowActive());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "refused while the client is in front";
    EXPECT_EQ(m_services.log,
              (std::vector<std::string>{"volume 0 0.80", "volume 2 0.25", "volume 3 0.25", "volume 1 0.25"}));
    EXPECT_EQ(GetModifierBits(), 0u) << "device input activation resets the modifiers";
    EXPECT_GE(m_game.repaints, 1);
    EXPECT_EQ(m_game.inputs.size(), 1u);
}

TEST_F(WindowProc, aLockedMouseReportsRelativeMotionAndIsPutBack)
{
    SetMouseLocked(true);
    m_services.log.clear();
    m_services.cursorX = 405;
    PollCursor();
    ASSERT_EQ(m_game.inputs.size(), 1u);
    EXPECT_EQ(m_game.inputs[0].objType, kInputObjectXAxis);
    EXPECT_EQ(m_game.inputs[0].action, kInputActionMove);
    EXPECT_EQ(m_game.inputs[0].fValue, 5.0f);
    EXPECT_EQ(m_services.log, (std::vector<std::string>{"warp 400 300"}));
    // Locked, the move messages post no positions; unlocked they do.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = -3;
    SDL_PushEvent(&motion);
    Pump();
    EXPECT_TRUE(m_game.moves.empty());
    SetMouseLocked(false);
    SDL_PushEvent(&motion);
    Pump();
    ASSERT_EQ(m_game.moves.size(), 1u);
    EXPECT_EQ(m_game.moves[0].xPos, 7);
    EXPECT_EQ(m_game.moves[0].yPos, -3);
}

TEST_F(WindowProc, displayChangesRecordTheClientSize)
{
    const struct
    {
        RHXi32 width, height, clientWidth, clientHeight, restoredWidth, restoredHeight;
    } cases[] = {
        {800, 600, 800, 588, 800, 588},
        {1024, 768, 1024, 754, 1024, 754},
        {0, 0, 0, 0, 1024, 754},
        {1280, 0, 1280, 0, 1024, 754},
    };
    for (const auto& c : cases)
    {
        MainWindowProc(kMsgDisplayChange, 32, MakeLParam(c.width, c.height));
        RHXi32 w = -1, h = -1;
        Platform::GetWindowClientSize(w, h);
        EXPECT_EQ(w, c.clientWidth) << c.width;
        EXPECT_EQ(h, c.clientHeight) << c.width;
        Platform::GetRestoredWindowSize(w, h);
        EXPECT_EQ(w, c.restoredWidth) << c.width;
        EXPECT_EQ(h, c.restoredHeight) << c.width;
    }
}

TEST_F(WindowProc, aQuitRequestEndsThePumpAndDispatchesTheQuitEvent)
{
    Key(SDL_SCANCODE_A, true);
    PostQuit(0);
    ProcessFrameInput();
    EXPECT_EQ(m_game.quits, 1);
    EXPECT_EQ(m_game.inputs.size(), 1u);
}

TEST_F(WindowProc, deactivationClearsTheRenderGateInFullScreenAndResumeSetsIt)
{
    OnApplicationDeactivate(false);
    EXPECT_TRUE(IsApplicationActive());
    OnApplicationDeactivate(true);
    EXPECT_FALSE(IsApplicationActive());
    SetModifierBits(kModRightAlt);
    const int repaints = m_game.repaints;
    ResumeInput();
    EXPECT_TRUE(IsApplicationActive());
    EXPECT_EQ(GetModifierBits(), 0u);
    EXPECT_EQ(m_game.repaints, repaints + 1);
    EXPECT_EQ(VideoHooks.resumeInput, &ResumeInput);
    EXPECT_EQ(VideoHooks.deactivateInput, &OnApplicationDeactivate);
}

TEST_F(WindowProc, desktopResolutionAndDeviceScriptFunctions)
{
    const DisplayCaps& caps = GetDisplayCaps();
    EXPECT_GT(caps.width, 0);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "%d %d %d %d", caps.width, caps.height, caps.bitsPerPixel,
                  caps.refreshRate);
    EXPECT_STREQ(GetDesktopResolutionText(), expected);
}

} // namespace

namespace
{

TEST(AlertBox, headlessBoxesWriteToStandardErrorAndTakeTheirDefaultAnswer)
{
    const bool was = GetAlertsToStderr();
    SetAlertsToStderr(true);
    testing::internal::CaptureStderr();
    AlertOK("Caption", "the text");
    const bool retry = AlertRetry("Error!", "again?");
    const std::string written = testing::internal::GetCapturedStderr();
    SetAlertsToStderr(was);
    EXPECT_FALSE(retry) << "Cancel";
    EXPECT_EQ(written, "Caption the text\nError! again?\n");
}
} // namespace
