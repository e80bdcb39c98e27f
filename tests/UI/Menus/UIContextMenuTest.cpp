// The context menu on a script-built screen: rows and their flags through the script methods,
// clicks through the canvas and "onSelect", the text and numeric sorts, the sizes from the font,
// the columns and a scroll container, the frame and the check and arrow marks as drawn pixels,
// and submenus opened by hovering and closed again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProfileFixtures.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Menus/UIContextMenu.h"
#include "UI/Controls/UIScrollBar.h"

namespace
{
// The synthetic font: lines 16 high, every character 8 wide; its boxes start 1 pixel right of the
// pen and run from 2 to 11 below the line's top.
constexpr int kFontHeight = 16, kAdvance = 8;
constexpr int kRowHeight = kFontHeight + 2;
constexpr int kMenuX = 10, kMenuY = 10;
// Frame pieces of the menu profile's bitmap: 4 x 4 each.
constexpr int kPiece = 4;

const CColorI kNormal{200, 200, 200, 255};
const CColorI kHover{0, 255, 0, 255};
const CColorI kInactive{128, 128, 128, 255};
const CColorI kFillHL{40, 60, 200, 255};
const CColorI kMark{250, 120, 0, 255};
const CColorI kArrow{0, 200, 200, 255};
const CColorI kHighlight{90, 40, 160, 255};
const CColorI kBlack{0, 0, 0, 255};

CUIContextMenu* Menu(const char* name = "Menu")
{
    return dynamic_cast<CUIContextMenu*>(LookupObject(name));
}

class ContextMenuTest : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        ASSERT_TRUE(
            WriteProfileBitmap(m_dir.Path("ui/gui/menu.png"), ProfileBitmapLayout::Uniform(9, 3, kPiece, kPiece)));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/check.png"), 6, 6, kMark));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/arrow.png"), 5, 5, kArrow));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/hl.png"), 4, 4, kHighlight));
        Rescan();
        Eval("$sel = \"\"; $selCount = 0; $cmd = 0;"
             "function Menu::onSelect(%this, %id, %text, %extra) { $sel = %id @ \"|\" @ %text @ \"|\" @ %extra;"
             " $selCount++; }");
    }
    // "Menu" at (10, 10) on Content; mouseOver says whether the profile fills the hovered row.
    void Build(const std::string& menuFields = "", bool mouseOverSelected = true)
    {
        Screen(std::string("new CUIStyle(MenuProfile) { fontType = \"Pinned\"; fontSize = 12;"
                           " fontColor = \"200 200 200 255\"; fontColorHL = \"0 255 0 255\";"
                           " fontColorNA = \"128 128 128 255\"; fillColorHL = \"40 60 200 255\";"
                           " bitmap = \"ui/gui/menu\"; modal = true; mouseOverSelected = ") +
               (mouseOverSelected ? "true" : "false") +
               "; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUIContextMenu(Menu) { profile = MenuProfile; position = \"10 10\"; command = \"$cmd++;\"; " +
               menuFields + " }; };");
        ASSERT_NE(Menu(), nullptr);
        Frame(); // the first draw takes the profile's font
    }
    static std::string Rows(const char* name = "Menu")
    {
        std::string out;
        for (RHXu32 i = 0; i < Menu(name)->RowCount(); ++i)
            out += std::string(i ? "," : "") + Menu(name)->Row(i).text;
        return out;
    }
    static int RowY(int row) { return kMenuY + row * kRowHeight; }
};

TEST_F(ContextMenuTest, aNewMenuHasOneColumnNoRowsAndNoSelection)
{
    Build();
    CUIContextMenu* menu = Menu();
    EXPECT_EQ(menu->m_gridSize.x, 1);
    EXPECT_EQ(menu->m_gridSize.y, 0);
    EXPECT_EQ(menu->m_selectedCell.y, -1);
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(Eval("return Menu.columns;"), "6");
    EXPECT_EQ(Eval("return Menu.getSelectedId();"), "-1");
    EXPECT_EQ(Eval("return Menu.getValue();"), "");
}

TEST_F(ContextMenuTest, addRowWithZeroOneOneAddsAnInactiveCheckedRowThatSelectsWithoutOnSelect)
{
    Build();
    EXPECT_EQ(Eval("return Menu.addRow(7, \"Open\");"), "0");
    EXPECT_EQ(Eval("return Menu.addRow(8, \"Locked\", 0, 1, 1);"), "1");
    const ContextMenuRow& locked = Menu()->Row(1);
    EXPECT_FALSE(locked.active);
    EXPECT_TRUE(locked.checked);
    EXPECT_TRUE(locked.hasSubMenu);
    EXPECT_TRUE(Menu()->Row(0).active);
    EXPECT_FALSE(Menu()->Row(0).checked);
    EXPECT_EQ(Eval("return Menu.ischecked(8) @ Menu.isRowActive(8) @ Menu.isRowActive(7);"), "101");

    Click(kMenuX + 10, RowY(1) + 5);
    EXPECT_EQ(Menu()->SelectedRow(), 1);
    EXPECT_EQ(Eval("return $selCount @ \",\" @ $cmd;"), "0,0");
    EXPECT_EQ(Eval("return Menu.getValue();"), "Locked");

    Click(kMenuX + 10, RowY(0) + 5);
    EXPECT_EQ(Eval("return $sel;"), "7|Open|");
    EXPECT_EQ(Eval("return $selCount @ \",\" @ $cmd;"), "1,1");
    EXPECT_EQ(Eval("return Menu.getSelectedId();"), "7");
}

TEST_F(ContextMenuTest, aMenuClosedByAClickElsewhereShowsAgainWithNoCurrentOrHoveredRow)
{
    // The class's start-up installs the canvas's reset (the fixture starts with no hooks).
    CUIContextMenu::InitScriptMethods();
    ASSERT_EQ(CanvasHooks.resetContextMenu, &CUIContextMenu::ResetRows);
    Build();
    Eval("Menu.addRow(1, \"One\"); Menu.addRow(2, \"Two\"); Menu.setSelectedById(2); $Context_Menu = \"Menu\";");
    MoveTo(kMenuX + 10, RowY(0) + 5);
    ASSERT_EQ(Menu()->SelectedRow(), 1);
    ASSERT_EQ(Menu()->m_hoveredCell.y, 0);
    // A click outside the menu: the canvas closes it.
    Click(150, 110);
    EXPECT_FALSE(Menu()->IsVisible());
    Eval("Menu.setVisible(true);");
    Frame();
    EXPECT_EQ(Menu()->SelectedRow(), -1);
    EXPECT_EQ(Menu()->m_hoveredCell.x, -1);
    EXPECT_EQ(Menu()->m_hoveredCell.y, -1);
    EXPECT_EQ(Eval("return Menu.getValue();"), "");
}

TEST_F(ContextMenuTest, rowMethodsFindReplaceAndRemoveByIdAndIndex)
{
    Build();
    Eval("Menu.addRow(1, \"One\"); Menu.addRow(2, \"Two\"); Menu.addRow(3, \"Three\");");
    struct Case
    {
        const char* script;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"return Menu.getRowTextById(2);", "Two"},
        {"return Menu.getRowTextById(9);", ""},
        {"return Menu.getRowNumById(3);", "2"},
        {"return Menu.getRowNumById(9);", "-1"},
        {"return Menu.getRowId(0);", "1"},
        {"return Menu.getRowId(3);", "-1"},
        {"return Menu.getRowText(-1);", ""},
        {"return Menu.findTextIndex(\"tWO\");", "1"},
        {"return Menu.findTextIndex(\"Tw\");", "-1"},
        {"return Menu.rowCount();", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.script), c.expected) << c.script;

    Eval("Menu.setRowById(2, \"Deux\"); Menu.setRowById(4, \"Four\");");
    EXPECT_EQ(Rows(), "One,Deux,Three,Four");
    EXPECT_TRUE(Menu()->Row(3).active);
    Eval("Menu.setSelectedRow(2); Menu.removeRow(7);");
    EXPECT_EQ(Menu()->SelectedRow(), 2); // out of range: nothing happens
    Eval("Menu.removeRowById(1);");
    EXPECT_EQ(Rows(), "Deux,Three,Four");
    EXPECT_EQ(Menu()->SelectedRow(), -1);
    EXPECT_EQ(Menu()->GetExtent().y, 3 * kRowHeight);
    Eval("Menu.setValue(\"FOUR\");");
    EXPECT_EQ(Menu()->SelectedRow(), 2);
    Eval("Menu.setValue(\"none\");");
    EXPECT_EQ(Menu()->SelectedRow(), -1);
    Eval("Menu.clear();");
    EXPECT_EQ(Menu()->RowCount(), 0u);
    EXPECT_EQ(Menu()->m_gridSize.y, 0);
    EXPECT_EQ(Menu()->GetExtent().y, Menu()->GetMinExtent().y);
}

TEST_F(ContextMenuTest, setRowActiveClearsTheSelectionButSetActiveByTextDoesNot)
{
    Build();
    Eval("Menu.addRow(1, \"One\"); Menu.addRow(2, \"Two\");");
    Eval("Menu.setSelectedRow(0); Menu.setRowActive(1, false);");
    EXPECT_EQ(Menu()->SelectedRow(), -1);
    EXPECT_FALSE(Menu()->Row(0).active);
    Eval("Menu.setSelectedRow(1); Menu.setactivebytext(\"two\", 0);");
    EXPECT_EQ(Menu()->SelectedRow(), 1);
    EXPECT_FALSE(Menu()->Row(1).active);
    Eval("Menu.setchecked(2, true); Menu.clearcursel();");
    EXPECT_TRUE(Menu()->Row(1).checked);
    EXPECT_EQ(Menu()->SelectedRow(), -1);
    // Keys and lookups on rows that are not there do nothing.
    Eval("Menu.clear(); Menu.setSelectedRow(0); Menu.setRowActive(5, true); Menu.setchecked(5, 1);");
    Press(18); // down
    EXPECT_EQ(Menu()->SelectedRow(), -1);
}

TEST_F(ContextMenuTest, sortsByTextAndNumbersWithTiesByTheWholeTextAscending)
{
    Build();
    Eval("Menu.addRow(1, \"gamma\\t5\"); Menu.addRow(2, \"Beta\\t5\"); Menu.addRow(3, \"alpha\\t12\");"
         " Menu.addRow(4, \"delta\\t-3\");");
    Eval("Menu.sort(0);");
    EXPECT_EQ(Rows(), "alpha\t12,Beta\t5,delta\t-3,gamma\t5");
    Eval("Menu.sort(0, false);");
    EXPECT_EQ(Rows(), "gamma\t5,delta\t-3,Beta\t5,alpha\t12");
    Eval("Menu.sortNumerical(1, false);");
    EXPECT_EQ(Rows(), "alpha\t12,Beta\t5,gamma\t5,delta\t-3");
    Eval("Menu.sortNumerical(1);");
    EXPECT_EQ(Rows(), "delta\t-3,Beta\t5,gamma\t5,alpha\t12");
    Eval("Menu.sort(3);"); // no such column: every key is empty; the rows stay a permutation
    EXPECT_EQ(Menu()->RowCount(), 4u);
}

TEST_F(ContextMenuTest, cellsAreSizedFromTheFontTheShownColumnsAndTheMarks)
{
    Build("columns = \"6 -1 60\"; fitParentWidth = false;");
    Eval("Menu.addRow(1, \"ab\\tlong hidden text\\tc\");");
    // Widest candidate: the third column, 1 character at offset 60.
    EXPECT_EQ(Menu()->GetCellSize().x, 60 + kAdvance + 8);
    EXPECT_EQ(Menu()->GetCellSize().y, kRowHeight);
    EXPECT_EQ(Menu()->GetExtent().x, 60 + kAdvance + 8);
}

TEST_F(ContextMenuTest, theCheckMarkAndTheSubmenuArrowWidenTheCells)
{
    Build("fitParentWidth = false; checkedbmp = \"ui/gui/check\"; submenubmp = \"ui/gui/arrow\";");
    Eval("Menu.addRow(1, \"abc\");");
    // The check mark's width 6, the widest row (3 characters at offset 6), 10, then the arrow 5 + 2.
    EXPECT_EQ(Menu()->GetCellSize().x, 6 + (3 * kAdvance + 6) + 10 + 5 + 2);
}

TEST_F(ContextMenuTest, insideAScrollContainerAOneColumnMenuTakesTheViewWidth)
{
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/scroll.png"), ProfileBitmapLayout::Uniform(37, 8, 16, 16)));
    Rescan();
    Screen(
        "new CUIStyle(MenuProfile) { fontType = \"Pinned\"; fontSize = 12; bitmap = \"ui/gui/menu\"; modal = true; };"
        "new CUIStyle(ScrollProfile) { bitmap = \"ui/gui/scroll\"; borderThickness = 0; modal = true; };"
        "new CUIControlBase(Content) { extent = \"160 120\";"
        " new CUIScrollBar(Scroller) { profile = ScrollProfile; extent = \"136 100\"; hScrollBar = \"alwaysOff\";"
        "  new CUIContextMenu(Menu) { profile = MenuProfile; }; };"
        " new CUIContextMenu(Loose) { profile = MenuProfile; position = \"0 0\"; CellSize = \"33 10\"; }; };");
    Frame();
    auto* scroll = dynamic_cast<CUIScrollBar*>(LookupObject("Scroller"));
    ASSERT_NE(scroll, nullptr);
    Eval("Menu.addRow(1, \"x\"); Loose.addRow(1, \"x\");");
    EXPECT_EQ(Menu()->GetCellSize().x, scroll->m_contentExtent.x);
    EXPECT_EQ(Menu("Loose")->GetCellSize().x, 33); // no container: the width stays
    EXPECT_EQ(Menu("Loose")->GetCellSize().y, kRowHeight);
    Eval("Menu.fitParentWidth = false; Menu.addRow(2, \"yy\");");
    EXPECT_EQ(Menu()->GetCellSize().x, 6 + 2 * kAdvance + 8);
}

TEST_F(ContextMenuTest, theFrameRowsAndMarksAreDrawnFromTheProfileAndTheStateColours)
{
    Build("checkedbmp = \"ui/gui/check\"; submenubmp = \"ui/gui/arrow\"; fitParentWidth = false;");
    Eval("Menu.addRow(1, \"A\", 1, 1, 1); Menu.addRow(2, \"B\", 0); Menu.addRow(3, \"C\"); Menu.addRow(4, \"D\");");
    Eval("Menu.setSelectedRow(2);");
    Frame();
    const CUIContextMenu* menu = Menu();
    const int W = menu->GetExtent().x, H = menu->GetExtent().y;
    const int cw = menu->GetCellSize().x;
    const int textX = kMenuX + 4 + 6 + 4; // inset, column offset, inset
    Expect({
        // Corners of the frame, pieces 0, 2, 6 and 8 (the rows draw over the rest).
        {kMenuX, kMenuY, ProfilePieceColor(0)},
        {kMenuX + W - 1, kMenuY, ProfilePieceColor(2)},
        {kMenuX, kMenuY + H - 1, ProfilePieceColor(6)},
        {kMenuX + W - 1, kMenuY + H - 1, ProfilePieceColor(8)},
        // Row 0: the check mark at (x + 4, y + 2) and the arrow at the right, the text in fontColor.
        {kMenuX + 4 + 2, RowY(0) + 2 + 2, kMark},
        {kMenuX + 4 + cw - 5 - 6 + 2, RowY(0) + 4, kArrow},
        {textX + 3, RowY(0) + 6, kNormal},
        // Row 1 is inactive, row 2 selected: filled in fillColorHL with the text in fontColorHL.
        {textX + 3, RowY(1) + 6, kInactive},
        {kMenuX + cw - 3, RowY(2) + 8, kFillHL},
        {textX + 3, RowY(2) + 6, kHover},
    });
}

TEST_F(ContextMenuTest, columnsDrawAtTheirOffsetsAndClipColumnTextCutsEachBeforeTheNext)
{
    // "Menu" draws its columns whole; "Clipped", 40 pixels lower, clips them.
    Build("fitParentWidth = false; columns = \"6 -1 40\";");
    Eval("new CUIContextMenu(Clipped) { profile = MenuProfile; position = \"10 50\"; fitParentWidth = false;"
         " columns = \"6 -1 40\"; clipColumnText = true; }; Content.addObject(Clipped);"
         "Menu.addRow(1, \"AAAAAAAA\\tBB\\tC\"); Clipped.addRow(1, \"AAAAAAAA\\tBB\\tC\");");
    Frame();
    Frame();
    const int first = kMenuX + 4 + 6 + 4, third = kMenuX + 4 + 40 + 4;
    const int lastGlyph = first + 6 * kAdvance + 3; // beyond 40 - 6 - 4 pixels of the first column
    Expect({{first + 3, RowY(0) + 6, kNormal},
            {lastGlyph, RowY(0) + 6, kNormal},
            {third + 3, RowY(0) + 6, kNormal},
            {first + 3, 50 + 6, kNormal},
            {third + 3, 50 + 6, kNormal}});
    // Where the clipped glyph would be, only the frame's centre shows (not the text colour).
    unsigned char cut[4];
    m_gl->ReadPixel(lastGlyph, 50 + 6, cut);
    EXPECT_GT(std::abs(cut[0] - kNormal.r) + std::abs(cut[1] - kNormal.g) + std::abs(cut[2] - kNormal.b), 60);
}

TEST_F(ContextMenuTest, aProfileWithFewerThanNinePiecesDrawsTheRowsWithoutAFrame)
{
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/short.png"), ProfileBitmapLayout::Uniform(4, 4, kPiece, kPiece)));
    Rescan();
    Build();
    Eval("new CUIStyle(ShortProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"200 200 200 255\";"
         " bitmap = \"ui/gui/short\"; modal = true; };"
         "Menu.profile = ShortProfile;");
    Eval("Menu.addRow(1, \"A\");");
    Frame();
    Frame();
    Expect({{kMenuX, kMenuY, kBlack}, {kMenuX + 4 + 6 + 4 + 3, RowY(0) + 6, kNormal}});
}

TEST_F(ContextMenuTest, hoveringARowWithASubmenuOpensItBesideTheRowAndAnotherRowClosesIt)
{
    Build("hightlightbmp = \"ui/gui/hl\";", false);
    Eval("new CUIContextMenu(Sub) { profile = MenuProfile; position = \"0 0\"; visible = false; };"
         "Content.addObject(Sub); Sub.addRow(10, \"Inner\");"
         "Menu.addRow(1, \"Plain\"); Menu.addRow(2, \"More\", 1, 0, 1); Menu.addRow(3, \"Self\", 1, 0, 1);"
         "Menu.setSubMenu(2, Sub); Menu.setSubMenu(3, Menu); Menu.setSubMenu(1, NoSuchMenu);");
    EXPECT_EQ(Menu()->Row(2).subMenu.Get(), nullptr); // a menu never opens itself
    EXPECT_EQ(Menu()->Row(0).subMenu.Get(), nullptr);
    ASSERT_EQ(Menu()->Row(1).subMenu.Get(), Menu("Sub"));
    Frame();
    MoveTo(kMenuX + 10, RowY(1) + 5);
    Frame();
    CUIContextMenu* sub = Menu("Sub");
    EXPECT_TRUE(sub->IsVisible());
    EXPECT_EQ(Menu()->ShownSubMenu(), sub);
    EXPECT_EQ(sub->GetPosition().x, kMenuX + Menu()->GetCellSize().x);
    EXPECT_EQ(sub->GetPosition().y, RowY(1));
    EXPECT_EQ(sub->SelectedRow(), -1);
    Frame();
    Expect({{kMenuX + 2, RowY(1) + 8, kHighlight}}); // the hovered row's highlight bitmap

    MoveTo(kMenuX + 10, RowY(0) + 5);
    Frame();
    EXPECT_FALSE(sub->IsVisible());
    EXPECT_EQ(Menu()->ShownSubMenu(), nullptr);
    MoveTo(kMenuX + 10, RowY(2) + 5); // names itself: nothing opens
    Frame();
    EXPECT_EQ(Menu()->ShownSubMenu(), nullptr);

    MoveTo(kMenuX + 10, RowY(1) + 5);
    Frame();
    ASSERT_TRUE(sub->IsVisible());
    Eval("Menu.setVisible(false);"); // hiding the menu hides its submenu
    EXPECT_FALSE(sub->IsVisible());
    EXPECT_EQ(Menu()->ShownSubMenu(), nullptr);
    Eval("Menu.setVisible(true); Sub.delete();"); // a deleted submenu is forgotten by its row
    EXPECT_EQ(Menu()->Row(1).subMenu.Get(), nullptr);
    MoveTo(kMenuX + 10, RowY(1) + 6);
    Frame();
}

TEST_F(ContextMenuTest, withMouseOverSelectedTheHoveredRowIsFilledAndNoSubmenuOpens)
{
    Build("hightlightbmp = \"ui/gui/hl\";", true);
    Eval("new CUIContextMenu(Sub) { profile = MenuProfile; visible = false; }; Content.addObject(Sub);"
         "Menu.addRow(1, \"More\", 1, 0, 1); Menu.setSubMenu(1, Sub);");
    MoveTo(kMenuX + 10, RowY(0) + 5);
    Frame();
    EXPECT_FALSE(Menu("Sub")->IsVisible());
    Expect({{kMenuX + Menu()->GetCellSize().x - 3, RowY(0) + 8, kFillHL}});
}
} // namespace
