// The client's messages to the account and chat server byte for byte (headers and deciphered
// bodies worked out from the message layouts), the frame body cipher and its key text, the
// message-shortcut throttle and the friend lookups.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "ChatTestSupport.h"
#include "Common/CipherSuite.h"
#include "Common/MD5.h"
#include "Platform/Clock.h"

using namespace ChatTest;

namespace
{
const Bytes kLoginValues = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
const Bytes kSelectedId = {0x04, 0x03, 0x02, 0x01};
const Bytes kSecretDigest = FromHex("5ebe2294ecd0e0f08eab7690d2a6ee69");    // MD5 of "secret"
const Bytes kDeleteDigest = FromHex("18057e734667fe10aca72a176aa1918a");    // MD5 of "delsecret"
const Bytes kUpperDigest = FromHex("44c7be48226ebad5dca8216674cad62b");     // MD5 of "SECRET"
const Bytes kChallengeDigest = FromHex("1ac1ef01e96caf1be0d329331a4fc2a8"); // MD5 of bytes 0..15

Bytes Str(const std::string& text)
{
    return Concat({{static_cast<RHXu8>(text.size()), static_cast<RHXu8>(text.size() >> 8)}, Text(text)});
}

Bytes U32(RHXu32 value)
{
    return {static_cast<RHXu8>(value), static_cast<RHXu8>(value >> 8), static_cast<RHXu8>(value >> 16),
            static_cast<RHXu8>(value >> 24)};
}

Bytes Envelope(RHXu8 category, RHXu8 kind, const Bytes& payload)
{
    return Concat({{category, kind, 0, 0}, U32(static_cast<RHXu32>(payload.size())), payload});
}

struct MessageCase
{
    const char* name;
    std::function<void(CChatProtocol&)> send;
    RHXu8 mainType;
    RHXu8 subType;
    Bytes body;
};

class ChatRequestsTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        std::strcpy(Protocol().m_ownName, "Hero");
        Protocol().SetUpperPassword("SECRET");
        // The tick byte 200 enters the key text as "-56".
        AdvanceGameTimeMs((200u - GetGameTimeMs()) & 0xFFu);
    }
};
} // namespace

TEST_F(ChatRequestsTest, everyClientMessageHasItsHeaderAndBodyByteForByte)
{
    Bytes record(56);
    for (int i = 0; i < 56; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<RHXu8>(i);
    m_host.m_newCharacter = record;
    RHXu8 challenge[16];
    for (int i = 0; i < 16; ++i)
        challenge[i] = static_cast<RHXu8>(i);

    const MessageCase cases[] = {
        {"15/1 keep-alive answer", [](CChatProtocol& p) { p.SendKeepAliveAnswer(); }, 15, 1, {}},
        {"15/3 connected notice", [](CChatProtocol& p) { p.SendConnectedNotice(); }, 15, 3, {}},
        {"15/5 challenge answer", [&](CChatProtocol& p) { p.SendChallengeAnswer(challenge); }, 15, 5,
         kChallengeDigest},
        {"4/7 login with a 25-character account", [&](CChatProtocol& p) {
             m_host.m_account = "abcdefghijklmnopqrstuvwxy";
             p.SendLogin();
             m_host.m_account = "tester";
         },
         4, 7, Concat({{6, 19, 0}, Text("abcdefghijklmnopqrs"), kSecretDigest})},
        {"8/9 character list", [](CChatProtocol& p) { p.SendQueryCharacters(); }, 8, 9,
         Concat({{6, 0}, Str("tester"), kLoginValues})},
        {"8/12 create character", [](CChatProtocol& p) { p.SendCreateCharacter(); }, 8, 12,
         Concat({kSecretDigest, kLoginValues, record})},
        {"8/14 delete character", [](CChatProtocol& p) { p.SendDeleteCharacter(); }, 8, 14,
         Concat({Str("tester"), kSelectedId, kDeleteDigest, kLoginValues})},
        {"8/17 map server address", [](CChatProtocol& p) { p.SendMapServerRequest(); }, 8, 17,
         Concat({Str("tester"), kSelectedId})},
        {"8/19 rename", [](CChatProtocol& p) { p.SendRename(1, "NewName"); }, 8, 19,
         Concat({{1}, kSelectedId, Str("NewName")})},
        {"0/0 whisper", [](CChatProtocol& p) { p.SendWhisper("Bob", "hi"); }, 12, 0x81,
         Envelope(0, 0, Concat({U32(0), Str("Bob"), Str("hi")}))},
        {"0/20 help request", [](CChatProtocol& p) { p.SendGMHelp("stuck"); }, 12, 0x81,
         Envelope(0, 20, Concat({Str("Hero"), Str("stuck")}))},
        {"1/0 next stored message", [](CChatProtocol& p) { p.SendNextStoredMessage(); }, 12, 0x81,
         Envelope(1, 0, {})},
        {"1/2 stored message done", [](CChatProtocol& p) { p.SendStoredMessageDone(0x0A0B0C0D); }, 12, 0x81,
         Envelope(1, 2, U32(0x0A0B0C0D))},
        {"5/0 add list entry", [](CChatProtocol& p) { p.SendAddListEntry("Bob", 3, 1); }, 12, 0x81,
         Envelope(5, 0, Concat({U32(0), Str("Bob"), U32(3), {1}}))},
        {"5/3 friend request accepted", [](CChatProtocol& p) { p.SendFriendRequestAnswer(7, true, 8, 1, 2); }, 12,
         0x81, Envelope(5, 3, Concat({U32(7), {46}, U32(8), {1, 2}}))},
        {"5/3 friend request refused", [](CChatProtocol& p) { p.SendFriendRequestAnswer(7, false, 8, 1, 2); }, 12,
         0x81, Envelope(5, 3, Concat({U32(7), {42}, U32(8), {1, 2}}))},
        {"5/5 remove list entry", [](CChatProtocol& p) { p.SendRemoveListEntry(0x1234, 0); }, 12, 0x81,
         Envelope(5, 5, Concat({U32(0x1234), {0}}))},
        {"5/13 move list entry", [](CChatProtocol& p) { p.SendMoveListEntry(0x1234, 5); }, 12, 0x81,
         Envelope(5, 13, Concat({U32(0x1234), U32(5)}))},
        {"9/0 friend details", [](CChatProtocol& p) { p.SendFriendDetailsRequest(0x99); }, 12, 0x81,
         Envelope(9, 0, U32(0x99))},
        {"9/2 friend list", [](CChatProtocol& p) { p.SendFriendListRequest(); }, 12, 0x81, Envelope(9, 2, {})},
        {"9/5 group list", [](CChatProtocol& p) { p.SendGroupListRequest(); }, 12, 0x81, Envelope(9, 5, {})},
        {"11/0 friend switch", [](CChatProtocol& p) { p.SendFriendSwitch(2); }, 12, 0x81, Envelope(11, 0, {2})},
        {"11/2 chat options", [](CChatProtocol& p) { p.SendChatOptionsRequest(); }, 12, 0x81, Envelope(11, 2, {})},
        {"12/0 chat start", [](CChatProtocol& p) { p.SendChatStart(); }, 12, 0x81,
         Envelope(12, 0, Concat({U32(0xA1B2C3D4), {35, 0}, U32(12)}))},
    };
    for (const MessageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_object->m_sent.clear();
        c.send(Protocol());
        const std::vector<ClientFrame> frames = m_object->SentFrames();
        ASSERT_EQ(frames.size(), 1u);
        const ClientFrame& frame = frames[0];
        EXPECT_EQ(frame.mark, 0x27);
        EXPECT_EQ(frame.tick, 200);
        EXPECT_EQ(frame.mainType, c.mainType);
        EXPECT_EQ(frame.subType, c.subType);
        EXPECT_EQ(frame.reserved, 0);
        EXPECT_EQ(frame.bodyLength, c.body.size());
        EXPECT_EQ(Hex(frame.body), Hex(c.body));
        EXPECT_EQ(m_object->m_sent.size(), 9 + c.body.size());
    }
}

TEST_F(ChatRequestsTest, aChatLineTakesTheKindOfItsChannelBit)
{
    const std::pair<RHXu32, RHXu8> kinds[] = {{1, 12}, {2, 5}, {4, 3}, {8, 14}, {32, 16},
                                              {64, 7}, {128, 10}, {16, 0}, {3, 0}};
    for (const auto& [bit, kind] : kinds)
    {
        SCOPED_TRACE(bit);
        m_object->m_sent.clear();
        Protocol().SendChatLine(bit, 0x0102, "hello", 6);
        const std::vector<ClientFrame> frames = m_object->SentFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(Hex(frames[0].body), Hex(Envelope(0, kind, Concat({U32(0x0102), Str("Hero"), Str("hello"), U32(6)}))));
    }
}

TEST_F(ChatRequestsTest, stringsAreCutToTheirFieldSizeMinusOne)
{
    Protocol().SendChatLine(1, 0, std::string(300, 'x').c_str(), 0);
    Protocol().SendGMHelp(std::string(300, 'y').c_str());
    const std::vector<ClientFrame> frames = m_object->SentFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Hex(frames[0].body),
              Hex(Envelope(0, 12, Concat({U32(0), Str("Hero"), Str(std::string(109, 'x')), U32(0)}))));
    EXPECT_EQ(Hex(frames[1].body), Hex(Envelope(0, 20, Concat({Str("Hero"), Str(std::string(199, 'y'))}))));
}

TEST_F(ChatRequestsTest, theChatLoginCarriesTheTicketProofOfKeyAndBanner)
{
    Protocol().m_chatTicketNumber = 0x00ABCDEF;
    for (int i = 0; i < 16; ++i)
        Protocol().m_chatTicketKey[i] = static_cast<RHXu8>(0xF0 + i);
    Protocol().ChatLogin();

    std::string proofInput(reinterpret_cast<const char*>(Protocol().m_chatTicketKey), 16);
    proofInput += "ZevChatServiceBanner01";
    proofInput += '\0';
    MD5 proof;
    proof.update(reinterpret_cast<const RHXu8*>(proofInput.data()), static_cast<RHXu32>(proofInput.size()));
    proof.finalize();
    const auto digest = proof.raw_digest();
    const Bytes proofBytes(digest.get(), digest.get() + 16);

    const std::vector<ClientFrame> frames = m_object->SentFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Hex(frames[0].body), Hex(Envelope(12, 4, Concat({U32(9), Str("Hero"), {3}}))));
    EXPECT_EQ(Hex(frames[1].body), Hex(Envelope(12, 2, Concat({U32(0x00ABCDEF), proofBytes, kUpperDigest, {3}}))));

    // Without a local player nothing is sent.
    m_object->m_sent.clear();
    m_host.m_hasPlayer = false;
    Protocol().ChatLogin();
    EXPECT_TRUE(m_object->m_sent.empty());
}

TEST_F(ChatRequestsTest, withoutTheConnectedFlagRequestsAreBuiltButOnlyControlFramesGoOut)
{
    Protocol().m_connected = false;
    Protocol().SendLogin();
    EXPECT_TRUE(m_object->m_sent.empty());
    // Built and enciphered all the same.
    EXPECT_EQ(Protocol().m_sendBuffer[2], 4);
    EXPECT_EQ(Protocol().SendEnvelope(9, 2, nullptr, 0), 0);
    Protocol().SendWhisper("Bob", "hi");
    EXPECT_TRUE(m_object->m_sent.empty());
    Protocol().SendKeepAliveAnswer();
    EXPECT_EQ(m_object->SentFrames().size(), 1u);
    Protocol().m_connected = true;
    EXPECT_EQ(Protocol().SendEnvelope(9, 2, nullptr, 0), 1);
}

TEST(ChatKeyText, isTheSignedTickMainSubAndLengthInDecimal)
{
    struct KeyCase
    {
        RHXu8 tick, mainType, subType;
        RHXu32 length;
        const char* key;
    };
    const KeyCase cases[] = {
        {0, 0, 0, 0, "0000"},
        {127, 2, 0x81, 5, "12721295"},
        {128, 4, 7, 39, "-1284739"},
        {255, 255, 255, 20470, "-125525520470"},
        {128, 255, 255, 20470, "-12825525520470"},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        const Bytes frame = RawFrame(c.mainType, c.subType, {}, c.length, c.tick);
        char key[CChatProtocol::kKeyTextSize];
        CChatProtocol::BuildKeyText(frame.data() + 1, key);
        EXPECT_STREQ(key, c.key);
        EXPECT_EQ(ChatKeyText(c.tick, c.mainType, c.subType, c.length), c.key);
    }
}

TEST(ChatBodyCipher, eachHeaderNumberChangesTheKeyAndEmptyBodiesStayEmpty)
{
    const auto fromHex = [](const char* hex) {
        Bytes bytes;
        for (; hex[0] && hex[1]; hex += 2)
            bytes.push_back(static_cast<RHXu8>(std::stoul(std::string(hex, 2), nullptr, 16)));
        return bytes;
    };
    CChatProtocol protocol;
    const Bytes body(24, 0x33);
    auto sealed = [&](RHXu8 tick, RHXu8 mainType, RHXu8 subType) {
        Bytes frame = RawFrame(mainType, subType, body, static_cast<RHXu32>(body.size()), tick);
        protocol.EncryptBody(frame.data() + 1, frame.data() + 9);
        return Bytes(frame.begin() + 9, frame.end());
    };
    // Blowfish ECB keyed with the key text filled up to 16 bytes with zeros, worked with an
    // outside Blowfish implementation: three equal blocks give three equal cipher blocks.
    struct Case
    {
        RHXu8 tick, mainType, subType;
        const char* keyText;
        const char* block;
    } cases[] = {
        {1, 4, 7, "14724", "21ddbb351b8a0b44"},   {2, 4, 7, "24724", "2331aad014b7108f"},
        {200, 4, 7, "-564724", "3b680244d659b59c"}, {1, 8, 7, "18724", "f93177664fa91afa"},
        {1, 4, 9, "14924", "04e4af5037e5e6b2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keyText);
        EXPECT_EQ(ChatKeyText(c.tick, c.mainType, c.subType, 24), c.keyText);
        Bytes expected;
        for (int i = 0; i < 3; ++i)
        {
            const Bytes block = fromHex(c.block);
            expected.insert(expected.end(), block.begin(), block.end());
        }
        EXPECT_EQ(sealed(c.tick, c.mainType, c.subType), expected);
    }
    // The received direction: RC4 keyed with "-12829924" filled up to 256 bytes with zeros.
    Bytes frame = RawFrame(2, 99, fromHex("5405acfcc0b352a294342cf2e8ada3129252c7988e6a94d0"), 24, 0x80);
    protocol.DecryptBody(frame.data() + 1, frame.data() + 9);
    EXPECT_EQ(Bytes(frame.begin() + 9, frame.end()), body);

    Bytes empty = RawFrame(4, 7, {}, 0);
    const Bytes before = empty;
    protocol.EncryptBody(empty.data() + 1, empty.data() + 9);
    EXPECT_EQ(empty, before);
}

TEST_F(ChatRequestsTest, messageShortcutsAreThrottledToOneInFiveSeconds)
{
    Protocol().m_shortcuts[3] = "Follow me";
    Protocol().m_shortcuts[4] = "";
    Protocol().SendMessageShortcut(3);
    AdvanceGameTimeMs(3000);
    Protocol().SendMessageShortcut(3);
    EXPECT_EQ(m_sink.m_calls, std::vector<std::string>{"notice:Too fast to send this message!"});
    AdvanceGameTimeMs(2000);
    // An empty shortcut sends nothing but starts the next interval.
    Protocol().SendMessageShortcut(4);
    Protocol().SendMessageShortcut(3);
    AdvanceGameTimeMs(5000);
    Protocol().SendMessageShortcut(9); // none of that index
    Protocol().SendMessageShortcut(3);
    EXPECT_EQ(m_host.m_shortcutMessages, (std::vector<std::string>{"Follow me", "Follow me"}));
    EXPECT_EQ(m_sink.m_calls.size(), 2u);
    m_host.m_hasPlayer = false;
    AdvanceGameTimeMs(5000);
    Protocol().SendMessageShortcut(3);
    EXPECT_EQ(m_host.m_shortcutMessages.size(), 2u);
}

TEST_F(ChatRequestsTest, friendLookupsIgnoreCaseAndTheOwnName)
{
    FriendRecord friendEntry;
    friendEntry.entryId = 1;
    friendEntry.characterId = 501;
    std::strcpy(friendEntry.name, "Alice");
    FriendRecord blackEntry;
    blackEntry.entryId = 2;
    blackEntry.characterId = 502;
    blackEntry.listKind = 1;
    std::strcpy(blackEntry.name, "Mallory");
    FriendRecord self;
    self.entryId = 3;
    self.characterId = 503;
    std::strcpy(self.name, "HERO");
    Protocol().m_friends = {{1, friendEntry}, {2, blackEntry}, {3, self}};

    EXPECT_EQ(Protocol().FindFriend("aLiCe")->entryId, 1u);
    EXPECT_EQ(Protocol().FindFriend(""), nullptr);
    EXPECT_TRUE(Protocol().IsFriend("ALICE"));
    EXPECT_FALSE(Protocol().IsFriend("Mallory"));
    EXPECT_FALSE(Protocol().IsFriend("hero"));
    EXPECT_EQ(Protocol().GetFriendId("alice"), 501u);
    EXPECT_EQ(Protocol().GetFriendId("Mallory"), 0u);
    EXPECT_EQ(Protocol().GetFriendId("Hero"), 0u);
    EXPECT_EQ(Protocol().FindSelectedBuddy(), nullptr);
    Protocol().m_selectedBuddy = "mallory";
    EXPECT_EQ(Protocol().FindSelectedBuddy()->entryId, 2u);
}
