// Console output: the date-time prefix, the trace gates, indentation, consumers and the log file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringUtil.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "TempDir.h"

namespace
{
struct Line
{
    RHXi32 level;
    std::string text;
};
std::vector<Line> gFirst;
std::vector<Line> gSecond;
void First(RHXi32 level, const char* text)
{
    gFirst.push_back({level, text});
}
void Second(RHXi32 level, const char* text)
{
    gSecond.push_back({level, text});
}
RHXu32 gDepth = 0;
RHXu32 Depth()
{
    return gDepth;
}

std::string Prefix(const CLocalTime& t)
{
    return FormatTemp("%04d-%02d-%02d %02d:%02d:%02d : ", t.year + 1900, t.month + 1, t.monthday, t.hour, t.min, t.sec);
}

class ConsoleOutputTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        gFirst.clear();
        gSecond.clear();
        Con::addConsumer(First);
    }
    void TearDown() override
    {
        Con::removeConsumer(First);
        Con::removeConsumer(Second);
        Con::setTraceMode(0);
        Con::setTraceFlag(false);
        Con::setCallDepthSource(nullptr);
    }
};
} // namespace

TEST_F(ConsoleOutputTest, traceModeGatesWarningsFromOneAndErrorsFromTwo)
{
    struct Case
    {
        RHXi32 mode;
        bool warningShown;
        bool errorShown;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {5, true, true}, {-1, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        gFirst.clear();
        Con::setTraceMode(c.mode);
        Con::warn("w");
        Con::warnTyped(7, "w");
        Con::error("e");
        Con::errorTyped(7, "e");
        Con::printf("plain printing is discarded");
        size_t warnings = 0, errors = 0;
        for (const Line& l : gFirst)
            (l.level == Con::kLevelWarning ? warnings : errors)++;
        EXPECT_EQ(warnings, c.warningShown ? 2u : 0u);
        EXPECT_EQ(errors, c.errorShown ? 2u : 0u);
    }
    EXPECT_EQ(Con::getTraceMode(), -1) << "the mode last set";
}

TEST_F(ConsoleOutputTest, linesCarryTheExactDateTimePrefix)
{
    Con::setTraceMode(2);
    CLocalTime before{}, after{};
    GetLocalTimeInfo(before);
    Con::warn("abc %d", 5);
    Con::error("%s%%", "x");
    GetLocalTimeInfo(after);
    ASSERT_EQ(gFirst.size(), 2u);
    EXPECT_EQ(gFirst[0].level, 1);
    EXPECT_EQ(gFirst[1].level, 2);
    // Read around the call: the second may have turned meanwhile.
    EXPECT_TRUE(gFirst[0].text == Prefix(before) + "abc 5" || gFirst[0].text == Prefix(after) + "abc 5")
        << gFirst[0].text;
    EXPECT_TRUE(gFirst[1].text == Prefix(before) + "x%" || gFirst[1].text == Prefix(after) + "x%") << gFirst[1].text;
    EXPECT_EQ(gFirst[0].text.size(), std::string("2026-01-02 03:04:05 : abc 5").size());
}

TEST_F(ConsoleOutputTest, theTraceFlagIndentsByCallDepth)
{
    Con::setCallDepthSource(Depth);
    struct Case
    {
        bool flag;
        RHXu32 depth;
        size_t spaces;
    };
    const Case cases[] = {{true, 3, 4}, {true, 2, 2}, {true, 1, 0}, {true, 0, 0}, {false, 3, 0}};
    for (const Case& c : cases)
    {
        gFirst.clear();
        Con::setTraceFlag(c.flag);
        gDepth = c.depth;
        Con::dispatchOutput(1, "[%s]", "x");
        ASSERT_EQ(gFirst.size(), 1u);
        EXPECT_EQ(gFirst[0].text, std::string(c.spaces, ' ') + "[x]") << c.flag << " depth " << c.depth;
    }
    EXPECT_TRUE(Con::getTraceFlag() == false);
    Con::setCallDepthSource(nullptr);
    EXPECT_EQ(Con::getCallDepth(), 0u) << "no interpreter registered: depth 0";
}

TEST_F(ConsoleOutputTest, longLinesAreCutToTheLineBuffer)
{
    Con::setTraceMode(1);
    const std::string huge(10000, 'y');
    Con::warn("%s", huge.c_str());
    Con::setTraceFlag(true);
    Con::setCallDepthSource(Depth);
    gDepth = 5000; // deeper than the line is long
    Con::dispatchOutput(2, "%s", huge.c_str());
    ASSERT_EQ(gFirst.size(), 2u);
    EXPECT_EQ(gFirst[0].text.size(), Con::kMaxOutputLine - 1);
    EXPECT_EQ(gFirst[0].text.back(), 'y');
    EXPECT_EQ(gFirst[1].text, std::string(Con::kMaxOutputLine - 1, ' '));
}

TEST_F(ConsoleOutputTest, consumersAreCalledInOrderAndRemovedOneByOne)
{
    Con::addConsumer(Second);
    Con::removeConsumer([](RHXi32, const char*) {}); // never added: nothing changes
    Con::dispatchOutput(1, "one");
    EXPECT_EQ(gFirst.size(), 1u);
    EXPECT_EQ(gSecond.size(), 1u);
    Con::removeConsumer(First);
    Con::dispatchOutput(2, "two");
    EXPECT_EQ(gFirst.size(), 1u);
    ASSERT_EQ(gSecond.size(), 2u);
    EXPECT_EQ(gSecond[1].level, 2);
    EXPECT_EQ(gSecond[1].text, "two");
}

TEST_F(ConsoleOutputTest, theLogIsEmptyAndNoVariableReaderMeansEmptyTexts)
{
    const Con::ConsoleLogEntry* entries = reinterpret_cast<const Con::ConsoleLogEntry*>(this);
    RHXu32 count = 7;
    Con::getLog(entries, count);
    EXPECT_EQ(entries, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_STREQ(Con::readVariable("Con::Prompt"), "");
    Con::setVariableReader([](const char* name) -> const char* { return std::string(name) == "a" ? "1" : nullptr; });
    EXPECT_STREQ(Con::readVariable("a"), "1");
    EXPECT_STREQ(Con::readVariable("b"), "");
    Con::setVariableReader(nullptr);
}

TEST_F(ConsoleOutputTest, theLogFileTakesWarningsAndErrorsWhateverTheTraceMode)
{
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    EXPECT_FALSE(Con::isLogToFile());
    CLocalTime before{}, after{};
    GetLocalTimeInfo(before);
    Con::setLogToFile(true);
    EXPECT_TRUE(Con::isLogToFile());
    Con::warn("first %d", 1);
    Con::errorTyped(3, "second");
    Con::warn("%s", std::string(1500, 'z').c_str()); // cut, and still ends its line
    Con::printf("never");
    GetLocalTimeInfo(after);
    Con::setLogToFile(false);
    EXPECT_FALSE(Con::isLogToFile());
    Con::warn("after off");
    EXPECT_TRUE(gFirst.empty()) << "trace mode 0: no consumer saw anything";
    if (before.hour != after.hour)
        GTEST_SKIP() << "the hour turned during the test";
    const std::string name = FormatTemp("Log/%04d%02d%02d/Client_%02d.txt", before.year + 1900, before.month + 1,
                                        before.monthday, before.hour);
    const std::string text = dir.ReadFile(name);
    // "//---hh:mm:ss--- text\r\n", no date-time prefix inside.
    ASSERT_EQ(text.size(), 26u + 25u + 1023u) << text;
    const std::string first = text.substr(0, 26), second = text.substr(26, 25), third = text.substr(51);
    EXPECT_EQ(third.substr(17, 4), "zzzz");
    EXPECT_EQ(third.substr(1021), "\r\n");
    EXPECT_EQ(first.substr(0, 5), "//---");
    EXPECT_EQ(first.substr(5, 3), FormatTemp("%02d:", before.hour));
    EXPECT_EQ(first.substr(13), "--- first 1\r\n");
    EXPECT_EQ(second.substr(0, 5), "//---");
    EXPECT_EQ(second.substr(13), "--- second\r\n");
}

namespace
{
std::vector<std::string> gPlain;
void Plain(const char* text)
{
    gPlain.push_back(text);
}
} // namespace

TEST_F(ConsoleOutputTest, plainPrintsReachTheRegisteredReceiverWholeAndInOrder)
{
    gPlain.clear();
    Con::printf("discarded while nothing is registered");
    Con::setPlainOutput(Plain);
    Con::setTraceMode(2);
    Con::printf("a %d", 1);
    Con::warn("a warning goes to the consumers only");
    const std::string longText(Con::kMaxOutputLine + 10, 'q');
    Con::printf("%s!", longText.c_str());
    Con::setPlainOutput(nullptr);
    Con::printf("discarded again");
    ASSERT_EQ(gPlain.size(), 2u);
    EXPECT_EQ(gPlain[0], "a 1");
    EXPECT_EQ(gPlain[1], longText + "!") << "a plain print is never cut";
    EXPECT_EQ(gFirst.size(), 1u) << "plain prints never reach the warning and error consumers";
}
