// The multi-column list and its header on a script-built screen: column widths for the client,
// click states and their callbacks through the canvas, the four sorts and the header's direction,
// re-sorting on addRow and InsertRow, the kept selection, prefixes and markers as drawn pixels,
// the header's bitmap pieces, a list without a header and a header deleted under its list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Display.h"
#include "ProfileFixtures.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Lists/UIHeaderCtrl.h"
#include "UI/Lists/UITextList2.h"

namespace
{
constexpr int kFontHeight = 16, kAdvance = 8;
const CColorI kNormal{200, 200, 200, 255};
const CColorI kBlack{0, 0, 0, 255};
const CColorI kRed{255, 0, 0, 255};
const CColorI kMarker{20, 220, 120, 255};

CUITextList2* Table(const char* name = "Table")
{
    return dynamic_cast<CUITextList2*>(LookupObject(name));
}

CUIHeaderCtrl* Header(const char* name = "Header")
{
    return dynamic_cast<CUIHeaderCtrl*>(LookupObject(name));
}

// "Header" at (10, 0), 140 x 16, and "Table" at (10, 20) under it; the header's columns are
// added by each test (with the client 1024 wide their widths stay as given).
class TextList2Test : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        Eval("$clicks = \"\"; $sel = \"\";"
             "function Header::OnClickColumn(%this, %i, %extra) { $clicks = $clicks @ %i @ %extra @ \";\"; }"
             "function Table::onSelect(%this, %id, %text) { $sel = $sel @ %id @ \";\"; }");
    }
    void Build(const std::string& columns, const std::string& tableFields = "", const std::string& headerFields = "")
    {
        Platform::SetWindowClientSize(1024, 768);
        Screen("new CUIStyle(TableProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"200 200 200 255\";"
               " modal = true; justify = \"left\"; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUIHeaderCtrl(Header) { profile = TableProfile; position = \"10 0\"; extent = \"140 16\"; " +
               headerFields +
               " };"
               " new CUITextList2(Table) { profile = TableProfile; position = \"10 20\"; extent = \"140 20\";"
               " headerctrl = Header; ContentSize = \"139 16\"; " +
               tableFields + " }; };" + columns);
        Platform::SetWindowClientSize(kWidth, kHeight);
        ASSERT_NE(Table(), nullptr);
        if (tableFields.find("headerctrl") == std::string::npos)
        {
            ASSERT_EQ(Table()->Header(), Header());
        }
        Frame();
    }
    static std::string FirstColumns()
    {
        std::string out;
        for (RHXu32 i = 0; i < Table()->RowCount(); ++i)
        {
            const std::string text = Table()->Row(i).text;
            out += std::string(i ? "," : "") + text.substr(0, text.find('\t'));
        }
        return out;
    }
    static std::vector<int> States()
    {
        std::vector<int> out;
        for (RHXu32 i = 0; i < Header()->ColumnCount(); ++i)
            out.push_back(Header()->Column(i).sortState);
        return out;
    }
};

// ---- The header ----

TEST_F(TextList2Test, columnWidthsAreGivenForAClient1024PixelsWide)
{
    Build("");
    struct Case
    {
        int clientWidth;
        int width;
        int expected;
    };
    const std::vector<Case> cases = {{1024, 100, 100}, {800, 100, 79}, {1280, 100, 126}, {640, 0, 1}, {800, -20, -14}};
    for (const Case& c : cases)
    {
        Platform::SetWindowClientSize(c.clientWidth, 768);
        EXPECT_TRUE(Header()->AddColumn("t", c.width, 0, 0));
        EXPECT_EQ(Header()->Column(Header()->ColumnCount() - 1).width, c.expected) << c.clientWidth << " " << c.width;
    }
    Platform::SetWindowClientSize(kWidth, kHeight);
    EXPECT_EQ(Header()->Column(0).sortState, 0);
}

TEST_F(TextList2Test, clicksThroughTheCanvasToggleTheSortStateAndRaiseOnClickColumn)
{
    Build("Header.AddColumn(\"Name\", 40); Header.AddColumn(\"Level\", 30, 1, 1); Header.AddColumn(\"Rank\", 50);");
    EXPECT_EQ(Header()->LastClickedColumn(), 0);
    struct Hit
    {
        int x;
        std::vector<int> states;
    };
    // Columns span 10..50, 50..80 and 80..130 on the canvas; the borders belong to no column.
    const std::vector<Hit> clicks = {{20, {1, 0, 0}}, {20, {2, 0, 0}}, {49, {1, 0, 0}},  {60, {0, 1, 0}},
                                     {50, {0, 1, 0}}, {80, {0, 1, 0}}, {129, {0, 0, 1}}, {135, {0, 0, 1}}};
    for (const Hit& c : clicks)
    {
        SCOPED_TRACE(c.x);
        Click(c.x, 8);
        EXPECT_EQ(States(), c.states);
    }
    EXPECT_EQ(Eval("return $clicks;"), "0;0;0;1;2;");
    EXPECT_EQ(Header()->LastClickedColumn(), 2);
    // Hover follows the same rule.
    MoveTo(65, 8);
    EXPECT_EQ(Header()->HoveredColumn(), 1);
    MoveTo(80, 8);
    EXPECT_EQ(Header()->HoveredColumn(), -1);
    EXPECT_TRUE(Header()->RemoveColumn("Level"));
    EXPECT_FALSE(Header()->RemoveColumn("level")) << "letter case counts";
    EXPECT_EQ(Header()->ColumnCount(), 2u);
    EXPECT_EQ(Header()->LastClickedColumn(), 1) << "still the clicked column";
}

// ---- Sorts ----

TEST_F(TextList2Test, theFourSortsOrderTheirColumns)
{
    Build("", "addsort = false;");
    struct Case
    {
        const char* call;
        std::vector<std::string> orders; // any of these (equal keys keep no defined order)
    };
    const std::vector<Case> cases = {
        {"Table.sort(0, false);", {"e,d,c,b,a"}},
        {"Table.sort(1);", {"c,b,a,d,e"}}, // from the column to the row's end: "10.." "2.." "3\t.." "3x.." "<.."
        {"Table.sortNumerical(1);", {"c,e,b,a,d", "e,c,b,a,d"}}, // the cells as text, colour prefix left out
        {"Table.sortNumber(1);", {"b,a,d,c,e", "b,d,a,c,e", "b,a,d,e,c", "b,d,a,e,c"}}, // 2, 3, 3, 10, 10
        {"Table.sortNumber(1, false);", {"c,e,a,d,b", "e,c,a,d,b", "c,e,d,a,b", "e,c,d,a,b"}},
        {"Table.sortFactionJob(2);", {"d,a,c,e,b"}}, // "member" ranks 0; Member 1 ... Legion Leader 5
        {"Table.sortFactionJob(2, false);", {"b,e,c,a,d"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        Eval("Table.clear();"
             "Table.addRow(1, \"a\\t3\\tMember\");"
             "Table.addRow(2, \"b\\t2\\tLegion Leader\");"
             "Table.addRow(3, \"c\\t10\\tQuartermaster\");"
             "Table.addRow(4, \"d\\t3x\\tmember\");"
             "Table.addRow(5, \"e\\t<color:FF0000>10\\tAdmin Officer\");");
        Eval(c.call);
        const std::string order = FirstColumns();
        EXPECT_NE(std::find(c.orders.begin(), c.orders.end(), order), c.orders.end()) << order;
    }
}

TEST_F(TextList2Test, theHeaderStateDecidesTheDirectionOfTheCellSorts)
{
    Build("Header.AddColumn(\"Name\", 40); Header.AddColumn(\"Level\", 30, 1, 1);", "addsort = false;");
    Eval("Table.addRow(1, \"b\\t2\"); Table.addRow(2, \"a\\t10\"); Table.addRow(3, \"c\\t5\");");
    Eval("Table.sortNumber(1, false);"); // state 0: increasing whatever the argument
    EXPECT_EQ(FirstColumns(), "b,c,a");
    Click(60, 8);
    Click(60, 8); // state 2: decreasing
    Eval("Table.sortNumber(1, true);");
    EXPECT_EQ(FirstColumns(), "a,c,b");
    Eval("Table.sortNumber(5, false);"); // no such header column: the argument holds
    EXPECT_EQ(FirstColumns(), "a,c,b");
    Eval("Table.sort(0);"); // the plain text sort does not consult the header
    EXPECT_EQ(FirstColumns(), "a,b,c");
    EXPECT_EQ(Header()->Column(1).sortState, 2) << "sorting never changes the header";
}

TEST_F(TextList2Test, addRowAndInsertRowSortAgainByTheLastClickedColumn)
{
    Build("Header.AddColumn(\"Name\", 40); Header.AddColumn(\"Level\", 30, 1, 1);");
    Click(60, 8);
    Click(60, 8); // column 1, numbers, decreasing
    for (const char* call : {"Table.addRow(1, \"a\\t5\");", "Table.addRow(2, \"b\\t50\");",
                             "Table.addRow(3, \"c\\t-3\");", "Table.addRow(4, \"d\\t7\");"})
        Eval(call);
    EXPECT_EQ(FirstColumns(), "b,d,a,c");
    Eval("Table.InsertRow(5, \"e\\t6\", 0);");
    EXPECT_EQ(FirstColumns(), "b,d,e,a,c") << "the inserted row need not stay at index 0";
    Eval("Table.addsort = false; Table.addRow(6, \"f\\t100\");");
    EXPECT_EQ(FirstColumns(), "b,d,e,a,c,f");
    EXPECT_EQ(Table()->AddOrInsertRow(7, "g\t1000", -1), 6);
    EXPECT_EQ(FirstColumns(), "g,f,b,d,e,a,c") << "native adds re-sort too";
}

// ---- The kept selection ----

TEST_F(TextList2Test, aKeptSelectionSurvivesDeletionsWhileItsIndexIsARow)
{
    Build("", "keepseltext = true;");
    Eval("Table.addRow(1, \"one\"); Table.addRow(2, \"two\"); Table.addRow(3, \"three\");");
    Frame();
    Click(40, 20 + kFontHeight + 5); // the second row
    EXPECT_EQ(Table()->SelectedRow(), 1);
    EXPECT_STREQ(Table()->KeptText(), "two");
    Eval("Table.removeRow(1);");
    EXPECT_EQ(Table()->SelectedRow(), 1) << "the index stays";
    EXPECT_EQ(Eval("return Table.getSelectedText();"), "three");
    Eval("$sel = \"\"; Table.removeRow(1);");
    EXPECT_EQ(Table()->SelectedRow(), -1) << "index 1 is no row any more";
    EXPECT_EQ(Eval("return $sel;"), "") << "cleared silently";
    EXPECT_EQ(Eval("return Table.getSelectedText();"), "");
    // The list is rebuilt; SetKeepText finds the kept text again (once per exact match).
    Eval("Table.clear(); Table.addRow(7, \"TWO\"); Table.addRow(8, \"two\"); Table.addRow(9, \"two\");"
         "$sel = \"\"; Table.SetKeepText();");
    EXPECT_EQ(Table()->SelectedRow(), 0);
    EXPECT_EQ(Eval("return $sel;"), "7;7;");
    // A deactivated selected row keeps its selection.
    Eval("Table.setRowActive(7, false);");
    EXPECT_EQ(Table()->SelectedRow(), 0);
    // Without keepseltext SetKeepText does nothing and a deletion clears.
    Eval("Table.keepseltext = false; Table.clearSelection(); Table.SetKeepText();");
    EXPECT_EQ(Table()->SelectedRow(), -1);
    Eval("Table.setSelectedRow(2); Table.removeRow(0);");
    EXPECT_EQ(Table()->SelectedRow(), -1);
    Table()->SelectLastRowIndex();
    EXPECT_EQ(Table()->SelectedRow(), 1);
}

TEST_F(TextList2Test, gettersAnswerEmptyOrMinusOneOutsideTheRows)
{
    Build("");
    struct Step
    {
        const char* expression;
        const char* expected;
    };
    const std::vector<Step> steps = {
        {"Table.getSelectedText()", ""},         {"Table.getSelectedCellY()", "-1"},
        {"Table.getSelectedId()", "-1"},         {"Table.addRow(4, \"Head\\ttail\")", "0"},
        {"Table.addRow(5, \"Head\")", "1"},      {"Table.GetRowFristColText(0)", "Head"},
        {"Table.GetRowFristColText(1)", "Head"}, {"Table.GetRowFristColText(-1)", ""},
        {"Table.GetRowFristColText(2)", ""},     {"Table.InsertRow(6, \"front\", -9)", "2"},
        {"Table.getRowText(0)", "front"},        {"Table.getRowId(-1)", "-1"},
        {"Table.getRowTextById(77)", ""},        {"Table.setSelectedRow(1)", ""},
        {"Table.getSelectedCellY()", "1"},       {"Table.getSelectedText()", "Head\ttail"},
        {"Table.getValue()", "Head\ttail"},
    };
    for (const Step& s : steps)
        EXPECT_EQ(Eval(std::string("return ") + s.expression + ";"), s.expected) << s.expression;
}

TEST_F(TextList2Test, boundsScaleThePairsWithoutRoundingAndTheRowGapWithTheHeight)
{
    Build("", "ContentSize = \"70 16 69 16\"; columns = \"0 37\"; PerInterval = 4;");
    Eval("Table.addRow(1, \"a\"); Table.addRow(2, \"b\");");
    CUITextList2* t = Table();
    ASSERT_EQ(t->GetInitExtentRef().x, 140);
    const int initialHeight = t->GetInitExtentRef().y;
    EXPECT_EQ(t->GetCellSize().y, kFontHeight + 4);
    struct Step
    {
        int width, height;
        const char* pairs;
        const char* columns;
    };
    // Pairs: truncate(70 / 140 x 200) = 100 and truncate(69 / 140 x 200) = 98.57 -> 98; columns
    // round: 37 / 140 x 200 + 0.55 = 53.4 -> 53. Each from the given values again.
    const std::vector<Step> steps = {{200, initialHeight * 2, "100 32 98 32", "0 53"},
                                     {140, initialHeight, "70 16 69 16", "0 37"},
                                     {139, initialHeight, "69 16 68 16", "0 37"}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.width);
        t->SetBounds(t->GetPosition(), {s.width, s.height});
        EXPECT_EQ(Eval("return Table.ContentSize;"), s.pairs);
        EXPECT_EQ(Eval("return Table.columns;"), s.columns);
        EXPECT_EQ(t->GetExtent().y, 2 * t->GetCellSize().y) << "the height follows the rows";
    }
    t->SetBounds(t->GetPosition(), {140, initialHeight * 2});
    EXPECT_EQ(t->GetCellSize().y, kFontHeight + 8) << "PerInterval 4 scaled by 2";
    EXPECT_EQ(t->m_perInterval, 4) << "the stored value stays";
    Eval("Table.addRow(3, \"c\");");
    EXPECT_EQ(t->GetCellSize().y, kFontHeight + 8) << "and later layouts keep it";
}

// ---- Drawing ----

TEST_F(TextList2Test, cellsDrawWithTheirAlignmentColourAndMarkerPrefixes)
{
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/marker.png"), 6, 6, kMarker));
    Rescan();
    Build("Header.AddColumn(\"A\", 60); Header.AddColumn(\"B\", 60);",
          "addsort = false; MissionImageName2 = \"ui/gui/marker\"; ContentSize = \"139 16\"; columns = \"40\";");
    // Row height 16: rows at y 20, 36, 52, 68.
    Eval("Table.addRow(1, \"L\\t<justify:right>42\");"
         "Table.addRow(2, \"<color:FF0000><justify:right>\\tx\");"
         "Table.addRow(3, \"?2M\");"
         "Table.addRow(4, \"?5N\\t<JUSTIFY:center>c\");");
    Frame();
    const int rowY[] = {20, 36, 52, 68};
    // Boxes of the synthetic glyphs: 1..6 right of the pen, 2..11 below the text's top; the text
    // is centred in the row: top = row + (16 - 16) / 2.
    Expect({{10 + 3, rowY[0] + 6, kNormal},
            // "42" right-aligned in column B (70..130): pen at 130 - 16 = 114.
            {114 + 3, rowY[0] + 6, kNormal},
            {114 + kAdvance + 3, rowY[0] + 6, kNormal},
            {70 + 3, rowY[0] + 6, kBlack},
            // After a colour prefix an alignment prefix is text, drawn in the prefix's colour.
            {10 + 3, rowY[1] + 6, kRed},
            {10 + 5 * kAdvance + 3, rowY[1] + 6, kRed},
            // "?2" is not drawn: "M" at the pen.
            {10 + 3, rowY[2] + 6, kNormal},
            {10 + kAdvance + 3, rowY[2] + 6, kBlack},
            // The marker image 10 pixels left of where the centred first column would begin:
            // 10 + (139 - 40 - 8) / 2 - 6 - 10 = 39.
            {39 + 2, rowY[2] + 3, kMarker},
            {39 - 1, rowY[2] + 3, kBlack},
            // "?5" is no marker: drawn as text; the centred "c" at 70 + (60 - 8) / 2 = 96.
            {10 + 3, rowY[3] + 6, kNormal},
            {10 + kAdvance + 3, rowY[3] + 6, kNormal},
            {96 + 3, rowY[3] + 6, kNormal}});
}

TEST_F(TextList2Test, theHeaderDrawsItsPiecesForTheSortStatesAndItsTitles)
{
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/header.png"), ProfileBitmapLayout::Uniform(9, 9, 8, 8)));
    Rescan();
    Eval("new CUIStyle(HeaderProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"200 200 200 255\";"
         " fontColorHL = \"0 255 0 255\"; bitmap = \"ui/gui/header\"; modal = true; };");
    Build("Header.AddColumn(\"AB\", 40, 2); Header.AddColumn(\"C\", 50, 1);", "", "profile = HeaderProfile;");
    Click(60, 8);  // column 1 increasing
    MoveTo(20, 8); // hover column 0
    Frame();
    auto piece = [](int i) { return ProfilePieceColor(i); };
    // Column 0 (10..50) unsorted over the background piece 1; column 1 (50..100): left piece 6
    // at 50..57, middle 7, right 8 at 92..99 (each drawn from its inner pixels). The centred
    // title "AB" at 10 + (40 - 16) / 2 = 22 in the hover colour; "C" right-aligned in the width
    // left of the right piece: 50 + (50 - 8) - 8 = 84.
    Expect({{12, 2, piece(1)},
            {52, 2, piece(6)},
            {70, 2, piece(7)},
            {97, 2, piece(8)},
            {120, 2, piece(1)},
            {22 + 3, 6, CColorI{0, 255, 0, 255}},
            {84 + 3, 6, kNormal}});
}

TEST_F(TextList2Test, withoutAHeaderColumnsComeFromContentSizePairsAndMissingPairsCountNothing)
{
    Build("", "headerctrl = \"\"; ContentSize = \"40 16 50 16\"; columns = \"0 0 5\";");
    EXPECT_EQ(Table()->Header(), nullptr);
    Eval("Table.addRow(1, \"a\\tb\\tc\");");
    Frame();
    // Column x = list x + offset + the pair widths before it: 10 and 50; the third column (no
    // pair of its own: width 0) would start at 10 + 5 + 90, beyond the cell, and is cut off.
    Expect({{10 + 3, 20 + 6, kNormal}, {50 + 3, 20 + 6, kNormal}, {58 + 3, 20 + 6, kBlack}});
    EXPECT_EQ(Table()->GetCellSize().x, 1 + 40 + 50);
}

TEST_F(TextList2Test, aDeletedHeaderLeavesTheListWithoutOne)
{
    Build("Header.AddColumn(\"Name\", 40); Header.AddColumn(\"Level\", 30, 1, 1);");
    Eval("Table.addRow(1, \"b\\t2\"); Table.addRow(2, \"a\\t1\");");
    Eval("Header.delete();");
    EXPECT_EQ(Table()->Header(), nullptr);
    EXPECT_EQ(Eval("return Table.headerctrl;"), "");
    Eval("Table.addRow(3, \"c\\t3\"); Table.sortNumber(1);");
    Frame();
    EXPECT_EQ(FirstColumns(), "a,b,c");
    // Another header can be named afterwards.
    Eval("new CUIHeaderCtrl(Other) {}; Other.AddColumn(\"X\", 10); Table.headerctrl = Other;");
    EXPECT_EQ(Table()->Header(), Header("Other"));
    Eval("Table.headerctrl = \"\"; Other.delete();");
    EXPECT_EQ(Table()->Header(), nullptr);
}
} // namespace
