// The text list on a script-built screen: row operations by index and id, the layout that follows
// the rows and the font, selection and its callbacks, keys and clicks through the canvas, the
// text and numeric sorts, column scaling, the drawn colours and prefixes, fill bitmaps and the
// overflow tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProfileFixtures.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Lists/UITextList.h"

namespace
{
constexpr RHXu16 kKeyReturn = 3, kKeyDelete = 21, kKeyDown = 18;

// The synthetic font: lines 16 high, every character 8 wide; its boxes start 1 pixel right of the
// pen and run from 2 to 11 below the line's top.
constexpr int kFontHeight = 16, kAdvance = 8;

const CColorI kNormal{200, 200, 200, 255};
const CColorI kHover{0, 255, 0, 255};
const CColorI kInactive{128, 128, 128, 255};
const CColorI kSelected{255, 255, 0, 255};
const CColorI kUser0{0, 128, 255, 255};
const CColorI kBlack{0, 0, 0, 255};
const CColorI kRed{255, 0, 0, 255};
const CColorI kFill{90, 40, 160, 255};

CUITextList* List(const char* name = "List")
{
    return dynamic_cast<CUITextList*>(LookupObject(name));
}

// The list "List" at (10, 10), 100 wide, in a plain parent (its cells take ContentSize's width).
class TextListTest : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        Eval("$sel = \"\"; $selCount = 0; $del = \"\"; $alt = 0; $cmd = 0;"
             "function List::onSelect(%this, %id, %text, %extra) { $sel = %id @ \"|\" @ %text @ \"|\" @ %extra;"
             " $selCount++; }"
             "function List::onDeleteKey(%this, %id, %extra) { $del = %id @ \"|\" @ %extra; }");
    }
    void Build(const std::string& listFields = "")
    {
        Screen("new CUIStyle(ListProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"200 200 200 255\";"
               " fontColorHL = \"0 255 0 255\"; fontColorNA = \"128 128 128 255\"; fontColorSEL = \"255 255 0 255\";"
               " fontColorUser0 = \"0 128 255 255\"; canKeyFocus = true; mouseOverSelected = true; modal = true; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUITextList(List) { profile = ListProfile; position = \"10 10\"; extent = \"100 20\";"
               " ContentSize = \"100 16\"; command = \"$cmd++;\"; altCommand = \"$alt++;\"; " +
               listFields + " }; };");
        ASSERT_NE(List(), nullptr);
        Frame(); // the first draw takes the profile's font
    }
    static std::string Rows()
    {
        std::string out;
        CUITextList* list = List();
        for (RHXu32 i = 0; i < list->RowCount(); ++i)
            out += std::string(i ? "," : "") + list->Row(i).text;
        return out;
    }
    static std::string FirstColumns()
    {
        std::string out;
        CUITextList* list = List();
        for (RHXu32 i = 0; i < list->RowCount(); ++i)
        {
            const std::string text = list->Row(i).text;
            out += std::string(i ? "," : "") + text.substr(0, text.find('\t'));
        }
        return out;
    }
    // The middle of the first character's box of a row, at a pixel offset from the list's left.
    static PixelCheck Glyph(int row, int offset, const CColorI& colour)
    {
        return {10 + offset + 3, 10 + row * (kFontHeight + 4) + 6, colour};
    }
};

// ---- Rows ----

TEST_F(TextListTest, rowOperationsByIndexAndIdFollowTheirRules)
{
    Build();
    struct Step
    {
        const char* expression;
        const char* expected;
    };
    const std::vector<Step> steps = {
        {"List.addRow(5, \"alpha\")", "0"},
        {"List.addRow(7, \"beta\\t2\")", "1"},
        {"List.addRow(5, \"second five\", false)", "2"},
        {"List.getRowNumById(5)", "0"}, // ids need not be unique: the first row wins
        {"List.getRowTextById(7)", "beta\t2"},
        {"List.getRowTextById(99)", ""},
        {"List.getRowNumById(99)", "-1"},
        {"List.getRowId(2)", "5"},
        {"List.getRowId(-1)", "-1"},
        {"List.getRowId(3)", "-1"},
        {"List.getRowText(-1)", ""},
        {"List.getRowText(2147483647)", ""},
        {"List.InsertRow(9, \"before all\", -4)", "3"}, // a negative index inserts at 0
        {"List.getRowText(0)", "before all"},
        {"List.InsertRow(10, \"after all\", 1000)", "4"},
        {"List.getRowText(4)", "after all"},
        {"List.InsertRow(11, \"appended\")", "5"},
        {"List.getRowText(5)", "appended"},
        {"List.rowCount()", "6"},
        {"List.setRowById(7, \"gamma\")", ""},
        {"List.getRowText(2)", "gamma"},
        {"List.setRowById(42, \"new one\")", ""}, // an unknown id appends
        {"List.getRowNumById(42)", "6"},
        {"List.findTextIndex(\"GAMMA\")", "2"},
        {"List.findTextIndex(\"gam\")", "-1"},
        {"List.isRowActive(5)", "1"},
        {"List.setRowActive(5, false)", ""},
        {"List.isRowActive(5)", "0"},
        {"List.isRowActive(1234)", "0"},
        {"List.removeRowById(1234)", ""},
        {"List.rowCount()", "7"},
        {"List.removeRowById(5)", ""}, // the first row with the id
        {"List.getRowText(1)", "gamma"},
        {"List.getRowNumById(5)", "2"},
        {"List.removeRow(-1)", ""},
        {"List.removeRow(6)", ""},
        {"List.rowCount()", "6"},
        {"List.clear()", ""},
        {"List.rowCount()", "0"},
    };
    for (const Step& s : steps)
        EXPECT_EQ(Eval(std::string("return ") + s.expression + ";"), s.expected) << s.expression;
}

TEST_F(TextListTest, theHeightFollowsTheRowsAndTheFont)
{
    Build();
    CUITextList* list = List();
    EXPECT_EQ(Eval("return List.addRow(1, \"one\");"), "0");
    EXPECT_EQ(list->GetExtent().y, kFontHeight + 4);
    EXPECT_EQ(list->GetCellSize().y, kFontHeight + 4);
    EXPECT_EQ(Eval("return List.addRow(2, \"two\");"), "1");
    EXPECT_EQ(list->GetExtent().y, 2 * (kFontHeight + 4));
    // A list cannot be made taller or shorter than its rows; its position stays.
    Eval("List.resize(10, 10, 100, 500);");
    EXPECT_EQ(list->GetExtent().y, 2 * (kFontHeight + 4));
    EXPECT_EQ(list->GetPosition().x, 10);
    EXPECT_EQ(list->GetPosition().y, 10);
    Eval("List.PerInterval = 10; List.addRow(3, \"three\");");
    EXPECT_EQ(list->GetExtent().y, 3 * (kFontHeight + 10));
    // Without fitParentWidth the cell is the widest row (columns and their offsets) plus 8.
    Eval("List.fitParentWidth = false; List.columns = \"0 30\"; List.addRow(4, \"abcdef\\tabc\");");
    EXPECT_EQ(list->GetCellSize().x, std::max(6 * kAdvance, 30 + 3 * kAdvance) + 8);
    Eval("List.columns = \"0 -1\"; List.addRow(5, \"x\");"); // a hidden column counts nothing
    EXPECT_EQ(list->GetCellSize().x, 6 * kAdvance + 8);
}

TEST_F(TextListTest, aListBuiltBeforeItIsShownKeepsItsPositionAndDrawsItsRows)
{
    Eval("new CUIStyle(ListProfile) { fontType = \"Pinned\"; fontSize = 12; };"
         "new CUIControlBase(Content) { extent = \"160 120\";"
         " new CUITextList(List) { profile = ListProfile; position = \"30 40\"; ContentSize = \"90 16\"; }; };"
         "List.addRow(1, \"one\"); List.addRow(2, \"two\");");
    CUITextList* list = List();
    EXPECT_EQ(list->GetPosition().x, 30);
    EXPECT_EQ(list->GetPosition().y, 40);
    Eval("g_pMainWnd.setContent(Content);");
    Frame();
    EXPECT_EQ(list->GetExtent().x, 90);
    EXPECT_EQ(list->GetExtent().y, 2 * (kFontHeight + 4));
    EXPECT_EQ(list->GetPosition().y, 40);
}

TEST_F(TextListTest, noDuplicatesSkipsARowWhoseTextIsThere)
{
    Build("noDuplicates = true;");
    EXPECT_EQ(List()->AppendRow(1, "same"), 0);
    EXPECT_EQ(List()->AppendRow(2, "other"), 1);
    EXPECT_EQ(List()->AppendRow(3, "same"), 0);
    EXPECT_EQ(List()->AppendRow(4, "SAME"), 2) << "letter case counts";
    EXPECT_EQ(Rows(), "same,other,SAME");
    Eval("List.noDuplicates = false;");
    EXPECT_EQ(List()->AppendRow(5, "same"), 3);
}

TEST_F(TextListTest, nativeRowOperationsReportTheRowCountBeforeTheCall)
{
    Build();
    CUITextList* list = List();
    EXPECT_EQ(list->AddOrInsertRow(1, "a", -1), 0);
    EXPECT_EQ(list->AddOrInsertRow(2, "b", 0), 1);
    EXPECT_EQ(list->AddOrInsertColouredRow(3, "c", false, true, -1), 2);
    EXPECT_EQ(list->AddOrInsertColouredRow(4, "d", false, true, 1), 3);
    EXPECT_EQ(Rows(), "b,d,a,c");
    EXPECT_FALSE(list->Row(3).active);
    EXPECT_TRUE(list->Row(3).coloured);
    EXPECT_TRUE(list->Row(1).active) << "an insert is active and uncoloured";
    EXPECT_FALSE(list->Row(1).coloured);
    list->SetRowTextByIdQuiet(1, "quiet");
    list->SetRowTextByIdQuiet(99, "nobody");
    EXPECT_EQ(Rows(), "b,d,quiet,c");
    // Replacing a row's text with its own text.
    list->SetRowTextById(1, list->Row(2).text);
    EXPECT_EQ(Rows(), "b,d,quiet,c");
}

// ---- Selection and callbacks ----

TEST_F(TextListTest, selectionsRaiseOnSelectWithTheIdAsDecimalTextAndTheCommand)
{
    Build();
    Eval("List.addRow(-7, \"minus seven\"); List.addRow(2147483647, \"largest\");");
    EXPECT_EQ(Eval("return List.getValue();"), "") << "nothing selected";
    Eval("List.setSelectedRow(1);");
    EXPECT_EQ(Eval("return $sel;"), "2147483647|largest|");
    EXPECT_EQ(Eval("return $cmd;"), "1");
    EXPECT_EQ(Eval("return List.getSelectedId();"), "2147483647");
    EXPECT_EQ(Eval("return List.getValue();"), "largest");
    Eval("List.setSelectedById(-7);");
    EXPECT_EQ(Eval("return $sel;"), "-7|minus seven|");
    Eval("List.setValue(\"LARGEST\");"); // the whole text, ignoring case
    EXPECT_EQ(Eval("return List.getSelectedId();"), "2147483647");
    Eval("List.setValue(\"larg\");");
    EXPECT_EQ(Eval("return List.getSelectedId();"), "-1");
    // Outside the rows: cleared without a callback.
    Eval("List.setSelectedRow(1); $selCount = 0; List.setSelectedRow(2);");
    EXPECT_EQ(Eval("return List.getSelectedId();"), "-1");
    EXPECT_EQ(Eval("return $selCount;"), "0");
    // Removing any row clears the selection.
    Eval("List.setSelectedRow(1); List.removeRow(0);");
    EXPECT_EQ(Eval("return List.getSelectedId();"), "-1");
    // A selected row made inactive loses the selection; making it active again does not select.
    Eval("List.setSelectedRow(0); List.setRowActive(2147483647, false);");
    EXPECT_EQ(Eval("return List.getSelectedId();"), "-1");
}

TEST_F(TextListTest, clicksKeysAndDoubleClicksThroughTheCanvas)
{
    Build();
    Eval("List.addRow(10, \"ten\"); List.addRow(20, \"twenty\"); List.addRow(30, \"thirty\");");
    Frame();
    Click(40, 10 + 20 + 5); // the second row
    EXPECT_EQ(Eval("return $sel;"), "20|twenty|");
    EXPECT_EQ(Eval("return List.getMouseOverId();"), "20");
    List()->SetFocus(true); // keys go to the focused control
    ASSERT_TRUE(List()->IsFirstResponder());
    Press(kKeyDown);
    EXPECT_EQ(Eval("return List.getSelectedId();"), "30");
    Press(kKeyDelete);
    EXPECT_EQ(Eval("return $del;"), "30|");
    EXPECT_EQ(Eval("return List.rowCount();"), "3") << "the script decides what Delete removes";
    Press(kKeyReturn);
    EXPECT_EQ(Eval("return $alt;"), "1");
    DoubleClick(40, 10 + 5);
    EXPECT_EQ(Eval("return $alt;"), "2");
    EXPECT_EQ(Eval("return List.getSelectedId();"), "10");
    // Delete without a selection raises nothing.
    Eval("$del = \"\"; List.clearSelection();");
    Press(kKeyDelete);
    EXPECT_EQ(Eval("return $del;"), "");
    // An inactive list takes no keys.
    Eval("List.setSelectedRow(0); List.SetActive(false); $alt = 0;");
    Press(kKeyReturn);
    EXPECT_EQ(Eval("return $alt;"), "0");
}

// ---- Sorts ----

TEST_F(TextListTest, theSortsOrderTheExampleRows)
{
    Build();
    struct Case
    {
        const char* call;
        std::vector<std::string> orders; // any of these
    };
    const std::vector<Case> cases = {
        {"List.sortNumerical(1);", {"b,c,a"}},        // 2, 2, 10; the tie by whole text
        {"List.sortNumerical(1, false);", {"a,b,c"}}, // 10 first; the tie still increasing
        {"List.sort(1);", {"a,b,c", "a,c,b"}},        // "10" before "2"; b and c equal from column 1
        {"List.sort(0, false);", {"c,b,a"}},
        {"List.sort(5);", {"a,b,c", "a,c,b", "b,a,c", "b,c,a", "c,a,b", "c,b,a"}}, // all empty
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        Eval("List.clear(); List.addRow(1, \"b\\t2\"); List.addRow(2, \"a\\t10\"); List.addRow(3, \"c\\t2\");"
             "List.setSelectedRow(1);");
        Eval(c.call);
        const std::string order = FirstColumns();
        EXPECT_NE(std::find(c.orders.begin(), c.orders.end(), order), c.orders.end()) << order;
        EXPECT_EQ(List()->SelectedRow(), 1) << "the selection keeps its index";
    }
}

TEST_F(TextListTest, theNumericSortIsConsistentForValuesOfOppositeSignAndAnyMagnitude)
{
    Build();
    // A subtraction of these values overflows; a comparator built on it orders them wrongly.
    const char* values[] = {"2147483647", "-2147483648", "0", "-5", "2000000000", "-2000000000", "x", "9999999999"};
    for (int i = 0; i < 8; ++i)
        List()->AppendRow(i, (std::string("r") + std::to_string(i) + "\t" + values[i]).c_str());
    List()->SortColumnNumerically(1, true);
    // "x" reads as 0 (tie with "0" by whole text: r2 before r6); 9999999999 is clamped to the largest value.
    EXPECT_EQ(FirstColumns(), "r1,r5,r3,r2,r6,r4,r0,r7");
    List()->SortColumnNumerically(1, false);
    EXPECT_EQ(FirstColumns(), "r0,r7,r4,r2,r6,r3,r5,r1");
}

TEST_F(TextListTest, theTextSortIgnoresLetterCaseAndComparesTwoByteTextsByTheirBytes)
{
    Build();
    for (const char* text : {"\xD6\xD0\xCE\xC4", "beta", "Alpha", "\xB0\xA1", "alpha2", "BETA1"})
        List()->AppendRow(0, text);
    List()->SortByColumn(0, true);
    EXPECT_EQ(Rows(), "Alpha,alpha2,beta,BETA1,\xB0\xA1,\xD6\xD0\xCE\xC4");
    List()->SortByColumn(0, false);
    EXPECT_EQ(Rows(), "\xD6\xD0\xCE\xC4,\xB0\xA1,BETA1,beta,alpha2,Alpha");
}

// ---- Bounds ----

TEST_F(TextListTest, columnOffsetsScaleFromTheirGivenValuesSoRepeatedChangesDoNotDrift)
{
    Build("columns = \"0 37 -1 61\";");
    CUITextList* list = List();
    struct Step
    {
        int width;
        const char* columns;
        const char* contentSize;
    };
    // Each from the given values over the initial width 100: 37 x 2.5 + 0.55 = 93.05; 37 x 1.01
    // + 0.55 = 37.92; a hidden column stays hidden.
    const std::vector<Step> steps = {{250, "0 93 -1 153", "250 16"},
                                     {101, "0 37 -1 62", "101 16"},
                                     {33, "0 12 -1 20", "33 16"},
                                     {100, "0 37 -1 61", "100 16"}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.width);
        list->SetBounds(list->GetPosition(), {s.width, 20});
        EXPECT_EQ(list->GetExtent().x, s.width);
        EXPECT_EQ(Eval("return List.columns;"), s.columns);
        EXPECT_EQ(Eval("return List.ContentSize;"), s.contentSize);
    }
    EXPECT_EQ(list->GetInitExtentRef().x, 100);
}

TEST_F(TextListTest, insideAScrollContainerTheCellsTakeItsContentWidthAndScrollVisibleScrolls)
{
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/scroll.png"), ProfileBitmapLayout::Uniform(37, 8, 16, 16)));
    Rescan();
    Screen("new CUIStyle(ListProfile) { fontType = \"Pinned\"; fontSize = 12; modal = true; };"
           "new CUIStyle(ScrollProfile) { bitmap = \"ui/gui/scroll\"; borderThickness = 0; modal = true; };"
           "new CUIControlBase(Content) { extent = \"160 120\";"
           " new CUIScrollBar(Scroller) { profile = ScrollProfile; extent = \"136 100\"; hScrollBar = \"alwaysOff\";"
           " new CUITextList(List) { profile = ListProfile; extent = \"100 20\"; }; }; };");
    Frame();
    auto* scroll = dynamic_cast<CUIScrollBar*>(LookupObject("Scroller"));
    ASSERT_NE(scroll, nullptr);
    for (int i = 0; i < 20; ++i)
        List()->AppendRow(i, ("row " + std::to_string(i)).c_str());
    EXPECT_EQ(List()->GetCellSize().x, scroll->m_contentExtent.x);
    EXPECT_EQ(List()->GetExtent().y, 20 * (kFontHeight + 4));
    Eval("List.scrollVisible(12);"); // rows 240..259 into a view of 100
    EXPECT_EQ(scroll->m_scrollOffset.y, 12 * 20 + 20 - scroll->m_contentExtent.y);
    Eval("List.scrollVisible(-3);"); // no such row: nothing moves
    EXPECT_EQ(scroll->m_scrollOffset.y, 12 * 20 + 20 - scroll->m_contentExtent.y);
    Eval("List.setSelectedRow(1);"); // a selection is scrolled into view
    EXPECT_EQ(scroll->m_scrollOffset.y, 20);
}

// ---- Drawing ----

TEST_F(TextListTest, rowsDrawInTheirStateColoursWithPrefixesAndHiddenColumns)
{
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/fill.png"), 8, 8, kFill));
    Rescan();
    Build("columns = \"0 -1 50\"; fillImageName = \"ui/gui/fill\";");
    Eval("List.addRow(1, \"<color:FF0000>R\\tH\\tC\");" // red first column; second hidden
         "List.addRow(2, \"<color:FF00>X\");"           // four colour characters: drawn as text
         "List.addRow(3, \"inactive\", false);"
         "List.addRow(4, \"selected\");"
         "List.addRow(5, \"hovered\");");
    List()->AppendRowColoured(6, "coloured", true, false);
    List()->AppendRowColoured(7, "user", true, true);
    Eval("List.setSelectedRow(3);");
    MoveTo(60, 10 + 4 * 20 + 5);
    Frame();
    Expect({Glyph(0, 0, kRed),
            Glyph(0, 50, kNormal),     // the third column at its offset, in the row colour
            {10 + 20 + 3, 16, kBlack}, // nothing where a hidden column would go
            Glyph(1, 0, kNormal),      // "<" of the unrecognised prefix
            Glyph(1, kAdvance, kNormal),
            Glyph(2, 0, kInactive),
            Glyph(3, 0, kSelected),
            {10 + 80, 10 + 3 * 20 + 15, kFill}, // the fill behind the selected row
            Glyph(4, 0, kHover),
            {10 + 80, 10 + 4 * 20 + 15, kFill}, // mouseOverSelected: the fill under the hovered row
            Glyph(5, 0, kNormal)});
    // The coloured row is beyond the window: check its colour on its own.
    Eval("List.removeRow(0); List.removeRow(0); List.removeRow(0); List.removeRow(0); List.removeRow(0);");
    MoveTo(150, 115);
    Frame();
    Expect({Glyph(0, 0, kNormal), Glyph(1, 0, kUser0)});
}

TEST_F(TextListTest, clippedColumnsEndFourPixelsBeforeTheNextColumn)
{
    Build("columns = \"0 24\"; clipColumnText = true;");
    Eval("List.addRow(1, \"abcdef\\tz\");");
    Frame();
    // Column 0 is clipped at 24 - 4 = 20: the third character's box (17..22) is cut at 20.
    Expect({{10 + 2 * kAdvance + 2, 16, kNormal}, {10 + 20, 16, kBlack}, Glyph(0, 24, kNormal)});
}

TEST_F(TextListTest, aRowWiderThanTheInitialWidthShowsTheHelpTipWhileHovered)
{
    Build();
    Eval("List.addRow(1, \"short\"); List.addRow(2, \"a row of sixteen\");"); // 16 x 8 = 128 > 100
    MoveTo(40, 10 + 5);
    Frame();
    EXPECT_TRUE(Tips().empty());
    MoveTo(40, 10 + 20 + 5);
    Frame();
    ASSERT_FALSE(Tips().empty());
    EXPECT_EQ(Tips().back().text, "a row of sixteen");
    EXPECT_EQ(Tips().back().owner, List());
    EXPECT_EQ(Tips().back().point.x, 10 + 100 / 4);
    EXPECT_EQ(Tips().back().point.y, 10 + 20 + 20 / 8);
}

TEST_F(TextListTest, aDeletedListFreesItsRowsAndAHiddenOneLaysOutAgainWhenShown)
{
    Build("fillImageName = \"ui/gui/none\";");
    Eval("List.addRow(1, \"one\"); List.addRow(2, \"two\");");
    Eval("List.setVisible(false);");
    EXPECT_FALSE(List()->m_layoutReady);
    Eval("List.setVisible(true);");
    Frame();
    EXPECT_TRUE(List()->m_layoutReady);
    Eval("List.delete();");
    EXPECT_EQ(List(), nullptr);
}
} // namespace
