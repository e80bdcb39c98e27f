// The syntax-error report: its texts as GBK bytes, the excerpt, and $ScriptError.
#include <gtest/gtest.h>

#include <string>

#include "Script/Compiler/ScriptScanner.h"
#include "ScriptTestSupport.h"

namespace
{
// The report's texts written out byte by byte in GBK (code page 936).
#define GBK_SYNTAX_ERROR "\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3" // 语法错误
#define GBK_AT_FILE "\xCE\xBB\xD3\xDA\xCE\xC4\xBC\xFE"      // 位于文件
#define GBK_FILE "\xCE\xC4\xBC\xFE"                         // 文件
#define GBK_ORDINAL "\xB5\xDA"                              // 第
#define GBK_LINE "\xD0\xD0"                                 // 行

const char kMarkerNotice[] =
    "\xD4\xDA<< >>\xB7\xFB\xBA\xC5\xB1\xEA\xD7\xA2\xB5\xC4\xC4\xDA\xB2\xBF\xBB\xF2\xB8\xBD"
    "\xBD\xFC\xB7\xA2\xC9\xFA" GBK_SYNTAX_ERROR ":"; // 在<< >>符号标注的内部或附近发生语法错误:
const char kReportEnd[] = "\xB4\xED\xCE\xF3\xB1\xA8\xB8\xE6\xBD\xE1\xCA\xF8.\n";            // 错误报告结束.
const char kInputError[] = "\xCA\xE4\xC8\xEB\xD3\xEF\xBE\xE4\xB5\xC4" GBK_SYNTAX_ERROR "!"; // 输入语句的语法错误!

TEST(SyntaxErrorReport, shouldWriteTheReportAndSetScriptError)
{
    ScriptTest::ErrorVariableDouble errorVariable;
    ScriptTest::MessageCapture capture;
    const auto result = ScriptTest::Compile("%a = 1;\nif (", "test.cs");
    EXPECT_TRUE(result.syntaxError);

    const std::vector<ScriptTest::Message>& m = capture.Messages();
    ASSERT_EQ(m.size(), 5u) << capture.Joined();
    EXPECT_EQ(m[0].level, 2);
    EXPECT_EQ(m[0].text, GBK_SYNTAX_ERROR "! " GBK_AT_FILE ": test.cs, " GBK_ORDINAL "2" GBK_LINE ".");
    EXPECT_EQ(m[1].level, 1);
    EXPECT_EQ(m[1].text, GBK_SYNTAX_ERROR "! " GBK_ORDINAL "2" GBK_LINE ".");
    EXPECT_EQ(m[2].level, 1);
    EXPECT_EQ(m[2].text, kMarkerNotice);
    // The error is met at the end of the text: the reader position is the terminator, which ends
    // the excerpt right after the opening marker. The first byte of the text is never shown.
    EXPECT_EQ(m[3].level, 2);
    EXPECT_EQ(m[3].text, "a = 1;\nif (<<");
    EXPECT_EQ(m[4].level, 1);
    EXPECT_EQ(m[4].text, kReportEnd);

    EXPECT_EQ(ScriptTest::ErrorVariableDouble::Value(),
              GBK_SYNTAX_ERROR "! " GBK_FILE ":test.cs " GBK_ORDINAL "2" GBK_LINE ".");
}

TEST(SyntaxErrorReport, shouldMarkTheByteAtTheReaderPosition)
{
    ScriptTest::MessageCapture capture;
    ScriptTest::Compile("x = 1;", "mark.cs");
    ASSERT_EQ(capture.Messages().size(), 5u) << capture.Joined();
    // The scanner looked one byte past "=" to rule out "==": the reader has handed out "x = ".
    EXPECT_EQ(capture.Messages()[3].text, " = <<1>>;");
}

TEST(SyntaxErrorReport, shouldCountCarriageReturnsInTheReaderLine)
{
    ScriptTest::MessageCapture capture;
    ScriptTest::Compile("$a = 1;\r\n$b = 2;\r\n$c = ;", "crlf.cs");
    ASSERT_EQ(capture.Messages().size(), 5u) << capture.Joined();
    // Token line 3 (line feeds), reader line 5 (carriage returns and line feeds).
    EXPECT_EQ(capture.Messages()[0].text, GBK_SYNTAX_ERROR "! " GBK_AT_FILE ": crlf.cs, " GBK_ORDINAL "3" GBK_LINE ".");
    EXPECT_EQ(capture.Messages()[1].text, GBK_SYNTAX_ERROR "! " GBK_ORDINAL "5" GBK_LINE ".");
}

TEST(SyntaxErrorReport, shouldAccumulateScriptErrorUpTo255Bytes)
{
    ScriptTest::ErrorVariableDouble errorVariable;
    ScriptTest::ErrorVariableDouble::Value() = "old";
    ScriptTest::Compile("if (", "a.cs");
    EXPECT_EQ(ScriptTest::ErrorVariableDouble::Value(), GBK_SYNTAX_ERROR "! old\na.cs " GBK_ORDINAL "1" GBK_LINE ".");

    ScriptTest::ErrorVariableDouble::Value() = std::string(300, 'e');
    ScriptTest::Compile("if (", "a.cs");
    EXPECT_EQ(ScriptTest::ErrorVariableDouble::Value().size(), 255u);
    EXPECT_EQ(ScriptTest::ErrorVariableDouble::Value().substr(0, 11), GBK_SYNTAX_ERROR "! e");
}

TEST(SyntaxErrorReport, shouldReportAnonymousTextWithOneErrorAndLeaveScriptErrorAlone)
{
    ScriptTest::ErrorVariableDouble errorVariable;
    ScriptTest::MessageCapture capture;
    const auto result = ScriptTest::Compile("if (");
    EXPECT_TRUE(result.syntaxError);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].level, 2);
    EXPECT_EQ(capture.Messages()[0].text, kInputError);
    EXPECT_EQ(ScriptTest::ErrorVariableDouble::SetCount(), 0);
}

TEST(SyntaxErrorReport, shouldReportBadInputOnceAndGoOn)
{
    const char* texts[] = {
        "x(\"open string);\n",   // unterminated string
        "x(\"\\cz\");\n",        // invalid escape: read as the end of the text
        "\xC4\xE3\xBA\xC3();\n", // bytes of 0x80 and above outside strings
        "$a = 1 # 2;",           // a byte that starts no token
    };
    for (const char* text : texts)
    {
        ScriptTest::ErrorVariableDouble errorVariable;
        ScriptTest::MessageCapture capture;
        EXPECT_TRUE(ScriptTest::Compile(text, "bad.cs").syntaxError) << text;
        EXPECT_EQ(capture.Messages().size(), 5u) << text;
        EXPECT_EQ(ScriptTest::ErrorVariableDouble::SetCount(), 1) << text;
    }
}

// ---- The excerpt ----

std::string Excerpt(const std::string& text, RHXu32 position)
{
    char excerpt[kScanExcerptSize];
    ScanBuildExcerpt(text.c_str(), position, excerpt);
    return excerpt;
}

TEST(SyntaxErrorExcerpt, shouldNeverShowTheFirstByte)
{
    EXPECT_EQ(Excerpt("abc", 2), "b<<c>>");
    EXPECT_EQ(Excerpt("abc", 0), "<<a>>bc");
}

TEST(SyntaxErrorExcerpt, shouldCutAVeryLongLine)
{
    const std::string line(1000, 'a');
    // 247 bytes before the marked byte and nothing after it.
    EXPECT_EQ(Excerpt(line, 500), std::string(247, 'a') + "<<a>>");
    // Near the start: everything before (without the first byte), then at most 127 bytes after.
    EXPECT_EQ(Excerpt(line, 10), std::string(9, 'a') + "<<a>>" + std::string(127, 'a'));
}

TEST(SyntaxErrorExcerpt, shouldStopAtLineEndsOnlyAfterEnoughContext)
{
    const std::string text =
        std::string(200, 'p') + "\n" + std::string(70, 'q') + "Z" + std::string(70, 'r') + "\n" + std::string(50, 's');
    EXPECT_EQ(Excerpt(text, 271), std::string(70, 'q') + "<<Z>>" + std::string(70, 'r'));
    // With less than 64 bytes on the line, the walk goes on across the line ends.
    const std::string shortLine = "12345\nab" + std::string(3, 'q') + "Z\ncd";
    EXPECT_EQ(Excerpt(shortLine, 11), "2345\nabqqq<<Z>>\ncd");
}

TEST(SyntaxErrorExcerpt, shouldTurnLoneCarriageReturnsIntoLineFeeds)
{
    EXPECT_EQ(Excerpt("ab\rcd\r\nef", 7), "b\ncd\r\n<<e>>f");
}
} // namespace
