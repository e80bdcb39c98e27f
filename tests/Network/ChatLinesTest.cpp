// Chat lines: the whisper prefix, the channel rules and throttles, the word filter, whisper mode,
// the emote forms, item tags, and the received lines with "AddChatMessage".
#include <cstring>
#include <gtest/gtest.h>

#include "ChatTestSupport.h"
#include "Network/ChatEmoteTable.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"

using namespace ChatTest;

namespace
{
const std::string kHead = "HHHHHHH";

class ChatLinesTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        BuildChatEmoteTable();
        m_object->MarkConnected();
        std::strcpy(Protocol().m_ownName, "Bob");
        Protocol().SetCurrentChannel(2);
        ChatWhisperMode = 0;
        Con::evaluate("function AddChatMessage(%c, %a, %b, %t, %e) { $chat = $chat @ %c @ \"|\" @ %a @ \"|\" @ %b @ "
                      "\"|\" @ %t @ \"|\" @ %e @ \";\"; }");
        Con::setVariable("$chat", "");
        AdvanceGameTimeMs(10000);
    }
    // Sent envelopes as "category/kind:payload text bytes".
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        for (const ClientFrame& frame : m_object->SentFrames())
            out.push_back(std::to_string(frame.body[0]) + "/" + std::to_string(frame.body[1]) + ":" +
                          std::string(frame.body.begin() + 8, frame.body.end()));
        m_object->m_sent.clear();
        return out;
    }
    void ReceiveLine(RHXu8 kind, const Bytes& payload)
    {
        Receive(ServerFrame(2, 0x81, ChatBodyWriter().Envelope(0, kind, payload).Data()));
    }
    static std::string Le(RHXu32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    static std::string S(const std::string& text) { return std::string{static_cast<char>(text.size()), 0} + text; }
};
} // namespace

TEST_F(ChatLinesTest, whisperPrefixCases)
{
    Protocol().SendChatLine((kHead + "/5 Bob hello").c_str(), 0);
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:You can not whisper to yourself."}));
    Protocol().SendChatLine((kHead + "/5 bob").c_str(), 0);
    Protocol().SendChatLine((kHead + "/5 Ann").c_str(), 0);
    Protocol().SendChatLine((kHead + "/5 Ann ").c_str(), 0);
    EXPECT_TRUE(Sent().empty());

    Protocol().SendChatLine((kHead + "/5 Ann hi there").c_str(), 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"0/0:" + Le(0) + S("Ann") + S(kHead + " hi there")}));

    // A name over 19 characters: the whole line goes on the current channel as typed.
    const std::string line = kHead + "/5 " + std::string(25, 'n') + " hi";
    Protocol().SendChatLine(line.c_str(), 0);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "0/5:" + Le(12) + S("Bob") + S(line) + Le(static_cast<RHXu32>(-1)));
}

TEST_F(ChatLinesTest, channelRulesThrottlesAndTheFilter)
{
    m_host.m_selectedName = "Sel";
    Protocol().SendChatLine((kHead + "first darn").c_str(), 0);
    Protocol().SendChatLine((kHead + "second").c_str(), 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"0/5:" + Le(12) + S("Bob") + S(kHead + "first ****") +
                                                Le(static_cast<RHXu32>(-1))}));
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:Too fast to send this message!"}));

    // A trade line right after a map line is not throttled by it; a second one is.
    Protocol().m_tradeShoutAllowed = 1;
    Protocol().m_chatTicketNumber = 55;
    Protocol().SetCurrentChannel(6);
    Protocol().SendChatLine((kHead + "sell").c_str(), 0);
    Protocol().SendChatLine((kHead + "sell").c_str(), 0);
    Protocol().SetCurrentChannel(1);
    Protocol().SendChatLine((kHead + "near").c_str(), 0);
    Protocol().SetCurrentChannel(9);
    Protocol().SendChatLine((kHead + "all").c_str(), 0);
    Protocol().SendActionLine((kHead + "waves").c_str(), 0);
    EXPECT_EQ(m_poster.m_requests,
              (std::vector<std::string>{"73 i:3,55 t:" + kHead + "sell|Sel", "72 s:0 t:" + kHead + "near|Sel",
                                        "73 i:2,55 t:" + kHead + "all|Sel", "72 s:0 t:" + kHead + "waves|Sel"}));
    AdvanceGameTimeMs(5000);
    Protocol().SetCurrentChannel(2);
    Protocol().SendChatLine((kHead + "later").c_str(), 0);
    EXPECT_EQ(Sent().size(), 1u) << "5000 ms later the map line goes";

    // Legion without its flag, team lines, notices and type 2.
    m_sink.m_calls.clear();
    m_host.m_legionFlag = false;
    Protocol().SetCurrentChannel(7);
    Protocol().SendChatLine((kHead + "x").c_str(), 0);
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:Cann't send message!"}));
    m_host.m_teamId = 4;
    Protocol().SendChatLine((kHead + "y").c_str(), 1);
    Protocol().SendChatLine((kHead + "z").c_str(), 2);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"0/3:" + Le(4) + S("Bob") + S(kHead + "y") + Le(1)}));

    // Lines are cut to 109 bytes at a character boundary.
    Protocol().SetCurrentChannel(3);
    std::string longLine = kHead + std::string(101, 'a') + "\xB5\xC7\xB5\xC7";
    Protocol().SendChatLine(longLine.c_str(), 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"0/3:" + Le(4) + S("Bob") + S(longLine.substr(0, 108)) + Le(0)}));

    // Nothing without a local player or the chat connection.
    m_host.m_hasPlayer = false;
    Protocol().SendChatLine((kHead + "y").c_str(), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatLinesTest, whisperTargetModeAndReply)
{
    EXPECT_FALSE(Protocol().SetWhisperTarget("BOB"));
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"middle:2:0:You can not whisper to yourself."}));
    EXPECT_TRUE(Protocol().SetWhisperTarget("Ann"));
    EXPECT_EQ(ChatWhisperMode, 16u);
    Protocol().SendWhisperLine((kHead + "psst").c_str());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"0/0:" + Le(0) + S("Ann") + S(kHead + "psst")}));
    EXPECT_EQ(ChatWhisperMode, 2u);
    Protocol().SetWindowPartner("bob");
    EXPECT_TRUE(Protocol().m_whisperPartner.empty());
    Protocol().SetSelectedBuddy("Cid");
    EXPECT_EQ(Protocol().m_selectedBuddy, "Cid");

    Con::evaluate("function OnUpdata2(%n) { $replied = %n; }");
    Protocol().m_lastWhisperer = "Dee";
    Con::setVariable("$isreplaymiliao", "1");
    Protocol().ReplyToLastWhisper();
    EXPECT_STREQ(Con::getVariable("$replied"), "Dee");
    EXPECT_STREQ(Con::getVariable("$isreplaymiliao"), "0");
    EXPECT_EQ(Protocol().m_whisperTarget, "Dee");
}

TEST(ChatEmotes, tableAndForms)
{
    BuildChatEmoteTable();
    ASSERT_EQ(GetChatEmoteTable().size(), 10u);
    EXPECT_EQ(GetChatEmoteTable()[7].keyword, "Bored.");
    EXPECT_EQ(FindChatEmote("Gaze"), nullptr) << "keywords compare exactly";
    const struct
    {
        const char* target;
        const char* text;
        const char* output;
        bool emote;
    } cases[] = {
        {"Ann", "HHHHHHH/gaze", "HHHHHHHBob staring at Ann", true},
        {"", "HHHHHHH/gaze", "HHHHHHHBob staring ahead.", true},
        {"Ann", "HHHHHHH/gaze ", "HHHHHHHBob staring at Ann", true},
        {"Ann", "HHHHHHH/gaze now", "HHHHHHH/gaze now", false},
        {"Ann", "HHHHHHH/nod", "HHHHHHH/nod ", false},
        {"Ann", "HHHHHHH/em waves at %t", "HHHHHHHwaves at Ann", true},
        {"Ann", "HHHHHHH/em %s%s %t", "HHHHHHHBobBob Ann", true},
        {"%t", "HHHHHHH/em %t", "HHHHHHH%t", true},
        {"Ann", "HHHHHHHhello", "HHHHHHHhello", false},
        {"Ann", "short", "short", false},
    };
    for (const auto& c : cases)
    {
        std::string output;
        EXPECT_EQ(CChatProtocol::ApplyEmote("Bob", c.target, c.text, output), c.emote) << c.text;
        EXPECT_EQ(output, c.output) << c.text;
    }
}

TEST_F(ChatLinesTest, itemTagsCountOnlyWholeTagsOfKnownItems)
{
    // A tag of count 1: "{i^", flags 7, id 01 02 03, filler, "*" at 27, count 1 at 28, "}" at 29.
    std::string tag = "{i^\x07\x01\x02\x03" + std::string(20, 'f') + "*\x01}";
    ASSERT_EQ(tag.size(), 30u);
    std::vector<RHXi32> starts, lengths;
    CChatProtocol::MarkItemTags(("ab" + tag + "{I^x").c_str(), starts, lengths);
    EXPECT_EQ(starts, (std::vector<RHXi32>{2}));
    EXPECT_EQ(lengths, (std::vector<RHXi32>{30}));

    // Count 3 with attribute flags 0x01 and one attribute byte 0x03 (two set bits): 31 + 1 + 2 = 34
    // = 3 + 29 + 2: does not end at the brace, so plain text; the right count of 5 is a tag.
    std::string withAttributes = "{i^\x07\x01\x02\x03" + std::string(20, 'f') + "*\x05\x01\x03" + "xx}";
    ASSERT_EQ(withAttributes.size(), 34u);
    CChatProtocol::MarkItemTags(withAttributes.c_str(), starts, lengths);
    EXPECT_EQ(lengths, (std::vector<RHXi32>{34}));
    withAttributes[28] = 3;
    withAttributes[31] = '}';
    CChatProtocol::MarkItemTags(withAttributes.c_str(), starts, lengths);
    EXPECT_TRUE(lengths.empty());

    // An unknown item, and a tag cut short at the end of the text, count as plain text.
    m_host.m_knownItem = 0;
    CChatProtocol::MarkItemTags(tag.c_str(), starts, lengths);
    EXPECT_TRUE(starts.empty());
    CChatProtocol::MarkItemTags("text {i^", starts, lengths);
    EXPECT_TRUE(starts.empty());
    CChatProtocol::MarkItemTags(tag.substr(0, 29).c_str(), starts, lengths);
    EXPECT_TRUE(starts.empty());
}

TEST_F(ChatLinesTest, receivedLinesReachAddChatMessage)
{
    ReceiveLine(6, Text(S("Cid") + S("Ann") + S(kHead + "/gaze")));
    ReceiveLine(6, Text(S("Cid") + S("Ann") + S(kHead + "/gaze now")));
    ReceiveLine(11, Text("\x02" + S("Cid") + S("") + S(kHead + "/em waves at %t %s")));
    ReceiveLine(17, Text(S("Cid") + S("") + S(kHead + "darn")));
    ReceiveLine(1, Text(Le(0) + S("Dee") + S("Bob") + S(kHead + "psst")));
    ReceiveLine(2, Text(Le(0) + S("Bob") + S("Eve") + S(kHead + "hi")));
    ReceiveLine(18, Text(Le(0) + S("Fay") + S(kHead + "old")));
    EXPECT_STREQ(Con::getVariable("$chat"),
                 ("11|Cid|Everybody|" + kHead + "Cid staring at Ann|;2|Cid|Everybody|" + kHead +
                  "/gaze now|;11|Cid|Everybody|" + kHead + "waves at  Cid|;6|Cid|Everybody|" + kHead +
                  "****|;5|Dee||" + kHead + "psst|;5||Eve|" + kHead + "hi|;5|Fay||" + kHead + "old|;")
                     .c_str());
    EXPECT_EQ(Protocol().m_lastWhisperer, "Fay");

    // The private window's partner is not passed on; a team notice shows with the chat switch off.
    Con::setVariable("$chat", "");
    Protocol().m_whisperPartner = "Dee";
    ReceiveLine(1, Text(Le(0) + S("Dee") + S("Bob") + S(kHead + "psst")));
    m_host.m_chatSwitch = false;
    ReceiveLine(4, Text(S("Cid") + S("") + S("Team notice") + Le(1)));
    ReceiveLine(4, Text(S("Cid") + S("") + S(kHead + "team") + Le(0)));
    ReceiveLine(6, Text(S("Cid") + S("") + S(kHead + "map")));
    EXPECT_STREQ(Con::getVariable("$chat"), "");
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:Team notice"}));
}
