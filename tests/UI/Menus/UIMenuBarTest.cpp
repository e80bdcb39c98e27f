// The menu bar on a script-built screen of the shared GL canvas, driven by the canvas's input
// events: the script methods and their errors, the title layout, opening and choosing with the
// mouse (hidden items, separators, disabled items, dragging between titles), the keys of the
// open list, accelerators, check groups, the open list's deletion and the separator's pixels.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleCapture.h"
#include "Input/ActionMap.h"
#include "Input/InputState.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Menus/UIMenuBar.h"

namespace
{
// The synthetic font: 16 pixels high, 8 per character. Titles are text + 12 wide, 18 high at
// y 1; an open list's frame is at the title's x and y 21, the list at + 3, rows 19 high.
constexpr int kRowTop = 24;
constexpr int kRowHeight = 19;

class MenuBarTest : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        Eval("$log = \"\";"
             "function CUIMenuBar::onMenuSelect(%this, %id, %text) { $log = $log @ \"menu(\" @ %id @ \",\" @ %text @ \") \"; }"
             "function CUIMenuBar::onMenuItemSelect(%this, %mid, %mtext, %id, %text)"
             " { $log = $log @ \"item(\" @ %mid @ \",\" @ %mtext @ \",\" @ %id @ \",\" @ %text @ \") \"; }");
        Screen("new CUIStyle(MenuProfile) { fontType = \"Pinned\"; fontSize = 12; modal = true; canKeyFocus = true;"
               " fontColor = \"255 255 255 255\"; };"
               "new CUIControlBase(Content) { extent = \"160 120\";"
               " new CUIMenuBar(Bar) { profile = MenuProfile; extent = \"160 20\"; }; };");
        m_bar = dynamic_cast<CUIMenuBar*>(Ctrl("Bar"));
        ASSERT_NE(m_bar, nullptr);
    }
    static std::string Logged()
    {
        std::string log = Con::getVariable("$log");
        Eval("$log = \"\";");
        return log;
    }
    static int RowY(int row) { return kRowTop + row * kRowHeight + kRowHeight / 2; }
    void Press(int x, int y, bool down)
    {
        SetGameTimeAhead();
        InputEvent e{};
        e.deviceType = 1;
        e.objType = 2;
        e.objInst = kLeftButton;
        e.action = down ? 1 : 0;
        MoveTo(x, y);
        m_canvas->ProcessInputEvent(e);
    }
    void Key(const char* descriptorText)
    {
        EventDescriptor d;
        ASSERT_TRUE(CActionMap::createEventDescriptor(descriptorText, &d));
        InputEvent e{};
        e.deviceType = 2;
        e.objInst = d.objectCode;
        e.action = 1;
        // One of each pair of modifier bits, as the keyboard delivers them.
        e.modifier = static_cast<RHXu8>(d.modifiers & 0x15);
        m_canvas->ProcessInputEvent(e);
    }
    static void SetGameTimeAhead() { UITest::SetGameTime(GetGameTimeMs() + 1000); }

    CUIMenuBar* m_bar = nullptr;
};

TEST_F(MenuBarTest, addMenuItemTakesAnAcceleratorAndACheckGroupWhenGiven)
{
    Eval("Bar.addMenu(File, 7);"
         "Bar.addMenuItem(File, Open, 1);"
         "Bar.addMenuItem(7, Save, 2, \"\");"
         "Bar.addMenuItem(file, Close, 3, \"ctrl w\", 2);"
         "Bar.addMenuItem(File, \"-\", 4);"
         "Bar.addMenuItem(File, \"-Gone\", 5);");
    ASSERT_EQ(m_bar->Menus().size(), 1u);
    const auto& items = m_bar->Menus()[0]->items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->acceleratorText, "");
    EXPECT_EQ(items[0]->checkGroup, -1);
    EXPECT_EQ(items[1]->acceleratorText, "");
    EXPECT_EQ(items[2]->acceleratorText, "ctrl w");
    EXPECT_EQ(items[2]->checkGroup, 2);
    EXPECT_TRUE(items[3]->IsSeparator());
    EXPECT_FALSE(items[3]->enabled);
    EXPECT_FALSE(items[4]->IsSeparator());
    EXPECT_FALSE(items[4]->enabled);
    EXPECT_TRUE(items[0]->enabled);
}

TEST_F(MenuBarTest, scriptMethodsReportWhatTheyCannotFindOrAccept)
{
    Eval("Bar.addMenu(File, 1); Bar.addMenuItem(File, Open, 1);");
    ConsoleCapture capture;
    Eval("Bar.addMenu(\"9Lives\", 2);"
         "Bar.addMenuItem(File, \"2nd\", 3);"
         "Bar.addMenuItem(Edit, Copy, 3);"
         "Bar.addMenuItem(File, Copy);" // too few arguments: the engine refuses the call
         "Bar.setMenuText(File, \"3D\");"
         "Bar.setMenuItemText(File, Open, \"4x\");"
         "Bar.setMenuItemEnable(File, Nope, false);"
         "Bar.setMenuVisible(Nope, false);"
         "Bar.removeMenu(Nope);");
    for (const char* line : {"Cannot add menu 9Lives (id = 2).  First character of a menu's text cannot be a digit.",
                             "Cannot add menu item 2nd (id = 3).  First character of a menu item's text cannot be a digit.",
                             "Cannot find menu Edit for addMenuItem.",
                             "Cannot name menu File to 3D.  First character of a menu's text cannot be a digit.",
                             "Cannot name menu item Open to 4x.  First character of a menu item's text cannot be a digit.",
                             "Cannot find menu item Nope for setMenuItemEnable.", "Cannot find menu Nope for setMenuVisible.",
                             "Cannot find menu Nope for removeMenu."})
        EXPECT_TRUE(capture.Contains(line)) << line;
    ASSERT_EQ(m_bar->Menus().size(), 1u);
    EXPECT_EQ(m_bar->Menus()[0]->text, "File");
    ASSERT_EQ(m_bar->Menus()[0]->items.size(), 1u);
    EXPECT_EQ(m_bar->Menus()[0]->items[0]->text, "Open");
}

TEST_F(MenuBarTest, titlesAreLaidOutAgainWithoutAGapAfterARemoval)
{
    Eval("Bar.addMenu(File, 1); Bar.addMenu(Edit, 2); Bar.addMenu(Help, 3);");
    Frame();
    const auto& menus = m_bar->Menus();
    EXPECT_EQ(menus[1]->bounds.point.x, 44);
    EXPECT_EQ(menus[1]->bounds.point.y, 1);
    EXPECT_EQ(menus[1]->bounds.extent.x, 44);
    EXPECT_EQ(menus[1]->bounds.extent.y, 18);
    Eval("Bar.removeMenu(Edit); Bar.setMenuText(File, Go);");
    Frame();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->bounds.extent.x, 28);
    EXPECT_EQ(menus[1]->bounds.point.x, 28);
}

TEST_F(MenuBarTest, choosingTheSecondRowSkipsTheHiddenItem)
{
    Eval("Bar.addMenu(File, 1);"
         "Bar.addMenuItem(File, A, 10); Bar.addMenuItem(File, B, 11); Bar.addMenuItem(File, C, 12);"
         "Bar.setMenuItemVisible(File, A, false);");
    Frame();
    Press(10, 10, true);
    Press(10, 10, false);
    EXPECT_EQ(Logged(), "menu(1,File) ");
    ASSERT_NE(m_bar->TextList(), nullptr);
    EXPECT_EQ(m_bar->TextList()->RowCount(), 2u);
    const RHXi32 background = m_bar->Background()->GetId();
    Press(6, RowY(1), true);
    EXPECT_EQ(Logged(), "item(1,File,12,C) ");
    EXPECT_EQ(m_bar->TextList(), nullptr);
    Press(6, RowY(1), false);
    EXPECT_EQ(LookupObjectById(background), nullptr) << "deleted once the press's dispatch returned";
    EXPECT_EQ(m_canvas->TopLayer(), m_canvas->Content());
}

TEST_F(MenuBarTest, separatorsAndDisabledItemsCannotBeChosen)
{
    Eval("Bar.addMenu(File, 1);"
         "Bar.addMenuItem(File, \"-\", 1); Bar.addMenuItem(File, \"-Off\", 2); Bar.addMenuItem(File, On, 3);"
         "Bar.setMenuItemEnable(File, On, false);");
    Frame();
    for (int row = 0; row < 3; ++row)
    {
        Press(10, 10, true);
        Press(10, 10, false);
        ASSERT_NE(m_bar->TextList(), nullptr);
        EXPECT_FALSE(m_bar->TextList()->Row(static_cast<RHXu32>(row)).active);
        Press(6, RowY(row), true);
        Press(6, RowY(row), false);
        EXPECT_EQ(Logged(), "menu(1,File) ") << row;
    }
    // A menu with no visible item reports the title but does not open.
    Eval("Bar.addMenu(Empty, 2); Bar.clearMenuItems(File);");
    Frame();
    Press(50, 10, true);
    Press(50, 10, false);
    EXPECT_EQ(Logged(), "menu(2,Empty) ");
    EXPECT_EQ(m_bar->TextList(), nullptr);
}

TEST_F(MenuBarTest, draggingFromOneTitleToTheNextOpensItAndReleasingOnAnItemChoosesIt)
{
    Eval("Bar.addMenu(File, 1); Bar.addMenuItem(File, Open, 1);"
         "Bar.addMenu(Edit, 2); Bar.addMenuItem(Edit, Copy, 5); Bar.addMenuItem(Edit, Paste, 6);");
    Frame();
    Press(10, 10, true);
    MoveTo(50, 10);
    EXPECT_EQ(Logged(), "menu(1,File) menu(2,Edit) ");
    EXPECT_EQ(m_bar->OpenMenu(), m_bar->Menus()[1].get());
    MoveTo(60, RowY(1));
    Press(60, RowY(1), false);
    EXPECT_EQ(Logged(), "item(2,Edit,6,Paste) ");
    // Moving back over the same title does not reopen it; a click outside closes without a choice.
    Press(10, 10, true);
    Press(10, 10, false);
    MoveTo(12, 10);
    Press(150, 110, true);
    Press(150, 110, false);
    EXPECT_EQ(Logged(), "menu(1,File) ");
    EXPECT_EQ(m_bar->TextList(), nullptr);
}

TEST_F(MenuBarTest, escapeClosesWithoutAChoiceAndReturnChoosesTheSelection)
{
    Eval("Bar.addMenu(File, 1); Bar.addMenuItem(File, Open, 1); Bar.addMenuItem(File, \"Quit\", 2);");
    Frame();
    Press(10, 10, true);
    Press(10, 10, false);
    ASSERT_NE(m_bar->TextList(), nullptr);
    EXPECT_EQ(m_canvas->GetFirstResponder(), m_bar->TextList());
    m_bar->TextList()->SelectCell(0, 1);
    Key("escape");
    EXPECT_EQ(m_bar->TextList(), nullptr);
    Press(10, 10, true);
    Press(10, 10, false);
    m_bar->TextList()->SelectCell(0, 1);
    Key("return");
    EXPECT_EQ(Logged(), "menu(1,File) menu(1,File) item(1,File,2,Quit) ");
}

TEST_F(MenuBarTest, acceleratorsStartAtOneAndHiddenItemsOnlyReportTheirMenu)
{
    Eval("Bar.addMenu(File, 1);"
         "Bar.addMenuItem(File, Open, 1, \"ctrl o\");"
         "Bar.addMenuItem(File, Broken, 2, \"nosuchkey\");"
         "Bar.addMenuItem(File, Save, 3, \"ctrl s\");"
         "Bar.setMenuItemVisible(File, Save, false);"
         "g_pMainWnd.setContent(Content);"); // the content's accelerators are built again
    const auto& items = m_bar->Menus()[0]->items;
    EXPECT_EQ(items[0]->acceleratorIndex, 1u);
    EXPECT_EQ(items[1]->acceleratorIndex, 0u) << "a refused text registers nothing";
    EXPECT_EQ(items[2]->acceleratorIndex, 2u);
    RHXu32 mine = 0;
    for (const AcceleratorEntry& entry : m_canvas->Accelerators())
        if (entry.control == m_bar)
        {
            ++mine;
            EXPECT_NE(entry.keyCode, 0u);
        }
    EXPECT_EQ(mine, 2u);
    Key("ctrl o");
    EXPECT_EQ(Logged(), "menu(1,File) item(1,File,1,Open) ");
    Key("ctrl s");
    EXPECT_EQ(Logged(), "menu(1,File) ");
}

TEST_F(MenuBarTest, checkingAnItemUnchecksItsGroupOnly)
{
    Eval("Bar.addMenu(View, 1);"
         "Bar.addMenuItem(View, Small, 1, \"\", 2); Bar.addMenuItem(View, Large, 2, \"\", 2);"
         "Bar.addMenuItem(View, Grid, 3, \"\", 5); Bar.addMenuItem(View, Icon, 4, \"\", 2);"
         "Bar.setMenuItemChecked(View, Small, true); Bar.setMenuItemChecked(View, Grid, true);"
         "Bar.setMenuItemBitmap(View, Icon, 3);"
         "Bar.setMenuItemChecked(View, Large, true);");
    const auto& items = m_bar->Menus()[0]->items;
    EXPECT_EQ(items[0]->bitmapIndex, -1);
    EXPECT_EQ(items[1]->bitmapIndex, 0);
    EXPECT_EQ(items[2]->bitmapIndex, 0) << "another group";
    EXPECT_EQ(items[3]->bitmapIndex, 3) << "not a check mark";
    Eval("Bar.setMenuItemChecked(View, Icon, false);");
    EXPECT_EQ(items[3]->bitmapIndex, -1);
}

TEST_F(MenuBarTest, aChoiceThatDeletesTheBarOrRemovesTheMenuIsSafe)
{
    Eval("Bar.addMenu(File, 1); Bar.addMenuItem(File, Open, 1);"
         "function CUIMenuBar::onMenuItemSelect(%this, %mid, %mtext, %id, %text) { %this.removeMenu(File); %this.delete(); }");
    Frame();
    Press(10, 10, true);
    Press(10, 10, false);
    Press(6, RowY(0), true);
    Press(6, RowY(0), false);
    EXPECT_EQ(LookupObject("Bar"), nullptr);
    EXPECT_EQ(m_canvas->TopLayer(), m_canvas->Content());
    // A bar deleted while its menu is open takes the list with it.
    Eval("new CUIMenuBar(Bar2) { profile = MenuProfile; extent = \"160 20\"; }; Content.addObject(Bar2);"
         "Bar2.addMenu(File, 1); Bar2.addMenuItem(File, Open, 1);");
    Frame();
    Press(10, 10, true);
    Press(10, 10, false);
    ASSERT_NE(m_canvas->TopLayer(), m_canvas->Content());
    Eval("Bar2.delete();");
    EXPECT_EQ(m_canvas->TopLayer(), m_canvas->Content());
    Frame();
}

TEST_F(MenuBarTest, aSeparatorIsAGreyAndAWhiteLineAcrossTheCell)
{
    Eval("Bar.addMenu(File, 1); Bar.addMenuItem(File, Open, 1); Bar.addMenuItem(File, \"-\", 2);"
         "Bar.addMenuItem(File, Quit, 3);");
    Frame();
    Press(10, 10, true);
    Press(10, 10, false);
    MoveTo(150, 110);
    Frame();
    const int middle = kRowTop + kRowHeight + kRowHeight / 2;
    Expect({{10, middle, {128, 128, 128, 255}}, {10, middle + 1, {255, 255, 255, 255}}, {10, middle + 3, {0, 0, 0, 255}}});
}
} // namespace
