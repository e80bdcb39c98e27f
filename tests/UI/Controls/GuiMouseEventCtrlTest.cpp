// The mouse event control on a script-built screen driven by the canvas's input events: the
// callbacks with their modifier, point and click-count texts, the mouse lock across a drag, the
// right button, and the modifier constants.
#include <gtest/gtest.h>

#include <string>

#include "Input/InputState.h"
#include "InputEvents.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "UI/Controls/GuiMouseEventCtrl.h"
#include "UI/Core/UIMainWnd.h"
#include "UIMainWndTestSupport.h"
#include "UITestSupport.h"

using UITest::CanvasTest;

namespace
{
using namespace TestInput;

constexpr RHXu16 kLeft = 256, kRight = 257, kMouseX = 523, kMouseY = 524;

class MouseEventCtrlTest : public CanvasTest
{
  protected:
    // "Catcher" at (100, 100), 200 x 100, on an 800 x 600 content; every callback appends
    // "Name(modifier|point|clicks)" to $log.
    void Build(bool lockMouse)
    {
        std::string script = "$log = \"\"; new CUIStyle(CatchProfile) { modal = true; };";
        for (const char* cb : {"OnLeftMouseDown", "OnLeftMouseUp", "OnLeftMouseDrag", "OnRightMouseDown",
                               "OnRightMouseUp", "OnRightMouseDrag", "OnMouseMove", "OnMouseOver", "OnMouseLeave"})
            script += std::string("function GuiMouseEventCtrl::") + cb + "(%this, %m, %p, %c) { $log = $log @ \"" + cb +
                      "(\" @ %m @ \"|\" @ %p @ \"|\" @ %c @ \") \"; }";
        script += "new CUIControlBase(Screen) { extent = \"800 600\"; new GuiMouseEventCtrl(Catcher) {"
                  " profile = CatchProfile; position = \"100 100\"; extent = \"200 100\"; lockMouse = " +
                  std::string(lockMouse ? "true" : "false") + "; }; };";
        Eval(script);
        ASSERT_NE(dynamic_cast<GuiMouseEventCtrl*>(Ctrl("Catcher")), nullptr);
        m_canvas->SetContentControl(Ctrl("Screen"));
        m_canvas->SetCursorPosition({150, 150});
        m_canvas->ProcessInputEvent(Axis(kMouseX, 1.0f)); // over the catcher
        Eval("$log = \"\";");
    }
    static std::string Logged() { return Con::getVariable("$log"); }
};

TEST_F(MouseEventCtrlTest, theModifierConstantsAreTheInputEventBits)
{
    ASSERT_NE(GuiMouseEventCtrl::sClassRecord.m_namespace, nullptr); // the class is initialised
    EXPECT_EQ(Eval("return $EventModifier::LSHIFT @ \" \" @ $EventModifier::RSHIFT @ \" \" @ $EventModifier::SHIFT @ "
                   "\" \" @ $EventModifier::LCTRL @ \" \" @ $EventModifier::RCTRL @ \" \" @ $EventModifier::CTRL @ "
                   "\" \" @ $EventModifier::LALT @ \" \" @ $EventModifier::RALT @ \" \" @ $EventModifier::ALT;"),
              "1 2 3 4 8 12 16 32 48");
}

TEST_F(MouseEventCtrlTest, pressesReportModifierPointAndClickCount)
{
    Build(false);
    const RHXu32 t = GetGameTimeMs() + 10000;
    UITest::SetGameTime(t);
    m_canvas->ProcessInputEvent(Button(kLeft, true, 1)); // left shift
    m_canvas->ProcessInputEvent(Button(kLeft, false, 1));
    UITest::SetGameTime(t + 100);
    m_canvas->ProcessInputEvent(Button(kLeft, true, 3)); // both shift keys, a double click
    EXPECT_EQ(Logged(), "OnLeftMouseDown(1|151 150|1) OnLeftMouseUp(1|151 150|1) OnLeftMouseDown(3|151 150|2) ");
}

TEST_F(MouseEventCtrlTest, withTheLockADragOutsideStillReachesTheControl)
{
    Build(true);
    m_canvas->ProcessInputEvent(Button(kLeft, true));
    EXPECT_EQ(m_canvas->GetMouseLockControl(), Ctrl("Catcher"));
    m_canvas->ProcessInputEvent(Axis(kMouseX, 300.0f)); // x 451, outside
    m_canvas->ProcessInputEvent(Axis(kMouseY, 20.0f));
    m_canvas->ProcessInputEvent(Button(kLeft, false));
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
    // Leaving its rectangle is still told; the drags and the release follow it.
    EXPECT_EQ(Logged(), "OnLeftMouseDown(0|151 150|1) OnMouseLeave(0|451 150|1) OnLeftMouseDrag(0|451 150|1) "
                        "OnLeftMouseDrag(0|451 170|1) OnLeftMouseUp(0|451 170|1) ");
}

TEST_F(MouseEventCtrlTest, withoutTheLockTheControlOnlyHearsWhatIsOverIt)
{
    Build(false);
    m_canvas->ProcessInputEvent(Axis(kMouseY, 10.0f));
    m_canvas->ProcessInputEvent(Axis(kMouseX, 300.0f));
    m_canvas->ProcessInputEvent(Axis(kMouseX, -300.0f));
    EXPECT_EQ(Logged(), "OnMouseMove(0|151 160|0) OnMouseLeave(0|451 160|0) OnMouseOver(0|151 160|0) OnMouseMove(0|151 160|0) ");
}

TEST_F(MouseEventCtrlTest, aRightDragReportsTheRightCallbacks)
{
    Build(true);
    m_canvas->ProcessInputEvent(Button(kRight, true));
    m_canvas->ProcessInputEvent(Axis(kMouseX, 20.0f));
    m_canvas->ProcessInputEvent(Button(kRight, false));
    EXPECT_EQ(Logged(), "OnRightMouseDown(0|151 150|1) OnRightMouseDrag(0|171 150|1) OnRightMouseUp(0|171 150|1) ");
}
} // namespace
