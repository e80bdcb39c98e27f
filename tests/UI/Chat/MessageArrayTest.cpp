// The message array and its control on a script-built screen: spectator order, the script
// methods' edges and errors, the dump file through the write check, wrapping at the control's
// width (never inside a double-byte character), clickable spans and the URL click through the
// canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TextListTestSupport.h"
#include "UI/Chat/MessageArray.h"
#include "UI/Chat/UIMessageArray.h"

namespace
{
std::vector<std::string> gEvents;

RHXi32 RecordEvent(void* spectator, RHXi32 event, RHXi32 index)
{
    gEvents.push_back(std::string(static_cast<const char*>(spectator)) + std::to_string(event) + ":" +
                      std::to_string(index));
    return 0;
}

CMessageArray* Array(const char* name)
{
    return dynamic_cast<CMessageArray*>(LookupObject(name));
}

class MessageArrayTest : public UITest::ListCanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::ListCanvasTest::SetUp();
        gEvents.clear();
    }
    // "View" 80 pixels (ten characters) wide in a screen, attached to the array "Log".
    CUIMessageArray* View(const std::string& fields = "")
    {
        Screen("new CUIStyle(ViewProfile) { fontType = \"Pinned\"; fontSize = 12; fontColor = \"200 200 200 255\";"
               " modal = true; };"
               "new CMessageArray(Log);"
               "new CUIControlBase(Content) { extent = \"160 120\"; profile = ViewProfile;"
               " new CUIMessageArray(View) { profile = ViewProfile; extent = \"80 16\";"
               " allowedMatches[0] = \"ftp\"; allowedMatches[1] = \"http\"; " +
               fields + " }; };");
        Frame();
        auto* view = dynamic_cast<CUIMessageArray*>(LookupObject("View"));
        EXPECT_EQ(Eval("return View.attach(Log);"), "1");
        return view;
    }
    static std::vector<std::string> Rows(const CUIMessageArray* view, RHXu32 line)
    {
        std::vector<std::string> out;
        const char* text = view->AttachedArray()->LineText(line);
        for (const auto& row : view->Lines()[line].rows)
            out.push_back(std::string(text + row.start, static_cast<size_t>(row.end - row.start + 1)));
        return out;
    }
};

TEST_F(MessageArrayTest, spectatorsHearEveryLineInOrder)
{
    Eval("new CMessageArray(Log); Log.pushBackLine(\"a\"); Log.pushBackLine(\"b\", 7); Log.pushFrontLine(\"c\");");
    CMessageArray* log = Array("Log");
    ASSERT_NE(log, nullptr);
    char first[] = "A", second[] = "B";
    log->RegisterSpectator(RecordEvent, first);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A0:0", "A0:1", "A0:2"}));
    log->RegisterSpectator(RecordEvent, first); // already subscribed: nothing
    log->RegisterSpectator(RecordEvent, second);
    gEvents.clear();
    Eval("Log.insertLine(1, \"d\");");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A0:1", "B0:1"}));
    gEvents.clear();
    log->UnregisterSpectator(first);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A1:3", "A1:2", "A1:1", "A1:0"}));
    {
        ConsoleCapture console;
        log->UnregisterSpectator(first);
        EXPECT_TRUE(console.Contains(
            "CMessageArray::unregisterSpectator: tried to unregister a spectator that isn't subscribed!"));
    }
    Eval("Log.pushBackLine(\"e\");");
    gEvents.clear();
    Eval("Log.clear();");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"B1:4", "B1:3", "B1:2", "B1:1", "B1:0"}));
    Eval("Log.pushBackLine(\"x\"); Log.pushBackLine(\"y\");");
    gEvents.clear();
    log->DeleteObject();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"B1:1", "B1:0", "B2:0"}));
}

TEST_F(MessageArrayTest, scriptMethodsCheckTheirIndexesAndFindTheFirstTag)
{
    Eval("new CMessageArray(Log);");
    EXPECT_EQ(Eval("return Log.insertLine(1, \"x\");"), "0");
    EXPECT_EQ(Eval("return Log.insertLine(-1, \"x\");"), "0");
    EXPECT_EQ(Eval("return Log.insertLine(0, \"x\", 3);"), "1");
    Eval("Log.pushBackLine(\"y\", 3); Log.pushBackLine(\"z\", 4);");
    EXPECT_EQ(Eval("return Log.getNumLines();"), "3");
    EXPECT_EQ(Eval("return Log.getLineTextByTag(3);"), "x");
    EXPECT_EQ(Eval("return Log.getLineIndexByTag(4);"), "2");
    EXPECT_EQ(Eval("return Log.getLineIndexByTag(9);"), "-1");
    EXPECT_EQ(Eval("return Log.getLineTag(1);"), "3");
    EXPECT_EQ(Eval("return Log.deleteLine(3);"), "0");
    EXPECT_EQ(Eval("return Log.deleteLine(-1);"), "0");
    ConsoleCapture console;
    EXPECT_EQ(Eval("return Log.getLineText(5);"), "");
    EXPECT_EQ(Eval("return Log.getLineTag(-1);"), "0");
    EXPECT_TRUE(console.Contains("CMessageArray::getLineText(con): out of bounds line"));
    EXPECT_TRUE(console.Contains("CMessageArray::getLineTag(con): out of bounds line"));
    Eval("Log.clear();");
    EXPECT_EQ(Eval("return Log.popBackLine();"), "0");
    EXPECT_EQ(Eval("return Log.popFrontLine();"), "0");
    EXPECT_TRUE(console.Contains("CMessageArray::popBackLine(): underflow"));
    EXPECT_TRUE(console.Contains("CMessageArray::popFrontLine(): underflow"));
}

TEST_F(MessageArrayTest, theDumpWritesHeaderCountAndEscapedLinesOnlyWhereWritingIsAllowed)
{
    Eval("new CMessageArray(Log); Log.pushBackLine(\"a\\tb\", 7); Log.pushBackLine(\"c\");"
         "Log.dump(\"Data/dump.txt\", \"Chat log\"); Log.dump(\"Data/plain.txt\");"
         "Log.dump(\"/tmp/zev_outside_dump.txt\"); Log.dump(\"Data/../escape.txt\");");
    EXPECT_EQ(m_dir.ReadFile("Data/dump.txt"), "Chat log\r\n2\r\n7 a\\tb\r\n0 c\r\n");
    EXPECT_EQ(m_dir.ReadFile("Data/plain.txt"), "2\r\n7 a\\tb\r\n0 c\r\n");
    EXPECT_FALSE(std::filesystem::exists("/tmp/zev_outside_dump.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("escape.txt")));
}

TEST_F(MessageArrayTest, linesWrapAtBlanksOrTheLastWholeCharacterThatFits)
{
    CUIMessageArray* view = View();
    ASSERT_NE(view, nullptr);
    Eval("Log.pushBackLine(\"hello world again\"); Log.pushBackLine(\"abcdefghijklmnop\"); Log.pushBackLine(\"\");"
         "Log.pushBackLine(\"one\\ntwo\");");
    EXPECT_EQ(Rows(view, 0), (std::vector<std::string>{"hello ", "world ", "again"}));
    EXPECT_EQ(Rows(view, 1), (std::vector<std::string>{"abcdefghij", "klmnop"}));
    EXPECT_EQ(Rows(view, 2), std::vector<std::string>{""});
    EXPECT_EQ(Rows(view, 3), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(view->GetExtent().y, 8 * view->RowHeight());
    // Twelve double-byte characters: every row holds whole characters.
    std::string wide;
    for (int i = 0; i < 12; ++i)
        wide += "\xB0\xA1";
    view->AttachedArray()->InsertLine(4, wide.c_str(), 0);
    for (const auto& row : view->Lines()[4].rows)
    {
        EXPECT_EQ(row.start % 2, 0);
        EXPECT_EQ((row.end + 1) % 2, 0);
    }
    Eval("Log.deleteLine(0);");
    EXPECT_EQ(view->Lines().size(), 4u);
    EXPECT_EQ(view->Lines()[0].firstRow, 0);
    EXPECT_EQ(view->Lines()[1].firstRow, 2);
}

TEST_F(MessageArrayTest, aClickOnASpanCallsTheCallbackWithTheSpanAsWritten)
{
    CUIMessageArray* view = View();
    ASSERT_NE(view, nullptr);
    Eval("$url = \"\"; function View::urlClickCallback(%this, %text) { $url = $url @ %text @ \";\"; }");
    // Row 0 "go " (plain), row 1 "HTTP://a\"b" kept whole up to the blank.
    Eval("Log.pushBackLine(\"go HTTP://a\\\";b ftp://c\");");
    ASSERT_EQ(view->Lines()[0].matches.size(), 2u);
    EXPECT_EQ(view->Lines()[0].matches[0].prefix, 1);
    EXPECT_EQ(view->Lines()[0].matches[1].prefix, 0);
    Frame();
    const RHXi32 row = view->RowHeight();
    const std::vector<std::string> rows = Rows(view, 0);
    ASSERT_GE(rows.size(), 2u);
    Click(10 + 4, row + 2); // the first span's row, past the indent
    EXPECT_EQ(Con::getVariable("$url"), std::string("HTTP://a\";b;"));
    // A press on one span and a release elsewhere calls nothing.
    UIEvent press, release;
    press.point = {14, row + 2};
    release.point = {2, 2};
    view->OnMouseDown(press);
    view->OnMouseUp(release);
    EXPECT_EQ(Con::getVariable("$url"), std::string("HTTP://a\";b;"));
    ConsoleCapture console;
    EXPECT_EQ(Eval("return View.attach(Nothing);"), "0");
    EXPECT_TRUE(console.Contains("Could not find CMessageArray: Nothing"));
    Eval("View.detach(); View.detach();");
    EXPECT_TRUE(console.Contains("CUIMessageArray: double detach"));
    EXPECT_EQ(view->AttachedArray(), nullptr);
}
TEST_F(MessageArrayTest, eitherSideMayGoFirst)
{
    CUIMessageArray* view = View();
    ASSERT_NE(view, nullptr);
    Eval("Log.pushBackLine(\"one\"); Log.pushBackLine(\"two\");");
    Eval("Log.delete();");
    EXPECT_EQ(view->AttachedArray(), nullptr);
    EXPECT_TRUE(view->Lines().empty());
    EXPECT_EQ(view->GetExtent().y, view->RowHeight());
    // A view deleted while attached leaves the array without a spectator.
    Eval("new CMessageArray(Log2); Log2.pushBackLine(\"x\"); View.attach(Log2); View.delete();");
    CMessageArray* log = Array("Log2");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->SpectatorCount(), 0u);
    Eval("Log2.pushBackLine(\"y\");");
    EXPECT_EQ(log->LineCount(), 2u);
}
} // namespace
