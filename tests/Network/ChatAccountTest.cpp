// The account answers: login result and server list, character list with compressed and plain
// records, the queue, the failure callbacks, back to selection, create, delete and rename.
#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

#include "ChatTestSupport.h"
#include "Script/Console/Console.h"

using namespace ChatTest;

namespace
{
const char* const kCallbacks[] = {"OnLoginRejected",     "OnLoginSucceed",         "DisConnectAccount",
                                  "OnResetPreview",      "OnQueryPlayerDataSucceed", "OnStartQueue",
                                  "OnQueryPlayerFailed", "OnBackSelectError",      "DisConnectBackToLogin",
                                  "OnCreatePlayerFailed", "OnCreatePLayerSucceed", "OnDeletePlayerFailed",
                                  "OnDeletePlayerSucceed", "OnFixPlayerNameSucceed", "OnFixFactionNameSucceed",
                                  "OnQueryZoneIPFaild"};

Bytes Record(RHXu32 characterId, const std::string& name)
{
    Bytes record(kCharacterRecordSize, 0);
    std::memcpy(record.data() + kCharacterNameOffset, name.data(), name.size());
    for (int i = 0; i < 4; ++i)
        record[kCharacterIdOffset + i] = static_cast<RHXu8>(characterId >> (8 * i));
    record[kCharacterRecordSize - 1] = 0x5A;
    return record;
}

Bytes Compress(const Bytes& bytes)
{
    uLongf length = compressBound(bytes.size());
    Bytes out(length);
    EXPECT_EQ(compress(out.data(), &length, bytes.data(), bytes.size()), Z_OK);
    out.resize(length);
    return out;
}

class ChatAccountTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        // Every callback appends its name and its argument to $calls.
        for (const char* name : kCallbacks)
            Con::evaluate((std::string("function ") + name + "(%text) { $calls = $calls @ \"" + name +
                           "(\" @ %text @ \");\"; }")
                              .c_str());
        Con::setVariable("$calls", "");
    }
    std::string Calls() { return Con::getVariable("$calls"); }
    void Account(RHXu8 sub, const ChatBodyWriter& body) { Receive(ServerFrame(2, sub, body.Data())); }
};
} // namespace

TEST_F(ChatAccountTest, loginResultStoresTheValuesAndTheServerList)
{
    ChatBodyWriter body;
    body.U8(2).U32(0xCAFEF00D).U32(7).U8(2);
    body.String("Area").String("North").String("10.0.0.5:7001").String("10.0.0.6:7002").U16(650);
    // Texts beyond their fields are cut: 19, 19, 21 and 21 bytes are kept.
    body.String(std::string(25, 'a')).String(std::string(25, 'b')).String(std::string(30, 'c'))
        .String(std::string(30, 'd')).U16(0xFFFF);
    Account(8, body);
    EXPECT_EQ(Calls(), "OnLoginSucceed();");
    EXPECT_EQ(m_host.m_storedFirst, 0xCAFEF00Du);
    EXPECT_EQ(m_host.m_storedSecond, 7u);
    ASSERT_EQ(m_host.m_servers.size(), 2u);
    EXPECT_EQ(m_host.m_servers[0], "Area|North|10.0.0.5:7001|10.0.0.6:7002|650");
    EXPECT_EQ(m_host.m_servers[1], std::string(19, 'a') + "|" + std::string(19, 'b') + "|" + std::string(21, 'c') +
                                       "|" + std::string(21, 'd') + "|-1");

    // A rejection passes its code's text and changes nothing.
    Con::setVariable("$calls", "");
    Account(8, ChatBodyWriter().U8(7));
    EXPECT_EQ(Calls(), "OnLoginRejected(This account is being used.);");
    EXPECT_EQ(m_host.m_servers.size(), 2u);

    // A count of 200 entries with only one present keeps what arrived whole, and still succeeds.
    Con::setVariable("$calls", "");
    ChatBodyWriter many;
    many.U8(2).U32(1).U32(2).U8(200).String("A").String("B").String("1.2.3.4:5").String("1.2.3.4:6").U16(1);
    Account(8, many);
    EXPECT_EQ(Calls(), "OnLoginSucceed();");
    EXPECT_EQ(m_host.m_servers.size(), 1u);
}

TEST_F(ChatAccountTest, characterListInflatesCopiesAndCallsTheThreeSuccessCallbacksInOrder)
{
    const Bytes first = Record(11, "Ann");
    const Bytes second = Record(22, "Bob");
    const Bytes packed = Compress(first);
    ChatBodyWriter body;
    body.U8(0).U8(2);
    body.U8(1).U32(static_cast<RHXu32>(packed.size())).Raw(packed).U32(5);
    body.U8(0).U32(kCharacterRecordSize).Raw(second).U32(0);
    m_host.m_records.push_back(Record(99, "Old"));
    Con::setVariable("$QueueCount", "3");
    Account(10, body);
    EXPECT_EQ(Calls(), "DisConnectAccount();OnResetPreview();OnQueryPlayerDataSucceed();");
    ASSERT_EQ(m_host.m_records.size(), 2u);
    EXPECT_EQ(m_host.m_records[0], first);
    EXPECT_EQ(m_host.m_records[1], second);
    EXPECT_EQ(m_host.m_nameFix, (std::map<RHXu32, RHXu32>{{11, 5}, {22, 0}}));
    EXPECT_STREQ(Con::getVariable("$QueueCount"), "");

    // A count of 0 clears the list and still succeeds.
    Con::setVariable("$calls", "");
    Account(10, ChatBodyWriter().U8(0).U8(0));
    EXPECT_TRUE(m_host.m_records.empty());
    EXPECT_EQ(Calls(), "DisConnectAccount();OnResetPreview();OnQueryPlayerDataSucceed();");
}

TEST_F(ChatAccountTest, aBadRecordStopsTheListAndNamesTheError)
{
    const Bytes good = Record(11, "Ann");
    Bytes shortRecord(100, 1);
    const struct
    {
        const char* what;
        Bytes badPart;
        const char* failure;
    } cases[] = {
        {"corrupt compressed bytes", ChatBodyWriter().U8(1).U32(6).Raw(std::string("nozlib")).U32(0).Data(),
         "OnQueryPlayerFailed(Data decompression error.);"},
        {"inflates to a short record", ChatBodyWriter().U8(1).U32(0).Data(), "OnQueryPlayerFailed(Data decompression error.);"},
        {"plain record of the wrong size", ChatBodyWriter().U8(0).U32(100).Raw(shortRecord).U32(0).Data(),
         "OnQueryPlayerFailed(The length of data are different.);"},
        {"size beyond the body", ChatBodyWriter().U8(1).U32(100000).Raw(std::string("xx")).Data(),
         "OnQueryPlayerFailed(The length of data are different.);"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes badPart = c.badPart;
        if (std::string(c.what) == "inflates to a short record")
        {
            const Bytes packed = Compress(shortRecord);
            badPart = ChatBodyWriter().U8(1).U32(static_cast<RHXu32>(packed.size())).Raw(packed).U32(0).Data();
        }
        Con::setVariable("$calls", "");
        ChatBodyWriter body;
        body.U8(0).U8(3).U8(0).U32(kCharacterRecordSize).Raw(good).U32(0).Raw(badPart);
        Account(10, body);
        EXPECT_EQ(Calls(), c.failure);
        ASSERT_EQ(m_host.m_records.size(), 1u) << "the records before the bad one stay";
        EXPECT_EQ(m_host.m_records[0], good);
    }
    // While the back-to-selection state is set, a stopped list goes back to the login.
    m_host.m_backSelect = true;
    Con::setVariable("$calls", "");
    Account(10, ChatBodyWriter().U8(0).U8(1).U8(0).U32(5).Raw(std::string("12345")).U32(0));
    EXPECT_EQ(Calls(), "DisConnectBackToLogin();");
}

TEST_F(ChatAccountTest, queueAndFailureStatuses)
{
    Account(10, ChatBodyWriter().U8(20).U16(12345));
    EXPECT_STREQ(Con::getVariable("$QueueCount"), "12345") << "the whole position, not four characters of it";
    EXPECT_EQ(Calls(), "OnStartQueue();");

    Con::setVariable("$calls", "");
    Account(10, ChatBodyWriter().U8(7));
    EXPECT_EQ(Calls(), "OnQueryPlayerFailed(This account is being used.);");
    m_host.m_backSelect = true;
    Con::setVariable("$calls", "");
    Account(10, ChatBodyWriter().U8(7));
    Account(10, ChatBodyWriter().U8(9));
    EXPECT_EQ(Calls(), "OnBackSelectError();DisConnectBackToLogin();");

    // Back to selection clears the world's selection first, then reads the same body.
    Con::setVariable("$calls", "");
    Account(11, ChatBodyWriter().U8(0).U8(0));
    EXPECT_EQ(m_host.m_worldCleared, 1);
    EXPECT_EQ(Calls(), "DisConnectAccount();OnResetPreview();OnQueryPlayerDataSucceed();");
}

TEST_F(ChatAccountTest, createDeleteAndRenameResults)
{
    m_host.m_newCharacter = Bytes(kCreationRecordSize, 0);
    std::memcpy(m_host.m_newCharacter.data() + 20, "Neo", 3);
    m_host.m_newCharacter[44] = 1;
    Account(13, ChatBodyWriter().U8(0).U32(0x0A0B0C0D).String("map3").String("Harbour"));
    EXPECT_EQ(Calls(), "OnCreatePLayerSucceed();");
    EXPECT_STREQ(Con::getVariable("$Config::AccountActorID"), "1");
    EXPECT_EQ(m_host.m_sounds, (std::vector<std::string>{"GUI_0027"}));
    ASSERT_EQ(m_host.m_records.size(), 1u);
    const Bytes& made = m_host.m_records[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(made.data() + 20)), "Neo");
    EXPECT_EQ(made[40], 0x0D);
    EXPECT_EQ(made[43], 0x0A);
    EXPECT_EQ(made[44], 1) << "the id overwrites bytes 40 to 43 only; the creation flag after it stays";
    EXPECT_STREQ(reinterpret_cast<const char*>(made.data() + kCharacterMapIdOffset), "map3");
    EXPECT_STREQ(reinterpret_cast<const char*>(made.data() + kCharacterMapNameOffset), "Harbour");

    Con::setVariable("$calls", "");
    Account(13, ChatBodyWriter().U8(7));
    Account(15, ChatBodyWriter().U8(0).U32(0x0A0B0C0D));
    Account(15, ChatBodyWriter().U8(7));
    EXPECT_EQ(Calls(), "OnCreatePlayerFailed(This account is being used.);OnDeletePlayerSucceed();"
                       "OnDeletePlayerFailed(This account is being used.);");
    EXPECT_TRUE(m_host.m_records.empty());
    EXPECT_EQ(m_host.m_sounds, (std::vector<std::string>{"GUI_0027", "GUI_0028"}));

    Con::setVariable("$calls", "");
    Account(20, ChatBodyWriter().U8(0).U32(5).U8(1).U8(3).String("Newname"));
    Account(20, ChatBodyWriter().U8(0).U32(6).U8(2).U8(4).String("Legion"));
    Account(20, ChatBodyWriter().U8(7));
    EXPECT_EQ(Calls(), "OnFixPlayerNameSucceed();OnFixFactionNameSucceed();OnQueryZoneIPFaild(This account is being "
                       "used.);");
    EXPECT_EQ(m_host.m_renames, (std::vector<std::string>{"5:Newname"}));
    EXPECT_EQ(m_host.m_nameFix, (std::map<RHXu32, RHXu32>{{5, 3}, {6, 4}}));
}
