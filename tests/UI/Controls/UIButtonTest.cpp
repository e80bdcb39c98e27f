// Buttons on a script-built screen driven through the canvas: the click rule with the capture
// memory, right clicks, radio groups, toggles bound to variables, keys, disabled buttons, sounds,
// help buttons, multiple clicks, stale presses and a button deleted by its own command.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Input/InputState.h"
#include "InputEvents.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButton.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UICheckBox.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMainWnd.h"
#include "UIMainWndTestSupport.h"
#include "UITestSupport.h"

using UITest::CanvasTest;

namespace
{
using namespace TestInput;

constexpr RHXu16 kLeft = 256;
constexpr RHXu16 kRight = 257;

std::vector<std::pair<std::string, int>>& Sounds()
{
    static std::vector<std::pair<std::string, int>> sounds;
    return sounds;
}

void RecordSound(const char* name, RHXi32 mode)
{
    Sounds().emplace_back(name, mode);
}

int gHelpClosed = 0;
void RecordHelpClosed()
{
    ++gHelpClosed;
}

class ButtonTest : public CanvasTest
{
  protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        Sounds().clear();
        gHelpClosed = 0;
        UIControlHooks::SetSoundPlayer(RecordSound);
        CUISkinButtonCore::SetHelpClosedHandler(RecordHelpClosed);
        UITest::SetGameTime(GetGameTimeMs() + 10000);
    }
    void TearDown() override
    {
        UIControlHooks::SetSoundPlayer(nullptr);
        CUISkinButtonCore::SetHelpClosedHandler(nullptr);
        CanvasTest::TearDown();
    }
    // The script's controls inside a full-screen content; every button profile is modal.
    void Build(const std::string& controls)
    {
        Eval("new CUIStyle(BtnProfile) { modal = true; SoundButtonDown = \"snd_down\";"
             " SoundButtonOver = \"snd_over\"; SoundRightMouseDown = \"snd_right\"; };"
             "new CUIStyle(FocusBtnProfile) { modal = true; canKeyFocus = true; };"
             "new CUIControlBase(Content) { extent = \"800 600\"; " +
             controls + " };");
        Eval("g_pMainWnd.setContent(Content);");
        ASSERT_EQ(m_canvas->Content(), Ctrl("Content"));
    }
    void MoveTo(int x, int y) { m_canvas->ProcessMousePosition(x, y, 0); }
    void Press(RHXu16 button = kLeft) { m_canvas->ProcessInputEvent(Button(button, true)); }
    void Release(RHXu16 button = kLeft) { m_canvas->ProcessInputEvent(Button(button, false)); }
    void Click(int x, int y)
    {
        MoveTo(x, y);
        Press();
        Release();
        UITest::SetGameTime(GetGameTimeMs() + 1000); // the next press counts from 1 again
    }
    static CUIButtonBase* Btn(const char* name) { return dynamic_cast<CUIButtonBase*>(Ctrl(name)); }
    static std::string Var(const char* name) { return Con::getVariable(name); }
};

TEST_F(ButtonTest, aClickNeedsThePressAndTheReleaseOverTheButtonAndSurvivesLeavingAndComingBack)
{
    Build("new CUIButtonBase(Push) { profile = BtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " command = \"$clicks++;\"; };");
    Eval("$clicks = 0; $ups = 0; function Push::OnLeftMouseUp(%this, %x, %y) { $ups++; $upAt = %x SPC %y; }");
    MoveTo(20, 20);
    Press();
    EXPECT_TRUE(Btn("Push")->IsPressed());
    MoveTo(300, 300); // out: the button pops up while the pointer is outside
    EXPECT_FALSE(Btn("Push")->IsPressed());
    MoveTo(30, 25); // back with the button held
    EXPECT_TRUE(Btn("Push")->IsPressed());
    Release();
    EXPECT_EQ(Var("$clicks"), "1");
    EXPECT_EQ(Var("$ups"), "1");
    EXPECT_EQ(Var("$upAt"), "30 25");
    EXPECT_FALSE(Btn("Push")->IsPressed());

    // Released outside: no click and no "OnLeftMouseUp".
    UITest::SetGameTime(GetGameTimeMs() + 1000);
    MoveTo(20, 20);
    Press();
    MoveTo(300, 300);
    Release();
    EXPECT_EQ(Var("$clicks"), "1");
    EXPECT_EQ(Var("$ups"), "1");
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
}

TEST_F(ButtonTest, theRightButtonRunsItsCommandAndTheHoverCommandsRunOnEnterAndLeave)
{
    Build("new CUIButtonBase(Push) { profile = BtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " RightMouseCommand = \"$right = $ThisControl;\"; MouseOverCommand = \"$over++;\";"
          " MouseLeaveCommand = \"$leave++;\"; command = \"$clicks++;\"; };");
    Eval("$over = 0; $leave = 0; $clicks = 0;");
    MoveTo(20, 20);
    EXPECT_EQ(Var("$over"), "1");
    EXPECT_TRUE(Btn("Push")->IsHovered());
    Press(kRight);
    Release(kRight);
    EXPECT_EQ(Var("$right"), std::to_string(Ctrl("Push")->GetId()));
    EXPECT_EQ(Var("$clicks"), "0") << "the right button does not click";
    MoveTo(400, 400);
    EXPECT_EQ(Var("$leave"), "1");
    EXPECT_FALSE(Btn("Push")->IsHovered());
    // Sounds: the hover sound (mode 1) and the profile's over sound on entering, the right-down
    // sound on the right press; all profile sounds in mode 2.
    const std::vector<std::pair<std::string, int>> expected = {{"GUI_0003", 1}, {"snd_over", 2}, {"snd_right", 2}};
    EXPECT_EQ(Sounds(), expected);
}

TEST_F(ButtonTest, radioButtonsOfOneGroupUncheckEachOtherAndLeaveOtherGroupsAndTheVariableAlone)
{
    Build("new CUIRadioButton(R1) { profile = BtnProfile; position = \"0 0\"; extent = \"50 20\"; groupNum = 1;"
          " variable = \"$radio\"; };"
          "new CUIRadioButton(R2) { profile = BtnProfile; position = \"0 30\"; extent = \"50 20\"; groupNum = 1; };"
          "new CUIRadioButton(R3) { profile = BtnProfile; position = \"0 60\"; extent = \"50 20\"; groupNum = 1; };"
          "new CUIRadioButton(Other) { profile = BtnProfile; position = \"0 90\"; extent = \"50 20\";"
          " groupNum = 2; };");
    Eval("R2.SetChecked(true); Other.SetChecked(true);");
    Click(10, 10);
    Click(10, 10); // a second click leaves it checked
    EXPECT_TRUE(Btn("R1")->IsCheckedFlag());
    EXPECT_FALSE(Btn("R2")->IsCheckedFlag());
    EXPECT_FALSE(Btn("R3")->IsCheckedFlag());
    EXPECT_TRUE(Btn("Other")->IsCheckedFlag());
    EXPECT_EQ(Var("$radio"), "");
    Click(10, 70);
    EXPECT_FALSE(Btn("R1")->IsCheckedFlag());
    EXPECT_TRUE(Btn("R3")->IsCheckedFlag());
    // A radio button alone in its group simply checks.
    Click(10, 100);
    EXPECT_TRUE(Btn("Other")->IsCheckedFlag());
    // SetChecked neither notifies the group nor writes anything.
    Eval("R2.SetChecked(true);");
    EXPECT_TRUE(Btn("R3")->IsCheckedFlag());
}

TEST_F(ButtonTest, aToggleReadsItsVariableAtEveryWakeAndWritesItAtEveryClick)
{
    Eval("$Opt::Sound = 1;");
    Build("new CUICheckBox(Toggle) { profile = BtnProfile; position = \"0 0\"; extent = \"50 20\";"
          " variable = \"$Opt::Sound\"; };"
          "new CUICheckBox(Fresh) { profile = BtnProfile; position = \"0 30\"; extent = \"50 20\";"
          " variable = \"$Opt::NotYet\"; IsChecked = true; };");
    EXPECT_TRUE(Btn("Toggle")->IsCheckedFlag());
    EXPECT_FALSE(Btn("Fresh")->IsCheckedFlag()) << "a variable that does not exist yet reads false";
    Click(10, 10);
    EXPECT_EQ(Var("$Opt::Sound"), "0");
    EXPECT_EQ(Eval("return Toggle.getValue();"), "0");
    Click(10, 10);
    EXPECT_EQ(Var("$Opt::Sound"), "1");
    Eval("Toggle.setValue(\"false\");");
    EXPECT_EQ(Var("$Opt::Sound"), "0");
    // Sleep clears the state; the next wake reads the variable again.
    Eval("$Opt::Sound = 1;");
    Ctrl("Content")->SleepTree();
    EXPECT_FALSE(Btn("Toggle")->IsCheckedFlag());
    Ctrl("Content")->WakeUp();
    EXPECT_TRUE(Btn("Toggle")->IsCheckedFlag());
}

TEST_F(ButtonTest, returnAndSpaceClickAFocusedButtonOnlyWithoutModifiers)
{
    Build("new CUIButtonBase(Push) { profile = FocusBtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " command = \"$clicks++;\"; };");
    Eval("$clicks = 0;");
    Ctrl("Push")->FocusSelf();
    ASSERT_EQ(m_canvas->GetFirstResponder(), Ctrl("Push"));
    struct Case
    {
        RHXu16 key;
        RHXu8 modifier;
        bool clicks;
    };
    const Case cases[] = {{3, 0, true}, {10, 0, true}, {3, 1, false}, {10, 4, false}, {20, 0, false}};
    int expected = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        m_canvas->ProcessInputEvent(Key(c.key, 1, c.modifier));
        m_canvas->ProcessInputEvent(Key(c.key, 2, c.modifier));
        expected += c.clicks ? 1 : 0;
        EXPECT_EQ(Var("$clicks"), std::to_string(expected));
    }
}

TEST_F(ButtonTest, aDisabledButtonOfEveryClassIgnoresClicksButAUIButtonStillReportsTheRelease)
{
    Build("new CUIButtonBase(Base) { profile = BtnProfile; position = \"0 0\"; extent = \"50 20\";"
          " command = \"$base++;\"; Enable = false; };"
          "new UIButton(Skin) { profile = BtnProfile; position = \"0 30\"; extent = \"50 20\";"
          " command = \"$skin++;\"; };");
    Eval("$base = 0; $skin = 0; $ups = 0; function Skin::OnLeftMouseUp(%this, %x, %y) { $ups++; }"
         "Skin.SetEnable(false);");
    Click(10, 10);
    Eval("Base.performClick();");
    EXPECT_EQ(Var("$base"), "0");
    Click(10, 40);
    EXPECT_EQ(Var("$skin"), "0");
    EXPECT_EQ(Var("$ups"), "1");
    Eval("Skin.EnableButton(true);");
    Click(10, 40);
    EXPECT_EQ(Var("$skin"), "1");
    // The item windows' native switch gates clicks the same way.
    auto* skin = static_cast<CUIButtonBase*>(Ctrl("Skin"));
    skin->SetEnabledState(false);
    Click(10, 40);
    EXPECT_EQ(Var("$skin"), "1");
    skin->SetEnabledState(true);
    Click(10, 40);
    EXPECT_EQ(Var("$skin"), "2");
}

TEST_F(ButtonTest, aHelpButtonClosesItselfAndOpensTheHelpWindowOnItsTopic)
{
    Build("new UIButton(Help) { profile = BtnProfile; position = \"10 10\"; extent = \"40 40\";"
          " IsHelpButton = true; HelpTipText = \"Moving\"; Flash = true; command = \"$clicks++;\"; };");
    Eval("$clicks = 0; function OpenGUIWindow23(%title, %text) { $help = %title @ \"|\" @ %text; }");
    MoveTo(20, 20);
    Press();
    EXPECT_EQ(gHelpClosed, 1);
    EXPECT_FALSE(Ctrl("Help")->IsVisible());
    EXPECT_EQ(Var("$help"), "Moving|Unknown area");
    EXPECT_FALSE(static_cast<UIButton*>(Ctrl("Help"))->m_flash);
    Release();
}

TEST_F(ButtonTest, aDoubleClickRunsAltCommandAndUIButton3AlsoLaunchesAtOnce)
{
    Build("new UIButton(One) { profile = BtnProfile; position = \"0 0\"; extent = \"50 20\";"
          " altCommand = \"$alt1++;\"; command = \"$cmd1++;\"; };"
          "new UIButton3(Three) { profile = BtnProfile; position = \"0 30\"; extent = \"50 20\";"
          " altCommand = \"$alt3++;\"; command = \"$cmd3++;\"; };");
    Eval("$alt1 = 0; $cmd1 = 0; $alt3 = 0; $cmd3 = 0;");
    for (int y : {10, 40})
    {
        MoveTo(10, y);
        Press();
        Release();
        UITest::SetGameTime(GetGameTimeMs() + 100);
        Press();
        Release();
        UITest::SetGameTime(GetGameTimeMs() + 1000);
    }
    EXPECT_EQ(Var("$alt1"), "1");
    EXPECT_EQ(Var("$cmd1"), "2");
    EXPECT_EQ(Var("$alt3"), "1");
    // The double click launches at the press; its release finds the button up and is ignored.
    EXPECT_EQ(Var("$cmd3"), "2");
}

TEST_F(ButtonTest, setCheckedDropsAStalePressSoTheReleaseClicksNothing)
{
    Build("new CUIButtonBase(Push) { profile = BtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " command = \"$clicks++;\"; };");
    Eval("$clicks = 0;");
    MoveTo(20, 20);
    Press();
    Eval("Push.SetChecked(true);");
    EXPECT_FALSE(Btn("Push")->IsPressed());
    EXPECT_FALSE(Btn("Push")->IsHovered());
    MoveTo(300, 300);
    MoveTo(20, 20); // the capture memory was reset: coming back presses nothing
    Release();
    EXPECT_EQ(Var("$clicks"), "0");
    EXPECT_TRUE(Btn("Push")->IsCheckedFlag());
}

TEST_F(ButtonTest, aButtonDeletedByItsOwnCommandGoesWhenTheDispatchEnds)
{
    Build("new CUIButtonBase(Push) { profile = BtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " command = \"Push.delete(); $clicks++;\"; };"
          "new UIButton(Skin) { profile = BtnProfile; position = \"10 50\"; extent = \"100 30\";"
          " command = \"Skin.delete();\"; };");
    Eval("$clicks = 0; function Push::OnLeftMouseUp(%this, %x, %y) { $ups++; }");
    Click(20, 20);
    EXPECT_EQ(Var("$clicks"), "1");
    EXPECT_EQ(LookupObject("Push"), nullptr);
    Click(20, 60);
    EXPECT_EQ(LookupObject("Skin"), nullptr);
    // performClick from script: the deletion waits for the method to return.
    Eval("Content.addObject(new CUIButtonBase(Again) { profile = BtnProfile; command = \"Again.delete();\"; });");
    ASSERT_NE(LookupObject("Again"), nullptr);
    Eval("Again.performClick();");
    EXPECT_EQ(LookupObject("Again"), nullptr);
}

TEST_F(ButtonTest, aClickCallbackSeesTheCheckedStateAfterTheToggle)
{
    Build("new CUIButtonBase(Toggle) { profile = BtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " buttonType = \"ToggleButton\"; };");
    static std::vector<bool> seen;
    seen.clear();
    Btn("Toggle")->SetClickCallback([](bool checked, CUIButtonBase*) { seen.push_back(checked); });
    Click(20, 20);
    Click(20, 20);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(Eval("return Toggle.buttonType;"), "ToggleButton");
    Eval("Toggle.setText(\"Go\");");
    EXPECT_EQ(Eval("return Toggle.getText();"), "Go");
}
} // namespace

namespace
{
TEST_F(ButtonTest, anAcceleratorPressesOnItsDownAndClicksOnItsUp)
{
    Build("new CUIButtonBase(Push) { profile = BtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " command = \"$clicks++;\"; };");
    Eval("$clicks = 0;");
    m_canvas->AddAcceleratorKey(Ctrl("Push"), 0, 40, 0);
    m_canvas->ProcessInputEvent(Key(40, 1));
    EXPECT_TRUE(Btn("Push")->IsPressed());
    EXPECT_EQ(Var("$clicks"), "0");
    m_canvas->ProcessInputEvent(Key(40, 2));
    EXPECT_FALSE(Btn("Push")->IsPressed());
    EXPECT_EQ(Var("$clicks"), "1");
}

TEST_F(ButtonTest, theRightButtonAlsoSurvivesLeavingAndComingBackButNotAReleaseOutside)
{
    Build("new CUIButtonBase(Push) { profile = BtnProfile; position = \"10 10\"; extent = \"100 30\";"
          " RightMouseCommand = \"$right++;\"; };");
    Eval("$right = 0;");
    MoveTo(20, 20);
    Press(kRight);
    MoveTo(300, 300);
    MoveTo(20, 20);
    Release(kRight);
    EXPECT_EQ(Var("$right"), "1");
    Press(kRight);
    MoveTo(300, 300);
    Release(kRight);
    EXPECT_EQ(Var("$right"), "1");
}
} // namespace
