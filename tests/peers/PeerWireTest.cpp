// The stand-in server's frames against bytes worked out by hand, its frame cutter and scenario file.
#include <gtest/gtest.h>
#include <zlib.h>

#include "PeerBodyReader.h"
#include "PeerFrameCutter.h"
#include "PeerMessages.h"
#include "PeerTestSupport.h"
#include "TempDir.h"

using namespace PeerTest;

namespace
{
constexpr RHXu8 kTick = 0x42; // "66" in every key text below

Bytes Header(const Bytes& frame)
{
    return Bytes(frame.begin(), frame.begin() + 9);
}

// The body of a main-2 frame deciphered with the key text given by hand.
Bytes Deciphered(const Bytes& frame, const char* keyText)
{
    Bytes body(frame.begin() + 9, frame.end());
    CCipherSuite suite;
    suite.SetKey(CipherStream, keyText);
    suite.Decrypt(body.data(), body.data(), static_cast<RHXi32>(body.size()));
    return body;
}

PeerCharacter Character(RHXu32 id, const char* name, bool stored)
{
    PeerCharacter character;
    character.id = id;
    character.account = "sample";
    character.name = name;
    character.mapIdText = "1001";
    character.mapName = "Sample Plain";
    character.level = 0x0102;
    character.stored = stored;
    character.nameFixFlag = 0x0A0B0C0D;
    return character;
}
} // namespace

TEST(PeerWire, controlFramesArePlainHeadersWithTheirBodies)
{
    EXPECT_EQ(PeerMessages::KeepAlive(kTick), (Bytes{0x27, 0x42, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(PeerMessages::Connected(kTick), (Bytes{0x27, 0x42, 0x0F, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00}));
    RHXu8 challenge[16];
    for (int i = 0; i < 16; ++i)
        challenge[i] = static_cast<RHXu8>(0xF0 + i);
    EXPECT_EQ(PeerMessages::Challenge(challenge, kTick),
              (Bytes{0x27, 0x42, 0x0F, 0x04, 0x00, 0x10, 0x00, 0x00, 0x00, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6,
                     0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}));
}

TEST(PeerWire, theLoginAnswerCarriesTheValuesAndOneServerEntry)
{
    PeerMessages::ServerEntry entry{"1", "Sample Server", "127.0.0.1:28010", "127.0.0.1:5000", 7};
    const Bytes frame = PeerMessages::LoginAccepted({0x11223344, 0x55667788}, {entry}, kTick);
    // 1 + 8 + 1 + (2+1) + (2+13) + (2+15) + (2+14) + 2 = 63 body bytes.
    EXPECT_EQ(Header(frame), (Bytes{0x27, 0x42, 0x02, 0x08, 0x00, 0x3F, 0x00, 0x00, 0x00}));
    const Bytes body = Concat({{0x02, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 0x01},
                               {0x01, 0x00}, TextBytes("1"),
                               {0x0D, 0x00}, TextBytes("Sample Server"),
                               {0x0F, 0x00}, TextBytes("127.0.0.1:28010"),
                               {0x0E, 0x00}, TextBytes("127.0.0.1:5000"),
                               {0x07, 0x00}});
    EXPECT_EQ(Deciphered(frame, "662863"), body);
    EXPECT_EQ(PeerMessages::LoginRefused(3, kTick).size(), 10u);
    EXPECT_EQ(Deciphered(PeerMessages::LoginRefused(3, kTick), "66281"), (Bytes{0x03}));
}

TEST(PeerWire, theCharacterRecordHasItsFieldsAtTheirOffsets)
{
    Bytes expected(2128, 0);
    const std::string account = "sample", name = "Aster", mapId = "1001", mapName = "Sample Plain";
    std::copy(account.begin(), account.end(), expected.begin());
    std::copy(name.begin(), name.end(), expected.begin() + 20);
    expected[40] = 0x65; // id 101
    expected[44] = 0x02; // level 0x0102
    expected[45] = 0x01;
    const RHXu8 look[10] = {0, 0, 1, 1, 1, 1, 1, 1, 11, 1};
    std::copy(look, look + 10, expected.begin() + 46);
    std::copy(mapId.begin(), mapId.end(), expected.begin() + 56);
    std::copy(mapName.begin(), mapName.end(), expected.begin() + 76);
    for (int entry = 0; entry < 26; ++entry)
        for (int pair = 5; pair <= 22; ++pair)
            expected[0x60 + 78 * entry + 0x1C + 2 * pair] = pair <= 14 ? 0xFE : 0xFF;
    expected[2124] = expected[2125] = expected[2126] = expected[2127] = 0xFF;
    EXPECT_EQ(PeerMessages::CharacterRecord(Character(101, "Aster", true)), expected);

    // A worn item at position 9 (entry at 0x60 + 9 x 78 = 0x31E): serial 10 in the first word,
    // item id 21002 (0x520A) in the third.
    PeerCharacter wearing = Character(101, "Aster", true);
    wearing.equipment = {{9, 21002}};
    expected[0x31E] = 0x0A;
    expected[0x326] = 0x0A;
    expected[0x327] = 0x52;
    EXPECT_EQ(PeerMessages::CharacterRecord(wearing), expected);
}

TEST(PeerWire, theCharacterListHasOneStoredAndOneCompressedRecord)
{
    const PeerCharacter stored = Character(101, "Aster", true);
    const PeerCharacter packed = Character(102, "Briar", false);
    const Bytes frame = PeerMessages::CharacterList({&stored, &packed}, kTick);
    ASSERT_GT(frame.size(), 9u + 2 + 5 + 2128 + 4 + 5 + 4);
    const RHXu32 length = static_cast<RHXu32>(frame.size() - 9);
    EXPECT_EQ(Header(frame), (Bytes{0x27, 0x42, 0x02, 0x0A, 0x00, static_cast<RHXu8>(length),
                                    static_cast<RHXu8>(length >> 8), 0x00, 0x00}));
    const std::string key = "66210" + std::to_string(length);
    const Bytes body = Deciphered(frame, key.c_str());
    // Status 0, count 2; the stored record: flag 0, size 2128 (0x850), the record, the name-fix flag.
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 7), (Bytes{0x00, 0x02, 0x00, 0x50, 0x08, 0x00, 0x00}));
    EXPECT_EQ(Bytes(body.begin() + 7, body.begin() + 7 + 2128), PeerMessages::CharacterRecord(stored));
    std::size_t at = 7 + 2128;
    EXPECT_EQ(Bytes(body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at) + 4),
              (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
    at += 4;
    // The compressed record: flag 1, its size, zlib bytes that inflate to the whole record.
    ASSERT_EQ(body[at], 0x01);
    const RHXu32 size = body[at + 1] | body[at + 2] << 8 | body[at + 3] << 16 | static_cast<RHXu32>(body[at + 4]) << 24;
    at += 5;
    ASSERT_EQ(body.size(), at + size + 4);
    Bytes inflated(2128);
    uLongf inflatedSize = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, body.data() + at, size), Z_OK);
    EXPECT_EQ(inflatedSize, 2128u);
    EXPECT_EQ(inflated, PeerMessages::CharacterRecord(packed));
    EXPECT_EQ(Bytes(body.end() - 4, body.end()), (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
}

TEST(PeerWire, accountAnswersMatchTheirLayouts)
{
    struct Case
    {
        const char* name;
        Bytes frame;
        Bytes header;
        const char* keyText;
        Bytes body;
    };
    const Case cases[] = {
        {"queue position 2", PeerMessages::QueuePosition(2, kTick), {0x27, 0x42, 0x02, 0x0A, 0x00, 0x03, 0, 0, 0},
         "662103", {0x14, 0x02, 0x00}},
        {"create accepted", PeerMessages::CreateResult(0, 103, "1001", "Sample Plain", kTick),
         {0x27, 0x42, 0x02, 0x0D, 0x00, 0x19, 0, 0, 0}, "6621325",
         Concat({{0x00, 0x67, 0x00, 0x00, 0x00, 0x04, 0x00}, TextBytes("1001"), {0x0C, 0x00}, TextBytes("Sample Plain")})},
        {"create refused", PeerMessages::CreateResult(12, 0, "", "", kTick), {0x27, 0x42, 0x02, 0x0D, 0x00, 0x01, 0, 0, 0},
         "662131", {0x0C}},
        {"delete refused", PeerMessages::DeleteResult(16, 101, kTick), {0x27, 0x42, 0x02, 0x0F, 0x00, 0x05, 0, 0, 0},
         "662155", {0x10, 0x65, 0x00, 0x00, 0x00}},
        {"redirect", PeerMessages::Redirect("sample", 101, "127.0.0.1:28010", kTick),
         {0x27, 0x42, 0x02, 0x12, 0x00, 0x1E, 0, 0, 0}, "6621830",
         Concat({{0x00, 0x06, 0x00}, TextBytes("sample"), {0x65, 0x00, 0x00, 0x00, 0x0F, 0x00}, TextBytes("127.0.0.1:28010")})},
        {"rename", PeerMessages::RenameResult(0, 101, 1, 0, "Cedar", kTick), {0x27, 0x42, 0x02, 0x14, 0x00, 0x0E, 0, 0, 0},
         "6622014", Concat({{0x00, 0x65, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00}, TextBytes("Cedar")})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Header(c.frame), c.header);
        EXPECT_EQ(Deciphered(c.frame, c.keyText), c.body);
    }
}

TEST(PeerWire, chatEnvelopesMatchTheirLayouts)
{
    RHXu8 key[16];
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<RHXu8>(0xA0 + i);
    struct Case
    {
        const char* name;
        Bytes frame;
        RHXu8 bodyLength;
        const char* keyText;
        Bytes body;
    };
    const Case cases[] = {
        {"ticket", PeerMessages::ChatTicket(1000, key, 1, kTick), 30, "66212930",
         Concat({{0x0C, 0x01, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00},
                 Bytes(key, key + 16), {0x01}})},
        {"welcome", PeerMessages::ChatWelcome("Welcome all", kTick), 26, "66212926",
         Concat({{0x0C, 0x03, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x00},
                 TextBytes("Welcome all")})},
        {"map line", PeerMessages::MapLine("Aster", "hello", kTick), 24, "66212924",
         Concat({{0x00, 0x06, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x05, 0x00}, TextBytes("Aster"),
                 {0x00, 0x00, 0x05, 0x00}, TextBytes("hello")})},
        {"whisper sent", PeerMessages::Whisper(2, "Aster", "Echo", "hi", kTick), 29, "66212929",
         Concat({{0x00, 0x02, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00},
                 TextBytes("Aster"), {0x04, 0x00}, TextBytes("Echo"), {0x02, 0x00}, TextBytes("hi")})},
        {"group list", PeerMessages::GroupList(1, "My Friend", kTick), 26, "66212926",
         Concat({{0x09, 0x07, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x09, 0x00},
                 TextBytes("My Friend")})},
        {"friend result", PeerMessages::FriendResult(0, 1, "Briar", 0, 1, kTick), 25, "66212925",
         Concat({{0x05, 0x01, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00},
                 TextBytes("Briar"), {0x00, 0x01, 0x00, 0x00, 0x00}})},
        {"online states", PeerMessages::OnlineStates(true, {{7, 3}, {9, 4}}, kTick), 19, "66212919",
         Bytes{0x06, 0x04, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x07, 0x00, 0x00, 0x00, 0x03, 0x09, 0x00, 0x00,
               0x00, 0x04}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Header(c.frame), (Bytes{0x27, 0x42, 0x02, 0x81, 0x00, c.bodyLength, 0, 0, 0}));
        EXPECT_EQ(Deciphered(c.frame, c.keyText), c.body);
    }
}

TEST(PeerWire, longTextsAreCutToTheirFields)
{
    const Bytes frame = PeerMessages::MapLine(std::string(30, 'n'), std::string(200, 't'), kTick);
    const std::vector<ServerMessage> messages = ReadServerFrames(frame);
    ASSERT_EQ(messages.size(), 1u);
    const Bytes payload = EnvelopePayload(messages[0], 0, 6);
    // 2 + 19, 2 + 0, 2 + 109.
    ASSERT_EQ(payload.size(), 134u);
    EXPECT_EQ(payload[0], 19);
    EXPECT_EQ(payload[21], 0);
    EXPECT_EQ(payload[23], 109);
}

TEST(PeerFrameCutter, cutsFramesAcrossBlocksAndDeciphersClientBodies)
{
    const Bytes login = ClientFrameBytes(4, 7, {6, 1, 0, 'a', 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0x90);
    const Bytes hello = ClientFrameBytes(15, 3, {});
    const Bytes stream = Concat({hello, login, hello});
    for (std::size_t split = 1; split < stream.size(); ++split)
    {
        SCOPED_TRACE(split);
        PeerFrameCutter cutter;
        std::vector<PeerFrame> frames;
        PeerFrame frame;
        ASSERT_TRUE(cutter.Feed(stream.data(), split));
        while (cutter.Next(frame))
            frames.push_back(frame);
        ASSERT_TRUE(cutter.Feed(stream.data() + split, stream.size() - split));
        while (cutter.Next(frame))
            frames.push_back(frame);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[1].mainType, 4);
        EXPECT_EQ(frames[1].subType, 7);
        EXPECT_EQ(frames[1].tick, 0x90);
        EXPECT_EQ(frames[1].body, (Bytes{6, 1, 0, 'a', 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(frames[2].subType, 3);
    }
}

TEST(PeerFrameCutter, aBrokenStreamIsReportedOnceAndNothingMoreIsTaken)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        {"garbage first", {0x00, 0x27, 0x0F, 0x03, 0, 0, 0, 0, 0}, "a frame does not start with the mark"},
        {"garbage after a frame", Concat({ClientFrameBytes(15, 3, {}), {0x41}}), "a frame does not start with the mark"},
        {"body above 20470", RawFrame(15, 9, {}, 20471), "a frame announces a body above 20470 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PeerFrameCutter cutter;
        cutter.Feed(c.bytes.data(), c.bytes.size());
        PeerFrame frame;
        while (cutter.Next(frame))
        {
        }
        EXPECT_TRUE(cutter.Broken());
        EXPECT_EQ(cutter.Error(), c.error);
        const Bytes more = ClientFrameBytes(15, 3, {});
        EXPECT_FALSE(cutter.Feed(more.data(), more.size()));
        EXPECT_FALSE(cutter.Next(frame));
    }
    // The largest body is taken.
    PeerFrameCutter cutter;
    const Bytes largest = RawFrame(15, 9, Bytes(20470, 1), 20470);
    EXPECT_TRUE(cutter.Feed(largest.data(), largest.size()));
    PeerFrame frame;
    EXPECT_TRUE(cutter.Next(frame));
    EXPECT_EQ(frame.body.size(), 20470u);
}

TEST(PeerBodyReader, readsPastTheBodyOrBadCountsFailTheWholeMessage)
{
    const Bytes body = {0x05, 0x34, 0x12, 0x03, 0x00, 'a', 'b', 'c', 0xFF, 0xFF};
    PeerBodyReader reader(body);
    EXPECT_EQ(reader.U8(), 5u);
    EXPECT_EQ(reader.U16(), 0x1234u);
    EXPECT_EQ(reader.String(19), "abc");
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.String(19), ""); // count -1
    EXPECT_FALSE(reader.Ok());
    PeerBodyReader shortRead(body);
    shortRead.Bytes(8);
    EXPECT_EQ(shortRead.U32(), 0u);
    EXPECT_FALSE(shortRead.Ok());
    const Bytes longName = {0x14, 0x00};
    PeerBodyReader tooLong(longName);
    tooLong.String(19);
    EXPECT_FALSE(tooLong.Ok());
}

TEST(PeerScenarioFile, readsAccountsCharactersAndSettings)
{
    PeerScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(std::string(ZEV_SOURCE_DIR) + "/content/Config/PeerScenario.ini", error)) << error;
    ASSERT_EQ(scenario.accounts.size(), 2u);
    EXPECT_EQ(scenario.accounts[0].name, "sample");
    EXPECT_EQ(scenario.accounts[0].loginStatus, 2);
    EXPECT_EQ(scenario.accounts[1].name, "ranger");
    EXPECT_EQ(scenario.accounts[1].deletePassword, "remover");
    ASSERT_EQ(scenario.characters.size(), 4u);
    EXPECT_EQ(scenario.characters[0].mapName, "Sample Plain");
    EXPECT_EQ(scenario.characters[0].equipment, (std::vector<PeerWornItem>{{9, 21002}}));
    EXPECT_EQ(scenario.characters[1].name, "Briar");
    EXPECT_TRUE(scenario.characters[1].equipment.empty());
    EXPECT_EQ(scenario.characters[2].account, "ranger");
    EXPECT_EQ(scenario.banner, "ZevChatServiceBanner01");
    EXPECT_EQ(scenario.FindCharacterByName("aster"), &scenario.characters[0]);
}

TEST(PeerScenarioFile, badValuesAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"[Chat]\nBanner = short\n", "Banner must have exactly 22"},
        {"[Server]\nMapPort = 70000\n", "MapPort is not a number"},
        {"[Account a]\nPassword = x\n[Character 0]\nAccount = a\nName = n\n", "needs a character id above 0"},
        {"[Character 5]\nAccount = nobody\nName = n\n", "names an unknown account"},
        {"[Account a]\n[Character 5]\nAccount = a\nName = n\n[Character 5]\nAccount = a\nName = m\n", "given twice"},
        {"[Account a]\n[Character 5]\nAccount = a\nName = abcdefghijklmnopqrstu\n", "name of 1 to 19"},
        {"[Account a]\n[Character 5]\nAccount = a\nName = n\nEquipment = 26 21002\n", "Equipment needs pairs"},
        {"[Account a]\n[Character 5]\nAccount = a\nName = n\nEquipment = 9 0\n", "Equipment needs pairs"},
        {"[Account a]\n[Character 5]\nAccount = a\nName = n\nEquipment = 9 21002 10\n", "Equipment needs pairs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TempDir dir;
        dir.WriteFile("s.ini", c.text);
        PeerScenario scenario;
        std::string error;
        EXPECT_FALSE(scenario.Load(dir.Path("s.ini"), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    PeerScenario missing;
    std::string error;
    EXPECT_FALSE(missing.Load("/nonexistent/scenario.ini", error));
}
