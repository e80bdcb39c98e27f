// The text edit through the canvas: the key table as a table of steps (typing, caret and
// selection over double-byte characters, deletion, overwrite, undo), the length limits, the
// clipboard, the history, the script hooks, the chat keys, the mouse and the caret blink.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Input/Clipboard.h"
#include "Input/InputState.h"
#include "Platform/Clock.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "UITextEditTestSupport.h"

namespace
{
using namespace UITest;

struct EditState
{
    std::string text;
    int caret;
    int selectionStart;
    int selectionEnd;
};

void ExpectState(const CUITextEdit* e, const EditState& s)
{
    EXPECT_EQ(std::string(e->GetText()), s.text);
    EXPECT_EQ(e->GetCaret(), s.caret);
    EXPECT_EQ(e->GetSelectionStart(), s.selectionStart);
    EXPECT_EQ(e->GetSelectionEnd(), s.selectionEnd);
}

// "中" and "文" are two bytes each in the system's text.
const std::string kZhong = "中";
const std::string kWen = "文";

TEST_F(TextEditTest, theKeyTableEditsAndMovesOverWholeCharacters)
{
    EditScreen();
    CUITextEdit* e = Edit();
    ASSERT_NE(e, nullptr);
    Click(10, 10);
    ASSERT_TRUE(e->IsFirstResponder());
    ASSERT_EQ(kZhong.size(), 2u);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        EditState expected;
    };
    const std::vector<Step> steps = {
        {"typing appends", [&] { Type("ab" + kZhong + "c"); }, {"ab" + kZhong + "c", 5, 0, 0}},
        {"left over one byte", [&] { Key(kLeft); }, {"ab" + kZhong + "c", 4, 0, 0}},
        {"left over a double-byte character", [&] { Key(kLeft); }, {"ab" + kZhong + "c", 2, 0, 0}},
        {"right over it again", [&] { Key(kRight); }, {"ab" + kZhong + "c", 4, 0, 0}},
        {"typing inserts at the caret", [&] { Type("x"); }, {"ab" + kZhong + "xc", 5, 0, 0}},
        {"home", [&] { Key(kHome); }, {"ab" + kZhong + "xc", 0, 0, 0}},
        {"ctrl+E is end", [&] { Key(Letter('E'), kCtrl); }, {"ab" + kZhong + "xc", 6, 0, 0}},
        {"shift+left selects the character before", [&] { Key(kLeft, kShift); }, {"ab" + kZhong + "xc", 5, 5, 6}},
        {"a second shift+left extends to two", [&] { Key(kLeft, kShift); }, {"ab" + kZhong + "xc", 4, 4, 6}},
        {"shift+left over the double-byte character", [&] { Key(kLeft, kShift); }, {"ab" + kZhong + "xc", 2, 2, 6}},
        {"shift+right gives one back", [&] { Key(kRight, kShift); }, {"ab" + kZhong + "xc", 4, 4, 6}},
        {"typing replaces the selection", [&] { Type("y"); }, {"ab" + kZhong + "y", 5, 0, 0}},
        {"backspace deletes one byte", [&] { Key(kBackspace); }, {"ab" + kZhong, 4, 0, 0}},
        {"backspace deletes a double-byte character whole", [&] { Key(kBackspace); }, {"ab", 2, 0, 0}},
        {"typing a double-byte character", [&] { Type(kWen); }, {"ab" + kWen, 4, 0, 0}},
        {"ctrl+A is home", [&] { Key(Letter('A'), kCtrl); }, {"ab" + kWen, 0, 0, 0}},
        {"ctrl+F twice moves two bytes",
         [&]
         {
             Key(Letter('F'), kCtrl);
             Key(Letter('F'), kCtrl);
         },
         {"ab" + kWen, 2, 0, 0}},
        {"delete removes the double-byte character whole", [&] { Key(kDelete); }, {"ab", 2, 0, 0}},
        {"ctrl+Z undoes the delete", [&] { Key(Letter('Z'), kCtrl); }, {"ab" + kWen, 2, 0, 0}},
        {"shift+end selects to the end", [&] { Key(kEnd, kShift); }, {"ab" + kWen, 4, 2, 4}},
        {"delete removes the selection", [&] { Key(kDelete); }, {"ab", 2, 0, 0}},
        {"insert toggles to overwrite",
         [&]
         {
             Key(kHome);
             Key(kInsert);
             Type("Z");
         },
         {"Zb", 1, 0, 0}},
        {"overwrite at the end appends",
         [&]
         {
             Key(kEnd);
             Type("q");
         },
         {"Zbq", 3, 0, 0}},
        {"overwrite of a double-byte character takes it whole",
         [&]
         {
             Key(kInsert);
             Key(kHome);
             Type(kZhong);
             Key(kHome);
             Key(kInsert);
             Type("m");
         },
         {"mZbq", 1, 0, 0}},
        {"ctrl+backspace clears the text",
         [&]
         {
             Key(kInsert);
             Key(kBackspace, kCtrl);
         },
         {"", 0, 0, 0}},
        {"backspace at the start does nothing", [&] { Key(kBackspace); }, {"", 0, 0, 0}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        ExpectState(e, step.expected);
    }
}

TEST_F(TextEditTest, overwriteOverASelectionNeverBringsDeletedBytesBack)
{
    EditScreen("text = \"abcdef\";");
    CUITextEdit* e = Edit();
    Click(10, 10);
    Key(kInsert);
    ASSERT_FALSE(e->IsInsertMode());
    // Select "cd" and overwrite it with one character.
    Key(kHome);
    Key(kRight);
    Key(kRight);
    Key(kRight, kShift);
    Key(kRight, kShift);
    ASSERT_EQ(e->GetSelectionStart(), 2);
    ASSERT_EQ(e->GetSelectionEnd(), 4);
    Type("X");
    ExpectState(e, {"abXf", 3, 0, 0});
    // The same at the end: the selected tail goes and stays gone.
    Key(kEnd);
    Key(kLeft, kShift);
    Key(kLeft, kShift);
    Type("Y");
    ExpectState(e, {"abY", 3, 0, 0});
}

TEST_F(TextEditTest, theLengthLimitCountsWholeCharactersAndTheBuffer)
{
    struct Case
    {
        const char* what;
        int maxLength;
        std::string typed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a double-byte character with one byte of room is refused", 4, "abc" + kZhong + "d", "abcd"},
        {"a full text refuses more", 2, "abc", "ab"},
        {"two bytes of room take it", 5, "abc" + kZhong + "d", "abc" + kZhong},
        {"no room at all", 0, "a", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditScreen("maxLength = " + std::to_string(c.maxLength) + ";");
        Click(10, 10);
        Type(c.typed);
        EXPECT_EQ(std::string(Edit()->GetText()), c.expected);
        Eval("ScreenRoot.delete();");
    }
    // A maxLength beyond the display buffer stops at the buffer: typing and inserting stay inside.
    EditScreen("maxLength = 5000;");
    CUITextEdit* e = Edit();
    EXPECT_EQ(e->EffectiveMaxLength(), 1023);
    Click(10, 10);
    Type(std::string(1022, 'a'));
    Type(kZhong);
    EXPECT_EQ(e->GetTextLength(), 1022);
    Type("bc");
    EXPECT_EQ(e->GetTextLength(), 1023);
    EXPECT_FALSE(e->InsertString("z"));
    EXPECT_EQ(e->GetTextLength(), 1023);
}

TEST_F(TextEditTest, theClipboardPastesWithoutLineBreaksAndPasswordsAreNeverCopied)
{
    EditScreen("maxLength = 8;");
    CUITextEdit* e = Edit();
    Click(10, 10);
    ASSERT_TRUE(SetClipboardText("a\r\nb"));
    Key(Letter('V'), kCtrl);
    ExpectState(e, {"ab", 2, 0, 0});
    // Copy and cut of a selection.
    Key(kLeft, kShift);
    Key(Letter('C'), kCtrl);
    EXPECT_STREQ(GetClipboardText(), "b");
    ExpectState(e, {"ab", 1, 0, 0});
    Key(kHome, kShift); // nothing before the caret but "a"
    Key(kEnd);
    Key(kHome, kShift);
    Key(kEnd, kShift);
    Key(Letter('X'), kCtrl);
    EXPECT_STREQ(GetClipboardText(), "ab");
    ExpectState(e, {"", 0, 0, 0});
    // A paste that would overflow is refused whole.
    ASSERT_TRUE(SetClipboardText("123456789"));
    Type("x");
    Key(Letter('V'), kCtrl);
    EXPECT_STREQ(e->GetText(), "x");
    // Undo brings back the text before the paste.
    ASSERT_TRUE(SetClipboardText("yz"));
    Key(Letter('V'), kCtrl);
    EXPECT_STREQ(e->GetText(), "xyz");
    Key(Letter('Z'), kCtrl);
    EXPECT_STREQ(e->GetText(), "x");

    Eval("ScreenRoot.delete();");
    EditScreen("password = true; headText = \"pw:\";");
    e = Edit();
    Click(10, 10);
    Type("secret");
    ASSERT_TRUE(SetClipboardText("kept"));
    Key(kHome, kShift);
    Key(Letter('C'), kCtrl);
    Key(Letter('X'), kCtrl);
    EXPECT_STREQ(GetClipboardText(), "kept");
    EXPECT_STREQ(e->GetText(), "secret");
    EXPECT_EQ(e->ShownString(), "*********") << "the head text is masked too";
}

TEST_F(TextEditTest, badGbkIsDroppedFromPastedAndInsertedText)
{
    struct Case
    {
        std::string in;
        bool dropLineBreaks;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"ab\xD6", false, "ab"}, // a lone lead byte at the end
        {"a\xD6\x0A"
         "b",
         true, "ab"},                       // a lead byte before a line feed
        {"\xD6\xD0x", false, kZhong + "x"}, // a whole character stays
        {"a\xD6\x7F"
         "b",
         false,
         "a\x7F"
         "b"}, // no trail byte: the lead goes
        {"l\r\ni\nn\re", true, "line"},
        {"l\r\ne", false, "l\r\ne"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanGbkText(c.in.c_str(), c.dropLineBreaks), c.out) << c.in;
    EditScreen();
    CUITextEdit* e = Edit();
    e->SetCursorPosition(0);
    EXPECT_TRUE(e->InsertString("ab\xD6"));
    EXPECT_STREQ(e->GetText(), "ab");
    // A lead byte typed without its trail byte is no character.
    Click(10, 10);
    InputEvent lone{};
    lone.deviceType = 2;
    lone.action = 5;
    lone.ascii = 0xD6;
    m_canvas->ProcessInputEvent(lone);
    EXPECT_STREQ(e->GetText(), "ab");
    // A text that ends in a lone lead byte (set by a script): the byte is one step and one deletion.
    e->ApplyText("ab\xD6");
    Key(kLeft);
    EXPECT_EQ(e->GetCaret(), 2);
    Key(kRight);
    EXPECT_EQ(e->GetCaret(), 3);
    Key(kBackspace);
    EXPECT_STREQ(e->GetText(), "ab");
}

TEST_F(TextEditTest, theHistoryKeepsTheNewestEntriesAndBrowsesWithAlt)
{
    EditScreen("historySize = 3;");
    CUITextEdit* e = Edit();
    Click(10, 10);
    for (const char* t : {"T1", "T2", "T3", "T4"})
    {
        Key(kBackspace, kCtrl);
        Type(t);
        Key(kReturn);
    }
    Key(kReturn); // the same text twice is stored once
    EXPECT_EQ(e->GetHistoryNewest(), 2);
    EXPECT_EQ(e->GetHistoryEntry(0), "T2");
    EXPECT_EQ(e->GetHistoryEntry(2), "T4");
    struct Step
    {
        RHXu16 key;
        const char* text;
    };
    const std::vector<Step> steps = {{kUp, "T4"},   {kUp, "T3"},   {kUp, "T2"}, {kUp, "T2"},
                                     {kDown, "T3"}, {kDown, "T4"}, {kDown, ""}, {kDown, ""}};
    for (const Step& s : steps)
    {
        Key(s.key, kAlt);
        EXPECT_STREQ(e->GetText(), s.text);
    }
    // A changed text is stored before browsing (the oldest entry makes room), so it is not lost.
    Type("draft");
    Key(kUp, kAlt);
    EXPECT_EQ(e->GetHistoryEntry(2), "draft");
    EXPECT_STREQ(e->GetText(), "T4");
    Key(kDown, kAlt);
    EXPECT_STREQ(e->GetText(), "draft");
}

TEST_F(TextEditTest, scriptHooksRunAfterEditsOnReturnEscapeAndActivation)
{
    Eval("$popped = 0;");
    EditScreen("variable = \"$typed\"; command = \"$changes++; $who = $ThisControl;\";"
               " altCommand = \"$returned = Edit.getText();\"; escapeCommand = \"$escaped = 1;\";"
               " validate = \"$validated++;\"; OnActive = \"$activated = 1;\";");
    CUITextEdit* e = Edit();
    Eval("Edit.EditAgain();");
    EXPECT_TRUE(e->IsFirstResponder());
    EXPECT_EQ(Eval("return $ActiveEditWnd;"), "1");
    EXPECT_EQ(Eval("return $popped;"), "1");
    EXPECT_EQ(Eval("return $activated;"), "1");
    Type("hi");
    EXPECT_EQ(Eval("return $changes;"), "2");
    EXPECT_EQ(Eval("return $typed;"), "hi");
    EXPECT_EQ(Eval("return $who;"), std::to_string(e->GetId()));
    Eval("$validated = 0;");
    Key(kReturn);
    EXPECT_EQ(Eval("return $returned;"), "hi");
    EXPECT_EQ(Eval("return $validated;"), "1");
    Key(kEscape);
    EXPECT_EQ(Eval("return $escaped;"), "1");
    // Script methods.
    Eval("Edit.SetCursorPosition(1); Edit.InsertString(\"-\");");
    EXPECT_STREQ(e->GetText(), "h-i");
    EXPECT_EQ(Eval("return Edit.GetCursorPosition();"), "2");
    Eval("Edit.DeleteString();");
    EXPECT_STREQ(e->GetText(), "hi");
    Eval("Edit.SetCursorPosition(99);");
    EXPECT_EQ(e->GetCaret(), 2);
    Eval("Edit.SetHeadText(\"[T] \"); Edit.SetColorIndex(4); Edit.SetHeadTextStatus(true);");
    EXPECT_STREQ(e->GetHeadText(), "[T] ");
    EXPECT_EQ(Eval("return Edit.GetColorIndex();"), "4");
    EXPECT_EQ(Eval("return Edit.GetHeadTextStatus();"), "1");
    EXPECT_EQ(Eval("return CheckValidate(\"anything\");"), "0");
    Eval("$validated = 0; Edit.setText(\"new\");");
    EXPECT_EQ(Eval("return $validated;"), "0") << "setting the text is no accept";
    EXPECT_EQ(Eval("return Edit.getText();"), "new");
    EXPECT_EQ(Eval("return Edit.getValue();"), "new");
    EXPECT_EQ(e->GetCaret(), 3);
    // A locked edit takes no keys, characters or clicks.
    Eval("Edit.LockInput();");
    Type("zz");
    Key(kBackspace);
    EXPECT_STREQ(e->GetText(), "new");
    Eval("Edit.UnlockInput();");
    Type("!");
    EXPECT_STREQ(e->GetText(), "new!");
}

TEST_F(TextEditTest, chatKeysSelectChannelsSwallowTheReplyKeyAndCompleteTabs)
{
    Eval("function UIChoiceChatChannel07(%i) { $channel = %i; }"
         "function UIChatChannelSele(%i) { $selected = %i; }"
         "function CUITextEdit::onTabComplete(%this, %back) { $completed = $completed @ %back; }");
    EditScreen("bChannel = true; ChannelShortcut[2] = \"/a\"; tabComplete = true;");
    CUITextEdit* e = Edit();
    Click(10, 10);
    Eval("$isreplaymiliao = 1;");
    Type("/A");
    Key(kSpace, 0, ' ');
    Type(" ");
    EXPECT_STREQ(e->GetText(), "");
    EXPECT_EQ(Eval("return $channel;"), "2");
    // Without a match the space is typed.
    Type("/b");
    Key(kSpace, 0, ' ');
    Type(" ");
    EXPECT_STREQ(e->GetText(), "/b ");
    // Tab completes; Shift+Tab asks the chat client for the next channel, when there is one.
    Key(kTab);
    Key(kTab, kShift);
    EXPECT_EQ(Eval("return $completed;"), "01");
    EXPECT_EQ(Eval("return $selected;"), "");
    TextEditHooks.nextChatChannel = [](RHXi32& channel)
    {
        channel = 6;
        return true;
    };
    Key(kTab, kShift);
    EXPECT_EQ(Eval("return $selected;"), "6");

    // The reply-whisper swallow: the first "r" at the end only arms it.
    Eval("$isreplaymiliao = 0;");
    Key(kBackspace, kCtrl);
    Type("ar");
    EXPECT_STREQ(e->GetText(), "a");
    EXPECT_EQ(Eval("return $isreplaymiliao;"), "1");
    Type("r");
    EXPECT_STREQ(e->GetText(), "ar");
}

TEST_F(TextEditTest, numbersOnlyTakesDigitsAndDropsALeadingZero)
{
    Eval("EditProfile.numbersOnly = true;");
    EditScreen();
    Click(10, 10);
    Type("0");
    EXPECT_STREQ(Edit()->GetText(), "0");
    Type("5");
    EXPECT_STREQ(Edit()->GetText(), "5");
    Type("x7");
    EXPECT_STREQ(Edit()->GetText(), "57");
}

TEST_F(TextEditTest, typingIsRefusedWhileDisabledAndKeysWaitForTheComposition)
{
    EditScreen("AlwaysEnable = false;");
    Click(10, 10);
    Type("a");
    EXPECT_STREQ(Edit()->GetText(), "");
    Eval("Edit.AlwaysEnable = true; Edit.EnableInput(\"TRUE\");");
    Type("ab");
    SetImeComposing(true);
    EXPECT_TRUE(Key(kBackspace));
    EXPECT_STREQ(Edit()->GetText(), "ab");
    // A typed space ends the composition.
    Type(" ");
    EXPECT_FALSE(IsImeComposing());
    Key(kBackspace);
    EXPECT_STREQ(Edit()->GetText(), "ab");
}

TEST_F(TextEditTest, theMousePlacesTheCaretAndDragsASelection)
{
    // The synthetic font advances 8 pixels a character; the text starts at x = 2 + 2 + 3.
    EditScreen("text = \"abcdef\"; extent = \"200 20\";");
    CUITextEdit* e = Edit();
    Click(7 + 8 * 2 + 3, 10);
    EXPECT_TRUE(e->IsFirstResponder());
    ExpectState(e, {"abcdef", 2, 0, 0});
    Press(7 + 8 * 1 + 1, 10);
    DragBy(8 * 3);
    ExpectState(e, {"abcdef", 4, 1, 4});
    // Dragged out to the left: each frame moves the caret one character further.
    DragBy(-40);
    EXPECT_EQ(e->GetCaret(), 4) << "outside the control the caret waits for the frame";
    e->BeforeFrame();
    e->BeforeFrame();
    EXPECT_EQ(e->GetCaret(), 2);
    Release();
    e->BeforeFrame();
    EXPECT_EQ(e->GetCaret(), 2) << "the drag ended";
}

TEST_F(TextEditTest, aClickCountsTheHeadTextBeforeTheText)
{
    EditScreen("text = \"abcdef\"; headText = \"[W] \"; extent = \"200 20\";");
    Click(7 + 8 * 4 + 8 * 2 + 3, 10); // past the four head characters, into the third letter
    EXPECT_EQ(Edit()->GetCaret(), 2);
}

TEST_F(TextEditTest, theCaretBlinksEveryHalfSecondAfterThreeFrames)
{
    SetGameTime(GetGameTimeMs() + 100000);
    EditScreen();
    CUITextEdit* e = Edit();
    Click(10, 10);
    ASSERT_TRUE(e->IsCaretVisible());
    for (int frame = 0; frame < 4; ++frame)
        e->BeforeFrame();
    EXPECT_TRUE(e->IsCaretVisible()) << "not yet half a second";
    SetGameTime(GetGameTimeMs() + 501);
    e->BeforeFrame();
    EXPECT_FALSE(e->IsCaretVisible());
    SetGameTime(GetGameTimeMs() + 501);
    e->BeforeFrame();
    EXPECT_FALSE(e->IsCaretVisible()) << "the counter starts again";
    for (int frame = 0; frame < 3; ++frame)
        e->BeforeFrame();
    EXPECT_TRUE(e->IsCaretVisible());
}

TEST_F(TextEditTest, aNinePieceBitmapFramesTheEditAndFewerPiecesDrawNothing)
{
    std::filesystem::create_directories(m_dir.Path("ui/gui"));
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/nine.png"), ProfileBitmapLayout::Uniform(9, 3, 4, 4)));
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/four.png"), ProfileBitmapLayout::Uniform(4, 2, 4, 4)));
    Rescan();
    Eval("EditProfile.bitmap = \"ui/gui/nine\"; EditProfile.border = 1; EditProfile.opaque = true;"
         " EditProfile.fillColor = \"0 200 0 255\";");
    EditScreen();
    Render();
    // The edit covers x 2..61, y 2..21; the corners are 4 x 4, the edges stretched between them,
    // the inside filled.
    auto piece = [](int i) { return ProfilePieceColor(i); };
    m_gl.ExpectPixels({{2, 2, piece(0)},
                       {30, 3, piece(1)},
                       {60, 4, piece(2)},
                       {3, 12, piece(3)},
                       {60, 12, piece(5)},
                       {2, 21, piece(6)},
                       {30, 20, piece(7)},
                       {61, 21, piece(8)},
                       {40, 12, {0, 200, 0, 255}},
                       {62, 12, {0, 0, 200, 255}}},
                      3);
    Eval("ScreenRoot.delete(); new CUIStyle(FourProfile) { bitmap = \"ui/gui/four\"; border = 1; opaque = true;"
         " fillColor = \"0 200 0 255\"; fontType = \"Pinned\"; fontSize = 12; };");
    Screen("new CUITextEdit(Edit) { profile = FourProfile; position = \"2 2\"; extent = \"60 20\"; };");
    Render();
    m_gl.ExpectPixels({{2, 2, {0, 0, 200, 255}}, {40, 12, {0, 0, 200, 255}}}, 3);
}

TEST_F(TextEditTest, aSelectionIsDrawnOverTheHighlightInTheHighlightColour)
{
    EditScreen("text = \"abcd\";");
    Eval("Edit.EditAgain();");
    Key(kLeft, kShift);
    Key(kLeft, kShift);
    Render();
    // The text starts at 7: "cd" covers 23..39, the boxes of "c" 24..29 and of "d" 32..37.
    m_gl.ExpectPixels({{10, 6, {250, 250, 250, 255}},
                       {27, 6, {0, 0, 0, 255}},
                       {30, 14, {0, 200, 0, 255}},
                       {38, 6, {0, 200, 0, 255}},
                       {45, 6, {0, 0, 200, 255}}},
                      3);
}

TEST_F(TextEditTest, theTextColourFollowsTheActiveFlagAndTheColourIndex)
{
    EditScreen("ChangeTextColor = true; Colors[3] = \"1 2 3 255\";");
    CUITextEdit* e = Edit();
    struct Case
    {
        int index;
        bool active;
        CColorI expected;
    };
    const std::vector<Case> cases = {{3, true, {1, 2, 3, 255}},
                                     {0, true, {0, 0, 0, 0}},
                                     {11, true, {250, 250, 250, 255}},
                                     {-1, true, {250, 250, 250, 255}},
                                     {3, false, {90, 90, 90, 255}}};
    for (const Case& c : cases)
    {
        e->SetColorIndex(c.index);
        e->SetActiveFlag(c.active);
        const CColorI got = e->TextColor();
        EXPECT_EQ(got.r, c.expected.r) << c.index;
        EXPECT_EQ(got.g, c.expected.g) << c.index;
        EXPECT_EQ(got.b, c.expected.b) << c.index;
    }
}
} // namespace
