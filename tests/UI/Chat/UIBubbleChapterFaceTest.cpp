// The bubble text, the chapter view and the emote picker on script-built screens of the GL test
// canvas, driven by synthetic input through the canvas and timed by the game clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ConsoleCapture.h"
#include "Input/KeyCodes.h"
#include "Platform/Clock.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Chat/UIBubbleText.h"
#include "UI/Controls/UIChapterView.h"
#include "UI/Chat/UIChatFace.h"
#include "UI/Controls/UITextLabel.h"

namespace
{
using UITest::ListCanvasTest;
using UITest::SetGameTime;

const CColorI kWhite{255, 255, 255, 255};
const CColorI kBlack{0, 0, 0, 255};

const char* kProfiles = "new CUIStyle(HitProfile) { fontType = \"Pinned\"; fontSize = 12; modal = true;"
                        " fontColor = \"255 255 255 255\"; canKeyFocus = true; };"
                        "new CUIStyle(style_modaless_dialog) { modal = true; };"
                        "new CUIStyle(style_text) { fontType = \"Pinned\"; fontSize = 12; };";

std::string Var(const char* name)
{
    return Con::getVariable(name);
}

// ---- The bubble text ----

class BubbleTextTest : public ListCanvasTest
{
  protected:
    CUIBubbleText* Build()
    {
        Screen(std::string(kProfiles) + "new CUIControlBase(Content) { extent = \"160 120\";"
                                        " new CUIBubbleText(Bubble) { profile = HitProfile; position = \"10 10\";"
                                        " extent = \"60 20\"; text = \"hello\"; }; };");
        return dynamic_cast<CUIBubbleText*>(LookupObject("Bubble"));
    }
};

TEST_F(BubbleTextTest, aClickOpensTheBubbleAtThePointerAndTheNextClickAnywhereClosesIt)
{
    CUIBubbleText* bubble = Build();
    ASSERT_NE(bubble, nullptr);
    for (const CPoint2I second : {CPoint2I{20, 15}, CPoint2I{140, 100}})
    {
        SCOPED_TRACE(second.x);
        Click(20, 15);
        ASSERT_TRUE(bubble->IsOpen());
        CUIControlBase* holder = bubble->Holder();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetParentControl(), m_canvas);
        EXPECT_EQ(bubble->Frame()->GetPosition().x, 20);
        EXPECT_EQ(bubble->Frame()->GetPosition().y, 15);
        EXPECT_EQ(bubble->Frame()->GetExtent().x, CUIBubbleText::kFrameWidth);
        EXPECT_EQ(bubble->Frame()->GetExtent().y, CUIBubbleText::kFrameHeight);
        EXPECT_STREQ(bubble->Label()->GetMarkupText(), "hello");
        EXPECT_EQ(bubble->Label()->GetParentControl(), bubble->Frame());
        EXPECT_TRUE(bubble->IsMouseLocked());
        const RHXi32 holderId = holder->GetId();
        // The second click reaches the bubble text wherever it lands.
        Click(second.x, second.y);
        EXPECT_FALSE(bubble->IsOpen());
        EXPECT_FALSE(bubble->IsMouseLocked());
        EXPECT_EQ(LookupObjectById(holderId), nullptr);
        EXPECT_EQ(bubble->Holder(), nullptr);
    }
}

TEST_F(BubbleTextTest, deletingTheTextWhileTheBubbleIsOpenTakesTheBubbleWithIt)
{
    CUIBubbleText* bubble = Build();
    Click(20, 15);
    const RHXi32 holderId = bubble->Holder()->GetId();
    Eval("Bubble.delete();");
    EXPECT_EQ(LookupObjectById(holderId), nullptr);
    Frame();
    Click(20, 15);
}

// ---- The chapter view ----

class ChapterViewTest : public ListCanvasTest
{
  protected:
    void SetUp() override
    {
        ListCanvasTest::SetUp();
        m_time = GetGameTimeMs() + 100000;
        SetGameTime(m_time);
        Eval("$complete = 0; function OnShowChaptercomComplete() { $complete++; }");
    }
    // A view "View" over the canvas with the chapter text "ui/chapter.txt".
    CUIChapterView* Build(const std::string& fields, const std::string& text = "ABCD\nAB\n")
    {
        Install("ui/chapter.txt", text);
        Screen(std::string(kProfiles) + "new CUIControlBase(Content) { extent = \"160 120\";"
                                        " new CUIChapterView(View) { profile = HitProfile; extent = \"160 120\";"
                                        " ChapterFile = \"ui/chapter.txt\"; " +
               fields + " }; };");
        MoveTo(150, 110);
        return dynamic_cast<CUIChapterView*>(LookupObject("View"));
    }
    void FrameAt(RHXu32 sinceStart)
    {
        SetGameTime(m_time + sinceStart);
        Frame();
    }
    RHXu32 m_time = 0;
};

TEST_F(ChapterViewTest, startReadsTheLinesAndLaysThemOutUnderEachOther)
{
    CUIChapterView* view = Build("ptSt = \"0 10\";");
    Eval("View.Start();");
    EXPECT_TRUE(view->IsRunning());
    ASSERT_EQ(view->LineCount(), 2u);
    EXPECT_EQ(view->LineText(1), "AB");
    // Two thirds of the 10-pixel glyph box of "C"; the longest line is 4 glyphs of 8 pixels.
    EXPECT_EQ(view->m_lineInterval, 6);
    EXPECT_EQ(view->BlockWidth(), 32);
    EXPECT_EQ(view->LineOffset(1).y, 6 + 10);
    // A block that starts at the left edge stays put and the slide does not end by itself.
    for (RHXu32 t = 200; t <= 20000; t += 2000)
        FrameAt(t);
    EXPECT_TRUE(view->IsRunning());
    EXPECT_EQ(view->Shift(), 0);
    EXPECT_EQ(Var("$complete"), "0");
    Expect({{3, 10 + 6, kWhite}, {3, 10 + 16 + 6, kWhite}, {3 + 16, 10 + 16 + 6, kBlack}});
}

TEST_F(ChapterViewTest, theDefaultSpeedWaitsFourSecondsThenMovesOneThenTwoPixelsAStep)
{
    CUIChapterView* view = Build("ptSt = \"120 0\";");
    Eval("View.Start();");
    const struct
    {
        RHXu32 at;
        RHXi32 shift;
    } steps[] = {{200, 0}, {3800, 0}, {4000, -1}, {4200, -2}, {4250, -2}, {7800, -3}, {8000, -5}, {8200, -7}};
    for (const auto& s : steps)
    {
        FrameAt(s.at);
        EXPECT_EQ(view->Shift(), s.shift) << s.at;
    }
}

TEST_F(ChapterViewTest, aBlockRightOfTheCentreSlidesLeftAndSnapsToTheCentre)
{
    CUIChapterView* view = Build("ptSt = \"100 0\"; SpeedPixels = 10; SpeedUnitTime = 100;");
    Eval("View.Start();");
    FrameAt(200);
    EXPECT_EQ(view->Shift(), -20);
    EXPECT_TRUE(view->IsRunning());
    FrameAt(400);
    EXPECT_FALSE(view->IsRunning());
    // Centred: 160 / 2 - 32 / 2 - 100.
    EXPECT_EQ(view->Shift(), -36);
    EXPECT_EQ(Var("$complete"), "0") << "the slide never calls the completion";
    Expect({{64 + 3, 6, kWhite}, {64 - 3, 6, kBlack}});

    // A block wider than the room to its right moves left every step; a unit time of 0 counts as
    // 1 ms and a step of 0 pixels waits for the next frame instead of looping.
    view = Build("ptSt = \"140 0\"; SpeedPixels = 0; SpeedUnitTime = 0;");
    Eval("View.Start();");
    FrameAt(200);
    EXPECT_EQ(view->Shift(), 0);
    EXPECT_TRUE(view->IsRunning());
}

TEST_F(ChapterViewTest, aKeyOrAClickStopsTheChapterOnceAndAMissingFileEndsItAtOnce)
{
    CUIChapterView* view = Build("ptSt = \"100 0\";");
    Eval("View.Start();");
    view->FocusSelf();
    Press(KEY_SPACE);
    EXPECT_EQ(Var("$complete"), "1");
    EXPECT_FALSE(view->IsRunning());
    EXPECT_EQ(view->LineCount(), 0u);
    Eval("View.Start();");
    Click(50, 50);
    EXPECT_EQ(Var("$complete"), "2");

    ConsoleCapture capture;
    Eval("View.ChapterFile = \"ui/none.txt\"; View.Start();");
    EXPECT_EQ(Var("$complete"), "3");
    EXPECT_FALSE(view->IsRunning());
    EXPECT_EQ(capture.Lines().size(), 1u);
    // An empty name starts without lines and reads nothing.
    Eval("View.ChapterFile = \"\"; View.Start();");
    EXPECT_TRUE(view->IsRunning());
    EXPECT_EQ(Var("$complete"), "3");
}

TEST_F(ChapterViewTest, eachViewKeepsItsOwnChapterPathAndLongFilesShowTheirFirstTwentyLines)
{
    std::string text;
    for (int i = 0; i < 25; ++i)
    {
        text += 'L';
        text += std::to_string(i);
        text += '\n';
    }
    CUIChapterView* view = Build("", text);
    Eval("new CUIChapterView(Other);");
    Eval("View.SetChapterTextID(3); Other.SetChapterTextID(12);");
    EXPECT_STREQ(view->m_chapterFile, "Client/GUI/Skins_en/clew3.txt");
    EXPECT_STREQ(dynamic_cast<CUIChapterView*>(LookupObject("Other"))->m_chapterFile,
                 "Client/GUI/Skins_en/clew12.txt");
    Eval("View.ChapterFile = \"ui/chapter.txt\"; View.Start();");
    ASSERT_EQ(view->LineCount(), CUIChapterView::kMaxLines);
    EXPECT_EQ(view->LineText(19), "L19");
}

// ---- The emote picker ----

class ChatFaceTest : public ListCanvasTest
{
  protected:
    CUIChatFace* Build(const std::string& fields)
    {
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        EXPECT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/faces.png"), ProfileBitmapLayout::Uniform(20, 5, 8, 8)));
        Rescan();
        Eval("$asked = \"\"; $chosen = \"\";"
             "function UIGetEmotionText(%n) { $asked = $asked @ %n @ \" \"; return \"emote\" @ %n; }"
             "function UISelectEmote(%n) { $chosen = %n; }");
        Screen("new CUIStyle(FaceProfile) { bitmap = \"ui/gui/faces\"; modal = true; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUIChatFace(Faces) { profile = FaceProfile; extent = \"150 80\"; " +
               fields + " }; };");
        MoveTo(155, 115);
        return dynamic_cast<CUIChatFace*>(LookupObject("Faces"));
    }
};

TEST_F(ChatFaceTest, thePointerAt45And25NamesEmote7AndAClickSelectsIt)
{
    CUIChatFace* faces = Build("ColumnCount = 5; RowCount = 4;");
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->CellWidth(), 30);
    EXPECT_EQ(faces->CellHeight(), 20);
    MoveTo(45, 25);
    EXPECT_EQ(faces->HoveredCell(), 6);
    EXPECT_EQ(Var("$asked"), "7 ");
    EXPECT_STREQ(faces->GetHelpText(), "emote7");
    Frame();
    // Piece 6 at its own size at the cell's corner, the hover colour around it.
    Expect({{32, 22, ProfilePieceColor(6)}, {50, 35, {76, 76, 0, 255}}, {80, 35, kBlack}, {2, 2, ProfilePieceColor(0)}});
    Click(45, 25);
    EXPECT_EQ(Var("$chosen"), "7");
    // Leaving forgets the cell: a click then selects nothing.
    MoveTo(155, 115);
    EXPECT_EQ(faces->HoveredCell(), CUIChatFace::kNoCell);
}

TEST_F(ChatFaceTest, aGridWithoutRowsOrColumnsHasNoCells)
{
    for (const char* fields : {"ColumnCount = 0; RowCount = 4;", "ColumnCount = 5; RowCount = 0;", ""})
    {
        SCOPED_TRACE(fields);
        CUIChatFace* faces = Build(fields);
        EXPECT_EQ(faces->CellWidth(), 0);
        MoveTo(45, 25);
        Frame();
        Click(45, 25);
        EXPECT_EQ(faces->HoveredCell(), CUIChatFace::kNoCell);
        EXPECT_EQ(Var("$asked"), "");
        EXPECT_EQ(Var("$chosen"), "");
        Expect({{2, 2, kBlack}});
        Eval("Content.delete(); FaceProfile.delete();");
    }
}
} // namespace
