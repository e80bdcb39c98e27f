// The console window: output above the prompt, line editing, history, entered lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/ConsoleOutput.h"
#include "Platform/ConsoleWindow.h"

namespace
{
std::vector<std::string> gLines;
std::vector<RHXu32> gSizes;
void Sink(const char* line, RHXu32 size)
{
    gLines.push_back(line);
    gSizes.push_back(size);
}
const char* Prompt(const char* name)
{
    return std::string(name) == "Con::Prompt" ? "% " : nullptr;
}

class ConsoleWindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(::pipe(m_in), 0);
        ASSERT_EQ(::pipe(m_out), 0);
        ::fcntl(m_out[0], F_SETFL, O_NONBLOCK);
        SetConsoleWindowHandles(m_in[0], m_out[1], m_out[1]);
        Con::setVariableReader(Prompt);
        SetConsoleLineSink(Sink);
        gLines.clear();
        gSizes.clear();
        CreateConsoleWindow();
    }
    void TearDown() override
    {
        DestroyConsoleWindow();
        SetConsoleLineSink(nullptr);
        Con::setVariableReader(nullptr);
        Con::setTraceMode(0);
        SetConsoleWindowHandles(0, 1, 2);
        for (int fd : {m_in[0], m_in[1], m_out[0], m_out[1]})
            ::close(fd);
    }
    void Type(const std::string& keys)
    {
        ASSERT_EQ(::write(m_in[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        // One poll takes a bounded number of keys; poll until all are taken.
        for (std::size_t taken = 0; taken <= keys.size(); taken += 256)
            ConsoleWindowPollInput();
    }
    std::string Output()
    {
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(m_out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }
    int m_in[2];
    int m_out[2];
};
} // namespace

TEST_F(ConsoleWindowTest, enablingFollowsTheArgument)
{
    struct Case
    {
        const char* argument;
        bool enabled;
    };
    const Case cases[] = {{"0", false}, {"false", false}, {"", false}, {"TRUE", true}, {"0", false}, {"2", true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(EnableWinConsole(c.argument), c.enabled) << c.argument;
        EXPECT_EQ(IsConsoleEnabled(), c.enabled);
    }
    EXPECT_TRUE(EnableConsoleWindow(true));
    EXPECT_TRUE(IsConsoleEnabled());
    EXPECT_FALSE(EnableConsoleWindow(false));
    EXPECT_FALSE(IsConsoleEnabled());
    DestroyConsoleWindow();
    EXPECT_FALSE(EnableWinConsole("1")) << "no window object";
    EXPECT_FALSE(EnableConsoleWindow(true));
}

TEST_F(ConsoleWindowTest, outputStandsAboveThePromptWithTheUnfinishedInput)
{
    Con::setTraceMode(1);
    Con::warn("hidden while disabled");
    Type("xyz");
    EXPECT_EQ(Output(), "") << "a disabled console shows and reads nothing";
    ASSERT_TRUE(EnableWinConsole("1"));
    Type("abc");
    EXPECT_EQ(Output(), "xyzabc") << "keys typed before enabling were waiting";
    Con::dispatchOutput(1, "warned");
    EXPECT_EQ(Output(), "\rwarned\n% xyzabc");
}

TEST_F(ConsoleWindowTest, enteredLinesGoToTheSinkWithTheirEventSize)
{
    ASSERT_TRUE(EnableWinConsole("1"));
    Type("ab\x7f"
         "c\r\n");
    EXPECT_EQ(Output(), "ab\b \bc\r\n% ");
    Type("echo(1);\n");
    Type("\x7f\n");
    ASSERT_EQ(gLines.size(), 3u);
    EXPECT_EQ(gLines[0], "ac");
    EXPECT_EQ(gSizes[0], 4u + 2u + 1u);
    EXPECT_EQ(gLines[1], "echo(1);");
    EXPECT_EQ(gLines[2], "") << "a backspace on an empty line does nothing";
}

TEST_F(ConsoleWindowTest, upAndDownCycleThroughTenLinesAndWrap)
{
    ASSERT_TRUE(EnableWinConsole("1"));
    Type("\x1b[A");
    EXPECT_EQ(Output(), "") << "up with an empty history changes nothing";
    for (int i = 0; i < 10; ++i)
        Type("l" + std::to_string(i) + "\r");
    Output();
    std::vector<std::string> recalled;
    for (int i = 0; i < 11; ++i)
    {
        Type("\x1bOA"); // the application-mode form of the up arrow
        std::string shown = Output();
        recalled.push_back(shown.substr(shown.find_last_of("\b ") + 1));
    }
    const std::vector<std::string> expected = {"l9", "l8", "l7", "l6", "l5", "l4", "l3", "l2", "l1", "l0", "l9"};
    EXPECT_EQ(recalled, expected);
    // Down from the newest line steps on, round to the oldest; the index only moves past a stored line.
    Type("\x1b[B");
    EXPECT_EQ(Output(), "\b \b\b \bl0");
    Type("\x1b[B");
    EXPECT_EQ(Output(), "\b \b\b \bl1");
    Type("\r");
    EXPECT_EQ(gLines.back(), "l1");
}

TEST_F(ConsoleWindowTest, overlongInputAndOutputAreCut)
{
    ASSERT_TRUE(EnableWinConsole("1"));
    Type(std::string(600, 'k'));
    Output();
    Type("\r");
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0].size(), kConsoleLineSize - 1);
    Output();
    Con::dispatchOutput(2, "%s", std::string(5000, 'e').c_str());
    EXPECT_EQ(Output().size(), kConsolePrintSize - 1);
    ConsoleWindowPrint("%s", std::string(3000, 'p').c_str());
    EXPECT_EQ(Output().size(), kConsolePrintSize - 1);
}

TEST(ConsoleWindowTerminal, coloursWarningsYellowAndErrorsRedAndReadsKeyByKey)
{
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    ::tcgetattr(slave, &before);
    SetConsoleWindowHandles(slave, slave, slave);
    CreateConsoleWindow();
    ASSERT_TRUE(EnableWinConsole("true"));
    termios during{};
    ::tcgetattr(slave, &during);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u) << "keys arrive one by one, echoed by the console itself";
    Con::dispatchOutput(Con::kLevelWarning, "w");
    Con::dispatchOutput(Con::kLevelError, "e");
    char buffer[256];
    std::string shown;
    for (int i = 0; i < 50 && shown.size() < 30; ++i)
    {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got > 0)
            shown.append(buffer, static_cast<std::size_t>(got));
    }
    // The pty turns "\n" into "\r\n" on the way out.
    EXPECT_EQ(shown, "\r\x1b[93mw\x1b[0m\r\n\x1b[0m\r\x1b[91me\x1b[0m\r\n\x1b[0m");
    DestroyConsoleWindow();
    termios after{};
    ::tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal gets its settings back";
    SetConsoleWindowHandles(0, 1, 2);
    ::close(master);
    ::close(slave);
}
