// The canvas on script-built screens: input event sequences give handler-call logs of recording
// controls (click counts, Tab cycling, accelerators, the wheel, the modal stop, the mouse lock),
// the layer stack and its rules, and the dirty rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Input/InputState.h"
#include "InputEvents.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIMainWnd.h"
#include "UIMainWndTestSupport.h"
#include "UITestSupport.h"

using UITest::CanvasTest;
using UITest::Log;
using UITest::Recorder;

namespace
{
using namespace TestInput;

std::vector<std::string> Only(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : Log())
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}
} // namespace

// ---- Clicks ----

TEST_F(CanvasTest, clickCountsFollowTheGameClockPerButton)
{
    Screen();
    m_canvas->SetCursorPosition({20, 20});
    struct Press
    {
        RHXu32 time;
        RHXu16 button;
        int expected;
    };
    // 300 ms is still a double click on the left; 301 is not; right presses count within 50 ms; a
    // different button restarts the count at 1.
    const std::vector<Press> presses = {{1000, 256, 1}, {1200, 256, 2}, {1450, 256, 3}, {1751, 256, 1},
                                        {2051, 256, 2}, {2060, 257, 1}, {2110, 257, 2}, {2161, 257, 1},
                                        {2170, 256, 1}, {2175, 258, 1}, {2225, 258, 2}};
    const RHXu32 base = GetGameTimeMs() + 10000;
    for (const Press& p : presses)
    {
        UITest::SetGameTime(base + p.time);
        Log().clear();
        EXPECT_TRUE(m_canvas->ProcessInputEvent(Button(p.button, true)));
        EXPECT_TRUE(m_canvas->ProcessInputEvent(Button(p.button, false)));
        EXPECT_EQ(int(m_canvas->LastEvent().clickCount), p.expected) << "press at " << p.time;
    }
    Log().clear();
    UITest::SetGameTime(base + 9000);
    m_canvas->ProcessInputEvent(Button(256, true));
    m_canvas->ProcessInputEvent(Button(256, false));
    EXPECT_EQ(Only("A."), (std::vector<std::string>{"A.MouseDown#1", "A.MouseUp"}));
    // An unknown button code is not consumed.
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Button(300, true)));
}

TEST_F(CanvasTest, theLayerSearchStopsAtAModalDialogAndSkipsAnInactiveOne)
{
    Screen();
    // Over: a dialog above the content covering A, not active and with a plain profile.
    Eval("new UITestRecorder(Over) { extent = \"800 600\"; };");
    m_canvas->PushDialogControl(Ctrl("Over"), 1);
    m_canvas->SetCursorPosition({20, 20});
    Log().clear();
    m_canvas->ProcessInputEvent(Button(256, true));
    EXPECT_EQ(Only("A.MouseDown").size(), 1u) << "the click falls through to the content";
    EXPECT_TRUE(Only("Over.").empty());
    // The same dialog with a modal profile stops the search there.
    Eval("Over.profile = RecProfile;");
    Log().clear();
    m_canvas->ProcessInputEvent(Button(256, true));
    EXPECT_EQ(Only("Over.MouseDown").size(), 1u);
    EXPECT_TRUE(Only("A.").empty());
}

TEST_F(CanvasTest, aPressElsewhereDropsTheFocusAndCallsPushHotKeyMap)
{
    Screen();
    Eval("$hotKeyMaps = 0; function PushHotKeyMap() { $hotKeyMaps++; }");
    Ctrl("Edit")->FocusSelf();
    ASSERT_EQ(m_canvas->GetFirstResponder(), Ctrl("Edit"));
    m_canvas->SetCursorPosition({20, 20});
    m_canvas->ProcessInputEvent(Button(256, true));
    EXPECT_EQ(m_canvas->GetFirstResponder(), nullptr);
    EXPECT_EQ(Eval("return $hotKeyMaps;"), "1");
}

TEST_F(CanvasTest, aClickClosesTheContextMenuAndTheListBox)
{
    Screen();
    Eval("$opened = 0; function AddOpenWndNum() { $opened++; }"
         "new UITestRecorder(GUIWindow10) { position = \"500 500\"; extent = \"50 50\"; };"
         "new UITestRecorder(List) { position = \"600 500\"; extent = \"50 50\"; };"
         "Content.addObject(GUIWindow10); Content.addObject(List);");
    Con::setVariable("$Context_Menu", "GUIWindow10");
    Con::setVariable("$ListBox", "List");
    m_canvas->SetCursorPosition({20, 20});
    m_canvas->ProcessInputEvent(Button(256, true));
    EXPECT_FALSE(Ctrl("GUIWindow10")->IsVisible());
    EXPECT_FALSE(Ctrl("List")->IsVisible());
    EXPECT_EQ(Eval("return $opened;"), "1");
    // Naming nothing or a non-control: nothing happens.
    Eval("new CUIStyle(NotAControl);");
    for (const char* name : {"", "Missing", "NotAControl"})
    {
        Con::setVariable("$Context_Menu", name);
        Con::setVariable("$ListBox", name);
        EXPECT_TRUE(m_canvas->ProcessInputEvent(Button(256, true)));
    }
    EXPECT_EQ(Eval("return $opened;"), "1");
}

// ---- Keys ----

TEST_F(CanvasTest, tabCyclesTheTopLayerAndShiftTabIsAlwaysConsumed)
{
    Screen();
    m_canvas->m_firstResponder = nullptr;
    // No focused control: Tab goes on to the action maps, Shift+Tab is consumed anyway.
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Key(2, 1)));
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(2, 1, 1)));
    Ctrl("Edit")->FocusSelf();
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(2, 1)));
    EXPECT_EQ(m_canvas->GetFirstResponder(), Ctrl("Edit2"));
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(2, 1)));
    EXPECT_EQ(m_canvas->GetFirstResponder(), Ctrl("Edit")) << "Tab wraps";
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(2, 1, 2)));
    EXPECT_EQ(m_canvas->GetFirstResponder(), Ctrl("Edit2")) << "right shift goes back";
}

TEST_F(CanvasTest, acceleratorsMatchNormalisedModifiersAndCtrlTabIsNoFocusMove)
{
    Screen();
    Recorder* a = static_cast<Recorder*>(Ctrl("A"));
    Recorder* b = static_cast<Recorder*>(Ctrl("B"));
    m_canvas->AddAcceleratorKey(a, 7, 2, 12); // Ctrl+Tab
    m_canvas->AddAcceleratorKey(b, 9, 40, 0);
    m_canvas->AddAcceleratorKey(a, 1, 0, 0);       // ignored: no key
    m_canvas->AddAcceleratorKey(nullptr, 1, 5, 0); // ignored: no control
    EXPECT_EQ(m_canvas->Accelerators().Count(), 2u);
    Ctrl("Edit")->FocusSelf();
    for (RHXu8 modifier : {4, 8, 12})
    {
        Log().clear();
        EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(2, 1, modifier)));
        EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(2, 2, modifier)));
        EXPECT_EQ(Only("A.Acc"), (std::vector<std::string>{"A.AccDown7", "A.AccUp7"}));
        EXPECT_EQ(m_canvas->GetFirstResponder(), Ctrl("Edit"));
    }
    // A modifier the entry lacks does not match; a hidden control's entry does not fire.
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Key(40, 1, 1)));
    Ctrl("B")->ApplyVisible(false);
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Key(40, 1)));
}

TEST_F(CanvasTest, aRaisedWindowsHotKeyWins)
{
    Screen();
    m_canvas->AddAcceleratorKey(Ctrl("A"), 1, 30, 0);
    m_canvas->AddAcceleratorKey(Ctrl("B"), 2, 30, 0);
    Log().clear();
    m_canvas->ProcessInputEvent(Key(30, 1));
    EXPECT_EQ(Only("A.AccDown").size(), 1u);
    // A press inside B raises B's keys to the front of the table.
    Ctrl("B")->RaiseHotKeys(Ctrl("B"), nullptr);
    Log().clear();
    m_canvas->ProcessInputEvent(Key(30, 1));
    EXPECT_EQ(Only("B.AccDown").size(), 1u);
    EXPECT_TRUE(Only("A.AccDown").empty());
}

TEST_F(CanvasTest, keysReachTheFirstResponderAndNumpadEnterIsReturn)
{
    Screen();
    Ctrl("Edit")->FocusSelf();
    Log().clear();
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(0, 5, 0, 'x')));
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(86, 1, 0, 13)));
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(86, 4, 0, 13)));
    EXPECT_EQ(Only("Edit."), (std::vector<std::string>{"Edit.Char120", "Edit.KeyDown3", "Edit.Repeat3"}));
    // Without a first responder a character is not consumed and a repeat still is.
    m_canvas->m_firstResponder = nullptr;
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Key(0, 5, 0, 'x')));
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(20, 4)));
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Key(20, 7)));
}

TEST_F(CanvasTest, escapeCancelsADragOrACastBeforeTheControls)
{
    Screen();
    static bool dragging = false;
    static int cancels = 0;
    CanvasHooks.isDraggingShortcut = [] { return dragging; };
    CanvasHooks.clearDragShortcut = [] { dragging = false; };
    CanvasHooks.cancelSkillCast = [] { return ++cancels == 1; };
    dragging = true;
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(9, 1)));
    EXPECT_FALSE(dragging);
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(9, 2))) << "the cast is cancelled";
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Key(9, 2))) << "nothing left to cancel";
}

// ---- Motion and the wheel ----

TEST_F(CanvasTest, motionThresholdsClampAndTheWheelIsNeverConsumed)
{
    Screen();
    m_canvas->SetCursorPosition({20, 20});
    Log().clear();
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Axis(524, 0.5f)));
    EXPECT_FLOAT_EQ(m_canvas->GetCursorPosition().y, 20.5f);
    EXPECT_TRUE(Only("A.Move").empty()) << "half a pixel down moves no control";
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Axis(523, 0.5f)));
    EXPECT_EQ(Only("A.Move").size(), 1u);
    m_canvas->ProcessInputEvent(Axis(523, 5000.0f));
    EXPECT_FLOAT_EQ(m_canvas->GetCursorPosition().x, 799.0f);
    m_canvas->ProcessInputEvent(Axis(524, -5000.0f));
    EXPECT_FLOAT_EQ(m_canvas->GetCursorPosition().y, 0.0f);
    m_canvas->SetCursorPosition({20, 20});
    Log().clear();
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Axis(525, -1.0f)));
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Axis(525, 1.0f)));
    EXPECT_EQ(Only("A.Wheel"), (std::vector<std::string>{"A.WheelDown", "A.WheelUp"}));
    // Cursor off: mouse events are not consumed and reach no control.
    m_canvas->SetCursorOn(false);
    Log().clear();
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Axis(523, 30.0f)));
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Button(256, true)));
    EXPECT_TRUE(Log().empty());
}

TEST_F(CanvasTest, aLockedControlGetsEveryMoveAndOnlyItHearsEnterAndLeave)
{
    Screen();
    m_canvas->SetCursorPosition({20, 20});
    m_canvas->ProcessInputEvent(Axis(523, 1.0f)); // over A
    Log().clear();
    Ctrl("A")->CaptureMouse();
    m_canvas->ProcessInputEvent(Button(256, true));
    m_canvas->ProcessInputEvent(Axis(523, 300.0f)); // over B now, dragging
    m_canvas->ProcessInputEvent(Axis(524, 30.0f));
    m_canvas->ProcessInputEvent(Button(256, false));
    EXPECT_EQ(Only("A."),
              (std::vector<std::string>{"A.MouseDown#1", "A.Leave", "A.Dragged", "A.Dragged", "A.MouseUp"}));
    EXPECT_TRUE(Only("B.").empty());
    // Unlocking tells the control under the cursor that the mouse entered it.
    Ctrl("A")->ReleaseMouse();
    EXPECT_EQ(Only("B."), (std::vector<std::string>{"B.Enter"}));
}

TEST_F(CanvasTest, mousePositionBecomesTwoAxisEventsAndTheNudgeWaitsForTheGameplayState)
{
    Screen();
    m_canvas->ProcessMousePosition(310, 40, 0);
    EXPECT_FLOAT_EQ(m_canvas->GetCursorPosition().x, 310.0f);
    EXPECT_FLOAT_EQ(m_canvas->GetCursorPosition().y, 40.0f);
    EXPECT_EQ(m_canvas->GetMouseOverControl(), Ctrl("B"));
    Log().clear();
    m_canvas->PeriodicNudge(); // no gameplay state: no nudge
    EXPECT_TRUE(Log().empty());
    CanvasHooks.gameplayStateExists = [] { return true; };
    m_canvas->PeriodicNudge();
    EXPECT_EQ(Only("B.Move").size(), 1u);
    m_canvas->PeriodicNudge(); // within 500 ms
    EXPECT_EQ(Only("B.Move").size(), 1u);
}

TEST_F(CanvasTest, aControlDeletingItselfInItsHandlerIsDeletedAfterTheDispatch)
{
    Screen();
    static_cast<Recorder*>(Ctrl("B"))->deleteOnDown = true;
    m_canvas->SetCursorPosition({310, 20});
    m_canvas->ProcessInputEvent(Axis(523, 1.0f));
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Button(256, true)));
    EXPECT_EQ(LookupObject("B"), nullptr);
    EXPECT_EQ(m_canvas->GetMouseOverControl(), nullptr) << "the watch forgot it";
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Axis(523, 5.0f)));
}

TEST_F(CanvasTest, aControlDeletedDuringTheMouseOverUpdateIsForgotten)
{
    Screen();
    static_cast<Recorder*>(Ctrl("B"))->deleteOnEnter = true;
    m_canvas->SetCursorPosition({20, 20});
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Axis(523, 300.0f)));
    EXPECT_EQ(LookupObject("B"), nullptr);
    EXPECT_EQ(m_canvas->GetMouseOverControl(), nullptr);
    // The next move finds the content's own area there and tells nobody deleted.
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Axis(524, 5.0f)));
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Button(256, true)));
}

// ---- Layers ----

TEST_F(CanvasTest, dialogsSortByLayerNumberAndPopMovesTheTopIntoTheHole)
{
    Screen();
    Eval("new UITestRecorder(D1); new UITestRecorder(D2); new UITestRecorder(D3);");
    m_canvas->PushDialogControl(Ctrl("D1"), 0);
    m_canvas->PushDialogControl(Ctrl("D2"), 5);
    m_canvas->PushDialogControl(Ctrl("D3"), 0);
    ASSERT_EQ(m_canvas->Count(), 4u);
    EXPECT_EQ(m_canvas->ChildAt(0), Ctrl("Content"));
    EXPECT_EQ(m_canvas->ChildAt(1), Ctrl("D1"));
    EXPECT_EQ(m_canvas->ChildAt(2), Ctrl("D3"));
    EXPECT_EQ(m_canvas->ChildAt(3), Ctrl("D2"));
    m_canvas->PopDialogLayer(7); // no such layer
    EXPECT_EQ(m_canvas->Count(), 4u);
    m_canvas->PopDialogControl(Ctrl("D1"));
    EXPECT_EQ(m_canvas->ChildAt(1), Ctrl("D2")) << "the top dialog takes the hole";
    EXPECT_FALSE(Ctrl("D1")->IsAwake());
    EXPECT_NE(LookupObject("D1"), nullptr) << "kept in GuiGroup";
    // Setting the content again clears the layer-0 dialogs directly above it only.
    m_canvas->PopDialogControl(Ctrl("D2"));
    m_canvas->PushDialogControl(Ctrl("D2"), 5);
    m_canvas->SetContentControl(Ctrl("Content"));
    ASSERT_EQ(m_canvas->Count(), 2u);
    EXPECT_EQ(m_canvas->ChildAt(1), Ctrl("D2"));
    Eval("g_pMainWnd.popLayer(5);");
    EXPECT_EQ(m_canvas->Count(), 1u);
    EXPECT_EQ(Eval("return g_pMainWnd.getContent();"), std::to_string(Ctrl("Content")->GetId()));
}

TEST_F(CanvasTest, pushingAnAsleepDialogRaisesOnWakeUpAndAPoppedLayerLetsTheLockGo)
{
    Screen();
    Eval("$woke = 0; function D1::OnWakeUp(%this) { $woke++; }"
         "new UITestRecorder(D1) { new UITestRecorder(Inner) { profile = RecProfile; extent = \"40 40\"; }; };");
    // The wake raises "onWakeUp", then the canvas "OnWakeUp": method names ignore case.
    m_canvas->PushDialogControl(Ctrl("D1"), 0);
    EXPECT_EQ(Eval("return $woke;"), "2");
    Ctrl("Inner")->CaptureMouse();
    ASSERT_EQ(m_canvas->GetMouseLockControl(), Ctrl("Inner"));
    m_canvas->PopDialogControl(nullptr);
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
    m_canvas->PushDialogControl(Ctrl("D1"), 0);
    EXPECT_EQ(Eval("return $woke;"), "4");
}

TEST_F(CanvasTest, acceleratorsComeFromTheTopLayerOrDownToTheFirstModalOne)
{
    Screen();
    static_cast<Recorder*>(Ctrl("A"))->acceleratorKey = 50;
    Eval("new UITestRecorder(D1) { new UITestRecorder(K1); }; new UITestRecorder(D2) { new UITestRecorder(K2); };");
    static_cast<Recorder*>(Ctrl("K1"))->acceleratorKey = 51;
    static_cast<Recorder*>(Ctrl("K2"))->acceleratorKey = 52;
    m_canvas->PushDialogControl(Ctrl("D2"), 5);
    m_canvas->PushDialogControl(Ctrl("D1"), 0); // below the top: the top's keys stay
    ASSERT_EQ(m_canvas->Accelerators().Count(), 1u);
    EXPECT_EQ(m_canvas->Accelerators()[0].control, Ctrl("K2"));
    // Setting the content: from the top down to the first modal layer.
    Eval("D1.profile = RecProfile;");
    m_canvas->SetContentControl(Ctrl("Content")); // takes D1 (layer 0) off
    EXPECT_EQ(m_canvas->Accelerators().Count(), 2u);
    Eval("D2.profile = RecProfile;");
    m_canvas->SetContentControl(Ctrl("Content"));
    ASSERT_EQ(m_canvas->Accelerators().Count(), 1u);
    EXPECT_EQ(m_canvas->Accelerators()[0].control, Ctrl("K2"));
}

TEST_F(CanvasTest, turnOffCursorOnEveryLayerLocksTheMouse)
{
    SetMouseLocked(false);
    Eval("new UITestRecorder(Content) { TurnOffCursor = true; }; new UITestRecorder(D1);");
    m_canvas->SetContentControl(Ctrl("Content"));
    EXPECT_FALSE(m_canvas->IsCursorOn());
    EXPECT_TRUE(IsMouseLocked());
    m_canvas->PushDialogControl(Ctrl("D1"), 0);
    EXPECT_TRUE(m_canvas->IsCursorOn());
    EXPECT_FALSE(IsMouseLocked());
}

// ---- Dirty rectangles ----

TEST_F(CanvasTest, aDirtyRectangleIsDrawnInThreeFramesThenNothing)
{
    for (int i = 0; i < 3; ++i)
        m_canvas->ComputeUpdateRect();
    m_canvas->AddDirtyRect(100, 100, 10, 10);
    for (int i = 0; i < 3; ++i)
    {
        const CRectI r = m_canvas->ComputeUpdateRect();
        EXPECT_EQ(r.point.x, 0);
        EXPECT_EQ(r.point.y, 0);
        EXPECT_EQ(r.extent.x, 110);
        EXPECT_EQ(r.extent.y, 110);
    }
    EXPECT_EQ(m_canvas->ComputeUpdateRect().extent.x, 0);
    // Two marks grow into their bounding box.
    m_canvas->AddDirtyRect(10, 10, 5, 5);
    m_canvas->AddDirtyRect(30, 40, 10, 10);
    EXPECT_EQ(m_canvas->DirtyRect().extent.x, 30);
    EXPECT_EQ(m_canvas->DirtyRect().extent.y, 40);
}

TEST_F(CanvasTest, aHiddenSystemCursorIsPinnedToTheBackgroundPostCentre)
{
    Screen();
    Eval("new UITestRecorder(GUIWindow01_BGPost) { position = \"100 100\"; extent = \"200 100\"; };"
         "Content.addObject(GUIWindow01_BGPost);");
    m_canvas->m_systemCursorHidden = true;
    m_canvas->SetCursorPosition({20, 20});
    m_canvas->ProcessInputEvent(Axis(523, 30.0f));
    EXPECT_FLOAT_EQ(m_canvas->GetCursorPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(m_canvas->GetCursorPosition().y, 150.0f);
}

TEST_F(CanvasTest, aRightClickClosesTheContextMenuOnlyWhileAnotherControlHoldsTheLock)
{
    Screen();
    Eval("new UITestRecorder(Menu) { position = \"500 500\"; extent = \"50 50\"; }; Content.addObject(Menu);");
    Con::setVariable("$Context_Menu", "Menu");
    m_canvas->SetCursorPosition({20, 20});
    m_canvas->ProcessInputEvent(Button(257, true));
    m_canvas->ProcessInputEvent(Button(257, false));
    EXPECT_TRUE(Ctrl("Menu")->IsVisible());
    Ctrl("B")->CaptureMouse();
    Log().clear();
    m_canvas->ProcessInputEvent(Button(257, true));
    EXPECT_FALSE(Ctrl("Menu")->IsVisible());
    EXPECT_EQ(Only("B.RightDown").size(), 1u) << "the lock holder gets the press";
}
