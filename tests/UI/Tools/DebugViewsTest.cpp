// The script debugger views on script-built screens: the source view's loading, breakpoint gutter,
// current line, search, text selection and watch probe, and the overlay's numbered lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "UI/Tools/DebugFileView.h"
#include "UI/Tools/UIDebugView.h"
#include "UITextEditTestSupport.h"

namespace
{
using UITest::TextEditTest;

std::array<int, 4> Rgba(const CColorI& c)
{
    return {c.r, c.g, c.b, c.a};
}
std::array<int, 4> Rgba(int r, int g, int b, int a)
{
    return {r, g, b, a};
}

class DebugFileViewTest : public TextEditTest
{
  protected:
    void WriteScript(const std::string& name, const std::string& bytes)
    {
        Install("ui/scripts/" + name, bytes);
    }
    // A view of 300 x 1000 in a 200 x 60 holder at the canvas origin, with the file open.
    CDebugFileView* Build(const std::string& bytes)
    {
        WriteScript("one.cs", bytes);
        Eval("$zqLog = \"\";"
             "function View::onSetBreakPoint(%this, %line) { $zqLog = $zqLog @ \"set\" @ %line @ \" \"; }"
             "function View::onRemoveBreakPoint(%this, %line) { $zqLog = $zqLog @ \"remove\" @ %line @ \" \"; }"
             "function View::onSetWatch(%this, %name) { $zqLog = $zqLog @ \"watch\" @ %name @ \" \"; }");
        Screen("new CUIControlBase(Holder) { profile = EditProfile; position = \"0 0\"; extent = \"200 60\";"
               " new CDebugFileView(View) { profile = EditProfile; position = \"0 0\"; extent = \"300 1000\"; }; };");
        auto* view = dynamic_cast<CDebugFileView*>(CUIControlBase::AsControl(LookupObject("View")));
        const std::string opened = view ? Eval("return View.Open(\"ui/scripts/one.cs\");") : "no view";
        EXPECT_EQ(opened, "1");
        if (opened != "1")
            return nullptr;
        return view;
    }
    static const CGraphicFont* Font(const CDebugFileView* view) { return view->m_heldFont.Get<CGraphicFont>(); }
    static std::string Text(const CDebugFileView* view, int line) { return view->Line(line)->text; }
    static UIEvent At(const CDebugFileView* view, int x, int row, int clicks = 1)
    {
        UIEvent e;
        e.point = view->LocalToGlobal({x, row * view->m_cellSize.y + 1});
        e.clickCount = static_cast<RHXu8>(clicks);
        return e;
    }
};

TEST_F(DebugFileViewTest, openSplitsAtLineFeedsDropsCarriageReturnsAndWidensTabs)
{
    CDebugFileView* view = Build("a\tb\r\nline two\r\n\nlast\n");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->LineCount(), 4u); // the final line feed makes no empty row
    EXPECT_EQ(Text(view, 1), "a   b");
    EXPECT_EQ(Text(view, 2), "line two");
    EXPECT_EQ(Text(view, 3), "");
    EXPECT_EQ(Text(view, 4), "last");
    ASSERT_NE(Font(view), nullptr);
    EXPECT_EQ(view->m_cellSize.x, Font(view)->getTextWidth("line two") + 44);
    EXPECT_EQ(view->m_cellSize.y, static_cast<RHXi32>(Font(view)->getHeight()) + 2);
    EXPECT_EQ(view->m_gridSize.y, 4);
    EXPECT_EQ(view->GetExtent().y, 4 * view->m_cellSize.y);
    // The text after the last line feed is a line too.
    WriteScript("two.cs", "x\ny");
    EXPECT_EQ(Eval("return View.Open(\"ui/scripts/two.cs\");"), "1");
    EXPECT_EQ(view->LineCount(), 2u);
    EXPECT_EQ(Text(view, 2), "y");
    // Empty names, missing and empty files fail and keep what is shown.
    WriteScript("empty.cs", "");
    EXPECT_EQ(Eval("return View.Open(\"\");"), "0");
    EXPECT_EQ(Eval("return View.Open(\"ui/scripts/none.cs\");"), "0");
    EXPECT_EQ(Eval("return View.Open(\"ui/scripts/empty.cs\");"), "0");
    EXPECT_EQ(view->LineCount(), 2u);
}

TEST_F(DebugFileViewTest, theSameFileKeepsItsMarksAndAnotherFileDropsThem)
{
    CDebugFileView* view = Build("one\ntwo\nthree\n");
    ASSERT_NE(view, nullptr);
    Eval("View.setBreakPosition(2); View.setBreak(2); View.setBreakPosition(0); View.setBreak(9);"
         "View.setCurrentLine(2, true);");
    EXPECT_EQ(Eval("return View.getCurrentLine();"), "ui/scripts/one.cs\t2");
    EXPECT_EQ(Eval("return View.Open(\"ui/scripts/one.cs\");"), "1");
    EXPECT_TRUE(view->Line(2)->breakable);
    EXPECT_TRUE(view->Line(2)->hasBreak);
    EXPECT_FALSE(view->Line(1)->breakable || view->Line(3)->hasBreak);
    WriteScript("other.cs", "one\ntwo\n");
    EXPECT_EQ(Eval("return View.Open(\"ui/scripts/other.cs\");"), "1");
    EXPECT_FALSE(view->Line(2)->breakable || view->Line(2)->hasBreak);
    // The marker stays on the file where execution stopped.
    EXPECT_EQ(Eval("return View.getCurrentLine();"), "ui/scripts/one.cs\t2");
}

TEST_F(DebugFileViewTest, gutterClicksAskTheScriptsAndOnlyOnBreakableLines)
{
    CDebugFileView* view = Build("one\ntwo\nthree\n");
    ASSERT_NE(view, nullptr);
    Eval("View.setBreakPosition(2); View.setBreakPosition(3); View.setBreak(3);");
    view->OnMouseDown(At(view, 5, 0)); // not breakable: nothing
    view->OnMouseDown(At(view, 5, 1));
    view->OnMouseDown(At(view, 12, 2));
    EXPECT_EQ(Eval("return $zqLog;"), "set2 remove3 ");
    // The marks change only through the scripts, and the gutter selects nothing.
    EXPECT_FALSE(view->Line(2)->hasBreak);
    EXPECT_EQ(view->GetSelectedCell().y, -1);
    Eval("View.removeBreak(3); View.clearBreakPositions();");
    EXPECT_FALSE(view->Line(3)->hasBreak || view->Line(2)->breakable || view->Line(3)->breakable);
}
TEST_F(DebugFileViewTest, findStringWalksTheMatchesIgnoringCaseThenFailsAndClearsTheHighlight)
{
    CDebugFileView* view = Build("foo x foo\nbar\nFOO\n");
    ASSERT_NE(view, nullptr);
    struct Step
    {
        const char* text;
        const char* found;
        int row, start, end;
    };
    const Step steps[] = {
        {"foo", "1", 0, 0, 3}, {"Foo", "1", 0, 6, 9}, {"foo", "1", 2, 0, 3}, {"foo", "0", -1, -1, -1},
        {"foo", "1", 0, 0, 3}, {"bar", "1", 1, 0, 3}, {"foo", "1", 0, 0, 3}, {"zzz", "0", -1, -1, -1},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(Eval(std::string("return View.findString(\"") + s.text + "\");"), s.found);
        EXPECT_EQ(view->m_lastFoundLine, s.row);
        EXPECT_EQ(view->GetSelectedCell().y, s.row);
        EXPECT_EQ(view->m_selStart, s.start);
        EXPECT_EQ(view->m_selEnd, s.end);
    }
    EXPECT_EQ(Eval("return View.findString(\"\");"), "0");
}

TEST_F(DebugFileViewTest, setCurrentLineMovesTheArrowOnlyWhenToldAndScrollsTheLineIntoView)
{
    std::string bytes;
    for (int i = 1; i <= 40; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    CDebugFileView* view = Build(bytes);
    ASSERT_NE(view, nullptr);
    const int h = view->m_cellSize.y;
    ASSERT_GT(h, 0);
    Eval("View.setCurrentLine(2, \"TRUE\");");
    EXPECT_EQ(view->m_currentLine, 2);
    EXPECT_EQ(view->GetPosition().y, 0); // already inside the holder
    EXPECT_EQ(view->GetSelectedCell().y, 1);
    Eval("View.setCurrentLine(3, 0);");
    EXPECT_EQ(view->GetSelectedCell().y, 2);
    EXPECT_EQ(Eval("return View.getCurrentLine();"), "ui/scripts/one.cs\t2");
    // Outside the holder: the line becomes the fifth row.
    Eval("View.setCurrentLine(30, 1);");
    EXPECT_EQ(view->GetPosition().y, -h * 25);
    EXPECT_EQ(view->GetSelectedCell().y, 29);
    Eval("View.setCurrentLine(40, 1);");
    EXPECT_EQ(view->GetPosition().y, -h * 35);
    // Near the top the view stops at its top.
    Eval("View.setCurrentLine(2, 1);");
    EXPECT_EQ(view->GetPosition().y, 0);
    // A negative line with the arrow clears the marker and goes nowhere.
    Eval("View.setCurrentLine(-1, 1);");
    EXPECT_EQ(Eval("return View.getCurrentLine();"), "ui/scripts/one.cs\t-1");
    EXPECT_EQ(view->GetSelectedCell().y, 1);
}

TEST_F(DebugFileViewTest, dragSelectsCharactersAndTheProbeReportsTheVariableUnderThePointer)
{
    CDebugFileView* view = Build("echo($zq::Val + %b);\nplain text\n");
    ASSERT_NE(view, nullptr);
    Eval("$zqWatch = \"\"; $zqCalls = 0;"
         "function DbgSetCursorWatch(%name) { $zqWatch = %name; $zqCalls++; }");
    const CGraphicFont* font = Font(view);
    ASSERT_NE(font, nullptr);
    auto xOf = [&](int chars) { return 44 + font->getTextWidthN("echo($zq::Val + %b);", chars) + 1; };
    // A drag from character 2 back to character 0 and out past the end of the text.
    view->OnMouseDown(At(view, xOf(2), 0));
    EXPECT_TRUE(view->m_selecting);
    view->OnMouseDragged(At(view, xOf(0), 0));
    EXPECT_EQ(view->m_selStart, 0);
    EXPECT_EQ(view->m_selEnd, 3);
    view->OnMouseDragged(At(view, xOf(4), 0));
    EXPECT_EQ(view->m_selStart, 2);
    EXPECT_EQ(view->m_selEnd, 5);
    view->OnMouseDragged(At(view, 299, 0));
    EXPECT_EQ(view->m_selEnd, 21);
    view->OnMouseUp(At(view, 299, 0));
    EXPECT_FALSE(view->m_selecting);
    // No current line: the scripts hear an empty name every frame.
    MoveTo(xOf(8), 1);
    view->BeforeFrame();
    EXPECT_STREQ(view->m_watchName, "$zq::Val");
    EXPECT_EQ(Eval("return $zqWatch @ \"/\" @ $zqCalls;"), "/1");
    Eval("View.setCurrentLine(1, 1);");
    view->BeforeFrame();
    EXPECT_EQ(Eval("return $zqWatch;"), "$zq::Val");
    view->BeforeFrame(); // unchanged: nothing said
    MoveTo(xOf(5), 1);   // on the "$" itself: the same name
    view->BeforeFrame();
    EXPECT_EQ(Eval("return $zqCalls;"), "2");
    EXPECT_EQ(view->m_watchStart, 5);
    EXPECT_EQ(view->m_watchEnd, 13);
    MoveTo(xOf(17), 1);
    view->BeforeFrame();
    EXPECT_EQ(Eval("return $zqWatch;"), "%b");
    MoveTo(xOf(2), 1); // "echo" names no variable
    view->BeforeFrame();
    EXPECT_STREQ(view->m_watchName, "");
    EXPECT_EQ(Eval("return $zqWatch @ \"/\" @ $zqCalls;"), "/4");
    // A double click on the selected row with a name under the pointer sets a watch.
    MoveTo(xOf(17), 1);
    view->BeforeFrame();
    view->OnMouseDown(At(view, xOf(17), 0, 2));
    EXPECT_EQ(Eval("return $zqLog;"), "watch%b ");
    EXPECT_EQ(view->m_selStart, 16);
    EXPECT_EQ(view->m_selEnd, 18);
}

TEST_F(DebugFileViewTest, aRowDrawsItsMarksArrowHighlightAndText)
{
    Eval("new CUIStyle(ViewProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"255 0 0 255\";"
         " fontColorHL = \"0 255 0 255\"; fillColorHL = \"0 0 255 255\"; };");
    CDebugFileView* view = Build("ab\ncd\n");
    ASSERT_NE(view, nullptr);
    Eval("View.profile = ViewProfile; View.setBreakPosition(1); View.setBreakPosition(2); View.setBreak(2);"
         "View.setCurrentLine(2, 1);");
    const int h = view->m_cellSize.y;
    Render();
    // A glyph is a box from x 1 and two rows below the line top. Row 0: "-" in fontColor;
    // row 1 (breakpoint, current, selected): "#" and "=>" and the text in fontColorHL over the
    // highlight that starts at x 42.
    m_gl.ExpectPixels({{5, 4, CColorI{255, 0, 0, 255}},
                       {13, 4, CColorI{0, 0, 200, 255}},
                       {46, 4, CColorI{255, 0, 0, 255}},
                       {5, h + 4, CColorI{0, 255, 0, 255}},
                       {13, h + 4, CColorI{0, 255, 0, 255}},
                       {46, h + 4, CColorI{0, 255, 0, 255}},
                       {42, h + 1, CColorI{0, 0, 255, 255}}},
                      3);
}

// ---- The overlay ----

using DebugOverlayTest = DebugFileViewTest;

TEST_F(DebugOverlayTest, theOverlayKeepsNumberedColouredLinesAndSegments)
{
    Eval("new CUIStyle(OverlayProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"255 0 0 255\"; };");
    Screen("new CUIDebugView(Overlay) { profile = OverlayProfile; position = \"0 0\"; extent = \"64 64\";"
           " text = \"hidden\"; };");
    auto* overlay = dynamic_cast<CUIDebugView*>(CUIControlBase::AsControl(LookupObject("Overlay")));
    ASSERT_NE(overlay, nullptr);
    Eval("Overlay.setText(0, \"red\"); Overlay.setText(2, \"green\", \"0 1 0\"); Overlay.setText(64, \"x\");"
         "Overlay.setText(3, \"" + std::string(300, 'y') + "\", \"0 0\");");
    EXPECT_STREQ(overlay->LineText(0), "red");
    EXPECT_EQ(Rgba(overlay->LineColour(0).toColorI()), Rgba(255, 0, 0, 255));
    EXPECT_EQ(Rgba(overlay->LineColour(2).toColorI()), Rgba(0, 255, 0, 255));
    EXPECT_EQ(std::string(overlay->LineText(3)), std::string(255, 'y'));
    EXPECT_EQ(Rgba(overlay->LineColour(3).toColorI()), Rgba(255, 0, 0, 255)); // two floats: the profile's
    Render();
    const CGraphicFont* font = overlay->GetProfile()->GetFontResource().Get<CGraphicFont>();
    ASSERT_NE(font, nullptr);
    const int h = static_cast<int>(font->getHeight());
    // Line 1 is empty but keeps its place; the control's own text is not drawn.
    m_gl.ExpectPixels({{2, 3, CColorI{255, 0, 0, 255}}, {2, 2 * h + 3, CColorI{0, 255, 0, 255}}}, 3);
    Eval("Overlay.clearText(2); Overlay.clearText(70);");
    EXPECT_STREQ(overlay->LineText(2), "");
    EXPECT_STREQ(overlay->LineText(0), "red");
    Eval("Overlay.clearText(-1);");
    EXPECT_STREQ(overlay->LineText(0), "");
    EXPECT_STREQ(overlay->LineText(3), "");
    Eval("Overlay.setText(5, \"a\"); Overlay.clearText();");
    EXPECT_STREQ(overlay->LineText(5), "");
    // Segments: three floats each or nothing; the colour goes through bytes.
    Eval("Overlay.addLine(\"1 2 3\", \"4 5 6\", \"0.5 0 1\"); Overlay.addLine(\"1 2\", \"4 5 6\", \"1 1 1\");"
         "Overlay.addLine(\"1 2 3\", \"4 5 6\", \"bad\");");
    ASSERT_EQ(overlay->Segments().Count(), 1u);
    const CUIDebugView::Segment& s = overlay->Segments()[0];
    EXPECT_EQ(s.start[2], 3.0f);
    EXPECT_EQ(s.end[0], 4.0f);
    EXPECT_NEAR(s.colour[0], 0.5f, 1.0f / 255);
    EXPECT_FLOAT_EQ(s.colour[0] * 255, std::round(s.colour[0] * 255)); // a whole byte
    EXPECT_EQ(s.colour[2], 1.0f);
    EXPECT_EQ(s.colour[3], 1.0f);
    Eval("Overlay.clearLines();");
    EXPECT_EQ(overlay->Segments().Count(), 0u);
}
} // namespace
