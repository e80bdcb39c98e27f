// The static text, the marked-up label and the marked-up edit on script-built screens, driven by
// the canvas's input events with the synthetic font (8 pixels a character, lines 16 high): sizing
// and variables, the label's limits, buffer and lazy reflow, links and game links, and the
// edit's insertions, deletions, limits and caret moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Input/InputState.h"
#include "InputEvents.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Text/GuiMLTextEditCtrl.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMarkupTags.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UIMainWndTestSupport.h"

namespace
{
using namespace TestInput;

constexpr RHXu16 kKeyBackspace = 1, kKeyTab = 2, kKeyReturn = 3, kKeyEscape = 9, kKeyEnd = 13, kKeyHome = 14,
                 kKeyLeft = 15, kKeyUp = 16, kKeyRight = 17, kKeyDown = 18, kKeyDelete = 21, kKeyC = 35;

template <class T> T* Find(const char* name)
{
    return dynamic_cast<T*>(LookupObject(name));
}

// A target table of one game link: "NPC0000001" names the guard at (1, 2, 3) on map 9001.
bool GuardLookup(const char* id, UIMarkupTags::GameLinkTargetInfo& target)
{
    if (std::string(id) != "NPC0000001")
        return false;
    target.displayName = "Guard";
    target.kind = 9001;
    target.position[0] = 1;
    target.position[1] = 2;
    target.position[2] = 3;
    return true;
}

std::vector<std::vector<RHXf32>> gWalks;
void RecordWalk(RHXf32 x, RHXf32 y, RHXf32 z)
{
    gWalks.push_back({x, y, z});
}

RHXi32 gCursorMode = -1;
void RecordCursorMode(RHXi32 mode)
{
    gCursorMode = mode;
}

// The canvas of 800 x 600 with a content layer "Screen" and a modal, focusable profile whose font is
// the synthetic one.
class TextWidgetsTest : public UITest::CanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::CanvasTest::SetUp();
        gWalks.clear();
        gCursorMode = -1;
        CUITextLabel::SetNavigator(RecordWalk);
        UIControlHooks::SetCursorModeSetter(RecordCursorMode);
        SetImeComposing(false);
        Eval("new CUIStyle(WidgetProfile) { modal = true; tab = true; canKeyFocus = true; justify = \"left\"; };"
             "function PopHotKeyMap() {}");
    }
    void TearDown() override
    {
        CUITextLabel::SetNavigator(nullptr);
        UIControlHooks::SetCursorModeSetter(nullptr);
        UIMarkupTags::SetGameLinkLookup(nullptr);
        UITest::CanvasTest::TearDown();
    }
    // The controls of the script text inside the content layer.
    void Build(const std::string& controls)
    {
        // The cursor waits in the far corner, away from every control.
        m_canvas->SetCursorPosition({799, 599});
        Eval("new CUIControlBase(Screen) { extent = \"800 600\"; " + controls + " }; g_pMainWnd.setContent(Screen);");
    }
    void MoveTo(int x, int y)
    {
        const CPoint2F at = m_canvas->GetCursorPosition();
        m_canvas->ProcessInputEvent(Axis(kInputObjectXAxis, RHXf32(x) - at.x));
        m_canvas->ProcessInputEvent(Axis(kInputObjectYAxis, RHXf32(y) - at.y));
    }
    void Click(int x, int y)
    {
        MoveTo(x, y);
        m_canvas->ProcessInputEvent(Button(true));
        m_canvas->ProcessInputEvent(Button(false));
    }
    void Press(RHXu16 key, RHXu8 modifier = 0) { m_canvas->ProcessInputEvent(KeyPress(key, modifier)); }
    void Type(const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const RHXu8 c = static_cast<RHXu8>(text[i]);
            if (IsGbkLeadByte(c) && i + 1 < text.size())
            {
                m_canvas->ProcessInputEvent(Char(c, static_cast<RHXu8>(text[i + 1])));
                ++i;
            }
            else
                m_canvas->ProcessInputEvent(Char(c));
        }
    }
};

// ---- Static text ----

struct AutoSizeCase
{
    const char* flags;
    const char* text;
    CPoint2I expected;
};

TEST_F(TextWidgetsTest, setTextSizesTheControlByTheProfileFlags)
{
    // The synthetic font: 8 pixels a character, 16 high (auto height 20).
    const AutoSizeCase cases[] = {
        {"autoSizeWidth = true; autoSizeHeight = true;", "abc", {24, 20}},
        {"autoSizeWidth = true; autoSizeHeight = true;", "", {0, 20}},
        {"autoSizeWidth = true;", "abcd", {32, 33}},
        {"autoSizeHeight = true;", "abcd", {77, 20}},
        {"", "abcd", {77, 33}},
    };
    int n = 0;
    for (const AutoSizeCase& c : cases)
    {
        SCOPED_TRACE(c.flags + std::string(" / ") + c.text);
        const std::string profile = "SizeProfile" + std::to_string(n);
        const std::string name = "Sized" + std::to_string(n++);
        Eval("new CUIStyle(" + profile + ") { " + c.flags +
             " };"
             "new CUIText(" +
             name + ") { profile = " + profile + "; extent = \"77 33\"; minExtent = \"0 0\"; };");
        Eval(name + ".setText(\"" + c.text + "\");");
        CUIText* text = Find<CUIText>(name.c_str());
        EXPECT_EQ(text->GetExtent().x, c.expected.x);
        EXPECT_EQ(text->GetExtent().y, c.expected.y);
        EXPECT_EQ(Eval("return " + name + ".getText();"), c.text);
    }
}

TEST_F(TextWidgetsTest, aTextFollowsItsVariableAndWritesItBack)
{
    Build("new CUIText(Shown) { profile = WidgetProfile; variable = \"$Shown\"; text = \"first\"; };");
    CUIText* text = Find<CUIText>("Shown");
    EXPECT_STREQ(text->GetText(), "first");
    Eval("$Shown = \"Hello\";");
    m_canvas->BeforeFrameTree();
    EXPECT_STREQ(text->GetText(), "Hello");
    Eval("$Shown = \"\";");
    m_canvas->BeforeFrameTree();
    EXPECT_STREQ(text->GetText(), "Hello") << "an empty value leaves the text";
    Eval("Shown.setText(\"set\");");
    EXPECT_EQ(Eval("return $Shown;"), "set");
    // Assigning other fields neither resets the text nor the variable; assigning "text" shows it.
    Eval("$Kept = \"saved\"; new CUIText(Bound) { profile = WidgetProfile; variable = \"$Kept\"; extent = \"9 9\"; };");
    EXPECT_EQ(Eval("return $Kept;"), "saved");
    Eval("Shown.extent = \"60 20\";");
    EXPECT_STREQ(text->GetText(), "set");
    Eval("Shown.text = \"declared\";");
    EXPECT_STREQ(text->GetText(), "declared");
    // A text longer than the buffer keeps 1023 bytes and never half a double-byte character.
    const std::string longText = std::string(1022, 'a') + "中";
    text->ApplyText(longText.c_str());
    EXPECT_EQ(std::string(text->GetText()), std::string(1022, 'a'));
    // Without a profile nothing is taken.
    CUIText bare;
    bare.ApplyText("lost");
    EXPECT_STREQ(bare.GetText(), "");
}

TEST_F(TextWidgetsTest, theMouseCallbacksGetThePointMovedAndHidingRaisesTheLeave)
{
    Build("new CUIText(Hover) { profile = WidgetProfile; position = \"50 150\"; extent = \"100 100\"; };");
    Eval("$over = \"\"; $left = 0;"
         "function Hover::OnMouseOver(%this, %x, %y) { $over = %x SPC %y; }"
         "function Hover::OnMouseLeave(%this) { $left++; }");
    MoveTo(100, 200);
    EXPECT_EQ(Eval("return $over;"), "130 170");
    MoveTo(400, 400);
    EXPECT_EQ(Eval("return $left;"), "1");
    Eval("Hover.SetVisible(false);");
    EXPECT_EQ(Eval("return $left;"), "2") << "hiding raises it though the mouse is elsewhere";
}

// ---- Label: text and limits ----

struct LimitCase
{
    int maxChars;
    std::string text;
    std::string kept;
};

TEST_F(TextWidgetsTest, theLabelKeepsMaxCharsLessOneBytesAndNeverHalfACharacter)
{
    const LimitCase cases[] = {
        {10, "abcdefghijklmnopqrst", "abcdefghi"},
        {0, "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {-1, "abc", "abc"},
        {4, "ab中", "ab"},
        {5, "ab中x", "ab中"},
    };
    Build("new CUITextLabel(Limited) { profile = WidgetProfile; };");
    CUITextLabel* label = Find<CUITextLabel>("Limited");
    for (const LimitCase& c : cases)
    {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.maxChars));
        label->m_maxChars = c.maxChars;
        label->AssignText(c.text.c_str(), RHXu32(c.text.size()));
        EXPECT_EQ(std::string(label->GetText()), c.kept);
        EXPECT_EQ(label->GetTextLength(), c.kept.size());
    }
    // Appending stops at the limit; at the limit nothing more is added.
    label->m_maxChars = 6;
    Eval("Limited.setText(\"abc\"); Limited.addText(\"defgh\", false);");
    EXPECT_EQ(Eval("return Limited.getText();"), "abcde");
    Eval("Limited.addText(\"xyz\", 1);");
    EXPECT_EQ(Eval("return Limited.getText();"), "abcde");
    EXPECT_EQ(Eval("return Limited.GetTextLength();"), "5");
}

TEST_F(TextWidgetsTest, aLabelGivenItsOwnTextCopiesBeforeItFreesAndGrowsInSteps)
{
    Build("new CUITextLabel(Own) { profile = WidgetProfile; };");
    CUITextLabel* label = Find<CUITextLabel>("Own");
    EXPECT_EQ(label->GetTextCapacity(), 1024u);
    const std::string text(1023, 'q');
    label->AssignText(text.c_str(), RHXu32(text.size()));
    EXPECT_EQ(label->GetTextCapacity(), 2048u);
    // Its own buffer, whole and in part (the sanitizer build catches a read after the free).
    label->AssignText(label->GetText(), label->GetTextLength());
    EXPECT_EQ(std::string(label->GetText()), text);
    EXPECT_EQ(label->GetTextCapacity(), 2048u);
    label->AssignText(label->GetText() + 1000, 10);
    EXPECT_EQ(std::string(label->GetText()), std::string(10, 'q'));
    EXPECT_EQ(label->GetTextCapacity(), 1024u);
    Eval("Own.addText(Own.getText(), false);");
    EXPECT_EQ(std::string(label->GetText()), std::string(20, 'q'));
    EXPECT_EQ(Eval("return Own.getText();").size(), 20u);
    Eval("Own.setText(\"\");");
    EXPECT_EQ(Eval("return Own.getText();"), "");
}

TEST_F(TextWidgetsTest, theLabelReflowsOnlyWhenItsTextOrSizeChanged)
{
    Build("new CUITextLabel(Lazy) { profile = WidgetProfile; extent = \"200 20\"; };");
    CUITextLabel* label = Find<CUITextLabel>("Lazy");
    Eval("Lazy.setText(\"one two\");");
    m_canvas->BeforeFrameTree();
    EXPECT_EQ(label->GetReflowCount(), 0u) << "nothing before the first render";
    MoveTo(5, 5); // a hit test lays the text out once
    MoveTo(9, 5);
    EXPECT_EQ(label->GetReflowCount(), 1u);
    ASSERT_NE(label->GetLines(), nullptr);
    const RHXu32 laidOut = label->GetLines()->textLength;
    EXPECT_EQ(laidOut, 7u);
    // Without reformat the new text waits; with it the caret returns and a reflow is due.
    Eval("Lazy.setCursorPosition(3); Lazy.addText(\" three\", false);");
    MoveTo(12, 5);
    EXPECT_EQ(label->GetReflowCount(), 1u);
    EXPECT_EQ(label->GetLines()->textLength, laidOut);
    EXPECT_EQ(label->GetCaret(), 3u);
    Eval("Lazy.addText(\"!\", \"TRUE\");");
    EXPECT_EQ(label->GetCaret(), 0u);
    EXPECT_TRUE(label->NeedsReflow());
    MoveTo(5, 5);
    EXPECT_EQ(label->GetReflowCount(), 2u);
    EXPECT_EQ(label->GetLines()->textLength, 14u);
    // A parent resize asks for one.
    label->OnParentResized({800, 600}, {400, 300});
    EXPECT_TRUE(label->NeedsReflow());
}

TEST_F(TextWidgetsTest, theLabelMethodsAnswerAndReportTheirErrors)
{
    Eval("new CUITextLabel(Loose) { profile = WidgetProfile; };");
    Eval("Loose.setText(\"abcdef\");");
    EXPECT_EQ(Eval("return Loose.setCursorPosition(-5);"), "1");
    EXPECT_EQ(Find<CUITextLabel>("Loose")->GetCaret(), 0u);
    EXPECT_EQ(Eval("return Loose.setCursorPosition(4);"), "0");
    EXPECT_EQ(Eval("return Loose.setCursorPosition(99);"), "1");
    EXPECT_EQ(Find<CUITextLabel>("Loose")->GetCaret(), 6u);
    ConsoleCapture capture;
    Eval("Loose.forceReflow();");
    EXPECT_TRUE(capture.Contains("CUITextLabel::forceReflow can only be called on visible controls."));
    EXPECT_EQ(Find<CUITextLabel>("Loose")->GetReflowCount(), 0u);
    Build("");
    Eval("Screen.addObject(Loose); Loose.forceReflow();");
    EXPECT_EQ(Find<CUITextLabel>("Loose")->GetReflowCount(), 1u);
    EXPECT_EQ(Eval("return StripMLControlChars(\"<color:ff0000>red<spush>\\nline\");"), "redline");
    // Without a parent scroll container the scrolls do nothing, and nothing is reported.
    capture.Clear();
    Eval("Loose.scrollToTag(7); Loose.scrollToTop();");
    EXPECT_FALSE(capture.Contains("not found"));
}

// ---- Label: links and game links ----

TEST_F(TextWidgetsTest, aLinkRaisesOnUrlOnceWhenReleasedOverItself)
{
    Build("new CUITextLabel(Linked) { profile = WidgetProfile; extent = \"300 20\"; };");
    // A link target ends at the first ':' (the mark-up's argument rule), so it names no scheme.
    Eval("Linked.setText(\"<a:www.example.org/x>link</a> and more\");"
         "$urls = 0; $url = \"\"; function Linked::onURL(%this, %u) { $urls++; $url = %u; }");
    Click(10, 5);
    EXPECT_EQ(Eval("return $urls;"), "1");
    EXPECT_EQ(Eval("return $url;"), "www.example.org/x");
    // Pressed on the link, released beyond it: nothing; the caret stays where it was.
    MoveTo(10, 5);
    m_canvas->ProcessInputEvent(Button(true));
    MoveTo(100, 5);
    m_canvas->ProcessInputEvent(Button(false));
    EXPECT_EQ(Eval("return $urls;"), "1");
    // A click on plain text puts the caret under it: x 77 is the "o" of " and more" (the byte
    // after "<a:...>link</a> and m", 35).
    Click(77, 5);
    EXPECT_EQ(Eval("return $urls;"), "1");
    EXPECT_EQ(Find<CUITextLabel>("Linked")->GetCaret(), 35u);
    EXPECT_EQ(gCursorMode, 0);
    MoveTo(12, 5);
    EXPECT_EQ(gCursorMode, CUITextLabel::kLinkCursorMode);
}

TEST_F(TextWidgetsTest, aGameLinkOfTheSelectedMapWalksThereOnce)
{
    UIMarkupTags::SetGameLinkLookup(GuardLookup);
    Build("new CUITextLabel(Quest) { profile = WidgetProfile; extent = \"300 20\"; };");
    Eval("Quest.setText(\"Talk to <a:NPC0000001></a> now\");");
    CUITextLabel* label = Find<CUITextLabel>("Quest");
    label->EnsureLayout();
    ASSERT_EQ(label->GetGameLinks().size(), 1u);
    const RHXu32 key = label->GetGameLinks().begin()->first;
    // The drawing and the play view leave the hovered link and the map: 9003 counts as 9001.
    CUIControlBase::sHoveredGameLinkPosition = key;
    CUIControlBase::sGameLinkCode = 9003;
    Click(80, 5);
    ASSERT_EQ(gWalks.size(), 1u);
    EXPECT_EQ(gWalks[0], (std::vector<RHXf32>{1, 2, 3}));
    EXPECT_EQ(CUIControlBase::sGameLinkCode, 9001);
    EXPECT_EQ(CUIControlBase::sHoveredGameLinkPosition, 0xFFFFFFFFu);
    Click(80, 5);
    EXPECT_EQ(gWalks.size(), 1u) << "the selection was used up";
    // Another map's selection walks nowhere.
    CUIControlBase::sHoveredGameLinkPosition = key;
    CUIControlBase::sGameLinkCode = 9005;
    Click(80, 5);
    EXPECT_EQ(gWalks.size(), 1u);
    // A link beyond the first 1024 bytes of a grown buffer takes its name inside the buffer.
    const std::string longText = std::string(1100, 'x') + "<a:NPC0000001></a>";
    label->AssignText(longText.c_str(), RHXu32(longText.size()));
    label->EnsureLayout();
    EXPECT_EQ(std::string(label->GetText()), std::string(1100, 'x') + "<a:NPC0000001>Guard</a>");
}

// ---- Edit ----

class EditTest : public TextWidgetsTest
{
  protected:
    void SetUp() override
    {
        TextWidgetsTest::SetUp();
        Build("new GuiMLTextEditCtrl(Edit) { profile = WidgetProfile; extent = \"400 100\"; };");
        m_edit = Find<GuiMLTextEditCtrl>("Edit");
        ASSERT_NE(m_edit, nullptr);
        Click(390, 90); // focus
        ASSERT_TRUE(m_edit->IsFirstResponder());
    }
    void SetText(const std::string& text, int caret)
    {
        m_edit->AssignText(text.c_str(), RHXu32(text.size()));
        m_edit->SetCaretPosition(caret);
    }
    std::string Text() const { return m_edit->GetText(); }
    RHXu32 Caret() const { return m_edit->GetCaret(); }
    GuiMLTextEditCtrl* m_edit = nullptr;
};

TEST_F(EditTest, typingInsertsAtTheCaretAndRunsTheCommand)
{
    Eval("Edit.command = \"$changes++; $who = $ThisControl;\"; $changes = 0;");
    SetText("ad", 1);
    Type("bc中");
    EXPECT_EQ(Text(), "abc中d");
    EXPECT_EQ(Caret(), 5u);
    EXPECT_EQ(Eval("return $changes;"), "3");
    EXPECT_EQ(Eval("return $who;"), std::to_string(m_edit->GetId()));
    // The label's methods apply to the edit through its namespace.
    EXPECT_EQ(Eval("return Edit.GetTextLength();"), "6");
    EXPECT_EQ(Eval("return Edit.getText();"), "abc中d");
    // A buffer that must grow keeps its text and takes the new bytes once.
    SetText(std::string(1020, 'x'), 1020);
    Type("yyyyyy");
    EXPECT_EQ(Text(), std::string(1020, 'x') + "yyyyyy");
    EXPECT_EQ(m_edit->GetTextCapacity(), 2048u);
    // While the input method composes, keys do nothing.
    SetImeComposing(true);
    Press(kKeyBackspace);
    EXPECT_EQ(Text().size(), 1026u);
    SetImeComposing(false);
}

struct InsertLimitCase
{
    int maxChars;
    std::string text;
    std::string typed;
    std::string result;
};

TEST_F(EditTest, insertionsStopAtMaxCharsWithoutSplittingACharacter)
{
    const InsertLimitCase cases[] = {
        {5, "abc", "xy", "abcx"},
        {5, "abc", "中", "abc"},
        {6, "abc", "中中", "abc中"},
        {0, "abc", "xyz", "abcxyz"},
    };
    for (const InsertLimitCase& c : cases)
    {
        SCOPED_TRACE(c.typed + " / " + std::to_string(c.maxChars));
        m_edit->m_maxChars = -1;
        SetText(c.text, RHXi32(c.text.size()));
        m_edit->m_maxChars = c.maxChars;
        Type(c.typed);
        EXPECT_EQ(Text(), c.result);
    }
    // A lone lead byte is never inserted; pasted text has its half character cut off.
    m_edit->m_maxChars = -1;
    SetText("ab", 2);
    m_edit->InsertChars("\xD6", 1, 2);
    EXPECT_EQ(Text(), "ab");
    m_edit->InsertChars("x\xD6", 2, 2);
    EXPECT_EQ(Text(), "abx");
    // With nonewline the plain text of mark-up and line breaks goes in.
    m_edit->m_noNewline = true;
    const std::string pasted = "<color:ff0000>red\nline<spush>";
    m_edit->InsertChars(pasted.c_str(), RHXu32(pasted.size()), 0);
    EXPECT_EQ(Text(), "redlineabx");
}

TEST_F(EditTest, returnAndTabInsertAndTheLineLimitRefusesAThirdLine)
{
    Eval("Edit.altCommand = \"$returns++;\"; Edit.escapeCommand = \"$escapes++;\"; $returns = 0; $escapes = 0;");
    m_edit->m_fixedLineCount = 2;
    SetText("a", 1);
    Press(kKeyReturn);
    EXPECT_EQ(Text(), "a\n");
    Type("b");
    Press(kKeyReturn);
    EXPECT_EQ(Text(), "a\nb") << "a third line is refused";
    EXPECT_EQ(Eval("return $returns;"), "2");
    // Wrapping into a third line is refused too: 50 characters fill the 400-pixel line.
    Type(std::string(60, 'w'));
    EXPECT_EQ(m_edit->LineCount(), 2);
    EXPECT_LT(Text().size(), 3u + 60u);
    m_edit->m_fixedLineCount = -1;
    SetText("ab", 1);
    Press(kKeyTab);
    EXPECT_EQ(Text(), "a\tb");
    Press(kKeyEscape);
    EXPECT_EQ(Eval("return $escapes;"), "1");
    Press(kKeyC, kModLeftControl);
    EXPECT_EQ(Text(), "a\tb");
}

TEST_F(EditTest, backspaceDeleteAndTheArrowsStepOverDoubleByteCharacters)
{
    SetText("中a文", 0);
    Press(kKeyBackspace);
    EXPECT_EQ(Text(), "中a文") << "nothing before the start";
    Press(kKeyRight);
    EXPECT_EQ(Caret(), 2u);
    Press(kKeyRight);
    Press(kKeyRight);
    EXPECT_EQ(Caret(), 5u);
    Press(kKeyDelete);
    EXPECT_EQ(Text(), "中a文") << "nothing after the end";
    Press(kKeyLeft);
    EXPECT_EQ(Caret(), 3u);
    Press(kKeyBackspace);
    EXPECT_EQ(Text(), "中文");
    EXPECT_EQ(Caret(), 2u);
    Press(kKeyLeft);
    Press(kKeyDelete);
    EXPECT_EQ(Text(), "文");
    Press(kKeyRight, kModLeftShift);
    EXPECT_EQ(Caret(), 0u) << "moves are ignored with shift held";
}

TEST_F(EditTest, upAndDownKeepTheRememberedColumnAcrossAShortLine)
{
    // Lines "abcdefgh" (0-7), "ab" (9-10) and "abcdefgh" (12-19).
    SetText("abcdefgh\nab\nabcdefgh", 6);
    Press(kKeyUp);
    EXPECT_EQ(Caret(), 6u) << "nothing above the first line";
    Press(kKeyDown);
    EXPECT_EQ(Caret(), 11u) << "the short line's end";
    Press(kKeyDown);
    EXPECT_EQ(Caret(), 18u) << "the remembered column again";
    Press(kKeyDown);
    EXPECT_EQ(Caret(), 18u) << "nothing below the last line";
    Press(kKeyUp);
    Press(kKeyUp);
    EXPECT_EQ(Caret(), 6u);
    Press(kKeyEnd);
    EXPECT_EQ(Caret(), 8u);
    Press(kKeyHome);
    EXPECT_EQ(Caret(), 0u);
    // Typing forgets the column: the next Down measures from the new caret.
    SetText("abcdefgh\nab\nabcdefgh", 20);
    Press(kKeyUp);
    EXPECT_EQ(Caret(), 11u);
    Type("c");
    Press(kKeyUp);
    EXPECT_EQ(Caret(), 3u);
}
} // namespace
