// The cell grid on script-built screens: the click-to-cell table, keys with the page step of the
// parent, double clicks, the Ctrl press through the shell's modifier state, the right press on the
// hovered cell, degenerate grids, scrolling the selection into view and the culled drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Input/InputState.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Lists/UIHierarchy.h"
#include "UI/Controls/UIScrollBar.h"
#include "UITestSupport.h"

namespace
{
CUIHierarchy* Grid(const char* name)
{
    return dynamic_cast<CUIHierarchy*>(LookupObject(name));
}

UIEvent At(int x, int y, RHXu8 clicks = 1)
{
    UIEvent e;
    e.point = {x, y};
    e.clickCount = clicks;
    return e;
}

UIEvent KeyEvent(RHXu8 code)
{
    UIEvent e;
    e.keyCode = code;
    return e;
}

constexpr RHXu8 kPageDown = 11, kPageUp = 12, kEnd = 13, kHome = 14, kLeft = 15, kUp = 16, kDown = 18;

// Records the cells it is asked to draw.
class CellLog : public CUIHierarchy
{
  public:
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool) override
    {
        cells.push_back({column, row});
        if (selected)
            selectedAt = {x, y};
    }
    std::vector<CPoint2I> cells;
    CPoint2I selectedAt{-1, -1};
};

// A recording canvas of 64 x 64 (GL for the scroll container's bitmap) with "Holder", a plain
// parent 400 x 200 at the canvas origin, holding the 5 x 30 grid "Grid" of 80 x 30 cells.
class HierarchyTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        DeclareDefaultProfile();
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/scroll.png"), ProfileBitmapLayout::Uniform(37, 8, 16, 16)));
        Rescan();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {800, 600};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        SetModifierBits(0);
        Eval("$sel = \"\"; $alt = 0; $ctrl = 0; $right = \"\"; $cmd = 0;"
             "new CUIControlBase(Holder) { extent = \"400 200\";"
             " new CUIHierarchy(Grid) { extent = \"400 900\"; altCommand = \"$alt++;\"; command = \"$cmd++;\"; }; };"
             "function Grid::onSelect(%this, %c, %r, %more) { $sel = %c @ \",\" @ %r @ %more; }"
             "function Grid::OnCtrlLeftMouseDown(%this, %more) { $ctrl++; $ctrlMore = %more; }"
             "function Grid::OnRightMouseDown(%this, %x, %y, %more) { $right = %x @ \",\" @ %y @ %more; }"
             "TestCanvas.addObject(Holder);");
    }
    void TearDown() override
    {
        SetModifierBits(0);
        DeleteRootSets();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    RecordingCanvas* m_canvas = nullptr;
};

TEST_F(HierarchyTest, clicksSelectTheCellUnderThePointAndNothingOutsideTheGrid)
{
    CUIHierarchy* g = Grid("Grid");
    ASSERT_TRUE(g && g->IsAwake());
    struct Click
    {
        int x, y;
        int column, row; // the selection afterwards
    };
    const std::vector<Click> clicks = {
        {250, 95, 3, 3},  // (250 / 80, 95 / 30)
        {410, 95, 3, 3},  // beyond the 5 columns: unchanged
        {399, 899, 4, 29}, // the grid's last pixel
        {400, 899, 4, 29}, // one past it
        {0, 0, 0, 0},
        {-1, 10, 0, 0},   // left of the cells
    };
    for (const Click& c : clicks)
    {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        g->OnMouseDown(At(c.x, c.y));
        EXPECT_EQ(g->GetSelectedCell().x, c.column);
        EXPECT_EQ(g->GetSelectedCell().y, c.row);
    }
    EXPECT_EQ(Eval("return $sel;"), "0,0");
    EXPECT_EQ(Eval("return $cmd;"), "3") << "one command per selection";
}

TEST_F(HierarchyTest, keysMoveTheSelectionByLinesAndByThePageOfTheParent)
{
    CUIHierarchy* g = Grid("Grid");
    struct Press
    {
        RHXu8 key;
        int column, row;
    };
    // The page step in a parent 200 high with cells 30 high: 200 / 30 - 1 = 5.
    const std::vector<Press> presses = {
        {kDown, 0, 0},     // no selection yet: the first cell
        {kPageDown, 0, 5}, {kPageDown, 0, 10}, {kPageUp, 0, 5}, {kLeft, 0, 5},
        {kEnd, 0, 29},     {kDown, 0, 29}, // the last row stays selected
        {kHome, 0, 0},     {kUp, 0, 0},
    };
    for (const Press& p : presses)
    {
        SCOPED_TRACE(int(p.key));
        EXPECT_TRUE(g->OnKeyDown(KeyEvent(p.key)));
        EXPECT_EQ(g->GetSelectedCell().x, p.column);
        EXPECT_EQ(g->GetSelectedCell().y, p.row);
    }
    EXPECT_EQ(Eval("return $sel;"), "0,0");
    Eval("Holder.SetExtent(400, 20);"); // a parent lower than a cell: at least 1
    g->OnKeyDown(KeyEvent(kPageDown));
    EXPECT_EQ(g->GetSelectedCell().y, 1);
}

TEST_F(HierarchyTest, aDoubleClickOnTheSelectedCellRunsAltCommandAndCtrlRaisesItsCallback)
{
    CUIHierarchy* g = Grid("Grid");
    g->OnMouseDown(At(10, 10));
    g->OnMouseDown(At(10, 10, 2));
    EXPECT_EQ(Eval("return $alt;"), "1");
    g->OnMouseDown(At(90, 10, 2)); // another cell: only selected
    EXPECT_EQ(Eval("return $alt;"), "1");
    EXPECT_EQ(Eval("return $sel;"), "1,0");
    EXPECT_EQ(Eval("return $ctrl;"), "0");
    SetModifierBits(0x08); // right ctrl held, as the window layer records it
    g->OnMouseDown(At(170, 40));
    EXPECT_EQ(Eval("return $ctrl;"), "1");
    EXPECT_EQ(Eval("return $ctrlMore;"), "") << "the callback has no arguments";
    EXPECT_EQ(Eval("return $sel;"), "2,1");
}

TEST_F(HierarchyTest, aRightPressOnTheHoveredCellReportsTheCanvasPoint)
{
    CUIHierarchy* g = Grid("Grid");
    g->OnRightMouseDown(At(100, 40));
    EXPECT_EQ(Eval("return $right;"), "") << "no hovered cell";
    g->OnMouseMove(At(100, 40));
    EXPECT_EQ(g->m_hoveredCell.x, 1);
    EXPECT_EQ(g->m_hoveredCell.y, 1);
    g->OnRightMouseDown(At(100, 40));
    EXPECT_EQ(Eval("return $right;"), "100,40");
    g->OnMouseMove(At(450, 40));
    EXPECT_EQ(g->m_hoveredCell.x, -1);
    g->OnMouseEnter(At(5, 5));
    EXPECT_EQ(g->m_hoveredCell.x, 0);
    g->OnMouseLeave(At(5, 5));
    EXPECT_EQ(g->m_hoveredCell.y, -1);
}

TEST_F(HierarchyTest, aSelectionOutsideTheGridClearsItAndRaisesNothing)
{
    CUIHierarchy* g = Grid("Grid");
    ASSERT_TRUE(g->SetSelectedCell(4, 29));
    Eval("$sel = \"\";");
    for (const CPoint2I& bad : {CPoint2I{5, 0}, CPoint2I{0, 30}, CPoint2I{-1, 3}, CPoint2I{2, -7}})
    {
        g->SelectCell(4, 29);
        Eval("$sel = \"\";");
        EXPECT_FALSE(g->SetSelectedCell(bad.x, bad.y));
        EXPECT_EQ(g->GetSelectedCell().x, -1);
        EXPECT_EQ(g->GetSelectedCell().y, -1);
        EXPECT_EQ(Eval("return $sel;"), "");
    }
}

TEST_F(HierarchyTest, aGridWithoutColumnsRowsOrCellSizeSelectsNothing)
{
    CUIHierarchy* g = Grid("Grid");
    for (const char* setting : {"Grid.Size = \"0 30\"; Grid.CellSize = \"80 30\";",
                                "Grid.Size = \"5 0\"; Grid.CellSize = \"80 30\";",
                                "Grid.Size = \"5 30\"; Grid.CellSize = \"0 0\";",
                                "Grid.Size = \"-3 -3\"; Grid.CellSize = \"-80 30\";"})
    {
        SCOPED_TRACE(setting);
        Eval(setting);
        g->ResetSelection();
        g->OnMouseDown(At(10, 10));
        g->OnMouseMove(At(10, 10));
        EXPECT_TRUE(g->OnKeyDown(KeyEvent(kDown)));
        EXPECT_TRUE(g->OnKeyDown(KeyEvent(kPageDown)));
        EXPECT_FALSE(g->IsInGrid(g->GetSelectedCell()));
        CRectI all;
        all.Set(0, 0, 800, 600);
        g->OnRender({0, 0}, all); // no cells, no division, no endless loop
    }
}

TEST_F(HierarchyTest, theSelectionIsScrolledIntoViewInsideAScrollContainer)
{
    Eval("new CUIStyle(ScrollProfile) { bitmap = \"ui/gui/scroll\"; borderThickness = 0; };"
         "new CUIScrollBar(Scroller) { profile = ScrollProfile; extent = \"416 200\"; hScrollBar = \"alwaysOff\";"
         " new CUIHierarchy(Inner) { extent = \"400 900\"; }; };"
         "TestCanvas.addObject(Scroller);");
    CUIScrollBar* s = dynamic_cast<CUIScrollBar*>(LookupObject("Scroller"));
    ASSERT_TRUE(s && s->IsAwake());
    CUIHierarchy* g = Grid("Inner");
    ASSERT_TRUE(g->SetSelectedCell(2, 20)); // rows 600..629 into a view of 200
    EXPECT_EQ(s->m_scrollOffset.y, 430);
    ASSERT_TRUE(g->SetSelectedCell(2, 3));
    EXPECT_EQ(s->m_scrollOffset.y, 90);
    // Page step: 200 / 30 - 1.
    g->OnKeyDown(KeyEvent(kPageDown));
    EXPECT_EQ(g->GetSelectedCell().y, 8);
}

TEST_F(HierarchyTest, drawingCullsRowsAndColumnsAgainstTheUpdateRectangle)
{
    CellLog* log = new CellLog;
    ASSERT_TRUE(log->RegisterWithName("Cells"));
    log->m_extent = {400, 900};
    Grid("Grid")->GetParentControl()->AddObject(log);
    log->m_rowHeaderWidth = 0;
    log->SetSelectedCell(2, 4);
    CRectI update;
    update.Set(170, 95, 100, 40); // x 170..269, y 95..134
    log->OnRender({0, 0}, update);
    // Columns 2 (160..239) and 3 (240..319); rows 3 (90..119) and 4 (120..149).
    const std::vector<std::pair<int, int>> expected = {{2, 3}, {3, 3}, {2, 4}, {3, 4}};
    ASSERT_EQ(log->cells.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(log->cells[i].x, expected[i].first) << i;
        EXPECT_EQ(log->cells[i].y, expected[i].second) << i;
    }
    EXPECT_EQ(log->selectedAt.x, 160);
    EXPECT_EQ(log->selectedAt.y, 120);
    // A column-header strip of 20 and a row-header strip of 40 shift the cells.
    log->cells.clear();
    log->m_columnHeaderHeight = 20;
    log->m_rowHeaderWidth = 40;
    update.Set(0, 0, 130, 60); // cells start at x 40, y 20: columns 0 and 1, row 0 and 1
    log->OnRender({0, 0}, update);
    ASSERT_EQ(log->cells.size(), 4u);
    EXPECT_EQ(log->cells[3].x, 1);
    EXPECT_EQ(log->cells[3].y, 1);
}
} // namespace
