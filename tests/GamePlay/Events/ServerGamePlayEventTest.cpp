// The server notice: its bits, what Unpack accepts, the info-type table, and the two script
// functions that build notices, sent over a connection and received by another.
#include "GamePlay/Events/ServerGamePlayEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "Network/MessageReader.h"
#include "Network/NetConn.h"
#include "Network/NetStringTable.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

namespace
{
using Bytes = std::vector<RHXu8>;

Bytes Packed(CServerGamePlayEvent& event, RHXi32* bits = nullptr)
{
    Bytes bytes(16384, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    event.Pack(nullptr, &stream);
    if (bits)
        *bits = stream.GetBitPosition();
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}

void ClearNetError()
{
    SetLastNetError("%s", "");
}

// What a recording handler saw of a notice.
struct Seen
{
    RHXu32 type;
    std::vector<RHXi32> shorts;
    std::vector<std::string> texts;
    std::string blob;
    bool blobFailed;
};
std::vector<Seen> gSeen;

void Record(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    Seen seen{notice.GetInfoType(), {}, {}, {}, false};
    for (RHXi32 i = 0; i < notice.GetShortCount(); ++i)
        seen.shorts.push_back(notice.GetShortArg(i));
    for (RHXi32 i = 0; i < notice.GetStringCount(); ++i)
        seen.texts.emplace_back(notice.GetString(i));
    // Reads one byte more than the blob holds: the reader refuses it.
    char bytes[64] = {};
    const RHXi32 length = static_cast<RHXi32>(blob.Remaining());
    blob.ReadBytes(bytes, length);
    seen.blob.assign(bytes, static_cast<std::size_t>(length));
    RHXu8 extra = 0;
    blob.ReadU8(extra);
    seen.blobFailed = blob.Failed();
    gSeen.push_back(seen);
}

// Every type with a slot records what reaches it.
void InstallRecorders()
{
    for (RHXu32 type = 0; type <= 255; ++type)
        CServerNoticeDispatcher::SetHandler(type, Record);
}
} // namespace

TEST(ServerGamePlayEvent, anEmptyNoticeIs35Bits)
{
    CServerGamePlayEvent event(16);
    RHXi32 bits = 0;
    EXPECT_EQ(Packed(event, &bits), (Bytes{0x10, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(bits, 35);
}

TEST(ServerGamePlayEvent, fullValuesATextAndABlobPackAndUnpack)
{
    CServerGamePlayEvent event(9);
    event.SetShortArgs(1, 65535);
    event.SetIntArgs(1, -1);
    event.SetStringArgs(1, "Bob");
    const RHXu8 blob[3] = {0xAB, 0x00, 0x7F};
    event.SetData(3, blob);
    RHXi32 bits = 0;
    const Bytes bytes = Packed(event, &bits);

    // 9 (8) | 1 (4) | 65535 (16) | 1 (4) | -1 (32) | 1 (3): the first 67 bits.
    ASSERT_GE(bytes.size(), 9u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{0x09, 0xF1, 0xFF, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes[8] & 0x07, 0x01);
    // Then the text in the stream's code, 0 (3), 3 (13) and the three bytes.
    Bytes scratch(64, 0);
    CPacketStream reference(scratch.data(), 64);
    reference.SetBitPosition(67);
    reference.WriteString("Bob", 255);
    const RHXi32 afterText = reference.GetBitPosition();
    EXPECT_EQ(bits, afterText + 3 + 13 + 24);
    Bytes copy = bytes;
    CPacketStream tail(copy.data(), static_cast<RHXi32>(copy.size()));
    tail.SetBitPosition(afterText);
    EXPECT_EQ(tail.ReadInt(3), 0u);
    EXPECT_EQ(tail.ReadInt(13), 3u);
    EXPECT_EQ(tail.ReadInt(8), 0xABu);
    EXPECT_EQ(tail.ReadInt(8), 0x00u);
    EXPECT_EQ(tail.ReadInt(8), 0x7Fu);

    ClearNetError();
    CServerGamePlayEvent received;
    CPacketStream in(copy.data(), static_cast<RHXi32>(copy.size()));
    received.Unpack(nullptr, &in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(received.GetInfoType(), 9u);
    EXPECT_EQ(received.GetShortArg(0), 65535) << "a short value arrives without a sign";
    EXPECT_EQ(received.GetIntArg(0), -1);
    EXPECT_STREQ(received.GetString(0), "Bob");
    EXPECT_EQ(received.GetStringCount2(), 0);
    RHXi32 length = 0;
    const RHXu8* data = received.GetData(length);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(Bytes(data, data + 3), Bytes(blob, blob + 3));
}

TEST(ServerGamePlayEvent, listsAtTheirWireMaximaAndFullTextsTravelWhole)
{
    const std::string full(255, 'q');
    CServerGamePlayEvent event(32);
    RHXi32 values[15];
    for (RHXi32 i = 0; i < 15; ++i)
        values[i] = 1000 + i;
    event.SetShortArgArray(values, 15);
    const char* texts[7] = {full.c_str(), "a", "b", "c", "d", "e", "f"};
    event.SetStringArgArray(texts, 7);
    event.SetStringArgs2(7, "1", "2", "3", "4", "5", "6", full.c_str());
    std::vector<RHXu8> data(8191, 0x5A);
    event.SetData(8191, data.data());
    Bytes bytes = Packed(event);

    ClearNetError();
    CServerGamePlayEvent received;
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
    received.Unpack(nullptr, &in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    ASSERT_EQ(received.GetShortCount(), 15);
    EXPECT_EQ(received.GetShortArg(14), 1014);
    ASSERT_EQ(received.GetStringCount(), 7);
    EXPECT_EQ(std::string(received.GetString(0)), full) << "a 255-byte text ends where its slot ends";
    EXPECT_STREQ(received.GetString(1), "a");
    ASSERT_EQ(received.GetStringCount2(), 7);
    EXPECT_EQ(std::string(received.GetString2(6)), full);
    RHXi32 length = 0;
    received.GetData(length);
    EXPECT_EQ(length, 8191);
    // Indexes outside the lists read as nothing.
    EXPECT_EQ(received.GetShortArg(16), 0);
    EXPECT_STREQ(received.GetString(-1), "");
}

#ifdef NDEBUG
TEST(ServerGamePlayEvent, countsBeyondTheWireAreCutToIt)
{
    std::vector<RHXi32> values(16, 3);
    CServerGamePlayEvent event(0);
    event.SetShortArgArray(values.data(), 16);
    EXPECT_EQ(event.GetShortCount(), 15);
    std::vector<RHXu8> data(9000, 1);
    event.SetData(9000, data.data());
    RHXi32 length = 0;
    event.GetData(length);
    EXPECT_EQ(length, 8191);
}
#endif

TEST(ServerGamePlayEvent, aNoticeRunningPastThePacketMakesItBad)
{
    CServerGamePlayEvent event(15);
    event.SetIntArgs(2, 5, 6);
    const RHXu8 blob[4] = {1, 2, 3, 4};
    event.SetData(4, blob);
    const Bytes whole = Packed(event);
    // Cut inside the blob, then with a data length above the bits left.
    for (std::size_t keep : {whole.size() - 1, std::size_t{6}})
    {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
        ClearNetError();
        CServerGamePlayEvent received;
        CPacketStream in(cut.data(), static_cast<RHXi32>(cut.size()));
        received.Unpack(nullptr, &in);
        EXPECT_STRNE(CNetConn::GetLastError(), "") << keep;
        RHXi32 length = -1;
        received.GetData(length);
        EXPECT_EQ(length, 0) << keep;
    }
    ClearNetError();
}

TEST(ServerNoticeDispatcher, eachListedTypeReachesItsSlotOnce)
{
    CServerNoticeDispatcher::ClearHandlers();
    InstallRecorders();
    const std::vector<RHXu32> listed = {0,  2,  3,  4,  5,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19,
                                        20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 38};
    gSeen.clear();
    for (RHXu32 type = 0; type <= 255; ++type)
    {
        CServerGamePlayEvent notice(type);
        notice.Process(nullptr);
    }
    std::vector<RHXu32> reached;
    for (const Seen& seen : gSeen)
        reached.push_back(seen.type);
    EXPECT_EQ(reached, listed) << "1, 6, 12, 33, 36, 37 and above 38 reach none";
    EXPECT_FALSE(CServerNoticeDispatcher::SetHandler(33, Record));
    EXPECT_FALSE(CServerNoticeDispatcher::SetHandler(39, Record));

    // An empty slot drops its notice.
    CServerNoticeDispatcher::SetHandler(9, nullptr);
    gSeen.clear();
    CServerGamePlayEvent notice(9);
    EXPECT_FALSE(CServerNoticeDispatcher::Dispatch(notice));
    EXPECT_TRUE(gSeen.empty());
    CServerNoticeDispatcher::ClearHandlers();
}

TEST(ServerNoticeDispatcher, theHandlerReadsTheBlobOnlyWithinItsLength)
{
    CServerNoticeDispatcher::ClearHandlers();
    CServerNoticeDispatcher::SetHandler(16, Record);
    CServerGamePlayEvent notice(16);
    notice.SetData(5, "abcde");
    gSeen.clear();
    ASSERT_TRUE(CServerNoticeDispatcher::Dispatch(notice));
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].blob, "abcde");
    EXPECT_TRUE(gSeen[0].blobFailed) << "a read past the blob fails the reader";
    CServerNoticeDispatcher::ClearHandlers();
}

namespace
{
class ServerNoticeScripts : public testing::Test
{
  protected:
    void SetUp() override
    {
        LinkEventClasses();
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        CNetStringTable::Create();
        sender = Make();
        receiver = Make();
        // The receiver is the client's connection to the server, which takes server notices.
        CNetConn::SetServerConnection(receiver);
        CServerNoticeDispatcher::ClearHandlers();
        InstallRecorders();
        gSeen.clear();
    }
    void TearDown() override
    {
        CServerNoticeDispatcher::ClearHandlers();
        CNetConn::SetServerConnection(nullptr);
        CNetStringTable::Destroy();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static CNetConn* Make()
    {
        auto* conn = new CNetConn(false, false, true);
        EXPECT_TRUE(conn->Register());
        GetRootGroup()->AddObject(conn);
        return conn;
    }
    // Sends what the sender has queued and lets the receiver read and process it.
    void Deliver()
    {
        Bytes bytes(1500, 0);
        CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
        CPacketNotify notice;
        sender->EventWritePacket(&out, &notice);
        bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
        ClearNetError();
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
        receiver->eventReadPacket(&in);
        EXPECT_STREQ(CNetConn::GetLastError(), "");
        sender->EventPacketReceived(&notice);
    }
    std::string Id(CNetConn* conn) const { return std::to_string(conn->GetId()); }

    CNetConn* sender = nullptr;
    CNetConn* receiver = nullptr;
};
} // namespace

TEST_F(ServerNoticeScripts, aNoticeBuiltByScriptArrivesWithItsNumbersAndTexts)
{
    Con::evaluate(("SendServerGamePlayEvent(" + Id(sender) + ", 9, 2, 2, 7, 65535, \"first\", \"second\");").c_str());
    // The counts are cut to what was passed: a number count of 9 with two numbers reads two.
    Con::evaluate(("SendServerGamePlayEvent(" + Id(sender) + ", 10, 9, 0, 4, 5);").c_str());
    Con::evaluate(("SendSystemMessageFile(" + Id(sender) + ", \"Data/Msg/Welcome.txt\");").c_str());
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 3u);
    Deliver();
    ASSERT_EQ(gSeen.size(), 2u) << "the system message file reaches no handler";
    EXPECT_EQ(gSeen[0].type, 9u);
    EXPECT_EQ(gSeen[0].shorts, (std::vector<RHXi32>{7, 65535}));
    EXPECT_EQ(gSeen[0].texts, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(gSeen[1].type, 10u);
    EXPECT_EQ(gSeen[1].shorts, (std::vector<RHXi32>{4, 5}));
    EXPECT_TRUE(gSeen[1].texts.empty());
}

TEST_F(ServerNoticeScripts, onlyAConnectionTakesANoticeAndTheArgumentCountsAreChecked)
{
    auto* group = new CGroupBase;
    ASSERT_TRUE(group->Register());
    GetRootGroup()->AddObject(group);
    std::string tooMany = "SendServerGamePlayEvent(" + Id(sender) + ", 9, 16, 0";
    for (int i = 0; i < 17; ++i)
        tooMany += ", 1";
    tooMany += ");";
    const std::string kPostsNothing[] = {
        "SendServerGamePlayEvent(" + std::to_string(group->GetId()) + ", 9, 0, 0, 0);",
        "SendServerGamePlayEvent(987654, 9, 0, 0, 0);",
        "SendSystemMessageFile(" + std::to_string(group->GetId()) + ", \"x\");",
        "SendSystemMessageFile(987654, \"x\");",
        "SendServerGamePlayEvent(" + Id(sender) + ", 9, 0);",
        tooMany,
        "SendSystemMessageFile(" + Id(sender) + ");",
        "SendSystemMessageFile(" + Id(sender) + ", \"a\", \"b\");",
    };
    ConsoleCapture capture;
    for (const std::string& call : kPostsNothing)
        Con::evaluate(call.c_str());
    EXPECT_TRUE(capture.Contains(
        "SendServerGamePlayEvent(%client, %info_type, %int_argc, %str_argc {, {int_arg, ...}, {str_arg, ...}})"));
    EXPECT_TRUE(capture.Contains("SendSystemMessageFile(%client, %file_name)"));
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 0u);
    EXPECT_EQ(receiver->GetOrderedSendQueueLength(), 0u);
}
