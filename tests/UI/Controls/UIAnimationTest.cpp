// The animated cursor and the animated images on script-built screens of the GL test canvas, with
// the game clock moved by hand: the plain frame table, material lists, the special image's speed
// modes, stop frame and callback delay, the staged image's passes, offsets and stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/GrafX/GSurface.h"
#include "Platform/Clock.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Controls/UIAnimatedCursor.h"
#include "UI/Controls/UIAnimatedIm.h"
#include "UI/Controls/UIAnimatedImSpecial.h"
#include "UI/Controls/UIAnimatedImage.h"

namespace
{
using UITest::ListCanvasTest;
using UITest::SetGameTime;

// A colour of its own for every frame number.
CColorI FrameColor(int i)
{
    return CColorI{static_cast<RHXu8>(20 + i * 8), static_cast<RHXu8>(240 - i * 7), static_cast<RHXu8>(60 + i * 5),
                   255};
}

class AnimationTest : public ListCanvasTest
{
  protected:
    void SetUp() override
    {
        ListCanvasTest::SetUp();
        m_time = GetGameTimeMs() + 100000;
        SetGameTime(m_time);
    }
    // Frames "ui/anim/<base>_<first>" .. of 4 x 4 pixels, each in FrameColor of its number.
    void WriteFrames(const std::string& base, int first, int count)
    {
        std::filesystem::create_directories(m_dir.Path("ui/anim"));
        for (int i = first; i < first + count; ++i)
            ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/anim/" + base + "_" + std::to_string(i) + ".png"), 4, 4,
                                         FrameColor(i)));
        Rescan();
    }
    // The control "Anim" of the class with the fields at the top left, 20 x 20.
    template <class T> T* Build(const char* className, const std::string& fields)
    {
        Screen(std::string("new CUIControlBase(Content) { extent = \"160 120\"; new ") + className +
               "(Anim) { extent = \"20 20\"; " + fields + " }; };");
        return dynamic_cast<T*>(LookupObject("Anim"));
    }
    // One canvas frame after the game clock moved by step milliseconds.
    void FrameAfter(RHXu32 step)
    {
        m_time += step;
        SetGameTime(m_time);
        Frame();
    }
    void ExpectFrameColor(int frame) { Expect({{10, 10, FrameColor(frame)}}); }

    RHXu32 m_time = 0;
};

// ---- Frames from a material list: the image and the cursor ----

TEST_F(AnimationTest, anImageOfFourFramesDrawnEvery30MsChangesOnTheFourthSeventhAndTenthDrawAndWraps)
{
    WriteFrames("f", 0, 4);
    Install("ui/anim/list.tjw", "f_0\nf_1\nf_2\nf_3\n");
    auto* image = Build<CUIAnimatedImage>("CUIAnimatedImage", "MaterialList = \"ui/anim/list.tjw\"; Interval = 100;");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->FrameCount(), 4);
    const std::vector<int> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 0};
    std::vector<int> frames;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        FrameAfter(30);
        frames.push_back(image->CurrentFrame());
        if (i == 3)
        {
            EXPECT_EQ(image->m_accumulated, 20) << "120 ms reached the frame";
            ExpectFrameColor(1);
        }
    }
    EXPECT_EQ(frames, expected);
    ExpectFrameColor(0);
}

TEST_F(AnimationTest, theImageStepIsExposedAndRestartGoesBackToTheFirstFrame)
{
    WriteFrames("f", 0, 4);
    Install("ui/anim/list.tjw", "f_0\nf_1\nf_2\nf_3\n");
    auto* image = Build<CUIAnimatedImage>("CUIAnimatedImage", "MaterialList = \"ui/anim/list.tjw\"; Interval = 100;");
    m_time += 100;
    SetGameTime(m_time);
    image->AdvanceFrame();
    EXPECT_EQ(image->CurrentFrame(), 1);
    EXPECT_EQ(image->GetTexture().getEntry(), image->m_frames.Texture(1).getEntry());
    image->ResetAnimation();
    EXPECT_EQ(image->CurrentFrame(), 0);
    EXPECT_EQ(image->GetTexture().getEntry(), image->m_frames.Texture(0).getEntry());
    // A texture handed in by its owner is shown until a frame with a texture replaces it.
    image->SetTexture(image->m_frames.Texture(3));
    image->SetFrame(30, "ui/anim/f_2"); // no such slot: nothing changes
    EXPECT_EQ(image->m_frames.Texture(29).getEntry(), nullptr);
    EXPECT_EQ(image->GetTexture().getEntry(), image->m_frames.Texture(3).getEntry());
}

TEST_F(AnimationTest, aZeroIntervalStepsOneFramePerDrawAndBadListsLeaveNoFrames)
{
    WriteFrames("f", 0, 4);
    Install("ui/anim/list.tjw", "f_0\nf_1\nf_2\nf_3\n");
    Install("ui/anim/empty.tjw", "");
    struct Case
    {
        const char* fields;
        int frameCount;
        std::vector<int> frames; // after each draw, 30 ms apart
    } cases[] = {
        {"MaterialList = \"ui/anim/list.tjw\";", 4, {1, 2, 3, 0}},
        {"MaterialList = \"ui/anim/list.tjw\"; Interval = -5;", 4, {1, 2, 3, 0}},
        {"MaterialList = \"ui/anim/none.tjw\"; Interval = 10;", 0, {0, 0, 0, 0}},
        {"MaterialList = \"ui/anim/empty.tjw\"; Interval = 10;", 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fields);
        auto* image = Build<CUIAnimatedImage>("CUIAnimatedImage", c.fields);
        EXPECT_EQ(image->FrameCount(), c.frameCount);
        std::vector<int> frames;
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            FrameAfter(30);
            frames.push_back(image->CurrentFrame());
        }
        EXPECT_EQ(frames, c.frames);
        Eval("Content.delete();");
    }
}

TEST_F(AnimationTest, theAnimatedCursorTakesItsSizeFromTheFirstFrameAndDrawsTheCurrentOne)
{
    WriteFrames("c", 0, 2);
    Install("ui/anim/cursor.tjw", "c_0\nc_1\n");
    Eval("new CUIAnimatedCursor(Busy) { MaterialList = \"ui/anim/cursor.tjw\"; Interval = 50; };");
    auto* cursor = dynamic_cast<CUIAnimatedCursor*>(LookupObject("Busy"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->FrameCount(), 2);
    EXPECT_EQ(cursor->GetExtent().x, 4);
    EXPECT_EQ(cursor->GetExtent().y, 4);
    CRectI all;
    all.Set(0, 0, kWidth, kHeight);
    GSurface::setClipRect(all);
    GLActiveTable.glClearColor(0, 0, 0, 1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    m_time += 50;
    SetGameTime(m_time);
    cursor->Render({30, 30});
    EXPECT_EQ(cursor->CurrentFrame(), 1);
    Expect({{31, 31, FrameColor(1)}, {34, 34, {0, 0, 0, 255}}});
    Eval("Busy.delete();");

    // Without a list there is nothing to show: size 0 0 and no drawing.
    Eval("new CUIAnimatedCursor(Plain) {};");
    auto* plain = dynamic_cast<CUIAnimatedCursor*>(LookupObject("Plain"));
    EXPECT_EQ(plain->GetExtent().x, 0);
    plain->Render({30, 30});
    EXPECT_TRUE(plain->ShownTexture().isNull());
}

// ---- The special image ----

TEST_F(AnimationTest, theSpecialImagePlaysItsLoopsFasterThenHoldsTheStopFrameUntilTheCallbackDelayHasPassed)
{
    WriteFrames("s", 0, 10);
    Eval("$cb = 0;");
    auto* image = Build<CUIAnimatedImSpecial>(
        "CUIAnimatedImSpecial", "strName = \"ui/anim/s\"; count = 10; loopnum = 1; stopat = 5; speedmode = framefast;"
                                " speed = 2; Interval = 100; callback = \"$cb++;\";");
    ASSERT_NE(image, nullptr);
    // A draw while not animating makes the first animated draw a step.
    FrameAfter(0);
    Eval("Anim.SetAnimatedShow(true);");
    // Every draw comes exactly one current interval after the last step.
    std::vector<int> frames, intervals;
    for (int step = 0; step < 14; ++step)
    {
        FrameAfter(step == 0 ? 0 : RHXu32(image->CurrentInterval()));
        frames.push_back(image->CurrentFrame());
        intervals.push_back(image->CurrentInterval());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
    EXPECT_EQ(intervals[9], 80) << "after the step that wraps to frame 0";
    EXPECT_EQ(intervals[13], 72) << "by frame 4";
    EXPECT_EQ(image->LoopsDone(), 1);
    // Frame 5 is held: 72 ms, then up to 500 ms after the step to frame 4.
    FrameAfter(72);
    EXPECT_EQ(image->CurrentFrame(), 5);
    FrameAfter(500 - 72);
    EXPECT_TRUE(image->IsAnimating());
    EXPECT_EQ(Con::getVariable("$cb"), std::string("0"));
    ExpectFrameColor(5);
    FrameAfter(1);
    EXPECT_FALSE(image->IsAnimating());
    EXPECT_EQ(image->CurrentFrame(), 5);
    EXPECT_EQ(Con::getVariable("$cb"), std::string("1"));
}

TEST_F(AnimationTest, theEightSpeedModesChangeTheIntervalPerFrameOrPerLoopAndTurnAfterHalfTheLoops)
{
    WriteFrames("s", 0, 2);
    struct Case
    {
        const char* mode;
        std::vector<int> intervals; // after each of five steps; two frames, two loops (half 1)
    } cases[] = {
        {"framefast", {90, 80, 70, 60, 50}},
        {"loopfast", {100, 90, 90, 80, 80}},
        {"frameslow", {110, 120, 130, 140, 150}},
        {"loopslow", {100, 110, 110, 120, 120}},
        {"framefast_fusiform", {90, 80, 70, 60, 70}},
        {"loopfast_fusiform", {100, 90, 90, 100, 100}},
        {"frameslow_fusiform", {110, 120, 130, 140, 130}},
        {"loopslow_fusiform", {100, 110, 110, 100, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        auto* image = Build<CUIAnimatedImSpecial>(
            "CUIAnimatedImSpecial", std::string("strName = \"ui/anim/s\"; count = 2; loopnum = 2; speed = 10;"
                                                " Interval = 100; speedmode = \"") +
                                        c.mode + "\";");
        image->SetAnimating(true);
        std::vector<int> intervals;
        for (int step = 0; step < 5; ++step)
        {
            FrameAfter(1000);
            intervals.push_back(image->CurrentInterval());
        }
        EXPECT_EQ(intervals, c.intervals);
        Eval("Content.delete();");
    }
}

TEST_F(AnimationTest, indexesBeyondTheThirtySlotsAreIgnoredOrClampedToTheLastSlot)
{
    WriteFrames("s", 0, 2);
    auto* image = Build<CUIAnimatedImSpecial>("CUIAnimatedImSpecial", "strName = \"ui/anim/s\"; count = 45; stopat = 60;");
    EXPECT_EQ(image->m_frameCount, 29);
    EXPECT_EQ(image->m_stopFrame, 29);
    Eval("Anim.SetAniLoopStopAt(31);");
    EXPECT_EQ(image->m_stopFrame, 29);
    Eval("Anim.SetImage(30, \"ui/anim/s_1\"); Anim.SetImage(-1, \"ui/anim/s_1\");");
    EXPECT_EQ(image->m_frames.Texture(29).getEntry(), nullptr);
    Eval("Anim.SetImage(2, \"ui/anim/s_1\");");
    EXPECT_STREQ(image->m_frames.names[2], "ui/anim/s_1");
    EXPECT_NE(image->m_frames.Texture(2).getEntry(), nullptr);
    Eval("Anim.SetImage(2, \"\");");
    EXPECT_EQ(image->m_frames.Texture(2).getEntry(), nullptr);
    // The clamped count plays to the last slot and stops there.
    image->SetAnimating(true);
    for (int i = 0; i < 29; ++i)
        FrameAfter(1000);
    EXPECT_FALSE(image->IsAnimating());
    EXPECT_EQ(image->CurrentFrame(), 29);
}

// ---- The staged image ----

TEST_F(AnimationTest, aSinglePassRunsTheOffsetCallbackTwoFramesBeforeTheEndAndTheCallbackAtTheEnd)
{
    WriteFrames("m", 1, 8);
    Eval("$cb = 0; $off = 0;");
    auto* image = Build<CUIAnimatedIm>("CUIAnimatedIm", "strName = \"ui/anim/m\"; count = 8; loop = false; offset = 2;"
                                                        " Interval = 100; callback = \"$cb++;\"; offsetcallback = \"$off++;\";");
    ASSERT_NE(image, nullptr);
    Eval("Anim.SetAnimatedShow(1);");
    std::vector<int> shown;
    std::string offsets;
    for (int step = 0; step < 10; ++step)
    {
        FrameAfter(100);
        shown.push_back(image->ShownFrame());
        offsets += Con::getVariable("$off");
    }
    // Frame names are numbered from 1: slot i is "m_<i + 1>".
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1, 0}));
    EXPECT_EQ(offsets, "0000001111");
    EXPECT_EQ(Con::getVariable("$cb"), std::string("1"));
    ExpectFrameColor(1);

    // With an empty callback the pass ends for good, until the animation is switched off and on.
    Eval("Anim.callback = \"\";");
    for (int step = 0; step < 10; ++step)
        FrameAfter(100);
    EXPECT_EQ(image->ShownFrame(), -1);
    Eval("Anim.SetAnimatedShow(false);");
    FrameAfter(100);
    EXPECT_EQ(image->CurrentFrame(), 0);
    Eval("Anim.SetAnimatedShow(true);");
    FrameAfter(100);
    EXPECT_EQ(image->ShownFrame(), 1);
}

TEST_F(AnimationTest, aStagePlaysItsRangeOfFramesAndBadStageNumbersAreBounded)
{
    WriteFrames("m", 1, 12);
    auto* image = Build<CUIAnimatedIm>("CUIAnimatedIm", "strName = \"ui/anim/m\"; count = 12; AniStage = true;"
                                                        " Interval = 100;");
    image->m_stages[0] = 0;
    image->m_stages[1] = 5;
    image->m_stages[2] = 12;
    Eval("Anim.SetAniOffset(2); Anim.SetAnimatedShow(true);");
    std::vector<int> shown;
    for (int step = 0; step < 8; ++step)
    {
        FrameAfter(100);
        shown.push_back(image->ShownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 5}));
    ExpectFrameColor(6); // slot 5 is "m_6"

    // A stage number outside 1..29 plays stage 1; a stage bound above the slots ends at slot 29.
    image->m_stages[1] = 40;
    Eval("Anim.SetAniOffset(35);");
    shown.clear();
    for (int step = 0; step < 3; ++step)
    {
        FrameAfter(100);
        shown.push_back(image->ShownFrame());
    }
    EXPECT_EQ(image->m_currentStage, 1);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    // An interval of 0 steps once per draw.
    Eval("Anim.Interval = 0;");
    FrameAfter(1);
    EXPECT_EQ(image->ShownFrame(), 4);
}
} // namespace
