// The console controls on script-built screens: the edit line's Tab completion over real global
// functions, variables and an object's methods (forward, backward, restarted by typing, cut at the
// text's room), the evaluated text control, and the console log control growing a row per line
// and keeping its scroll container at the bottom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Tools/GuiConsoleEditCtrl.h"
#include "UI/Tools/GuiConsoleTextCtrl.h"
#include "UI/Tools/UIConsole.h"
#include "UI/Controls/UIScrollBar.h"
#include "UITextEditTestSupport.h"

namespace
{
using UITest::TextEditTest;

class ConsoleEditTest : public TextEditTest
{
  protected:
    GuiConsoleEditCtrl* Build()
    {
        Eval("function zqAlpha() {} function zqBeta() {} function zqBravo() {} function zqCharlie() {}"
             "function CUITextEdit::zqMethod(%this) {} function CUITextEdit::zqMore(%this) {}"
             "$zqOne = 1; $zqTwo = 2;");
        Screen("new GuiConsoleEditCtrl(Line) { profile = EditProfile; position = \"2 2\"; extent = \"60 20\";"
               " maxLength = 1023; };");
        auto* line = dynamic_cast<GuiConsoleEditCtrl*>(Edit("Line"));
        if (line)
            Click(10, 10);
        return line;
    }
    std::string Text() const { return Edit("Line")->GetText(); }
};

TEST_F(ConsoleEditTest, tabCyclesForwardAndBackwardOverTheGlobalFunctionsOfThePrefix)
{
    GuiConsoleEditCtrl* line = Build();
    ASSERT_NE(line, nullptr);
    Type("zqb");
    EXPECT_TRUE(Key(UITest::kTab));
    EXPECT_EQ(Text(), "zqBeta");
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "zqBravo");
    EXPECT_EQ(line->GetCaret(), 7);
    Key(UITest::kTab, 1); // Shift+Tab steps back
    EXPECT_EQ(Text(), "zqBeta");
    // Typing restarts from the new prefix.
    Key(UITest::kBackspace);
    Key(UITest::kBackspace);
    Key(UITest::kBackspace);
    Key(UITest::kBackspace);
    Type("c");
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "zqCharlie");
    // Completion works after an opening parenthesis too.
    Eval("Line.setValue(\"echo(zqa\");");
    line->SetCursorPosition(8);
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "echo(zqAlpha");
}

TEST_F(ConsoleEditTest, dollarCompletesVariablesAndADotCompletesTheObjectsMethods)
{
    GuiConsoleEditCtrl* line = Build();
    ASSERT_NE(line, nullptr);
    Type("$zqo");
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "$zqOne");
    Eval("Line.setValue(\"Line.zqm\");");
    line->SetCursorPosition(8);
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "Line.zqMethod");
    EXPECT_EQ(line->CompletionObject(), Edit("Line"));
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "Line.zqMore");
    // The object is deleted between two Tabs: the reference is cleared and nothing changes.
    Eval("new CUIControlBase(Thing); function CUIControlBase::zqFirst(%this) {} function CUIControlBase::zqSecond(%this) {}"
         "Line.setValue(\"Thing.zq\");");
    line->SetCursorPosition(8);
    Key(UITest::kTab);
    const std::string first = Text();
    EXPECT_EQ(first.rfind("Thing.zq", 0), 0u);
    EXPECT_NE(first, "Thing.zq");
    Eval("Thing.delete();");
    EXPECT_EQ(line->CompletionObject(), nullptr);
    Key(UITest::kTab);
    EXPECT_EQ(Text(), first);
    // No object of that name: nothing changes.
    Eval("Line.setValue(\"Nobody.zqm\");");
    line->SetCursorPosition(10);
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "Nobody.zqm");
    // A word with no candidate is cut back to what was typed.
    Eval("Line.setValue(\"zqzz\");");
    line->SetCursorPosition(4);
    Key(UITest::kTab);
    EXPECT_EQ(Text(), "zqzz");
}

TEST_F(ConsoleEditTest, aCompletionLongerThanTheRoomLeftIsCut)
{
    Eval("function zqLongNameOfAFunction() {}");
    GuiConsoleEditCtrl* line = Build();
    ASSERT_NE(line, nullptr);
    const std::string head(1015, 'a');
    Eval("Line.setValue(\"" + head + " zqL\");");
    line->SetCursorPosition(1019);
    Key(UITest::kTab);
    EXPECT_EQ(Text().size(), 1023u);
    EXPECT_EQ(Text(), head + " zqLongN");
}

// ---- The evaluated text ----

TEST_F(ConsoleEditTest, theTextControlShowsItsExpressionsValueEachFrameCutTo254)
{
    Screen("new GuiConsoleTextCtrl(Value) { profile = EditProfile; position = \"2 30\"; extent = \"60 20\";"
           " expression = \"$zqCount * 2\"; };");
    auto* value = dynamic_cast<GuiConsoleTextCtrl*>(CUIControlBase::AsControl(LookupObject("Value")));
    ASSERT_NE(value, nullptr);
    Eval("$zqCount = 4;");
    value->BeforeFrame();
    EXPECT_STREQ(value->Shown(), "8");
    EXPECT_EQ(Eval("return $temp;"), "8");
    Eval("$zqCount = 21;");
    value->BeforeFrame();
    EXPECT_STREQ(value->Shown(), "42");
    EXPECT_EQ(Eval("return Value.getValue();"), "$zqCount * 2");
    Eval("$zqLong = \"" + std::string(300, 'x') + "\";");
    value->SetExpression("$zqLong");
    value->BeforeFrame();
    EXPECT_EQ(std::string(value->Shown()), std::string(254, 'x'));
    // An expression that does not compile shows nothing.
    value->SetExpression("1 +* ;");
    value->BeforeFrame();
    EXPECT_STREQ(value->Shown(), "");
}

// ---- The console log ----

std::vector<std::string> gLines;
std::vector<Con::ConsoleLogEntry> gEntries;

void TestLog(const Con::ConsoleLogEntry*& entries, RHXu32& count)
{
    gEntries.clear();
    for (std::size_t i = 0; i < gLines.size(); ++i)
        gEntries.push_back({static_cast<RHXi32>(i % 3), 0, gLines[i].c_str()});
    entries = gEntries.data();
    count = static_cast<RHXu32>(gEntries.size());
}

class ConsoleLogTest : public TextEditTest
{
  protected:
    void SetUp() override
    {
        TextEditTest::SetUp();
        gLines.clear();
        CUIConsole::SetLogSource(TestLog);
    }
    void TearDown() override
    {
        CUIConsole::SetLogSource(nullptr);
        TextEditTest::TearDown();
    }
};

TEST_F(ConsoleLogTest, theConsoleGrowsARowPerLineAndKeepsTheBottomOnlyWhenAtIt)
{
    std::filesystem::create_directories(m_dir.Path("ui/gui"));
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/scroll.png"), ProfileBitmapLayout::Uniform(37, 8, 16, 16)));
    Rescan();
    Eval("new CUIStyle(ScrollProfile) { bitmap = \"ui/gui/scroll\"; borderThickness = 0; };");
    Screen("new CUIScrollBar(Scroll) { profile = ScrollProfile; position = \"0 0\"; extent = \"200 100\";"
           " hScrollBar = \"alwaysOff\";"
           " new CUIConsole(Log) { profile = EditProfile; }; };");
    auto* log = dynamic_cast<CUIConsole*>(CUIControlBase::AsControl(LookupObject("Log")));
    auto* scroll = dynamic_cast<CUIScrollBar*>(CUIControlBase::AsControl(LookupObject("Scroll")));
    ASSERT_NE(log, nullptr);
    ASSERT_NE(scroll, nullptr);
    log->BeforeFrame();
    EXPECT_EQ(log->m_gridSize.y, 0);
    gLines = {"first", "second line"};
    log->BeforeFrame();
    EXPECT_EQ(log->m_gridSize.y, 2);
    const RHXi32 row = log->m_cellSize.y;
    ASSERT_GT(row, 0);
    EXPECT_GT(log->m_cellSize.x, 6);
    EXPECT_EQ(log->GetExtent().y, 2 * row);
    for (int i = 0; i < 20; ++i)
    {
        gLines.push_back("line " + std::to_string(i));
        log->BeforeFrame();
        EXPECT_EQ(log->m_gridSize.y, static_cast<RHXi32>(gLines.size()));
        EXPECT_EQ(log->GetExtent().y, static_cast<RHXi32>(gLines.size()) * row);
    }
    // At the bottom, so the view followed the last row.
    const RHXi32 bottom = 22 * row - scroll->m_contentExtent.y;
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(scroll->m_scrollOffset.y, bottom);
    EXPECT_EQ(log->GetSelectedCell().x, -1);
    // Scrolled up, a new line leaves the view where it is.
    scroll->RevealRect(0, 0, 1, 1);
    const RHXi32 up = scroll->m_scrollOffset.y;
    EXPECT_LT(up, bottom);
    gLines.push_back("one more");
    log->BeforeFrame();
    EXPECT_EQ(log->m_gridSize.y, 23);
    EXPECT_EQ(scroll->m_scrollOffset.y, up);
}
} // namespace

namespace
{
TEST_F(ConsoleLogTest, eachLineIsDrawnThreePixelsInInTheColourOfItsLevel)
{
    Eval("new CUIStyle(LogProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"255 0 0 255\";"
         " fontColorHL = \"0 255 0 255\"; fontColorNA = \"0 0 255 255\"; };");
    Screen("new CUIConsole(Log) { profile = LogProfile; };");
    auto* log = dynamic_cast<CUIConsole*>(CUIControlBase::AsControl(LookupObject("Log")));
    ASSERT_NE(log, nullptr);
    gLines = {"a", "b", "c"}; // levels 0, 1 and 2
    log->BeforeFrame();
    const int h = log->m_cellSize.y;
    ASSERT_GT(h, 4);
    Render();
    // A glyph is a box from x 1 and two rows below the line top; the line starts 3 pixels in, and
    // the console fills no cell background.
    m_gl.ExpectPixels({{5, 4, CColorI{255, 0, 0, 255}},
                       {5, h + 4, CColorI{0, 255, 0, 255}},
                       {5, 2 * h + 4, CColorI{0, 0, 255, 255}},
                       {2, 4, CColorI{0, 0, 200, 255}}},
                      3);
}
} // namespace
