// Chat commands: the channel switches, the command table with its rights, request codes and
// argument forms, and the lines that stay chat.
#include <gtest/gtest.h>

#include "ChatTestSupport.h"
#include "Script/Console/Console.h"

using namespace ChatTest;

namespace
{
const std::string kHead = "HHHHHHH";

class ChatCommandsTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        Con::evaluate("function OpenGUIWindow08() { $help = $help + 1; }");
        Con::setVariable("$help", "0");
    }
    bool Parse(const std::string& typed) { return Protocol().ParseChatCommand((kHead + typed).c_str()); }
};
} // namespace

TEST_F(ChatCommandsTest, channelSwitches)
{
    EXPECT_TRUE(Parse("/9"));
    EXPECT_EQ(Protocol().GetCurrentChannel(), 9) << "9 is selected without the availability test";
    EXPECT_TRUE(Parse("/5"));
    EXPECT_EQ(Protocol().GetCurrentChannel(), 9) << "/5 selects nothing";
    EXPECT_TRUE(Parse("/2"));
    EXPECT_EQ(Protocol().GetCurrentChannel(), 2);
    EXPECT_TRUE(m_sink.m_calls.empty());
    EXPECT_TRUE(Parse("/4"));
    EXPECT_FALSE(Parse("/0"));
    EXPECT_FALSE(Parse("/x"));
    EXPECT_EQ(m_sink.m_calls, std::vector<std::string>(3, "notice:This channel is not found."));
    EXPECT_EQ(Protocol().GetCurrentChannel(), 2);
    EXPECT_FALSE(Parse("/"));
    EXPECT_FALSE(Parse("hello"));
    EXPECT_FALSE(Protocol().ParseChatCommand("/9"));
}

TEST_F(ChatCommandsTest, commandsTakeTheLineAndSendOnlyWithTheirRights)
{
    EXPECT_TRUE(Parse("/HELP"));
    EXPECT_STREQ(Con::getVariable("$help"), "1");
    EXPECT_TRUE(Parse("/kick Bob"));
    EXPECT_TRUE(Parse("/show"));
    EXPECT_TRUE(m_poster.m_requests.empty()) << "no rights: taken, nothing sent";
    EXPECT_FALSE(Parse("/gaze")) << "emote keywords go out as chat";
    EXPECT_FALSE(Parse("/kicks Bob"));

    m_host.m_rights = 1;
    Parse("/kick Bob");
    Parse("/mute Bob 30");
    Parse("/show");
    m_host.m_rights = 2;
    const char* const lines[] = {"/show", "/hide", "/fw Bob", "/mv 1.5 -2 3", "/mv 1 2", "/mv 400 0 0",
                                 "/mvchar Bob", "/mute Bob 0", "/mute  5", "/mute5m Bob", "/ban Bob 0",
                                 "/ban Bob", "/ban7d Bob", "/banac acc 3", "/unbanac acc", "/setlev 150",
                                 "/setlev 151", "/setlev 0", "/rcv", "/bulletin", "/bulletin Hello all",
                                 "/settip Tip", "/chktip", "/cleartip", "/chkchar Somebody"};
    for (const char* line : lines)
        EXPECT_TRUE(Parse(line)) << line;
    Parse("/settip " + std::string(120, 't'));
    Parse("/chkchar " + std::string(40, 'c'));
    EXPECT_EQ(m_poster.m_requests,
              (std::vector<std::string>{"86 t:Bob", "92 s:30 t:Bob", "87", "88", "89 t:Bob", "90 s:150,-200,300",
                                        "91 t:Bob", "92 s:5 t:Bob", "93 s:0 t:Bob", "93 s:0 t:Bob",
                                        "93 s:10000 t:Bob", "94 s:3 t:acc", "94 s:0 t:acc", "95 s:150", "96",
                                        "97 t:Hello all", "98 t:Tip", "99", "98 t:Welcome to ZEV!",
                                        "100 t:Somebody", "98 t:" + std::string(110, 't'),
                                        "100 t:" + std::string(32, 'c')}));
}
