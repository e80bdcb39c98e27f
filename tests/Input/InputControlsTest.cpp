// The clipboard's GBK text, the text conversions, the input-device script functions and the IME
// manager's layout check, composition refusal and switch-off.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Input/Clipboard.h"
#include "Input/GbkText.h"
#include "Input/ImeManager.h"
#include "Input/InputDevices.h"
#include "Input/InputState.h"
#include "Input/WindowMessage.h"
#include "Platform/Display.h"
#include "Platform/ImeControl.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{

const char* Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

class InputControls : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
    }
    void TearDown() override
    {
        Con::shutdown();
        CStringTable::Destroy();
        ResetImeLayoutSystem();
        SetImeTextInputHook(nullptr);
        ClearWindowMessages();
        ClearImeContext();
    }
};

TEST(GbkText, conversionsKeepWhatTheyCanAndNeverOverrun)
{
    const struct
    {
        const char* utf8;
        const char* gbk;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {Utf8(u8"中文abc"), "中文abc"},
        {"a\xff\xfe"
         "b",
         "ab"},             // bytes that start no UTF-8 sequence
        {"a\xe4\xb8", "a"}, // a cut sequence at the end
        {"\xc0\xaf"
         "x",
         "x"}, // an overlong form
        {"\xed\xa0\x80"
         "y",
         "y"},               // a lone surrogate
        {Utf8(u8"😀z"), "z"}, // no GBK form
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToGbk(c.utf8, std::strlen(c.utf8)), c.gbk) << c.utf8;
    EXPECT_EQ(GbkToUtf8("中文abc", std::strlen("中文abc")), Utf8(u8"中文abc"));
    EXPECT_EQ(GbkToUtf8("ab\xd6", 3), "ab") << "a lead byte without its trail byte";
    EXPECT_EQ(GbkToUtf8("\xd6\x20z", 3), " z") << "a lead byte with an invalid trail byte";
    EXPECT_EQ(GbkToUtf8(nullptr, 4), "");
    EXPECT_EQ(Utf8ToGbk(nullptr, 4), "");
}

TEST_F(InputControls, clipboardTextRoundTripsInGbk)
{
    ASSERT_TRUE(Platform::GetDisplay().Open());
    EXPECT_TRUE(SetClipboardText("中文 text"));
    EXPECT_STREQ(GetClipboardText(), "中文 text");
    char* utf8 = SDL_GetClipboardText();
    EXPECT_STREQ(utf8, Utf8(u8"中文 text")) << "the window system holds UTF-8";
    SDL_free(utf8);

    SDL_SetClipboardText("ok\xff"
                         "\xe4\xb8");
    EXPECT_STREQ(GetClipboardText(), "ok");
    EXPECT_TRUE(SetClipboardText(""));
    EXPECT_STREQ(GetClipboardText(), "");
    EXPECT_FALSE(SetClipboardText(nullptr));
}

TEST_F(InputControls, deviceFunctionsAnswerAsNoDeviceIsEverOpen)
{
    for (const char* name : {"activateKeyboard", "enableMouse", "enableJoystick"})
        EXPECT_FALSE(Con::textIsTrue(Con::callFunction(1, name))) << name;
    for (const char* name : {"deactivateKeyboard", "disableMouse", "disableJoystick", "deactivateDirectInput"})
        EXPECT_STREQ(Con::callFunction(1, name), "") << name;
    SetModifierBits(kModLeftShift | kModRightAlt);
    Con::callFunction(1, "activateDirectInput");
    EXPECT_EQ(GetModifierBits(), 0u);
    EXPECT_FALSE(IsDeviceInputActive());

    ConsoleCapture capture;
    Con::callFunction(2, "enableMouse", "x");
    EXPECT_TRUE(capture.Contains("enableMouse()")) << "the usage text";
}

TEST_F(InputControls, activateWindowInputPostsAnActivation)
{
    static int raised = 0;
    SetRaiseMainWindowHook([] { ++raised; });
    ActivateWindowInput();
    SetRaiseMainWindowHook(nullptr);
    EXPECT_EQ(raised, 1);
    WindowMessage message{};
    ASSERT_TRUE(TakeWindowMessage(&message));
    EXPECT_EQ(message.message, kMsgActivate);
    EXPECT_EQ(message.wParam, 1u);
}

// A layout system of a given list: true entries are IMEs; the first is active at the start.
std::vector<bool> gLayoutIsIme;
RHXu32 gActive = 0;

void InstallLayouts(std::vector<bool> layouts)
{
    gLayoutIsIme = std::move(layouts);
    gActive = 0;
    SetImeLayoutSystem(ImeLayoutSystem{
        [] { return static_cast<bool>(gLayoutIsIme[gActive]); },
        [] { return static_cast<int>(gLayoutIsIme.size()); },
        [] { gActive = (gActive + 1) % gLayoutIsIme.size(); },
        [] { return gActive; },
        [](RHXu32 layout) { gActive = layout; },
        [] { return "Pinyin input"; },
    });
}

TEST_F(InputControls, theLayoutCheckLeavesAPlainLayoutActiveOrKeepsTheImeWhenAllAreImes)
{
    CImeManager& ime = *CImeManager::Get();
    InstallLayouts({true, false});
    {
        ConsoleCapture capture;
        SetImePresent(false);
        ime.Init();
        EXPECT_EQ(capture.Lines().size(), 2u) << "Initialize IME Manager, no find IME system";
        EXPECT_TRUE(capture.Contains("Initialize IME Manager"));
        EXPECT_TRUE(capture.Contains("no find IME system"));
    }
    EXPECT_EQ(gActive, 1u) << "the US layout";
    EXPECT_FALSE(ime.IsImeActive());
    EXPECT_FALSE(ime.IsCheckArmed());
    EXPECT_FALSE(ime.AcceptsLanguageChange());
    EXPECT_TRUE(ime.OnComposition(kCompString));

    InstallLayouts({true, true, true});
    gActive = 1;
    ime.Init();
    EXPECT_EQ(gActive, 1u) << "the layout that was active";
    EXPECT_TRUE(ime.AllLayoutsAreImes());
    EXPECT_TRUE(ime.IsImeActive());
    SetImeContextComposition("zhong", 5);
    EXPECT_FALSE(ime.OnComposition(kCompString | kCompCursorPos)) << "every later composition is cancelled";
    EXPECT_STREQ(ime.GetCompositionText(), "");
    ime.OnInputLanguageChange();
    EXPECT_STREQ(ime.GetShortName(), "Piny");

    // The check acts only while armed: EnableIme after start-up changes nothing.
    InstallLayouts({true, false});
    Con::callFunction(1, "EnableIme");
    EXPECT_EQ(gActive, 0u);
    ResetImeLayoutSystem();
    ime.Init();
    EXPECT_FALSE(ime.AllLayoutsAreImes()) << "the platform answer: no IME layouts";
    EXPECT_TRUE(ime.OnComposition(kCompString));
}

TEST_F(InputControls, imeOpenAndSwitchOffRestartTextInputAndClearTheComposition)
{
    CImeManager& ime = *CImeManager::Get();
    ResetImeLayoutSystem();
    ime.Init();
    static std::string calls;
    calls.clear();
    SetImeTextInputHook([](bool on) { calls += on ? "on " : "off "; });
    SetImeContextComposition("ni", 2);
    ime.BeginComposition();
    ime.OnComposition(kCompString | kCompCursorPos);
    EXPECT_STREQ(ime.GetCompositionText(), "ni");
    Con::callFunction(2, "ImeTurnOnOff", "false");
    EXPECT_EQ(calls, "off on ");
    EXPECT_FALSE(ime.IsComposing());
    EXPECT_STREQ(ime.GetCompositionText(), "");
    EXPECT_EQ(ime.GetCompositionCursor(), 0u);
    Con::callFunction(2, "ImeTurnOnOff", "true");
    EXPECT_EQ(calls, "off on on ");
    ime.OnNotify(kNotifyOpenCandidate);
    EXPECT_TRUE(ime.AreCandidatesOpen());
    EXPECT_EQ(ime.GetCandidateCount(), 0u);
    ime.OnNotify(kNotifyCloseCandidate);
    EXPECT_FALSE(ime.AreCandidatesOpen());
    ime.OnNotify(kNotifySetConversionMode);
    EXPECT_FALSE(ime.IsFullShape());
    EXPECT_FALSE(ime.IsSymbolMode());
}

TEST(ImeText, copiesAreCutAtACharacterBoundary)
{
    char buffer[6];
    CopyGbkCut(buffer, sizeof(buffer), "ab中文");
    EXPECT_STREQ(buffer, "ab中");
    CopyGbkCut(buffer, sizeof(buffer), "a中文");
    EXPECT_STREQ(buffer, "a中文");
    CopyGbkCut(buffer, sizeof(buffer), "abcd\xd6");
    EXPECT_STREQ(buffer, "abcd\xd6") << "a lone lead byte at the end is one byte";
}

} // namespace
