// The popup menu on a script-built screen: the placement cases below, above and from the top of
// the screen, choosing and cancelling by clicks and keys through the canvas with their callbacks,
// the command and the variable, reversed rows, entries and their texts, schemes, enumeration
// content, the frame and arrow as drawn pixels, and closes from inside the list's own handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "ProfileFixtures.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Menus/UIPopupMenu.h"
#include "UI/Controls/UIScrollBar.h"

namespace
{
constexpr RHXu16 kKeyReturn = 3, kKeyEscape = 9;
// The synthetic font: lines 16 high, every character 8 wide; its boxes start 1 pixel right of the
// pen and run from 2 to 11 below the line's top.
constexpr int kFontHeight = 16, kAdvance = 8;
constexpr int kMenuX = 20, kMenuW = 60, kMenuH = 16;
// A list that fits spaces its rows by 3 over the font, one that scrolls by 2.
constexpr int kFitRow = kFontHeight + 3, kScrollRow = kFontHeight + 2;
constexpr int kPiece = 4;

const CColorI kNormal{200, 200, 200, 255};
const CColorI kBlack{0, 0, 0, 255};

CUIPopupMenu* Pop()
{
    return dynamic_cast<CUIPopupMenu*>(LookupObject("Pop"));
}

class PopupMenuTest : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        ASSERT_TRUE(
            WriteProfileBitmap(m_dir.Path("ui/gui/popup.png"), ProfileBitmapLayout::Uniform(51, 17, kPiece, kPiece)));
        ASSERT_TRUE(
            WriteProfileBitmap(m_dir.Path("ui/gui/few.png"), ProfileBitmapLayout::Uniform(40, 20, kPiece, kPiece)));
        Rescan();
        Eval("$log = \"\"; $cmd = 0; $chosen = \"\";"
             "function Pop::onSelect(%this, %id, %text, %extra) { $log = $log @ \"select:\" @ %id @ \":\" @ %text @ "
             "%extra @ \";\"; }"
             "function Pop::onCancel(%this, %extra) { $log = $log @ \"cancel\" @ %extra @ \";\"; }");
    }
    // "Pop" at (20, y), 60 x 16, with the entries e0..e(count-1) with ids 100 + i.
    void Build(int y, int entries, const std::string& fields = "", const char* bitmap = "ui/gui/popup")
    {
        Screen(std::string("new CUIStyle(PopProfile) { fontType = \"Pinned\"; fontSize = 12;"
                           " fontColor = \"200 200 200 255\"; fontColorHL = \"0 255 0 255\";"
                           " fontColorSEL = \"255 255 0 255\"; canKeyFocus = true; modal = true; borderThickness = 0;"
                           " justify = \"left\"; bitmap = \"") +
               bitmap +
               "\"; };"
               "new CUIControlBase(Content) { extent = \"160 120\"; profile = PopProfile;"
               " new CUIPopupMenu(Pop) { profile = PopProfile; position = \"20 " +
               std::to_string(y) + "\"; extent = \"60 16\"; command = \"$cmd++;\"; " + fields + " }; };");
        ASSERT_NE(Pop(), nullptr);
        for (int i = 0; i < entries; ++i)
            Eval("Pop.add(\"e" + std::to_string(i) + "\", " + std::to_string(100 + i) + ");");
        Frame();
    }
    void OpenByClick(int y) { Click(kMenuX + 5, y + 5); }
    // The canvas point of a row of the open list.
    static CPoint2I RowPoint(int row, int rowHeight = kFitRow)
    {
        const CPoint2I origin = Pop()->PopupList()->LocalToGlobal({0, 0});
        return {origin.x + 5, origin.y + row * rowHeight + 5};
    }
    static std::string ListRows()
    {
        std::string out;
        const CUIPopupTextList* list = Pop()->PopupList();
        for (RHXu32 i = 0; i < list->RowCount(); ++i)
            out += std::string(i ? "," : "") + list->Row(i).text;
        return out;
    }
    std::string Log() { return Eval("return $log;"); }
};

// ---- Opening and placement ----

TEST_F(PopupMenuTest, theListIsPlacedBelowAboveOrFromTheTopOfTheScreenByTheRoomThereIs)
{
    struct Case
    {
        const char* what;
        int menuY, entries;
        int x, y, width, height;
        int reversedBase;
        int rowHeight;
    };
    const std::vector<Case> cases = {
        // a: room below (120 - 16 - 10 - 5 = 89 >= 3 * 19 + 2).
        {"a", 10, 3, kMenuX, 26, kMenuW - 1, 3 * kFitRow + 2, 0, kFitRow},
        // b: more room above than below, and the list fits above.
        {"b above", 90, 3, kMenuX, 90 - (3 * kFitRow + 2) - 1, kMenuW - 1, 3 * kFitRow + 2, 2, kFitRow},
        // b: it fits neither way and there is more room above: from y 4, as high as the room.
        {"b top", 90, 6, kMenuX, 4, kMenuW - 1, 85, 5, kScrollRow},
        // c: more room below (49) than above (45): below the menu, as high as the room.
        {"c", 50, 6, kMenuX, 66, kMenuW - 1, 49, 0, kScrollRow},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Build(c.menuY, c.entries);
        OpenByClick(c.menuY);
        ASSERT_TRUE(Pop()->IsPopupOpen());
        const CUIScrollBar* scroll = Pop()->PopupScroll();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->GetPosition().x, c.x);
        EXPECT_EQ(scroll->GetPosition().y, c.y);
        EXPECT_EQ(scroll->GetExtent().x, c.width);
        EXPECT_EQ(scroll->GetExtent().y, c.height);
        EXPECT_EQ(Pop()->ReversedRowBase(), c.reversedBase);
        EXPECT_EQ(Pop()->PopupList()->GetCellSize().y, c.rowHeight);
        EXPECT_EQ(Pop()->PopupList()->GetCellSize().x, kMenuW);
        EXPECT_EQ(Pop()->PopupBackground()->GetExtent().x, kWidth);
        EXPECT_EQ(Pop()->PopupBackground()->GetExtent().y, kHeight);
        std::string firstRow = "e";
        firstRow += std::to_string(c.reversedBase ? c.entries - 1 : 0);
        EXPECT_EQ(ListRows().substr(0, 2), firstRow);
        Eval("Pop.forceClose();");
        EXPECT_FALSE(Pop()->IsPopupOpen());
        Eval("Pop.delete(); Content.delete();");
    }
}

TEST_F(PopupMenuTest, anEntryWiderThanTheMenuWidensTheListAndTheRightEdgePullsItBack)
{
    Build(10, 0, "", "ui/gui/popup");
    Eval("Pop.add(\"abcdefghij\", 1); Pop.setPosition(100, 10);");
    Eval("Pop.forceOnAction();");
    ASSERT_TRUE(Pop()->IsPopupOpen());
    const int W = 10 * kAdvance + 10;
    EXPECT_EQ(Pop()->PopupList()->GetCellSize().x, W);
    EXPECT_EQ(Pop()->PopupScroll()->GetExtent().x, W - 1);
    EXPECT_EQ(Pop()->PopupScroll()->GetPosition().x, 100 - (W - kMenuW));
}

TEST_F(PopupMenuTest, openingWhileOpenIsIgnoredAndLeavesOneListOnTheCanvas)
{
    Build(10, 3);
    const RHXu32 layers = m_canvas->Count();
    Eval("Pop.forceOnAction();");
    const CUIPopupTextList* first = Pop()->PopupList();
    EXPECT_EQ(m_canvas->Count(), layers + 1);
    Eval("Pop.forceOnAction();");
    OpenByClick(10); // the menu is under the background now; the click cancels
    EXPECT_EQ(Log(), "cancel;");
    EXPECT_EQ(m_canvas->Count(), layers);
    Eval("Pop.forceOnAction();");
    EXPECT_NE(Pop()->PopupList(), nullptr);
    Eval("Pop.forceOnAction();");
    EXPECT_EQ(m_canvas->Count(), layers + 1);
    (void)first;
}

// ---- Choosing and cancelling ----

TEST_F(PopupMenuTest, clickingARowChoosesItSetsTheTextAndVariableAndRunsTheCommand)
{
    Build(10, 3, "variable = \"$chosen\";");
    OpenByClick(10);
    const RHXu32 layers = m_canvas->Count();
    const CPoint2I p = RowPoint(1);
    Click(p.x, p.y);
    EXPECT_EQ(Log(), "select:101:e1;");
    EXPECT_EQ(Eval("return Pop.getText() @ \"|\" @ $chosen @ \"|\" @ $cmd @ \"|\" @ Pop.getSelected();"),
              "e1|101|1|101");
    EXPECT_FALSE(Pop()->IsPopupOpen());
    EXPECT_EQ(Pop()->PopupList(), nullptr);
    EXPECT_EQ(m_canvas->Count(), layers - 1);
    Frame(); // the text stays the entry's; the variable keeps the id
    EXPECT_EQ(Eval("return Pop.getText() @ \"|\" @ $chosen;"), "e1|101");

    // Without replaceText the choice leaves the text alone.
    Eval("Pop.replaceText(0); $log = \"\";");
    OpenByClick(10);
    const CPoint2I q = RowPoint(2);
    Click(q.x, q.y);
    EXPECT_EQ(Log(), "select:102:e2;");
    EXPECT_EQ(Eval("return Pop.getText() @ \"|\" @ $chosen;"), "e1|102");
}

TEST_F(PopupMenuTest, aClickOutsideEscapeAndAnUnmovedReturnCancel)
{
    Build(10, 3);
    OpenByClick(10);
    Click(150, 110);
    EXPECT_EQ(Log(), "cancel;");
    EXPECT_EQ(Eval("return $cmd;"), "1");
    EXPECT_FALSE(Pop()->IsPopupOpen());

    OpenByClick(10);
    Press(kKeyReturn);
    EXPECT_EQ(Log(), "cancel;cancel;");
    Eval("Pop.forceOnAction();");
    Press(18); // down: the list's own keys move the selection
    Press(kKeyEscape);
    EXPECT_EQ(Log(), "cancel;cancel;cancel;");
    EXPECT_EQ(Eval("return $cmd @ Pop.getSelected();"), "30");

    // Return on the menu opens it; Return in the list after a move chooses.
    EXPECT_EQ(m_canvas->GetFirstResponder(), Pop());
    Press(kKeyReturn);
    ASSERT_TRUE(Pop()->IsPopupOpen());
    Press(18);
    Press(kKeyReturn);
    EXPECT_EQ(Log(), "cancel;cancel;cancel;select:100:e0;");
}

TEST_F(PopupMenuTest, aReversedOpenPreselectsTheChosenEntryAndReturnKeepsIt)
{
    Build(90, 3);
    Eval("Pop.setSelected(101); $log = \"\";");
    EXPECT_EQ(Eval("return Pop.getText();"), "e1");
    OpenByClick(90);
    ASSERT_EQ(Pop()->ReversedRowBase(), 2);
    EXPECT_EQ(ListRows(), "e2,e1,e0");
    EXPECT_EQ(Pop()->PopupList()->SelectedRow(), 1);
    Press(kKeyReturn);
    EXPECT_EQ(Log(), "select:101:e1;");
    // A click on the top row of the reversed list is the last entry.
    OpenByClick(90);
    const CPoint2I p = RowPoint(0);
    Click(p.x, p.y);
    EXPECT_EQ(Log(), "select:101:e1;select:102:e2;");
    EXPECT_EQ(Eval("return Pop.getSelected();"), "102");
}

TEST_F(PopupMenuTest, anEmptyMenuOpensAnEmptyListAndClosesWithOnCancel)
{
    Build(10, 0);
    OpenByClick(10);
    ASSERT_TRUE(Pop()->IsPopupOpen());
    EXPECT_EQ(Pop()->PopupList()->RowCount(), 0u);
    Press(18);
    Press(kKeyReturn);
    EXPECT_EQ(Log(), "cancel;");
    // Adding while open appends the row to the open list too.
    Eval("Pop.forceOnAction(); Pop.add(\"late\", 9);");
    ASSERT_EQ(Pop()->PopupList()->RowCount(), 1u);
    Press(18);
    Press(kKeyReturn);
    EXPECT_EQ(Log(), "cancel;select:9:late;");
}

// ---- Closes from inside the list's handler, and owners that go ----

TEST_F(PopupMenuTest, aCallbackThatDeletesTheMenuOrReopensItRunsAfterTheListIsSafe)
{
    Build(10, 3);
    Eval("function Pop::onSelect(%this, %id, %text) { if (%id == 100) %this.forceOnAction(); else %this.delete(); }");
    OpenByClick(10);
    const CPoint2I first = RowPoint(0);
    Click(first.x, first.y); // closes, and the callback opens it again at once
    ASSERT_NE(Pop(), nullptr);
    EXPECT_TRUE(Pop()->IsPopupOpen());
    const RHXu32 layers = m_canvas->Count();
    const CPoint2I second = RowPoint(1);
    Click(second.x, second.y); // closes, and the callback deletes the menu
    EXPECT_EQ(Pop(), nullptr);
    EXPECT_EQ(m_canvas->Count(), layers - 1);
    Frame();
}

TEST_F(PopupMenuTest, deletingTheOpenMenuTakesItsListOffTheCanvas)
{
    Build(10, 3);
    const RHXu32 layers = m_canvas->Count();
    Eval("Pop.forceOnAction();");
    ASSERT_EQ(m_canvas->Count(), layers + 1);
    Eval("Pop.delete();");
    EXPECT_EQ(m_canvas->Count(), layers);
    EXPECT_EQ(Log(), ""); // an owner that goes raises nothing
    Frame();
    Click(30, 30);
}

TEST_F(PopupMenuTest, aMenuThatGoesToSleepClosesWithOnCancel)
{
    Build(10, 3);
    Eval("Pop.forceOnAction(); new CUIControlBase(Other); g_pMainWnd.setContent(Other);");
    EXPECT_FALSE(Pop()->IsAwake());
    EXPECT_FALSE(Pop()->IsPopupOpen());
    EXPECT_EQ(Log(), "cancel;");
    Frame();
}

// ---- Entries ----

TEST_F(PopupMenuTest, entriesSortDescendingKeepTheirAcceleratorsAndLongTextsAreCut)
{
    Build(10, 0);
    Eval("Pop.add(\"alpha\", 1); Pop.add(\"Beta\", 2); Pop.add(\"gamma\", 3); Pop.sort();");
    std::string order;
    for (const PopupMenuEntry& e : Pop()->Entries())
        order += e.text + ",";
    EXPECT_EQ(order, "gamma,Beta,alpha,");

    Eval("Pop.clear(); Pop.add(\"Save~S\", 7, 2); Pop.add(\"Plain\", 8);");
    ASSERT_EQ(Pop()->Entries().size(), 2u);
    EXPECT_EQ(Pop()->Entries()[0].text, "Save~S");
    EXPECT_EQ(Pop()->Entries()[0].accelerator, 'S');
    EXPECT_EQ(Pop()->Entries()[0].scheme, 2);
    EXPECT_EQ(Pop()->Entries()[1].accelerator, 0);

    // 254 ASCII bytes and a double-byte character: the character does not fit in 255 and goes.
    const std::string longText = std::string(254, 'x') + "\xB0\xA1" + "tail";
    Pop()->AddEntry(longText.c_str(), 9, 0);
    EXPECT_EQ(Pop()->Entries()[2].text, std::string(254, 'x'));
    Pop()->AddEntry(std::string(300, 'y').c_str(), 10, 0);
    EXPECT_EQ(Pop()->Entries()[3].text.size(), 255u);
}

TEST_F(PopupMenuTest, lookupsSelectionAndClearFollowTheirRules)
{
    Build(10, 3);
    struct Case
    {
        const char* script;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"return Pop.size();", "3"},
        {"return Pop.findText(\"e2\");", "102"},
        {"return Pop.findText(\"E2\");", "-1"},
        {"return Pop.getTextById(101);", "e1"},
        {"return Pop.getTextById(5);", ""},
        {"return Pop.getSelected();", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.script), c.expected) << c.script;
    Eval("Pop.setSelected(102);");
    EXPECT_EQ(Log(), "select:102:e2;");
    EXPECT_EQ(Eval("return Pop.getValue() @ \"|\" @ $cmd;"), "e2|0");
    Eval("Pop.setSelected(55);");
    EXPECT_EQ(Log(), "select:102:e2;cancel;");
    EXPECT_EQ(Eval("return Pop.getText() @ \"|\" @ $cmd @ \"|\" @ Pop.getSelected();"), "|1|0");
    Eval("Pop.setText(\"shown\"); Pop.clear();");
    EXPECT_EQ(Eval("return Pop.size() @ \"|\" @ Pop.getText() @ \"|\";"), "0||");
}

TEST_F(PopupMenuTest, enumContentAddsOneEntryPerRowAndWarnsForWhatItCannotFind)
{
    Build(10, 0);
    Eval("Pop.setEnumContent(\"cuiscrollbar\", \"VSCROLLBAR\");");
    std::string got;
    for (const PopupMenuEntry& e : Pop()->Entries())
        got += e.text + "=" + std::to_string(e.id) + ",";
    EXPECT_EQ(got.substr(0, 31), "alwaysOn=0,alwaysOff=1,dynamic=");
    const std::size_t before = Pop()->Entries().size();
    ConsoleCapture console;
    Eval("Pop.setEnumContent(\"NoClass\", \"x\"); Pop.setEnumContent(\"CUIScrollBar\", \"nofield\");"
         " Pop.setEnumContent(\"CUIScrollBar\", \"defaultLineHeight\");");
    EXPECT_TRUE(console.Contains("failed to locate class rep for 'NoClass'"));
    EXPECT_TRUE(console.Contains("failed to locate field 'nofield' for class 'CUIScrollBar'"));
    EXPECT_TRUE(console.Contains("field 'defaultLineHeight' is not an enumeration for class 'CUIScrollBar'"));
    EXPECT_EQ(Pop()->Entries().size(), before);
}

TEST_F(PopupMenuTest, schemesColourTheirEntriesAndBadSchemeTextsReadAsZero)
{
    Build(10, 0);
    Eval("Pop.addScheme(0, \"1 2 3\", \"1 2 3\", \"1 2 3\");"
         "Pop.addScheme(4, \"255 0 0\", \"0 255\", \"999 -5 junk\");"
         "Pop.add(\"red\", 1, 4); Pop.add(\"plain\", 2); Pop.add(\"unknown\", 3, 9);");
    ASSERT_EQ(Pop()->Schemes().size(), 1u);
    const PopupMenuScheme& s = Pop()->Schemes()[0];
    EXPECT_EQ(s.fontColorHL.g, 255);
    EXPECT_EQ(s.fontColorHL.b, 0);
    EXPECT_EQ(s.fontColorSEL.r, 255);
    EXPECT_EQ(s.fontColorSEL.g, 0);
    EXPECT_EQ(s.fontColorSEL.a, 255);
    CColorI c{};
    ASSERT_TRUE(Pop()->GetEntryFontColor(1, false, false, c));
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    ASSERT_TRUE(Pop()->GetEntryFontColor(3, true, false, c)); // no such scheme: the profile's
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_FALSE(Pop()->GetEntryFontColor(77, false, false, c));

    Eval("Pop.forceOnAction();");
    Frame();
    const CPoint2I origin = Pop()->PopupList()->LocalToGlobal({0, 0});
    Expect({{origin.x + 4 + 3, origin.y + 6, CColorI{255, 0, 0, 255}},
            {origin.x + 4 + 3, origin.y + kFitRow + 6, kNormal}});
}

// ---- Drawing ----

TEST_F(PopupMenuTest, theButtonDrawsItsFrameArrowAndTextFromTheProfile)
{
    Build(10, 1);
    Eval("Pop.setSelected(100);");
    Frame();
    const int x = kMenuX, y = 10, W = kMenuW, H = kMenuH;
    const int arrowX = x + W - kPiece - kPiece / 2, arrowY = y + H / 2 - kPiece / 2;
    Expect({{x, y, ProfilePieceColor(42)},
            {x + W - 1, y, ProfilePieceColor(44)},
            {x, y + H - 1, ProfilePieceColor(48)},
            {x + W - 1, y + H - 1, ProfilePieceColor(50)},
            {x + 30, y + 1, ProfilePieceColor(43)},
            {arrowX + 1, arrowY + 1, ProfilePieceColor(39)},
            {x + 3, y + 6, kNormal}}); // "e0" at x + 0, in fontColor
    MoveTo(x + 40, y + 8);
    Frame();
    Expect({{arrowX + 1, arrowY + 1, ProfilePieceColor(40)}});
    EXPECT_TRUE(Pop()->IsMouseOver());
}

TEST_F(PopupMenuTest, aProfileWithTooFewPiecesDrawsNoFrameOrArrow)
{
    Build(10, 1, "", "ui/gui/few");
    Eval("Pop.setSelected(100);");
    Frame();
    Expect({{kMenuX, 10, kBlack}, {kMenuX + kMenuW - 5, 10 + 7, kBlack}, {kMenuX + 3, 10 + 6, kNormal}});
}
} // namespace
