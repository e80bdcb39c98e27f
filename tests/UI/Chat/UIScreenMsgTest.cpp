// The message ticker and the screen slip on script-built screens of the GL test canvas, stepped by
// a fake system tick clock: the crawl, the pause under the mouse, loops, the cut of long pieces,
// the content file, the end call and the four directions of the slip.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleCapture.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Chat/UIScreenMsg.h"
#include "UI/Chat/UIScreenSlip.h"

namespace
{
using UITest::ListCanvasTest;

RHXu32 gTick = 0;
RHXu32 FakeTick()
{
    return gTick;
}

const CColorI kWhite{255, 255, 255, 255};
const CColorI kBlack{0, 0, 0, 255};
const CColorI kGreen{0, 255, 0, 255};

// The synthetic font: 8 pixels a glyph, 16 a line, the glyph box 1..6 across and 2..11 down.
constexpr int kAdvance = 8;
constexpr int kLineHeight = 16;

const char* kProfile = "new CUIStyle(MsgProfile) { fontType = \"Pinned\"; fontSize = 12; modal = true;"
                       " fontColor = \"255 255 255 255\"; };";

class ScreenTextTest : public ListCanvasTest
{
  protected:
    void SetUp() override
    {
        ListCanvasTest::SetUp();
        gTick = 1000;
        CUIScreenMsg::SetTickSource(FakeTick);
        Eval("$ends = 0; function EndScreenSlip() { $ends++; }");
    }
    void TearDown() override
    {
        CUIScreenMsg::SetTickSource(nullptr);
        ListCanvasTest::TearDown();
    }
    // One frame per step, the clock moved by step milliseconds before each.
    void Frames(int count, RHXu32 step = 100)
    {
        for (int i = 0; i < count; ++i)
        {
            gTick += step;
            Frame();
        }
    }
};

class ScreenMsgTest : public ScreenTextTest
{
  protected:
    // A ticker "Msg" at the top left, 100 x 20, with the given fields.
    CUIScreenMsg* Ticker(const std::string& fields = "")
    {
        Screen(std::string(kProfile) + "new CUIControlBase(Content) { extent = \"160 120\";"
                                       " new CUIScreenMsg(Msg) { profile = MsgProfile; extent = \"100 20\"; " +
               fields + " }; };");
        // The cursor starts at the top left, over the ticker.
        MoveTo(150, 110);
        return dynamic_cast<CUIScreenMsg*>(LookupObject("Msg"));
    }
};

TEST_F(ScreenMsgTest, eachLineCrawlsFromTheRightEdgeUntilItHasMovedItsWidthPlusTheWidthThenTheNextStarts)
{
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/tile.png"), 4, 4, kGreen));
    Rescan();
    CUIScreenMsg* msg = Ticker("bitmap = \"ui/gui/tile\"; FillAsTile = true;");
    ASSERT_NE(msg, nullptr);
    Eval("Msg.addmsg(\"A\\nB\");");
    ASSERT_EQ(msg->MessageCount(), 2u);
    EXPECT_EQ(msg->Message(0).text, "A");
    EXPECT_EQ(msg->Message(1).text, "B");
    EXPECT_EQ(msg->Message(1).id, msg->Message(0).id + 1);

    Frames(1);
    EXPECT_EQ(msg->CurrentText(), "A");
    EXPECT_EQ(msg->m_initIncrement, kAdvance + 100);
    EXPECT_EQ(msg->Shift(), 5);
    // "A" at x = 100 - 5: its box starts at 96 and is cut at the ticker's edge; the tiles behind it.
    Expect({{97, 6, kWhite}, {101, 6, kBlack}, {90, 6, kGreen}, {2, 15, kGreen}});

    // Less than the interval: no step.
    Frames(1, 99);
    EXPECT_EQ(msg->Shift(), 5);
    // 21 more steps reach 110 > 108; the next step starts "B" from the edge.
    Frames(1, 1);
    Frames(20);
    EXPECT_EQ(msg->Shift(), 110);
    EXPECT_EQ(msg->CurrentIndex(), 0u);
    Frames(1);
    EXPECT_EQ(msg->CurrentIndex(), 1u);
    EXPECT_EQ(msg->CurrentText(), "B");
    EXPECT_EQ(msg->Shift(), 0);
}

TEST_F(ScreenMsgTest, theCrawlMovesAtMostFiftyPixelsASecondAndWaitsWhileTheMouseRestsOnIt)
{
    CUIScreenMsg* msg = Ticker();
    Eval("Msg.addmsg(\"" + std::string(40, 'x') + "\");");
    Frames(1);
    const RHXi32 start = msg->Shift();
    Frames(34, 30); // about a second of frames every 30 ms
    EXPECT_GT(msg->Shift(), start);
    EXPECT_LE(msg->Shift() - start, 50);

    MoveTo(50, 10);
    EXPECT_TRUE(msg->IsPaused());
    const RHXi32 held = msg->Shift();
    Frames(10);
    EXPECT_EQ(msg->Shift(), held);
    MoveTo(50, 80);
    EXPECT_FALSE(msg->IsPaused());
    Frames(1);
    EXPECT_EQ(msg->Shift(), held + 5);
}

TEST_F(ScreenMsgTest, aNegativeIntervalStepsEveryFrame)
{
    CUIScreenMsg* msg = Ticker("UpdateInterval = -100;");
    Eval("Msg.addmsg(\"A\");");
    Frames(3, 0);
    EXPECT_EQ(msg->Shift(), 15);
}

TEST_F(ScreenMsgTest, loopcountGivesExtraPassesThenTheTickerHidesItself)
{
    for (int loops : {0, 2})
    {
        SCOPED_TRACE(loops);
        CUIScreenMsg* msg = Ticker("loopcount = " + std::to_string(loops) + ";");
        Eval("Msg.addmsg(\"A\");");
        // A pass of "A" is 22 steps of 5 pixels past 108 and the step that ends it.
        const int steps = 23 * (loops + 1);
        Frames(steps - 1);
        EXPECT_TRUE(msg->IsVisible());
        Frames(1);
        EXPECT_FALSE(msg->IsVisible());
        EXPECT_FALSE(msg->HasCurrentText());
        Eval("Content.delete();");
    }
}

TEST_F(ScreenMsgTest, anEmptyQueueHidesTheTickerAtTheNextFrameAndAddingShowsItAgain)
{
    CUIScreenMsg* msg = Ticker();
    EXPECT_TRUE(msg->IsVisible());
    Frames(1);
    EXPECT_FALSE(msg->IsVisible());
    msg->AddMessageLines("back");
    EXPECT_TRUE(msg->IsVisible());
    // A text ending with a line feed adds an empty message after it.
    msg->AddMessageLines("x\n");
    ASSERT_EQ(msg->MessageCount(), 3u);
    EXPECT_EQ(msg->Message(2).text, "");
}

TEST_F(ScreenMsgTest, longPiecesAreCutOnACharacterBoundaryAndIdsAreSharedByEveryTicker)
{
    Screen(std::string(kProfile) + "new CUIControlBase(Content) { extent = \"160 120\";"
                                   " new CUIScreenMsg(One) { profile = MsgProfile; };"
                                   " new CUIScreenMsg(Two) { profile = MsgProfile; }; };");
    auto* one = dynamic_cast<CUIScreenMsg*>(LookupObject("One"));
    auto* two = dynamic_cast<CUIScreenMsg*>(LookupObject("Two"));
    // 1,022 bytes, then a two-byte character that would end at byte 1,024, then more.
    const std::string text = std::string(1022, 'a') + "\xD6\xD0" + "tail";
    one->AddMessageLines(text.c_str());
    two->AddMessageLines("next");
    ASSERT_EQ(one->MessageCount(), 1u);
    EXPECT_EQ(one->Message(0).text, std::string(1022, 'a'));
    EXPECT_EQ(two->Message(0).id, one->Message(0).id + 1);
    // An exact fit is kept whole.
    one->AddMessageLines((std::string(1021, 'b') + "\xD6\xD0").c_str());
    EXPECT_EQ(one->Message(1).text.size(), 1023u);
}

TEST_F(ScreenMsgTest, aQueueFilledFasterThanItCrawlsKeepsEveryMessageAndTheShownText)
{
    CUIScreenMsg* msg = Ticker();
    Eval("Msg.addmsg(\"first\");");
    Frames(3);
    for (int i = 0; i < 500; ++i)
        Eval("Msg.addmsg(\"m" + std::to_string(i) + "\");");
    // The shown message changes under the crawl: the shown text stays what was started.
    msg->SetMessage(msg->Message(0).id, "changed");
    Frames(1);
    EXPECT_EQ(msg->MessageCount(), 501u);
    EXPECT_EQ(msg->CurrentText(), "first");
    EXPECT_EQ(msg->Message(500).text, "m499");
    // SetMessage of an unknown id adds the text.
    msg->SetMessage(-5, "new");
    EXPECT_EQ(msg->Message(501).id, -5);
    // Sleeping frees the queue and forgets the shown text.
    Eval("Content.remove(Msg); Msg.delete();");
}

TEST_F(ScreenMsgTest, upDrawsStackedTextFromTheBottomAndTheOtherDirectionsDrawNothing)
{
    CUIScreenMsg* msg = Ticker("slipType = \"up\"; PerShiftSize = 10;");
    Eval("Msg.SetExtent(20, 100); Msg.addmsg(\"AB\");");
    Frames(5);
    EXPECT_EQ(msg->m_initIncrement, 2 * kLineHeight + 100);
    EXPECT_EQ(msg->Shift(), 50);
    // Stacked from y = 100 - 50: "A" a line down, its box right of the baseline; "B" 8 + 16 below.
    Expect({{15, 50 + 20, kWhite}, {15, 50 + 24 + 20, kWhite}, {15, 50 + 10, kBlack}, {5, 50 + 20, kBlack}});
    Eval("Msg.slipType = \"down\";");
    Frames(1);
    Expect({{15, 50 + 20, kBlack}});
    EXPECT_TRUE(msg->HasCurrentText());
}

// ---- The slip ----

class ScreenSlipTest : public ScreenTextTest
{
  protected:
    CUIScreenSlip* Slip(const std::string& fields)
    {
        Screen(std::string(kProfile) + "new CUIControlBase(Content) { extent = \"160 120\";"
                                       " new CUIScreenSlip(Slip) { profile = MsgProfile; " +
               fields + " }; };");
        return dynamic_cast<CUIScreenSlip*>(LookupObject("Slip"));
    }
};

TEST_F(ScreenSlipTest, theContentFileGivesTheLinesAndEndScreenSlipIsCalledAtEveryStepPastTheEnd)
{
    std::string content;
    for (int i = 0; i < 10; ++i)
        content += "line" + std::to_string(i) + (i < 9 ? "\r\n" : "");
    Install("ui/gui/credits.txt", content);
    CUIScreenSlip* slip =
        Slip("ContentFileName = \"ui/gui/credits.txt\"; extent = \"100 200\"; CellSize = \"80 30\"; ContentSize = \"90 90\";");
    ASSERT_EQ(slip->LineCount(), 10u);
    EXPECT_EQ(slip->Line(9).text, "line9");
    EXPECT_EQ(slip->Line(9).id, 9);
    EXPECT_EQ(slip->m_size.x, 1);
    EXPECT_EQ(slip->m_size.y, 10);
    EXPECT_EQ(slip->m_cellSize.x, 90);

    Frames(100);
    EXPECT_EQ(slip->Shift(), 500);
    EXPECT_EQ(Con::getVariable("$ends"), std::string("0"));
    Frames(1);
    EXPECT_EQ(Con::getVariable("$ends"), std::string("1"));
    Frames(2);
    EXPECT_EQ(Con::getVariable("$ends"), std::string("3"));
    // A frame before the interval has passed is no step.
    Frames(1, 50);
    EXPECT_EQ(Con::getVariable("$ends"), std::string("3"));
}

TEST_F(ScreenSlipTest, aMissingContentFileLeavesTheSlipEmptyWithOneWarning)
{
    ConsoleCapture capture;
    CUIScreenSlip* slip = Slip("ContentFileName = \"ui/gui/none.txt\";");
    EXPECT_EQ(slip->LineCount(), 0u);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("ui/gui/none.txt"));
    Frames(3);
}

TEST_F(ScreenSlipTest, theFourDirectionsPlaceTheLinesAlongTheirTravel)
{
    struct Case
    {
        const char* type;
        int x, y; // the point line 0 is drawn at after travelling 50 pixels, in the slip
        bool vertical;
    } cases[] = {{"up", 0, 50, false}, {"down", 0, 50, false}, {"left", 50, 0, true}, {"right", 50, 0, true}};
    Install("ui/gui/one.txt", "A\n");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Placed away from its parent's corner: the lines travel inside the slip's own area.
        CUIScreenSlip* slip =
            Slip(std::string("ContentFileName = \"ui/gui/one.txt\"; position = \"20 10\"; extent = \"100 100\";"
                             " slipType = \"") +
                 c.type + "\"; PerShiftSize = 10;");
        ASSERT_EQ(slip->LineCount(), 1u);
        // A script-set row count above the line count draws the lines there are.
        Eval("Slip.Size = \"1 40\";");
        Frames(5);
        ASSERT_EQ(slip->Shift(), 50);
        // The glyph box: 1..6 across and 2..11 down, or stacked: 13..18 across and 16..25 down.
        const int gx = c.vertical ? 15 : 3, gy = c.vertical ? 20 : 6;
        const int x = 20 + c.x, y = 10 + c.y;
        Expect({{x + gx, y + gy, kWhite}, {x + gx, y + gy - 10, kBlack}, {x + gx - 6, y + gy, kBlack}});
        Eval("Content.delete();");
    }
}
} // namespace
