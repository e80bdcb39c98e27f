// The stand-in server's account and chat flows in process, with a test-side client built from the
// message layouts, including what a client may send wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PeerSessions.h"
#include "PeerTestSupport.h"

using namespace PeerTest;

namespace
{
Bytes Str(const std::string& text)
{
    return ChatBodyWriter().String(text).Data();
}

Bytes U32(RHXu32 value)
{
    return ChatBodyWriter().U32(value).Data();
}

// The frame with another tick byte: its body is then deciphered with the wrong key.
Bytes WithTick(Bytes frame, RHXu8 tick)
{
    frame[1] = tick;
    return frame;
}

Bytes ChatEnvelopeFrame(RHXu8 category, RHXu8 kind, const Bytes& payload)
{
    return ClientFrameBytes(12, 0x81, ChatBodyWriter().Envelope(category, kind, payload).Data());
}

class PeerSessionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        PeerScenario& s = m_world.scenario;
        s.mapPort = 28010;
        s.welcome = "Hello there";
        s.echoName = "Echo";
        s.startMapId = "1001";
        s.startMapName = "Sample Plain";
        PeerAccount account;
        account.name = "sample";
        account.password = "Secret";
        account.deletePassword = "delete";
        account.loginValues[0] = 0x1001;
        account.loginValues[1] = 0x2001;
        s.accounts.push_back(account);
        account.name = "banned";
        account.loginStatus = 6;
        s.accounts.push_back(account);
        for (RHXu32 id : {101u, 102u})
        {
            PeerCharacter character;
            character.id = id;
            character.account = "sample";
            character.name = id == 101 ? "Aster" : "Briar";
            character.mapIdText = "1001";
            character.mapName = "Sample Plain";
            s.characters.push_back(character);
        }
        m_world.chatPort = 5000;
        m_world.random = [this](RHXu8* bytes, std::size_t length) {
            for (std::size_t i = 0; i < length; ++i)
                bytes[i] = static_cast<RHXu8>(m_randomByte++);
        };
        m_world.tick = [] { return static_cast<RHXu8>(0x33); };
        m_world.log = [this](const std::string& line) { m_log.push_back(line); };
    }

    // Everything the session wrote since the last call.
    static std::vector<ServerMessage> Take(PeerSession& session)
    {
        std::vector<ServerMessage> messages = ReadServerFrames(session.Output());
        session.Output().clear();
        return messages;
    }
    static void Feed(PeerSession& session, const Bytes& bytes) { session.Receive(bytes.data(), bytes.size()); }

    // 15/3, then the answer to the challenge; the session then says 15/6.
    void Verify(PeerSession& session)
    {
        Feed(session, ClientFrameBytes(15, 3, {}));
        std::vector<ServerMessage> challenge = Take(session);
        ASSERT_EQ(challenge.size(), 1u);
        ASSERT_EQ(challenge[0].subType, 4);
        Feed(session, ClientFrameBytes(15, 5, Md5Of(challenge[0].body)));
        const std::vector<ServerMessage> connected = Take(session);
        ASSERT_EQ(connected.size(), 1u);
        EXPECT_EQ(connected[0].mainType, 15);
        EXPECT_EQ(connected[0].subType, 6);
        ASSERT_TRUE(session.Verified());
    }
    Bytes Login(const std::string& account, const std::string& password)
    {
        return ClientFrameBytes(4, 7, Concat({{6}, Str(account), Md5Of(password)}));
    }
    Bytes LoginValues() { return Concat({U32(0x1001), U32(0x2001)}); }
    Bytes Query() { return ClientFrameBytes(8, 9, Concat({{6, 0}, Str("sample"), LoginValues()})); }
    void LogIn(PeerAccountSession& session)
    {
        Verify(session);
        Feed(session, Login("sample", "Secret"));
        const std::vector<ServerMessage> answer = Take(session);
        ASSERT_EQ(answer.size(), 1u);
        ASSERT_EQ(answer[0].body.at(0), 2);
    }
    // The chat flow up to the welcome; the ticket key is what the fixture's random source gives.
    void ChatLogIn(PeerChatSession& session, RHXu32 characterId, const std::string& name, const std::string& password,
                   std::vector<ServerMessage>* answers = nullptr)
    {
        Verify(session);
        Feed(session, ChatEnvelopeFrame(12, 0, Concat({U32(characterId), {12, 0}, U32(1001)})));
        std::vector<ServerMessage> ticket = Take(session);
        ASSERT_EQ(ticket.size(), 1u);
        const Bytes payload = EnvelopePayload(ticket[0], 12, 1);
        ASSERT_EQ(payload.size(), 22u);
        ASSERT_EQ(payload[0], 0);
        const Bytes number(payload.begin() + 1, payload.begin() + 5);
        const Bytes key(payload.begin() + 5, payload.begin() + 21);
        Feed(session, ChatEnvelopeFrame(12, 4, Concat({U32(0), Str(name), {3}})));
        Bytes proofInput = Concat({key, TextBytes("ZevChatServiceBanner01"), {0}});
        Feed(session, ChatEnvelopeFrame(12, 2, Concat({number, Md5Of(proofInput), Md5Of(password), {3}})));
        std::vector<ServerMessage> welcome = Take(session);
        if (answers)
            *answers = welcome;
    }

    PeerWorld m_world;
    std::vector<std::string> m_log;
    int m_randomByte = 0x40;
};
} // namespace

TEST_F(PeerSessionTest, theChallengeIsSentOnTheNoticeAndItsDigestLetsTheClientIn)
{
    PeerAccountSession session(m_world, 1);
    Feed(session, ClientFrameBytes(15, 3, {}));
    const std::vector<ServerMessage> challenge = Take(session);
    ASSERT_EQ(challenge.size(), 1u);
    Bytes expected(16);
    for (int i = 0; i < 16; ++i)
        expected[static_cast<std::size_t>(i)] = static_cast<RHXu8>(0x40 + i);
    EXPECT_EQ(challenge[0].body, expected);
    // A wrong answer closes the connection.
    PeerAccountSession wrong(m_world, 2);
    Feed(wrong, ClientFrameBytes(15, 3, {}));
    Take(wrong);
    Feed(wrong, ClientFrameBytes(15, 5, Md5Of(std::string("not the challenge"))));
    EXPECT_TRUE(wrong.Closing());
    EXPECT_TRUE(Take(wrong).empty());
}

TEST_F(PeerSessionTest, loginsAreAcceptedOrRefusedByTheScenario)
{
    struct Case
    {
        const char* account;
        const char* password;
        RHXu8 status;
    };
    const Case cases[] = {{"SAMPLE", "Secret", 2}, {"sample", "secret", 3}, {"nobody", "Secret", 4}, {"banned", "Secret", 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.account + std::string("/") + c.password);
        PeerAccountSession session(m_world, 1);
        Verify(session);
        Feed(session, Login(c.account, c.password));
        const std::vector<ServerMessage> answer = Take(session);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].mainType, 2);
        EXPECT_EQ(answer[0].subType, 8);
        if (c.status != 2)
        {
            EXPECT_EQ(answer[0].body, (Bytes{c.status}));
            continue;
        }
        const Bytes expected = Concat({{2}, LoginValues(), {1}, Str("1"), Str("Sample Server"), Str("127.0.0.1:28010"),
                                       Str("127.0.0.1:5000"), {0, 0}});
        EXPECT_EQ(answer[0].body, expected);
    }
    // No log line carries the password.
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find("Secret"), std::string::npos) << line;
}

TEST_F(PeerSessionTest, theCharacterListFollowsTheQueueFramesOnce)
{
    m_world.scenario.queueLength = 2;
    PeerAccountSession session(m_world, 1);
    LogIn(session);
    Feed(session, Query());
    std::vector<ServerMessage> answers = Take(session);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].body, (Bytes{20, 2, 0}));
    EXPECT_EQ(answers[1].body, (Bytes{20, 1, 0}));
    EXPECT_EQ(answers[2].subType, 10);
    EXPECT_EQ(answers[2].body.at(0), 0);
    EXPECT_EQ(answers[2].body.at(1), 2);
    Feed(session, Query());
    answers = Take(session);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].body.at(1), 2);
}

TEST_F(PeerSessionTest, createDeleteRenameAndRedirectChangeTheListOrRefuse)
{
    PeerAccountSession session(m_world, 1);
    LogIn(session);
    auto create = [&](const std::string& name, const std::string& password) {
        Bytes record(56, 0);
        std::copy(name.begin(), name.end(), record.begin() + 20);
        Feed(session, ClientFrameBytes(8, 12, Concat({Md5Of(password), LoginValues(), record})));
        return Take(session);
    };
    EXPECT_EQ(create("briar", "Secret").at(0).body, (Bytes{12}));
    EXPECT_EQ(create("Cedar", "wrong").at(0).body, (Bytes{3}));
    EXPECT_EQ(create("", "Secret").at(0).body, (Bytes{13}));
    EXPECT_EQ(create("Cedar", "Secret").at(0).body, Concat({{0}, U32(103), Str("1001"), Str("Sample Plain")}));
    ASSERT_NE(m_world.scenario.FindCharacter(103), nullptr);

    auto remove = [&](RHXu32 id, const std::string& password) {
        Feed(session, ClientFrameBytes(8, 14, Concat({Str("sample"), U32(id), Md5Of(password), LoginValues()})));
        return Take(session).at(0);
    };
    const ServerMessage refused = remove(103, "Secret");
    EXPECT_EQ(refused.subType, 15);
    EXPECT_EQ(refused.body, Concat({{16}, U32(103)}));
    EXPECT_EQ(remove(999, "delete").body, Concat({{10}, U32(999)}));
    EXPECT_EQ(remove(103, "delete").body, Concat({{0}, U32(103)}));
    EXPECT_EQ(m_world.scenario.FindCharacter(103), nullptr);
    // Ids are not given twice.
    EXPECT_EQ(create("Cedar", "Secret").at(0).body.at(1), 104);

    Feed(session, ClientFrameBytes(8, 19, Concat({{1}, U32(101), Str("Briar")})));
    EXPECT_EQ(Take(session).at(0).body, Concat({{68}, U32(101), {1, 0}, Str("Briar")}));
    Feed(session, ClientFrameBytes(8, 19, Concat({{1}, U32(101), Str("Dahlia")})));
    EXPECT_EQ(Take(session).at(0).body, Concat({{0}, U32(101), {1, 0}, Str("Dahlia")}));
    EXPECT_EQ(m_world.scenario.FindCharacter(101)->name, "Dahlia");

    Feed(session, ClientFrameBytes(8, 17, Concat({Str("sample"), U32(101)})));
    EXPECT_EQ(Take(session).at(0).body, Concat({{0}, Str("sample"), U32(101), Str("127.0.0.1:28010")}));
    Feed(session, ClientFrameBytes(8, 17, Concat({Str("sample"), U32(555)})));
    EXPECT_EQ(Take(session).at(0).body, (Bytes{65}));

    // The list's count byte is signed: the 128th character is refused as a full account.
    for (std::size_t i = m_world.scenario.CharacterCount("sample"); i < 127; ++i)
        ASSERT_EQ(create("Filler" + std::to_string(i), "Secret").at(0).body.at(0), 0);
    EXPECT_EQ(create("OneTooMany", "Secret").at(0).body, (Bytes{11}));
}

TEST_F(PeerSessionTest, outOfOrderAndUnknownMessagesAreLoggedAndIgnored)
{
    struct Case
    {
        const char* name;
        bool verify;
        Bytes frame;
        const char* logged;
    };
    const Case cases[] = {
        {"login before the challenge", false, Login("sample", "Secret"), "the challenge was not answered"},
        {"list before the login", true, Query(), "no account is logged in"},
        {"unknown main type", true, ClientFrameBytes(7, 1, {1, 2}), "not a client main type"},
        {"unknown control type", true, ClientFrameBytes(15, 9, {}), "unknown type"},
        {"unknown account type", true, ClientFrameBytes(8, 99, {1}), "unknown type"},
        {"short login", true, ClientFrameBytes(4, 7, {6, 5, 0, 'a'}), "malformed"},
        {"login with a wrong cipher", true, WithTick(Login("sample", "Secret"), 0x11), "malformed"},
        {"login without its mark byte", true, ClientFrameBytes(4, 7, Concat({{7}, Str("sample"), Md5Of("Secret")})),
         "malformed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PeerAccountSession session(m_world, 1);
        if (c.verify)
            Verify(session);
        m_log.clear();
        Feed(session, c.frame);
        EXPECT_TRUE(Take(session).empty());
        EXPECT_FALSE(session.Closing());
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find(c.logged), std::string::npos) << m_log[0];
        // The connection stays usable.
        Feed(session, ClientFrameBytes(15, 3, {}));
        EXPECT_EQ(Take(session).size(), 1u);
    }
}

TEST_F(PeerSessionTest, brokenStreamsAndTooManyFramesCloseTheConnection)
{
    PeerAccountSession garbage(m_world, 1);
    Feed(garbage, Bytes{0x00, 0x01});
    EXPECT_TRUE(garbage.Closing());
    PeerAccountSession oversized(m_world, 2);
    Feed(oversized, RawFrame(15, 3, {}, 20471));
    EXPECT_TRUE(oversized.Closing());
    PeerAccountSession busy(m_world, 3);
    Bytes many;
    for (RHXu32 i = 0; i <= PeerSession::kMaxFrames; ++i)
    {
        const Bytes frame = ClientFrameBytes(15, 1, {});
        many.insert(many.end(), frame.begin(), frame.end());
    }
    Feed(busy, many);
    EXPECT_TRUE(busy.Closing());
}

TEST_F(PeerSessionTest, keepAlivesGoOutAndAnUnansweredOneCloses)
{
    PeerAccountSession session(m_world, 1);
    session.KeepAliveDue();
    EXPECT_TRUE(Take(session).empty()); // not before the challenge was answered
    Verify(session);
    session.KeepAliveDue();
    std::vector<ServerMessage> sent = Take(session);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mainType, 15);
    EXPECT_EQ(sent[0].subType, 0);
    Feed(session, ClientFrameBytes(15, 1, {}));
    session.KeepAliveDue();
    EXPECT_FALSE(session.Closing());
    session.KeepAliveDue();
    EXPECT_TRUE(session.Closing());
}

TEST_F(PeerSessionTest, theChatLoginWelcomesAGoodProofOnly)
{
    PeerChatSession good(m_world, 1);
    std::vector<ServerMessage> answers;
    ChatLogIn(good, 101, "aster", "SECRET", &answers);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(EnvelopePayload(answers[0], 12, 3), Concat({{0}, U32(0), Str("Hello there")}));
    EXPECT_TRUE(good.Welcomed());
    EXPECT_EQ(good.Name(), "Aster");

    struct Case
    {
        const char* name;
        RHXu32 character;
        const char* characterName;
        const char* password;
    };
    const Case cases[] = {{"password not upper-cased", 101, "Aster", "Secret"},
                          {"another character's name", 101, "Briar", "SECRET"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PeerChatSession bad(m_world, 2);
        ChatLogIn(bad, c.character, c.characterName, c.password, &answers);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(EnvelopePayload(answers[0], 12, 3), (Bytes{3}));
        EXPECT_FALSE(bad.Welcomed());
        // Lines before the welcome are not taken.
        m_log.clear();
        Feed(bad, ChatEnvelopeFrame(0, 5, Concat({U32(1001), Str("Aster"), Str("hi"), U32(0)})));
        EXPECT_TRUE(Take(bad).empty());
        EXPECT_TRUE(Take(good).empty());
        EXPECT_NE(m_log.at(0).find("not logged in"), std::string::npos);
    }
    PeerChatSession unknown(m_world, 3);
    Verify(unknown);
    Feed(unknown, ChatEnvelopeFrame(12, 0, Concat({U32(999), {1, 0}, U32(1001)})));
    EXPECT_EQ(EnvelopePayload(Take(unknown).at(0), 12, 1), (Bytes{10}));
    // A start whose map id is not the character's map is refused the same way.
    m_log.clear();
    Feed(unknown, ChatEnvelopeFrame(12, 0, Concat({U32(101), {1, 0}, U32(0)})));
    EXPECT_EQ(EnvelopePayload(Take(unknown).at(0), 12, 1), (Bytes{10}));
    EXPECT_NE(m_log.at(0).find("map 0 is not the character's map 1001"), std::string::npos);
    // An envelope whose length does not match its body is dropped.
    m_log.clear();
    Bytes body = ChatBodyWriter().Envelope(12, 0, Concat({U32(101), {1, 0}, U32(1001)})).Data();
    body[4] = 5;
    Feed(unknown, ClientFrameBytes(12, 0x81, body));
    EXPECT_TRUE(Take(unknown).empty());
    EXPECT_NE(m_log.at(0).find("length does not match"), std::string::npos);
}

TEST_F(PeerSessionTest, welcomeRequestsLinesAndWhispersReachTheirClients)
{
    PeerChatSession aster(m_world, 1);
    PeerChatSession briar(m_world, 2);
    ChatLogIn(aster, 101, "Aster", "SECRET");
    ChatLogIn(briar, 102, "Briar", "SECRET");

    Feed(aster, ChatEnvelopeFrame(11, 2, {}));
    Feed(aster, ChatEnvelopeFrame(9, 5, {}));
    Feed(aster, ChatEnvelopeFrame(9, 2, {}));
    std::vector<ServerMessage> lists = Take(aster);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(EnvelopePayload(lists[0], 9, 7), Concat({{0, 1}, U32(1), {1}, Str("My Friend")}));
    EXPECT_EQ(EnvelopePayload(lists[1], 9, 4), (Bytes{0, 0}));

    // A map line (kind 5) is echoed to both as 0/6 under the sender's logged-in name.
    Feed(aster, ChatEnvelopeFrame(0, 5, Concat({U32(1001), Str("Someone"), Str("hello map"), U32(0)})));
    const Bytes mapLine = Concat({Str("Aster"), Str(""), Str("hello map")});
    EXPECT_EQ(EnvelopePayload(Take(aster).at(0), 0, 6), mapLine);
    EXPECT_EQ(EnvelopePayload(Take(briar).at(0), 0, 6), mapLine);
    struct Kind
    {
        RHXu8 sent;
        RHXu8 received;
        Bytes payload;
    };
    const Kind kinds[] = {
        {3, 4, Concat({Str("Aster"), Str(""), Str("t"), U32(1)})},
        {7, 8, Concat({Str("Aster"), Str(""), Str("t"), U32(1)})},
        {10, 11, Concat({{1}, Str("Aster"), Str(""), Str("t")})},
    };
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.sent);
        Feed(aster, ChatEnvelopeFrame(0, kind.sent, Concat({U32(7), Str("Aster"), Str("t"), U32(1)})));
        EXPECT_EQ(EnvelopePayload(Take(aster).at(0), 0, kind.received), kind.payload);
        EXPECT_EQ(Take(briar).size(), 1u);
    }

    // A whisper to another chat client: 0/2 to the sender, 0/1 to the receiver.
    Feed(aster, ChatEnvelopeFrame(0, 0, Concat({U32(0), Str("briar"), Str("psst")})));
    EXPECT_EQ(EnvelopePayload(Take(aster).at(0), 0, 2), Concat({U32(0), Str("Aster"), Str("briar"), Str("psst")}));
    EXPECT_EQ(EnvelopePayload(Take(briar).at(0), 0, 1), Concat({U32(0), Str("Aster"), Str("Briar"), Str("psst")}));
    // A whisper to the echo name comes back from it.
    Feed(aster, ChatEnvelopeFrame(0, 0, Concat({U32(0), Str("Echo"), Str("ping")})));
    const std::vector<ServerMessage> echo = Take(aster);
    ASSERT_EQ(echo.size(), 2u);
    EXPECT_EQ(EnvelopePayload(echo[1], 0, 1), Concat({U32(0), Str("Echo"), Str("Aster"), Str("ping")}));
    EXPECT_TRUE(Take(briar).empty());
}

TEST_F(PeerSessionTest, friendRequestsListsStatesAndChanges)
{
    auto aster = std::make_unique<PeerChatSession>(m_world, 1);
    auto briar = std::make_unique<PeerChatSession>(m_world, 2);
    ChatLogIn(*aster, 101, "Aster", "SECRET");
    ChatLogIn(*briar, 102, "Briar", "SECRET");
    Take(*aster);
    Take(*briar);
    // Unknown names, the own name and a black-list add that succeeds at once.
    Feed(*aster, ChatEnvelopeFrame(5, 0, Concat({U32(0), Str("Nobody"), U32(1), {0}})));
    Feed(*aster, ChatEnvelopeFrame(5, 0, Concat({U32(0), Str("aster"), U32(1), {0}})));
    std::vector<ServerMessage> answers = Take(*aster);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(EnvelopePayload(answers[0], 5, 1), Concat({{37}, U32(0), Str("Nobody"), {0}}));
    // A friend request goes to its target, whose acceptance adds the entry for the requester.
    Feed(*aster, ChatEnvelopeFrame(5, 0, Concat({U32(0), Str("briar"), U32(1), {0}})));
    EXPECT_TRUE(Take(*aster).empty());
    const std::vector<ServerMessage> asked = Take(*briar);
    ASSERT_EQ(asked.size(), 1u);
    const Bytes request = EnvelopePayload(asked[0], 5, 2);
    EXPECT_EQ(request, Concat({U32(500), Str("Aster"), U32(0), {0, 0}}));
    Feed(*briar, ChatEnvelopeFrame(5, 3, Concat({U32(500), {46}, U32(0), {0, 0}})));
    answers = Take(*aster);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(EnvelopePayload(answers[0], 5, 1), Concat({{0}, U32(1), Str("Briar"), {0}, U32(1)}));
    // The same request again: already a friend; the answer to a taken request is ignored.
    Feed(*aster, ChatEnvelopeFrame(5, 0, Concat({U32(0), Str("Briar"), U32(1), {1}})));
    EXPECT_EQ(EnvelopePayload(Take(*aster).at(0), 5, 1), Concat({{39}, U32(0), Str("Briar"), {1}}));
    Feed(*briar, ChatEnvelopeFrame(5, 3, Concat({U32(500), {46}, U32(0), {0, 0}})));
    EXPECT_TRUE(Take(*aster).empty());

    // The list page, the online states and the details.
    Feed(*aster, ChatEnvelopeFrame(9, 2, {}));
    Feed(*aster, ChatEnvelopeFrame(6, 2, {}));
    Feed(*aster, ChatEnvelopeFrame(9, 0, U32(1)));
    Feed(*aster, ChatEnvelopeFrame(9, 0, U32(9)));
    answers = Take(*aster);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(EnvelopePayload(answers[0], 9, 4),
              Concat({{0, 1}, U32(1), U32(102), Str("Briar"), {0}, U32(0), U32(1), {0}, {1, 0}, U32(1001)}));
    EXPECT_EQ(EnvelopePayload(answers[1], 6, 4), Concat({{1}, U32(1), {3}}));
    EXPECT_EQ(EnvelopePayload(answers[2], 9, 1), Concat({{0}, U32(1), U32(102), Str("Briar"), {0, 3}, U32(0), U32(0),
                                                         {0}, Str(""), {1, 0}, U32(1001)}));
    EXPECT_EQ(EnvelopePayload(answers[3], 9, 1), (Bytes{1}));

    // Briar leaves and comes back: Aster hears 6/1 offline, then online.
    briar.reset();
    EXPECT_EQ(EnvelopePayload(Take(*aster).at(0), 6, 1), Concat({U32(1), {4}}));
    briar = std::make_unique<PeerChatSession>(m_world, 3);
    ChatLogIn(*briar, 102, "Briar", "SECRET");
    EXPECT_EQ(EnvelopePayload(Take(*aster).at(0), 6, 1), Concat({U32(1), {3}}));

    // Moved to the black list, then removed; unknown ids get status 1.
    Feed(*aster, ChatEnvelopeFrame(5, 13, Concat({U32(1), U32(0)})));
    Feed(*aster, ChatEnvelopeFrame(5, 5, Concat({U32(1), {1}})));
    Feed(*aster, ChatEnvelopeFrame(5, 5, Concat({U32(1), {1}})));
    Feed(*aster, ChatEnvelopeFrame(5, 13, Concat({U32(1), U32(1)})));
    answers = Take(*aster);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(EnvelopePayload(answers[0], 5, 14), Concat({{0}, U32(1), U32(0)}));
    EXPECT_EQ(EnvelopePayload(answers[1], 5, 6), Concat({{0}, U32(1), {1}}));
    EXPECT_EQ(EnvelopePayload(answers[2], 5, 6), Concat({{1}, U32(1), {1}}));
    EXPECT_EQ(EnvelopePayload(answers[3], 5, 14), Concat({{1}, U32(1), U32(1)}));
    // A refused request reaches the requester with its code; an offline target is 37.
    Take(*briar);
    Feed(*aster, ChatEnvelopeFrame(5, 0, Concat({U32(0), Str("Briar"), U32(1), {0}})));
    const Bytes second = EnvelopePayload(Take(*briar).at(0), 5, 2);
    Feed(*briar, ChatEnvelopeFrame(5, 3, Concat({Bytes(second.begin(), second.begin() + 4), {42}, U32(0), {0, 0}})));
    EXPECT_EQ(EnvelopePayload(Take(*aster).at(0), 5, 1), Concat({{42}, U32(0), Str("Briar"), {0}}));
    briar.reset();
    Take(*aster);
    Feed(*aster, ChatEnvelopeFrame(5, 0, Concat({U32(0), Str("Briar"), U32(1), {0}})));
    EXPECT_EQ(EnvelopePayload(Take(*aster).at(0), 5, 1), Concat({{37}, U32(0), Str("Briar"), {0}}));
}
