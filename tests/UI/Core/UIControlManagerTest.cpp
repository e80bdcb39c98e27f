// The control manager on script-built screens with the game clock moved by hand: the call-index
// sequences of the loop modes, StopAt, the callback, the reset by hiding, the interval changes
// and a callback that deletes the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlManager.h"
#include "UI/Core/UIMainWnd.h"
#include "UIMainWndTestSupport.h"
#include "UITestSupport.h"

using UITest::CanvasTest;

namespace
{
class ControlManagerTest : public CanvasTest
{
  protected:
    // A manager "Mgr" with the given fields on the canvas content; Tick() logs each call's index
    // into $calls and the callback appends "cb".
    CUIControlManager* Build(const std::string& fields)
    {
        Eval("$calls = \"\"; function Tick(%i) { $calls = $calls @ %i @ \" \"; }"
             "new CUIControlBase(Screen) { extent = \"800 600\";"
             " new CUIControlManager(Mgr) { extent = \"10 10\"; execfunction = \"Tick\";"
             " callback = \"$calls = $calls @ \\\"cb\\\";\"; " +
             fields + " }; };");
        m_canvas->SetContentControl(Ctrl("Screen"));
        m_time = GetGameTimeMs() + 100000;
        UITest::SetGameTime(m_time);
        return dynamic_cast<CUIControlManager*>(LookupObject("Mgr"));
    }
    // Draws the manager once per step, moving the game clock by step milliseconds each time.
    void Frames(CUIControlManager* manager, int count, RHXu32 step)
    {
        for (int i = 0; i < count; ++i)
        {
            m_time += step;
            UITest::SetGameTime(m_time);
            manager->OnRender({0, 0}, {{0, 0}, {800, 600}});
        }
    }
    static std::string Calls() { return Con::getVariable("$calls"); }

    RHXu32 m_time = 0;
};

TEST_F(ControlManagerTest, loopsCallTheFunctionWithTheIndexThenTheCallbackRuns)
{
    struct Case
    {
        const char* fields;
        const char* expected;
    } cases[] = {
        {"Interval = 100; Count = 3; LoopNum = 2;", "0 1 2 0 1 2 cb"},
        {"Interval = 100; Count = 3; LoopNum = 0;", "cb"},
        {"Interval = 100; Count = 10; LoopNum = 0; StopAt = 4;", "0 1 2 3 cb"},
        {"Interval = 100; Count = 0; LoopNum = 0; StopAt = 4;", "0 0 0 0 0 0 0 0 0 0 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fields);
        CUIControlManager* manager = Build(c.fields);
        ASSERT_NE(manager, nullptr);
        Eval("Mgr.SetStart(true);");
        Frames(manager, 10, 101);
        EXPECT_EQ(Calls(), c.expected);
        Eval("Screen.delete();");
    }
}

TEST_F(ControlManagerTest, callsWaitForMoreThanTheIntervalOfGameTime)
{
    CUIControlManager* manager = Build("Interval = 100; Count = 5; LoopNum = 1;");
    Eval("Mgr.SetStart(1);");
    Frames(manager, 1, 0); // lastCallTime 0: the first drawn frame calls
    Frames(manager, 1, 100);
    EXPECT_EQ(Calls(), "0 ") << "exactly the interval is not enough";
    Frames(manager, 1, 1);
    EXPECT_EQ(Calls(), "0 1 ");
}

TEST_F(ControlManagerTest, hidingMidSequenceResetsWithoutTheCallback)
{
    CUIControlManager* manager = Build("Interval = 10; Count = 3; LoopNum = 1; StopAt = 7;");
    Eval("Mgr.SetStart(true);");
    Frames(manager, 2, 11);
    Eval("Mgr.setVisible(false);");
    EXPECT_FALSE(manager->m_running);
    EXPECT_EQ(manager->m_callsInLoop, 0u);
    EXPECT_EQ(manager->m_stopAt, -1);
    Eval("Mgr.setVisible(true); Mgr.SetStart(true);");
    Frames(manager, 5, 11);
    EXPECT_EQ(Calls(), "0 1 0 1 2 cb");
}

TEST_F(ControlManagerTest, theModesChangeTheIntervalPerCallOrPerLoop)
{
    struct Case
    {
        const char* mode;
        std::vector<RHXi32> intervals; // after each due tick
    } cases[] = {
        {"normal", {100, 100, 100, 100}},
        {"framefast", {90, 80, 70, 60}},
        {"frameslow", {110, 120, 130, 140}},
        {"loopfast", {100, 100, 90, 90}},
        {"loopslow", {100, 100, 110, 110}},
        // LoopNum 4: half 2; loopsDone stays 0 or 1 here
        {"framefast_fusiform", {110, 120, 130, 140}},
        {"frameslow_fusiform", {90, 80, 70, 60}},
        {"loopfast_fusiform", {100, 100, 110, 110}},
        {"loopslow_fusiform", {100, 100, 90, 90}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CUIControlManager* manager =
            Build(std::string("Interval = 100; Count = 2; LoopNum = 4; Speed = 10; SpeedChangeMode = \"") + c.mode +
                  "\";");
        Eval("Mgr.SetStart(true);");
        for (RHXi32 expected : c.intervals)
        {
            Frames(manager, 1, 200);
            EXPECT_EQ(manager->m_currentInterval, expected);
        }
        Eval("Screen.delete();");
    }
}

TEST_F(ControlManagerTest, aNegativeIntervalCountsAsZeroAndFramefastBelowZeroCallsEveryFrame)
{
    CUIControlManager* manager = Build("Interval = -50; Count = 100; LoopNum = 1;");
    EXPECT_EQ(manager->m_currentInterval, 0);
    Eval("Mgr.SetStart(true);");
    Frames(manager, 3, 0);
    EXPECT_EQ(Calls(), "0 ") << "no game time passed after the first call";
    Frames(manager, 2, 1);
    EXPECT_EQ(Calls(), "0 1 2 ");
    Eval("Screen.delete();");

    manager = Build("Interval = 5; Count = 100; LoopNum = 1; Speed = 20; SpeedChangeMode = framefast;");
    Eval("Mgr.SetStart(true);");
    Frames(manager, 4, 0);
    EXPECT_EQ(Calls(), "0 1 2 3 ");
}

TEST_F(ControlManagerTest, aCallbackThatDeletesTheManagerIsSafe)
{
    Eval("function Tick(%i) {}");
    CUIControlManager* manager =
        Build("Interval = 1; Count = 1; LoopNum = 1; callback = \"Mgr.delete(); $after = 1;\";");
    Eval("Mgr.SetStart(true);");
    Frames(manager, 2, 2);
    EXPECT_EQ(LookupObject("Mgr"), nullptr);
    EXPECT_EQ(Con::getIntVariable("$after"), 1);
}
} // namespace
