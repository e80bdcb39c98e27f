// Server messages of the account and chat protocol: the connection-control answers, the notices,
// the chat ticket and welcome, stored messages, the map-server redirect, and what happens to
// short, malformed and unknown messages.
#include <cstring>
#include <gtest/gtest.h>

#include "ChatTestSupport.h"
#include "Common/MD5.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"

using namespace ChatTest;

namespace
{
Bytes Envelope(RHXu8 category, RHXu8 kind, const Bytes& payload)
{
    return ChatBodyWriter().Envelope(category, kind, payload).Data();
}

Bytes EnvelopeFrame(RHXu8 category, RHXu8 kind, const Bytes& payload)
{
    return ServerFrame(2, 0x81, Envelope(category, kind, payload));
}

class ChatDispatchTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        Con::evaluate("function OnQueryZoneIPFaild(%text) { $zoneFail = %text; }"
                      "function TcpTest::OnConnected(%this) { $connectedCalls = $connectedCalls + 1; }");
        Con::setVariable("$zoneFail", "");
        Con::setVariable("$connectedCalls", "0");
    }
    // Everything the handlers can change, to show that a message changed nothing.
    std::string Effects()
    {
        std::string all = Hex(m_object->m_sent) + "|" + std::to_string(m_sink.m_calls.size()) + "|" +
                          std::to_string(m_host.m_selections.size()) + "|" +
                          std::to_string(m_host.m_mapServerConnects.size()) + "|" + Con::getVariable("$zoneFail") +
                          "|" + std::to_string(Protocol().m_chatTicketNumber) + "|" +
                          std::to_string(Protocol().m_welcomeReceived);
        return all;
    }
    std::vector<std::pair<RHXu8, RHXu8>> SentKinds()
    {
        std::vector<std::pair<RHXu8, RHXu8>> kinds;
        for (const ClientFrame& frame : m_object->SentFrames())
            kinds.emplace_back(frame.body.size() >= 2 ? frame.body[0] : 0xFF, frame.body.size() >= 2 ? frame.body[1] : 0xFF);
        return kinds;
    }
};
} // namespace

TEST_F(ChatDispatchTest, keepAliveAndChallengeAreAnsweredAtOnce)
{
    AdvanceGameTimeMs((0x37u - GetGameTimeMs()) & 0xFFu);
    Receive(ServerFrame(15, 0, {}));
    Bytes challenge(16);
    for (int i = 0; i < 16; ++i)
        challenge[static_cast<std::size_t>(i)] = static_cast<RHXu8>(0x27 + i * 7);
    Receive(ServerFrame(15, 4, challenge));
    // A challenge shorter than 16 bytes is dropped.
    Receive(ServerFrame(15, 4, Bytes(15, 1)));

    const std::vector<ClientFrame> frames = m_object->SentFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].mainType, 15);
    EXPECT_EQ(frames[0].subType, 1);
    EXPECT_EQ(frames[0].tick, 0x37);
    EXPECT_EQ(frames[0].bodyLength, 0u);
    EXPECT_EQ(frames[1].subType, 5);
    const unsigned char* digest = GetMD5(reinterpret_cast<const char*>(challenge.data()), 16);
    EXPECT_EQ(frames[1].body, Bytes(digest, digest + 16));
}

TEST_F(ChatDispatchTest, theConnectedMessageSetsTheFlagAndCallsTheOwner)
{
    Protocol().m_connected = false;
    Receive(ServerFrame(15, 6, {}));
    EXPECT_TRUE(Protocol().m_connected);
    EXPECT_STREQ(Con::getVariable("$connectedCalls"), "1");
}

TEST_F(ChatDispatchTest, noticesReachTheChatWindowsWithTheirColours)
{
    const std::string longName(120, 'n');
    const struct
    {
        const char* name;
        Bytes frame;
        std::vector<std::string> calls;
    } cases[] = {
        {"15/23 coloured notice", EnvelopeFrame(15, 23, ChatBodyWriter().U8(0x10).U8(0x20).U8(0x30).String("hello").Data()),
         {"system:FF302010:hello", "slip:hello"}},
        {"15/25 coloured notice", EnvelopeFrame(15, 25, ChatBodyWriter().U8(1).U8(2).U8(3).String("x").Data()),
         {"system:FF030201:x", "slip:x"}},
        {"15/26 notice", EnvelopeFrame(15, 26, ChatBodyWriter().String("news").Data()), {"system:FF1E28C8:news"}},
        {"15/28 plain notice", EnvelopeFrame(15, 28, ChatBodyWriter().String("plain").Data()),
         {"line:plain", "slip:plain"}},
        {"15/26 with a text longer than its field",
         EnvelopeFrame(15, 26, ChatBodyWriter().String(std::string(150, 't')).Data()),
         {"system:FF1E28C8:" + std::string(109, 't')}},
        {"0/9 member online", EnvelopeFrame(0, 9, ChatBodyWriter().String("Bob").U8(3).Data()),
         {"notice:Legion member Bob get online"}},
        {"0/9 member offline after a long name",
         EnvelopeFrame(0, 9, ChatBodyWriter().String(longName).U8(4).Data()),
         // The text is formatted into 100 bytes: the name fills it and the state text is cut.
         {"notice:Legion member " + std::string(85, 'n')}},
        {"0/9 other state", EnvelopeFrame(0, 9, ChatBodyWriter().String("Bob").U8(5).Data()), {}},
        {"0/21 report sent", EnvelopeFrame(0, 21, {0}), {"notice:The message has been sent to GM."}},
        {"0/21 failure", EnvelopeFrame(0, 21, {57}), {"notice:No GM online now, please try later."}},
        {"0/21 code above 80", EnvelopeFrame(0, 21, {200}), {"notice:Unknown error."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_sink.m_calls.clear();
        Receive(c.frame);
        EXPECT_EQ(m_sink.m_calls, c.calls);
    }
    EXPECT_TRUE(m_object->m_sent.empty());
}

TEST_F(ChatDispatchTest, theChatTicketIsStoredAndAnsweredWithTheChatLogin)
{
    Bytes key(16);
    for (int i = 0; i < 16; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<RHXu8>(i * 3);
    Receive(EnvelopeFrame(12, 1, ChatBodyWriter().U8(1).U32(5).Raw(key).U8(7).Data()));
    EXPECT_EQ(Protocol().m_chatTicketNumber, -1);
    EXPECT_TRUE(m_object->m_sent.empty());

    Receive(EnvelopeFrame(12, 1, ChatBodyWriter().U8(0).U32(0x1234).Raw(key).U8(7).Data()));
    EXPECT_EQ(Protocol().m_chatTicketNumber, 0x1234);
    EXPECT_EQ(Bytes(Protocol().m_chatTicketKey, Protocol().m_chatTicketKey + 16), key);
    EXPECT_EQ(Protocol().m_ticketByte, 7);
    EXPECT_EQ(SentKinds(), (std::vector<std::pair<RHXu8, RHXu8>>{{12, 4}, {12, 2}}));
}

TEST_F(ChatDispatchTest, theWelcomeIsShownAndFollowedByTheListRequests)
{
    Receive(EnvelopeFrame(12, 3, ChatBodyWriter().U8(0).U32(0).String("Welcome!").Data()));
    EXPECT_TRUE(Protocol().m_welcomeReceived);
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"system:FF1E28C8:Welcome!", "slip:Welcome!"}));
    const std::vector<std::pair<RHXu8, RHXu8>> requests = {{11, 2}, {9, 5}, {9, 2}};
    EXPECT_EQ(SentKinds(), requests);

    // A failing status shows nothing but still asks for the lists.
    m_object->m_sent.clear();
    m_sink.m_calls.clear();
    Protocol().m_welcomeReceived = false;
    Receive(EnvelopeFrame(12, 3, {4}));
    EXPECT_FALSE(Protocol().m_welcomeReceived);
    EXPECT_TRUE(m_sink.m_calls.empty());
    EXPECT_EQ(SentKinds(), requests);
}

TEST_F(ChatDispatchTest, storedMessagesAreHandledAndAlwaysAcknowledged)
{
    const Bytes notice = ChatBodyWriter().String("later").Data();
    auto stored = [](RHXu32 id, RHXu8 category, RHXu8 kind, const Bytes& payload) {
        return ChatBodyWriter()
            .U8(0)
            .U32(id)
            .U32(0)
            .U8(category)
            .U8(kind)
            .U32(static_cast<RHXu32>(payload.size()))
            .Raw(payload)
            .Data();
    };
    Receive(EnvelopeFrame(1, 1, stored(0x51, 15, 26, notice)));
    EXPECT_EQ(m_sink.m_calls, std::vector<std::string>{"system:FF1E28C8:later"});
    std::vector<ClientFrame> frames = m_object->SentFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Hex(frames[0].body), Hex(Envelope(1, 2, {0x51, 0, 0, 0})));
    EXPECT_EQ(Hex(frames[1].body), Hex(Envelope(1, 0, {})));

    // A stored message inside a stored message is handled again and acknowledged again.
    m_object->m_sent.clear();
    m_sink.m_calls.clear();
    Receive(EnvelopeFrame(1, 1, stored(0x60, 1, 1, stored(0x61, 15, 26, notice))));
    EXPECT_EQ(m_sink.m_calls.size(), 1u);
    frames = m_object->SentFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].body[8], 0x61);
    EXPECT_EQ(frames[2].body[8], 0x60);

    // A payload larger than the text buffer is not handled, but the queue still moves on.
    m_object->m_sent.clear();
    m_sink.m_calls.clear();
    Receive(EnvelopeFrame(1, 1, stored(0x70, 15, 26, ChatBodyWriter().String(std::string(2100, 'z')).Data())));
    EXPECT_TRUE(m_sink.m_calls.empty());
    EXPECT_EQ(SentKinds(), (std::vector<std::pair<RHXu8, RHXu8>>{{1, 2}, {1, 0}}));

    // So is a payload that runs past the message.
    m_object->m_sent.clear();
    Bytes shortPayload = stored(0x71, 15, 26, notice);
    shortPayload.pop_back();
    Receive(EnvelopeFrame(1, 1, shortPayload));
    EXPECT_TRUE(m_sink.m_calls.empty());
    EXPECT_EQ(SentKinds(), (std::vector<std::pair<RHXu8, RHXu8>>{{1, 2}, {1, 0}}));

    // A failing status gets no acknowledgement.
    m_object->m_sent.clear();
    Receive(EnvelopeFrame(1, 1, {3}));
    EXPECT_TRUE(m_object->m_sent.empty());
}

TEST_F(ChatDispatchTest, theRedirectIsFollowedOnlyForTheOwnAccountAndAListedCharacter)
{
    auto redirect = [](const std::string& account, RHXu32 id) {
        return ServerFrame(2, 18, ChatBodyWriter().U8(0).String(account).U32(id).String("10.0.0.1:5000").Data());
    };
    Receive(redirect("other", 77));
    Receive(redirect("tester", 78));
    EXPECT_TRUE(m_host.m_mapServerConnects.empty());
    EXPECT_TRUE(m_host.m_selections.empty());
    Receive(redirect("TESTER", 77));
    EXPECT_EQ(m_host.m_selections, std::vector<RHXu32>{77});
    EXPECT_EQ(m_host.m_mapServerConnects, std::vector<std::string>{"10.0.0.1:5000"});

    const std::pair<RHXu8, const char*> failures[] = {
        {65, "Failed to connect to correct game server."},
        {66, "Apply to modify character or legion name."},
        {3, "Unknown error."},
    };
    for (const auto& [status, text] : failures)
    {
        Receive(ServerFrame(2, 18, {status}));
        EXPECT_STREQ(Con::getVariable("$zoneFail"), text);
    }
    EXPECT_EQ(m_host.m_mapServerConnects.size(), 1u);
}

TEST_F(ChatDispatchTest, aMessageCutShortAnywhereIsDroppedWhole)
{
    Bytes key(16, 9);
    const struct
    {
        const char* name;
        RHXu8 mainType, subType, category, kind;
        Bytes body;
    } layouts[] = {
        {"15/4", 15, 4, 0, 0, Bytes(16, 1)},
        {"2/18", 2, 18, 0, 0, ChatBodyWriter().U8(0).String("tester").U32(77).String("1.2.3.4:5").Data()},
        {"12/1", 2, 0x81, 12, 1, ChatBodyWriter().U8(0).U32(5).Raw(key).U8(1).Data()},
        {"12/3", 2, 0x81, 12, 3, ChatBodyWriter().U8(0).U32(0).String("hi").Data()},
        {"15/23", 2, 0x81, 15, 23, ChatBodyWriter().U8(1).U8(2).U8(3).String("hi").Data()},
        {"15/28", 2, 0x81, 15, 28, ChatBodyWriter().String("hi").Data()},
        {"0/9", 2, 0x81, 0, 9, ChatBodyWriter().String("Bob").U8(3).Data()},
        {"0/21", 2, 0x81, 0, 21, {0}},
        {"1/1", 2, 0x81, 1, 1, ChatBodyWriter().U8(0).U32(1).U32(0).U8(15).U8(28).U32(0).Data()},
    };
    const std::string before = Effects();
    for (const auto& layout : layouts)
    {
        for (std::size_t cut = 0; cut < layout.body.size(); ++cut)
        {
            SCOPED_TRACE(std::string(layout.name) + " cut at " + std::to_string(cut));
            const Bytes part(layout.body.begin(), layout.body.begin() + static_cast<std::ptrdiff_t>(cut));
            if (layout.subType == 0x81)
            {
                // Cut inside the payload, with a length that says so...
                Receive(EnvelopeFrame(layout.category, layout.kind, part));
                // ...and with the full payload length but the frame ending early.
                Bytes envelope = Envelope(layout.category, layout.kind, layout.body);
                envelope.resize(8 + cut);
                Receive(ServerFrame(2, 0x81, envelope));
            }
            else
            {
                Receive(ServerFrame(layout.mainType, layout.subType, part));
            }
            EXPECT_EQ(Effects(), before);
        }
    }
    // An envelope header cut short.
    Receive(ServerFrame(2, 0x81, {15, 28, 0}));
    EXPECT_EQ(Effects(), before);
}

TEST_F(ChatDispatchTest, badStringCountsDropTheMessage)
{
    const std::string before = Effects();
    const Bytes bodies[] = {
        ChatBodyWriter().CountedBytes(-1, "abc").Data(),
        ChatBodyWriter().CountedBytes(-32768, "abc").Data(),
        ChatBodyWriter().CountedBytes(4, "abc").Data(),
        ChatBodyWriter().CountedBytes(30000, "abc").Data(),
    };
    for (const Bytes& body : bodies)
    {
        SCOPED_TRACE(Hex(body));
        Receive(EnvelopeFrame(15, 28, body));
        Receive(EnvelopeFrame(15, 26, body));
        EXPECT_EQ(Effects(), before);
    }
}

TEST_F(ChatDispatchTest, unknownMainSubCategoryAndKindAreIgnored)
{
    const std::string before = Effects();
    const Bytes frames[] = {
        ServerFrame(7, 0, {1, 2, 3}),
        ServerFrame(15, 2, {}),
        ServerFrame(2, 99, {1, 2, 3}),
        EnvelopeFrame(4, 1, {1}),
        EnvelopeFrame(200, 1, {1}),
        EnvelopeFrame(15, 99, {1}),
        EnvelopeFrame(12, 77, {0}),
        EnvelopeFrame(0, 15, {}),
        EnvelopeFrame(1, 3, {1}),
    };
    for (const Bytes& frame : frames)
    {
        SCOPED_TRACE(Hex(frame));
        Receive(frame);
        EXPECT_EQ(Effects(), before);
    }
}

TEST_F(ChatDispatchTest, mainTwoBodiesAreDecipheredInPlaceAndMainFifteenNever)
{
    const Bytes body = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    Bytes frame = ServerFrame(2, 99, body);
    ASSERT_NE(Bytes(frame.begin() + 9, frame.end()), body);
    Protocol().Dispatch(frame.data());
    EXPECT_EQ(Bytes(frame.begin() + 9, frame.end()), body);

    Bytes control = ServerFrame(15, 99, body);
    Protocol().Dispatch(control.data());
    EXPECT_EQ(Bytes(control.begin() + 9, control.end()), body);
}
