// The help tip window, the help button bar and its script functions, the help tree with its help
// files and the hot-key edit: script-built windows driven through the canvas on the GL test
// context, with a fake tick clock for the tip's delay and a test hot-key table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Input/KeyCodes.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "TextListTestSupport.h"
#include "UI/Menus/HelpButtonBar.h"
#include "UI/Menus/HelpContent.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Menus/UIHelpTreeView.h"
#include "UI/Menus/UIScreenTip.h"
#include "UI/Text/UIShortCutTextEdit.h"
#include "UI/Controls/UITextLabel.h"

namespace
{
using UITest::ListCanvasTest;

RHXu32 gTick = 0;
RHXu32 FakeTick()
{
    return gTick;
}

std::string Log()
{
    const std::string log = Con::getVariable("$log");
    Con::setVariable("$log", "");
    return log;
}

UIScreenTip* Tip()
{
    return dynamic_cast<UIScreenTip*>(LookupObject("Tip"));
}

CUITextLabel* Label(const char* name)
{
    return dynamic_cast<CUITextLabel*>(LookupObject(name));
}

// ---- The help tip ----

// "Short" carries a 10-character text at the top left, "Long" a 50-character one below it, "Other"
// another long one; the top window holds the tip's label. The canvas feeds the tip each frame.
class ScreenTipTest : public ListCanvasTest
{
  protected:
    void SetUp() override
    {
        ListCanvasTest::SetUp();
        // The real tip, not the recording double of the list tests.
        UIScreenTip::SetShowTipHandler(nullptr);
        gTick = 1000;
        UIScreenTip::SetTickSource(FakeTick);
        Screen("new CUIStyle(TipProfile) { fontType = \"Pinned\"; fontSize = 12; opaque = true;"
               " fillColor = \"0 0 200 255\"; fontColor = \"255 255 255 255\"; justify = \"left\"; };"
               "new UIScreenTip(Tip) { profile = TipProfile; };"
               "new CUIStyle(HitProfile) { modal = true; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUIControlBase(GUIWindow01_Top) { extent = \"160 120\";"
               "  new CUITextLabel(GUIHelpTipText) { visible = false; extent = \"100 40\"; NeedInitPoint = false; }; };"
               " new CUIControlBase(Short) { position = \"0 0\"; extent = \"40 20\"; profile = HitProfile;"
               "  HelpTipText = \"0123456789\"; };"
               " new CUIControlBase(Long) { position = \"0 20\"; extent = \"40 20\"; profile = HitProfile;"
               "  HelpTipText = \"first line\\nsecond\"; };"
               " new CUIControlBase(Other) { position = \"0 40\"; extent = \"40 20\"; profile = HitProfile;"
               "  HelpTipText = \"" +
               std::string(45, 'O') +
               "\"; };"
               " new CUIControlBase(Edge) { position = \"130 0\"; extent = \"30 20\"; profile = HitProfile;"
               "  HelpTipText = \"0123456789\"; };"
               " };");
        ASSERT_NE(Tip(), nullptr);
    }
    void TearDown() override
    {
        UIScreenTip::SetTickSource(nullptr);
        ListCanvasTest::TearDown();
    }
    // A frame with the cursor at the point, at the tick.
    void FrameAt(int x, int y, RHXu32 tick)
    {
        gTick = tick;
        MoveTo(x, y);
        Frame();
    }
    static bool LabelShown() { return Label(UIScreenTip::kLabelName)->IsVisible(); }
};

TEST_F(ScreenTipTest, aShortTextIsDrawnByTheTip35PixelsRightOfAndBelowTheCursor)
{
    FrameAt(10, 8, 1000);
    EXPECT_TRUE(Tip()->IsSelfDrawn());
    EXPECT_EQ(Tip()->GetPosition().x, 45);
    EXPECT_EQ(Tip()->GetPosition().y, 43);
    EXPECT_EQ(Tip()->GetExtent().y, 16 + 8 + 5);
    EXPECT_FALSE(LabelShown());
    // The profile's fill inside the tip, the background around the text's first glyph.
    Expect({{47, 45, {0, 0, 200, 255}}, {Tip()->GetPosition().x + 8 + 1 + 2, 43 + 5 + 2 + 3, {255, 255, 255, 255}}});
}

TEST_F(ScreenTipTest, theSameOwnerDoesNotMoveTheTipAndAnotherOwnerMovesItAndWaitsForTheDelay)
{
    FrameAt(10, 28, 1000);
    EXPECT_FALSE(Tip()->IsSelfDrawn());
    // Two lines: the label shows it.
    EXPECT_TRUE(LabelShown());
    // Two lines, the longer of 10 bytes: the width of its first 11 bytes.
    const CPoint2I first = Label(UIScreenTip::kLabelName)->GetPosition();
    EXPECT_EQ(first.x, 45);
    EXPECT_EQ(first.y, 63);
    // The line feed has no width.
    EXPECT_EQ(Label(UIScreenTip::kLabelName)->GetExtent().x, 10 * 8 + 15 + 5);
    FrameAt(14, 30, 1100);
    EXPECT_EQ(Label(UIScreenTip::kLabelName)->GetPosition().x, 45);
    EXPECT_EQ(Tip()->GetAnchor().x, 10);
    // Another control: the tip moves and the label hides until 300 ms after the last update.
    FrameAt(12, 48, 1100);
    EXPECT_EQ(Tip()->GetAnchor().y, 48);
    EXPECT_FALSE(LabelShown());
    FrameAt(12, 48, 1299);
    EXPECT_FALSE(LabelShown());
    FrameAt(12, 48, 1300);
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(std::string(Label(UIScreenTip::kLabelName)->GetText()), std::string(45, 'O'));
    // The label is brought to the front of the top window.
    EXPECT_EQ(Ctrl("GUIWindow01_Top")->Last(), Label(UIScreenTip::kLabelName));
}

TEST_F(ScreenTipTest, nearTheRightEdgeTheTipFlipsToTheLeftOfTheCursorAndBelowTheMiddleItGoesUp)
{
    FrameAt(150, 8, 1000);
    ASSERT_TRUE(Tip()->IsSelfDrawn());
    EXPECT_LT(Tip()->GetPosition().x, 150);
    EXPECT_EQ(Tip()->GetPosition().x + Tip()->GetExtent().x, 150 - 5);
    const CRectI& b = Tip()->GetBackgroundRect();
    EXPECT_EQ(b.point.x, Tip()->GetPosition().x - 1);
    EXPECT_EQ(b.extent.x, Tip()->GetExtent().x + 3);
    // In the lower half the tip sits above the cursor: y - 10 - one line, less the margin.
    Tip()->SetTip(20, 100, Ctrl("Short"), "0123");
    EXPECT_EQ(Tip()->GetPosition().y, 100 - 10 - 16 - 5);
    EXPECT_EQ(Tip()->GetPosition().x, 20 + 10 - 5);
}

TEST_F(ScreenTipTest, anEmptyTextHidesTheTipAndADeletedOwnerOrTipLeavesNothingBehind)
{
    FrameAt(10, 28, 1000);
    ASSERT_TRUE(LabelShown());
    Tip()->SetTip(0, 0, Ctrl("Long"), "");
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(Tip()->GetOwner(), nullptr);
    // The owner goes while the label waits: the label stays hidden.
    FrameAt(12, 48, 1100);
    EXPECT_FALSE(LabelShown());
    Eval("Other.delete();");
    gTick = 2000;
    Frame();
    EXPECT_FALSE(LabelShown());
    Eval("Tip.delete();");
    EXPECT_EQ(UIScreenTip::Current(), nullptr);
    FrameAt(10, 8, 2500);
    UIScreenTip::ShowTip({1, 1}, Ctrl("Short"), "text");
}

struct MeasureCase
{
    const char* text;
    RHXi32 lines;
    RHXi32 longest;
};

TEST(ScreenTipMeasure, linesAndLongestSegmentsSkipTagsAndKeepScanningPastAnOpenAngle)
{
    const std::string fifty(50, 'x');
    const std::string ninety(90, 'x');
    const MeasureCase cases[] = {
        {"0123456789", 1, 10},
        {fifty.c_str(), 2, 41},
        {ninety.c_str(), 3, 41},
        {"aa\nbbb\ncc", 3, 3},
        {"ab<x>cd", 1, 2},
        {"abc\n", 1, 4},
        {"ab<color:FF0000>", 1, 2},
        // No ">" on the line: the "<" is text.
        {"a<b\ncd>", 2, 3},
        {"<<<<", 1, 4},
        {"", 0, 0},
    };
    for (const MeasureCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        RHXi32 lines = -1, longest = -1;
        UIScreenTip::MeasureText(c.text, static_cast<RHXu32>(std::strlen(c.text)), lines, longest);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(longest, c.longest);
    }
}

TEST_F(ScreenTipTest, aTextListsOverflowTipReachesTheRealTip)
{
    UIScreenTip::ShowTip({10, 8}, Ctrl("Short"), "row text");
    EXPECT_EQ(Tip()->GetOwner(), Ctrl("Short"));
    EXPECT_TRUE(Tip()->IsSelfDrawn());
    EXPECT_EQ(Tip()->GetPosition().x, 45);
}

// ---- The help button bar ----

std::vector<std::string> gSounds;
void RecordSound(const char* name, RHXi32)
{
    gSounds.push_back(name);
}

// Three hidden help buttons; help buttons on.
class HelpButtonTest : public UITest::ConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::ConsoleTest::SetUp();
        HelpButtonBar::Instance().Reset();
        gSounds.clear();
        UIControlHooks::SetSoundPlayer(RecordSound);
        Eval("$Config::HelpFlagShow = 1; $Config::HelpFlag = \"\";"
             "new CUIControlBase(HelpButton1) { visible = false; };"
             "new CUIControlBase(HelpButton2) { visible = false; };"
             "new CUIControlBase(HelpButton3) { visible = false; };");
    }
    void TearDown() override
    {
        UIControlHooks::SetSoundPlayer(nullptr);
        HelpButtonBar::Instance().Reset();
        UITest::ConsoleTest::TearDown();
    }
    static HelpButtonBar& Bar() { return HelpButtonBar::Instance(); }
    static CUIControlBase* Button(int n)
    {
        return CUIControlBase::AsControl(LookupObject(("HelpButton" + std::to_string(n)).c_str()));
    }
};

TEST_F(HelpButtonTest, aTopicIsOfferedOnceAndIds3And35ShareABit)
{
    Eval("AddHelpButton(3, \"talk to NPC\");");
    EXPECT_TRUE(Button(1)->IsVisible());
    EXPECT_STREQ(Button(1)->GetHelpText(), "talk to NPC");
    EXPECT_EQ(gSounds, std::vector<std::string>{HelpButtonBar::kRaiseSound});
    EXPECT_EQ(Bar().GetShownMask(), 8u);
    Bar().ShowHelpButton(35, "again");
    Bar().ShowHelpButton(3, "again");
    EXPECT_FALSE(Button(2)->IsVisible());
    EXPECT_EQ(Bar().GetShownCount(), 1);
    // Closing writes the mask and keeps the topic offered.
    Bar().HelpButtonClosed();
    EXPECT_STREQ(Con::getVariable("$Config::HelpFlag"), "8");
    EXPECT_EQ(Bar().GetShownCount(), 0);
    Button(1)->ApplyVisible(false);
    Bar().ShowHelpButton(3, "talk to NPC");
    EXPECT_FALSE(Button(1)->IsVisible());
    // A stray close at 0 leaves -1; the next does nothing.
    Bar().HelpButtonClosed();
    Bar().HelpButtonClosed();
    EXPECT_EQ(Bar().GetShownCount(), -1);
}

TEST_F(HelpButtonTest, withHelpOffNothingIsShownOrRecorded)
{
    for (const char* off : {"0", ""})
    {
        SCOPED_TRACE(off);
        Con::setVariable("$Config::HelpFlagShow", off);
        Bar().ShowHelpButton(1, "character move");
        EXPECT_FALSE(Button(1)->IsVisible());
        EXPECT_EQ(Bar().GetShownMask(), 0u);
        EXPECT_EQ(Bar().GetShownCount(), 0);
    }
    Eval("SetHelpFlagShow(1);");
    Bar().ShowHelpButton(1, "character move");
    EXPECT_TRUE(Button(1)->IsVisible());
}

TEST_F(HelpButtonTest, topicsWithoutAFreeButtonAreRecordedAndTheNinthIsDropped)
{
    for (int topic = 1; topic <= 8; ++topic)
        Bar().ShowHelpButton(topic, "topic");
    EXPECT_TRUE(Button(3)->IsVisible());
    EXPECT_EQ(Bar().GetShownCount(), 8);
    EXPECT_EQ(Bar().GetShownMask(), 0x1FEu);
    EXPECT_EQ(gSounds.size(), 3u);
    Bar().ShowHelpButton(9, "ninth");
    EXPECT_EQ(Bar().GetShownMask(), 0x1FEu);
}

TEST_F(HelpButtonTest, theMaskIsReadAtTheFirstCallAndCloseAllReplacesIt)
{
    Eval("$Config::HelpFlag = \"  +6\";");
    Bar().ShowHelpButton(2, "talk to NPC");
    EXPECT_FALSE(Button(1)->IsVisible());
    Bar().ShowHelpButton(4, "quest menu");
    EXPECT_TRUE(Button(1)->IsVisible());
    Eval("CloseAllPlayerHelp(-1);");
    EXPECT_EQ(Bar().GetShownMask(), 0xFFFFFFFFu);
    EXPECT_STREQ(Con::getVariable("$Config::HelpFlag"), "-1");
    Bar().ShowHelpButton(31, "any");
    EXPECT_FALSE(Button(2)->IsVisible());
}

TEST(HelpButtonReadInteger, readsLeadingDigitsAfterBlanksAndASign)
{
    const std::pair<const char*, RHXi32> cases[] = {
        {"12", 12}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"4294967295", -1}, {"2147483648", INT32_MIN}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(HelpButtonBar::ReadInteger(text), value) << text;
    EXPECT_EQ(HelpButtonBar::ReadInteger(nullptr), 0);
}

TEST_F(HelpButtonTest, aPageOfControlsMovesIntoTheHelpContentWhichTakesTheLastExtent)
{
    Eval("new CUIControlBase(GUIW8_CONT_CTRL) { new CUIControlBase(OldPage); };"
         "new CSetBase(Page1) { new CUIControlBase(PartA) { extent = \"30 40\"; visible = false; };"
         " new CUIControlBase(PartB) { extent = \"50 60\"; }; };"
         "SetContHorizSize(200); SetContVertSize(300);");
    EXPECT_EQ(HelpContent::ContentWidth(), 200);
    Eval("AddToHelpContent(Page1);");
    CUIControlBase* content = CUIControlBase::AsControl(LookupObject("GUIW8_CONT_CTRL"));
    ASSERT_EQ(content->Count(), 2u);
    EXPECT_EQ(content->At(0), LookupObject("PartA"));
    EXPECT_TRUE(CUIControlBase::AsControl(LookupObject("PartA"))->IsVisible());
    EXPECT_EQ(content->GetExtent().x, 50);
    EXPECT_EQ(content->GetExtent().y, 60);
    // The old page was taken out, not deleted.
    ASSERT_NE(LookupObject("OldPage"), nullptr);
    EXPECT_EQ(CUIControlBase::AsControl(LookupObject("OldPage"))->GetParentControl(), nullptr);
    EXPECT_EQ(LookupObject("OldPage")->GetGroup(), GetRootSet(RootSet::GuiGroup));
    // Into any container: sized to the content size, hidden members stay hidden.
    Eval("new CUIControlBase(Corps);"
         "new CSetBase(Page2) { new CUIControlBase(PartC) { visible = false; }; };"
         "AddToCorps(Page2, Corps); AddToCorps(Missing, Corps); AddToCorps(Page2, Missing);");
    CUIControlBase* corps = CUIControlBase::AsControl(LookupObject("Corps"));
    ASSERT_EQ(corps->Count(), 1u);
    EXPECT_FALSE(CUIControlBase::AsControl(corps->At(0))->IsVisible());
    EXPECT_EQ(corps->GetExtent().x, 200);
    EXPECT_EQ(corps->GetExtent().y, 300);
}

// ---- The help tree ----

CColorI Tint(const CColorI& c, const CColorI& m)
{
    return {RHXu8(c.r * m.r / 255), RHXu8(c.g * m.g / 255), RHXu8(c.b * m.b / 255), 255};
}

CUIHelpTreeView* HelpTree()
{
    return dynamic_cast<CUIHelpTreeView*>(LookupObject("HelpTree"));
}

// "HelpTree" at the top left with "HelpLabel" beside it; onSelect logs "name id group;".
class HelpTreeTest : public ListCanvasTest
{
  protected:
    void SetUp() override
    {
        ListCanvasTest::SetUp();
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/helptree.png"), ProfileBitmapLayout::Uniform(7, 7, 14, 14)));
        InstallData("Data/Help/Move.dlg", "<color:FFFFFF>Walk with the mouse.");
        InstallData("Data/Help/Long.dlg", std::string(3000, 'h'));
        Eval("$log = \"\";"
             "function HelpTree::onSelect(%this, %name, %id, %group)"
             " { $log = $log @ %name @ \" \" @ %id @ \" \" @ %group @ \";\"; }");
        Screen("new CUIStyle(HelpTreeProfile) { fontType = \"Pinned\"; fontSize = 12;"
               " fontColor = \"200 200 200 255\"; fontColorHL = \"255 255 0 255\"; fontColorSEL = \"0 255 0 255\";"
               " bitmap = \"ui/gui/helptree\"; justify = \"left\"; modal = true; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUIHelpTreeView(HelpTree) { profile = HelpTreeProfile; initextent = \"120 14\";"
               "  StrHelpText = \"HelpLabel\"; };"
               " new CUITextLabel(HelpLabel) { position = \"0 100\"; extent = \"160 20\"; }; };");
        ASSERT_NE(HelpTree(), nullptr);
    }
    // A file below "Data", which joins the mod folders.
    void InstallData(const std::string& path, const std::string& bytes)
    {
        m_dir.WriteFile(path, bytes);
        ClearFilePathCache();
        const char* names[] = {UITest::kModFolder, "Data"};
        gResourceManager->SetModPaths(2, names);
    }
    static std::string Rows()
    {
        std::string out;
        for (RHXu32 i = 0; i < HelpTree()->RowCount(); ++i)
            out += std::string(i ? "," : "") + std::to_string(HelpTree()->RowNode(i)->depth) + ":" +
                   HelpTree()->RowNode(i)->name;
        return out;
    }
    // Groups "Basics" (id 1) with items "Move" (2) and "Long" (3), and "Fight" (4) holding "Skills" (5)
    // with the item "Hit" (6).
    static void Fill()
    {
        EXPECT_EQ(Eval("return HelpTree.addGroup(0, \"Basics\");"), "1");
        EXPECT_EQ(Eval("return HelpTree.addItem(1, \"Move\");"), "2");
        EXPECT_EQ(Eval("return HelpTree.addItem(1, \"Long\");"), "3");
        EXPECT_EQ(Eval("return HelpTree.addGroup(0, \"Fight\");"), "4");
        EXPECT_EQ(Eval("return HelpTree.addGroup(4, \"Skills\");"), "5");
        EXPECT_EQ(Eval("return HelpTree.addItem(5, \"Hit\");"), "6");
    }
};

TEST_F(HelpTreeTest, idsStartAt1AfterClearGroupsMergeByNameAndItemsNever)
{
    Fill();
    Eval("HelpTree.Clear();");
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(Eval("return HelpTree.addGroup(0, \"Basics\");"), "1");
    EXPECT_EQ(Eval("return HelpTree.addGroup(0, \"BASICS\");"), "1");
    EXPECT_EQ(Eval("return HelpTree.addItem(1, \"Move\");"), "2");
    EXPECT_EQ(Eval("return HelpTree.addItem(1, \"Move\");"), "3");
    EXPECT_EQ(HelpTree()->FindChild(HelpTree()->FindById(1), "move")->id, 2);
    EXPECT_EQ(Eval("return HelpTree.addItem(2, \"Under an item\");"), "-1");
    EXPECT_EQ(Eval("return HelpTree.addGroup(99, \"No parent\");"), "-1");
    EXPECT_EQ(Eval("return HelpTree.addItem(1, \"Given\", 40);"), "40");
    EXPECT_EQ(HelpTree()->FindByName("Given")->id, 40);
    EXPECT_EQ(HelpTree()->FindByName("given"), nullptr);
    EXPECT_EQ(Eval("return HelpTree.getSelected();"), "-1");
    // Groups start closed: only the root's children are rows.
    EXPECT_EQ(Rows(), "0:Basics");
    EXPECT_EQ(HelpTree()->m_gridSize.y, 1);
    EXPECT_EQ(HelpTree()->m_cellSize.y, CUIHelpTreeView::kRowHeight);
}

TEST_F(HelpTreeTest, theOpenerSquareOpensAndSelectsAndAReleaseShowsTheItemsHelpFile)
{
    Fill();
    Frame();
    // The opener square of the closed group: it opens, is selected and raises onSelect.
    Click(5, 5);
    EXPECT_EQ(Log(), "Basics 1 1;");
    EXPECT_EQ(Rows(), "0:Basics,1:Move,1:Long,0:Fight");
    EXPECT_EQ(Eval("return HelpTree.getSelected();"), "1");
    // A group's release shows its own (missing) help file: the label stays empty.
    EXPECT_STREQ(Label("HelpLabel")->GetText(), "");
    Click(40, 14 + 5);
    EXPECT_EQ(Log(), "Move 2 0;");
    EXPECT_STREQ(Label("HelpLabel")->GetText(), "<color:FFFFFF>Walk with the mouse.");
    EXPECT_EQ(Eval("return HelpTree.GetSeleItemName();"), "Move");
    // Left of an item's level nothing happens.
    Click(3, 14 + 5);
    EXPECT_EQ(Log(), "");
    // A double press on the group closes it.
    DoubleClick(40, 5);
    EXPECT_EQ(Rows(), "0:Basics,0:Fight");
}

TEST_F(HelpTreeTest, theOpenerIsDrawnFromPiece1ClosedAndPiece0Open)
{
    Fill();
    // The first draw measures the rows with the font it acquires; the next one shows them.
    Frame();
    Frame();
    // The icons are tinted by the row's text colour: fontColor, or fontColorHL when selected.
    const CColorI normal{200, 200, 200, 255}, chosen{255, 255, 0, 255};
    Expect({{2 + 7, 1 + 6, Tint(ProfilePieceColor(1), normal)}});
    Click(5, 5);
    Frame();
    Expect({{2 + 7, 1 + 6, Tint(ProfilePieceColor(0), chosen)}});
    // The first item has a later sibling: the branch piece.
    Expect({{11 + 6 + 3, 14 + 7, Tint(ProfilePieceColor(2), normal)}});
}

TEST_F(HelpTreeTest, anchoringOpensTheAncestorsAndShowsTextOnlyOnceALabelWasFound)
{
    Fill();
    Eval("HelpTree.AnchorById(6);");
    EXPECT_EQ(Rows(), "0:Basics,0:Fight,1:Skills,2:Hit");
    EXPECT_EQ(Eval("return HelpTree.getSelected();"), "6");
    EXPECT_STREQ(Label("HelpLabel")->GetText(), "");
    EXPECT_EQ(Log(), "");
    Frame();
    // A release finds the label; anchoring then shows the text, without onSelect or a new choice.
    Click(30, 5);
    Log();
    Eval("HelpTree.AnchorByName(\"Move\");");
    EXPECT_STREQ(Label("HelpLabel")->GetText(), "<color:FFFFFF>Walk with the mouse.");
    EXPECT_EQ(HelpTree()->GetLastChosenId(), 1);
    EXPECT_EQ(Log(), "");
    Eval("HelpTree.AnchorById(-1); HelpTree.AnchorByName(\"\"); HelpTree.AnchorById(77);");
    EXPECT_EQ(Eval("return HelpTree.getSelected();"), "2");
}

TEST_F(HelpTreeTest, helpFilesAreCutToTheBufferAndTooLongNamesOrMissingFilesGiveAnEmptyText)
{
    char buffer[CUIHelpTreeView::kReleaseBufferSize];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_TRUE(CUIHelpTreeView::LoadHelpFile("Long", buffer, sizeof buffer));
    EXPECT_EQ(std::strlen(buffer), sizeof buffer - 1);
    EXPECT_FALSE(CUIHelpTreeView::LoadHelpFile("Missing", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // 50 characters: "Data/Help/" + name + ".dlg" needs 65 bytes and is cut.
    const std::string name(50, 'n');
    InstallData("Data/Help/" + name + ".dlg", "never read");
    InstallData("Data/Help/" + name.substr(0, 49) + ".dl", "a cut path");
    EXPECT_FALSE(CUIHelpTreeView::LoadHelpFile(name.c_str(), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");

    Eval("HelpTree.addGroup(0, \"Basics\"); HelpTree.addItem(1, \"Long\");"
         "HelpTree.addItem(1, \"" +
         name + "\"); HelpTree.AnchorById(2);");
    Frame();
    Click(40, 14 + 5);
    EXPECT_EQ(Label("HelpLabel")->GetTextLength(), CUIHelpTreeView::kReleaseBufferSize - 1);
    // An anchor reads into the larger buffer.
    Eval("HelpTree.AnchorById(2);");
    EXPECT_EQ(Label("HelpLabel")->GetTextLength(), CUIHelpTreeView::kAnchorBufferSize - 1);
    Click(40, 28 + 5);
    EXPECT_STREQ(Label("HelpLabel")->GetText(), "");
}

TEST_F(HelpTreeTest, aLabelWiderThanItsRoomIsOfferedAsATipWhileHovered)
{
    // Room at level 0: 120 - 11 - 5 - 20 = 84 pixels; 8 pixels a character.
    Eval("HelpTree.addItem(0, \"Short\"); HelpTree.addItem(0, \"A rather long topic\");");
    MoveTo(40, 5);
    Frame();
    EXPECT_TRUE(Tips().empty());
    MoveTo(40, 14 + 5);
    Frame();
    ASSERT_FALSE(Tips().empty());
    EXPECT_EQ(Tips().back().text, "A rather long topic");
    EXPECT_EQ(Tips().back().owner, HelpTree());
    EXPECT_EQ(Tips().back().point.y, 14 + 14 / 8);
}

// ---- The hot-key edit ----

CUIShortCutTextEdit* Key(int n)
{
    return dynamic_cast<CUIShortCutTextEdit*>(LookupObject(("ShortCutButtonDefault" + std::to_string(n)).c_str()));
}

bool ReadTestTable(RHXi32 slot, HotKeyBinding& out)
{
    if (slot != 7)
        return false;
    std::strcpy(out.descriptor, "q");
    std::strcpy(out.display, "Q");
    return true;
}

// Buttons for slots 3, 5 and 7 (the test table binds slot 7 to "Q"), the message label, and the
// window's script functions logging their calls.
class HotKeyEditTest : public ListCanvasTest
{
  protected:
    void SetUp() override
    {
        ListCanvasTest::SetUp();
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/key.png"), 8, 8, {0, 0, 255, 255}));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/keypress.png"), 8, 8, {255, 0, 0, 255}));
        Rescan();
        CUIShortCutTextEdit::SetHotKeyTableReader(ReadTestTable);
        Eval("$log = \"\";"
             "function GetGUIWindow101_Text(%n) { return \"Action\" @ %n; }"
             "function HotKeySaveInScript(%d, %n) { $log = $log @ \"save \" @ %d @ \" \" @ %n @ \";\"; }"
             "function PopHotKeyMap() { $log = $log @ \"pop;\"; }"
             "function PushHotKeyMap() { $log = $log @ \"push;\"; }"
             "function bindagain() { $log = $log @ \"bindagain;\"; }");
        const std::string images = "BackImageFile_Disable = \"ui/gui/key\"; BackImageFile_Over = \"ui/gui/key\";"
                                   " BackImageFile_Normal = \"ui/gui/key\"; BackImageFile_Press = \"ui/gui/keypress\";";
        Screen(
            "new CUIStyle(KeyProfile) { fontType = \"Pinned\"; fontSize = 12; modal = true; canKeyFocus = true; };"
            "new CUIControlBase(Content) { extent = \"160 120\";"
            " new CUIShortCutTextEdit(ShortCutButtonDefault3) { number = 3; position = \"0 0\"; extent = \"40 20\"; "
            "profile = KeyProfile; " +
            images +
            " };"
            " new CUIShortCutTextEdit(ShortCutButtonDefault5) { number = 5; position = \"50 0\"; extent = \"40 20\"; "
            "profile = KeyProfile; " +
            images +
            " };"
            " new CUIShortCutTextEdit(ShortCutButtonDefault7) { number = 7; position = \"100 0\"; extent = \"40 20\";"
            " profile = KeyProfile; " +
            images +
            " };"
            " new CUITextLabel(GUIWindow101_TextLabel) { position = \"0 60\"; extent = \"160 40\"; }; };");
        ASSERT_NE(Key(3), nullptr);
    }
    void TearDown() override
    {
        CUIShortCutTextEdit::SetHotKeyTableReader(nullptr);
        ListCanvasTest::TearDown();
    }
    static std::string Message() { return Label(CUIShortCutTextEdit::kMessageLabel)->GetText(); }
};

struct CaptureCase
{
    RHXu16 key;
    RHXu8 modifier;
    const char* display;
    const char* bind;
};

TEST_F(HotKeyEditTest, capturesNameTheKeyForDisplayAndForTheActionMap)
{
    const CaptureCase cases[] = {
        {11, 1, "Shift + PgDn", "shift pagedown"},
        {KEY_NUMPAD0 + 5, 0, "num5", "numpad5"},
        {KEY_NUMPAD0 + 5, 4, "Ctrl + num5", "ctrl num5"},
        {59, 32, "Alt + ~", "alt tilde"},
        {12, 0, "PgUp", "pageup"},
        {KEY_F1 + 23, 0, "F24", "F24"},
        {KEY_A + 2, 2, "Shift + C", "shift C"},
        {KEY_0 + 9, 0, "9", "9"},
        {KEY_SPACE, 8, "Ctrl + space", "ctrl space"},
    };
    Log();
    Click(10, 10);
    EXPECT_EQ(Log(), "pop;");
    EXPECT_TRUE(Key(3)->IsFirstResponder());
    EXPECT_NE(Message().find("Set Action4"), std::string::npos);
    for (const CaptureCase& c : cases)
    {
        SCOPED_TRACE(c.display);
        Press(c.key, c.modifier);
        EXPECT_STREQ(Key(3)->GetDisplayText(), c.display);
        EXPECT_STREQ(Key(3)->GetBindText(), c.bind);
        EXPECT_EQ(Log(), std::string("save ") + c.bind + " 3;");
        EXPECT_STREQ(Con::getVariable("$HotKeyIsChange"), "1");
    }
    // An unlisted key is consumed without effect; escape ends the capture.
    Press(KEY_NUMPAD0 - 1);
    EXPECT_EQ(Log(), "");
    Press(KEY_ESCAPE);
    EXPECT_EQ(Log(), "push;");
    EXPECT_FALSE(Key(3)->IsFirstResponder());
}

TEST_F(HotKeyEditTest, refusedKeysAndCtrlUpOrDownKeepTheBinding)
{
    Click(10, 10);
    Press(KEY_F1);
    Log();
    Press(KEY_A + 25, 16); // Alt + Z
    EXPECT_STREQ(Key(3)->GetDisplayText(), "F1");
    EXPECT_NE(Message().find("Can not set this key as hotkey."), std::string::npos);
    EXPECT_EQ(Log(), "");
    Key(3)->CaptureKey(CUIShortCutTextEdit::ModifierNone, "tab");
    EXPECT_STREQ(Key(3)->GetDisplayText(), "F1");
    EXPECT_EQ(Log(), "");
    // Ctrl with up stores the unchanged binding again.
    Press(16, 4);
    EXPECT_STREQ(Key(3)->GetDisplayText(), "F1");
    EXPECT_EQ(Log(), "save F1 3;");
}

TEST_F(HotKeyEditTest, aDuplicateFreesTheOtherButtonAndNamesItsAction)
{
    Click(60, 10);
    Press(KEY_F1 + 1);
    Press(KEY_ESCAPE);
    Log();
    Click(10, 10);
    Press(KEY_F1 + 1);
    EXPECT_STREQ(Key(5)->GetDisplayText(), "null");
    EXPECT_STREQ(Key(5)->GetBindText(), "null");
    EXPECT_EQ(Log(), "pop;save  5;save F2 3;");
    EXPECT_NE(Message().find("The hotkey has setted to Action6. System will save the new settings."),
              std::string::npos);
    Frame();
    EXPECT_NE(std::string(Key(5)->GetText()).find("No Setting"), std::string::npos);
    // Binding a key no other button shows empties the message.
    Press(KEY_F1 + 2);
    EXPECT_EQ(Message(), "");
}

TEST_F(HotKeyEditTest, theTablesBindingIsTakenAtWakeAndAChangedKeyIsRed)
{
    EXPECT_STREQ(Key(7)->GetDisplayText(), "Q");
    EXPECT_STREQ(Key(7)->GetBindText(), "q");
    Frame();
    const std::string white = Key(7)->GetText();
    EXPECT_NE(white.find("<color:FFFFFF>Q<spop>"), std::string::npos);
    // The face name is GBK.
    EXPECT_NE(white.find("<font:\xCB\xCE\xCC\xE5:12>"), std::string::npos);
    Click(110, 10);
    Press(KEY_A + 17); // R
    Frame();
    EXPECT_NE(std::string(Key(7)->GetText()).find("<color:FF0000>R<spop>"), std::string::npos);
}

TEST_F(HotKeyEditTest, slot86ShowsTheMouseButtonHighSlotsBindAgainAndOutOfRangeSlotsAreIgnored)
{
    Log();
    Eval("new CUIShortCutTextEdit(ShortCutButtonDefault86) { number = 86; position = \"0 30\"; extent = \"40 20\";"
         " profile = KeyProfile;"
         " BackImageFile_Disable = \"ui/gui/key\"; BackImageFile_Over = \"ui/gui/key\";"
         " BackImageFile_Normal = \"ui/gui/key\"; };"
         "new CUIShortCutTextEdit(ShortCutButtonDefault190) { number = 190; };"
         "new CUIShortCutTextEdit(Outside) { number = 250; position = \"50 30\"; extent = \"40 20\";"
         " profile = KeyProfile; };"
         "Content.addObject(ShortCutButtonDefault86); Content.addObject(ShortCutButtonDefault190);"
         "Content.addObject(Outside);");
    EXPECT_EQ(Log(), "bindagain;");
    Frame();
    EXPECT_NE(std::string(Key(86)->GetText()).find(">M-Btn<"), std::string::npos);
    Click(60, 40);
    Log();
    Press(KEY_F1);
    EXPECT_EQ(Log(), "");
    EXPECT_STREQ(dynamic_cast<CUIShortCutTextEdit*>(LookupObject("Outside"))->GetDisplayText(), "null");
}

TEST_F(HotKeyEditTest, theImageFollowsTheStateAndADisabledButtonTakesNoClick)
{
    Frame();
    Expect({{5, 5, {0, 0, 255, 255}}});
    Click(10, 10);
    Frame();
    Expect({{5, 5, {255, 0, 0, 255}}});
    Press(KEY_ESCAPE);
    Eval("ShortCutButtonDefault5.Enable = false;");
    Log();
    Click(60, 10);
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(Key(5)->IsFirstResponder());
    Frame();
    EXPECT_EQ(Key(5)->GetButtonState(), CUIShortCutTextEdit::StateDisabled);
}
} // namespace
