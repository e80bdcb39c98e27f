// Net events on connections: the event section's bits, ordered delivery exactly once, resends,
// delivery reports, refusals, and the net strings a connection sends and maps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "NetConnTestSupport.h"
#include "Network/NetStringEvent.h"
#include "Network/NetStringTable.h"
#include "Network/NetworkEvent.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

using namespace NetConnTest;

namespace
{
std::vector<int> gProcessed;
std::vector<int> gDelivered; // value, or -value - 1 when reported lost
int gDestroyed = 0;
int gSent = 0;

// Names sorting before every event class of the program, so they take the first wire values.
class AAAValueEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(AAAValueEvent);

  public:
    explicit AAAValueEvent(int value = 0, RHXi32 type = GuaranteedOrdered) : m_value(value) { m_guaranteeType = type; }
    ~AAAValueEvent() override { ++gDestroyed; }
    void Pack(CNetConn*, CPacketStream* stream) override { stream->WriteInt(static_cast<RHXu32>(m_value), 8); }
    void Unpack(CNetConn*, CPacketStream* stream) override { m_value = static_cast<int>(stream->ReadInt(8)); }
    void Process(CNetConn*) override { gProcessed.push_back(m_value); }
    void NotifySent(CNetConn*) override { ++gSent; }
    void NotifyDelivered(CNetConn*, bool delivered) override { gDelivered.push_back(delivered ? m_value : -m_value - 1); }

  private:
    int m_value;
};
IMPLEMENT_NET_EVENT(AAAValueEvent, kEventDirectionAny);

class AABServerToClientEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(AABServerToClientEvent);
};
IMPLEMENT_NET_EVENT(AABServerToClientEvent, kEventDirectionServerToClient);

class AACBadEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(AACBadEvent);

  public:
    void Unpack(CNetConn*, CPacketStream*) override { SetLastNetError("bad %d", 1); }
};
IMPLEMENT_NET_EVENT(AACBadEvent, kEventDirectionAny);

class EventConn : public CNetConn
{
  public:
    explicit EventConn(bool events = true) : CNetConn(false, false, events) {}
    std::vector<std::string> errors;
    void ConnectionError(const char* text) override { errors.emplace_back(text); }
};

class NetEvents : public ConnFixture
{
  protected:
    void SetUp() override
    {
        ConnFixture::SetUp();
        CNetStringTable::Create();
        gProcessed.clear();
        gDelivered.clear();
        gDestroyed = 0;
        gSent = 0;
    }
    void TearDown() override
    {
        ConnFixture::TearDown();
        CNetStringTable::Destroy();
    }
    static EventConn* Make(bool events = true)
    {
        auto* conn = new EventConn(events);
        EXPECT_TRUE(conn->Register());
        GetRootGroup()->AddObject(conn);
        return conn;
    }
    static void ClearError() { SetLastNetError("%s", ""); }
    static RHXu32 Wire(CClassBase& record) { return static_cast<RHXu32>(record.m_classId - kClassIdGroupEvent); }

    // Writes conn's event section into a fresh packet; the notice takes the written records.
    Bytes WriteSection(CNetConn* conn, CPacketNotify* notice, RHXi32 byteSize = 1500)
    {
        buffer.assign(static_cast<std::size_t>(byteSize), 0);
        CPacketStream stream(buffer.data(), byteSize);
        conn->EventWritePacket(&stream, notice);
        return Bytes(buffer.begin(), buffer.begin() + stream.GetBytePosition());
    }
    static void Read(CNetConn* conn, Bytes bytes)
    {
        ClearError();
        CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
        conn->eventReadPacket(&stream);
    }
    // An ordered section written from the format: each (sequence, value) as flag 1, the
    // sequence flag or 7 bits, the value event's 6-bit class and its 8-bit value.
    static Bytes OrderedSection(std::initializer_list<std::pair<int, int>> events)
    {
        Bytes bytes(64, 0);
        CPacketStream stream(bytes.data(), 64);
        stream.WriteFlag(false);
        int previous = -2;
        for (auto [sequence, value] : events)
        {
            stream.WriteFlag(true);
            if (!stream.WriteFlag(sequence == previous + 1))
                stream.WriteInt(static_cast<RHXu32>(sequence), 7);
            previous = sequence;
            stream.WriteInt(Wire(AAAValueEvent::sClassRecord), 6);
            stream.WriteInt(static_cast<RHXu32>(value), 8);
        }
        stream.WriteFlag(false);
        bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
        return bytes;
    }

    Bytes buffer;
};
} // namespace

TEST_F(NetEvents, theTestClassesTakeTheFirstWireValues)
{
    EXPECT_EQ(Wire(AAAValueEvent::sClassRecord), 0u);
    EXPECT_EQ(Wire(AABServerToClientEvent::sClassRecord), 1u);
}

TEST_F(NetEvents, orderedEvents5To7AreWrittenWithOneSequenceNumber)
{
    EventConn* sender = Make();
    for (int i = 0; i < 5; ++i)
        sender->PostNetEvent(new AAAValueEvent(i));
    CPacketNotify first;
    WriteSection(sender, &first);
    sender->EventPacketReceived(&first);
    EXPECT_EQ(sender->GetLastAckedEventSequence(), 4);
    EXPECT_EQ(gDelivered, (std::vector<int>{0, 1, 2, 3, 4}));

    for (int value : {0xA1, 0xA2, 0xA3})
        sender->PostNetEvent(new AAAValueEvent(value));
    CPacketNotify second;
    // unordered end 0 | 1, 0, seq 5 (7 bits), class 0 (6), A1 | 1, 1, class 0, A2 | 1, 1, class 0, A3 | 0
    EXPECT_EQ(WriteSection(sender, &second), (Bytes{0x2A, 0x00, 0xA1, 0x03, 0xA2, 0x03, 0xA3, 0x00}));
    sender->EventPacketReceived(&second);
    EXPECT_EQ(gDestroyed, 8) << "delivered events are released";
}

TEST_F(NetEvents, unorderedEventsGoFirstAndAreProcessedAtOnce)
{
    EventConn* sender = Make();
    EventConn* receiver = Make();
    sender->PostNetEvent(new AAAValueEvent(1));
    sender->PostNetEvent(new AAAValueEvent(2, CNetworkEvent::Unguaranteed));
    CPacketNotify notice;
    const Bytes bytes = WriteSection(sender, &notice);
    // 1, class 0, value 2 | 0 | 1, 0, seq 0, class 0, value 1 | 0
    EXPECT_EQ(bytes, (Bytes{0x01, 0x01, 0x01, 0x80, 0x00}));
    Read(receiver, bytes);
    EXPECT_EQ(gProcessed, (std::vector<int>{2, 1}));
    EXPECT_EQ(receiver->GetNextReceiveEventSequence(), 1);
    sender->EventPacketReceived(&notice);
    EXPECT_EQ(gDelivered, (std::vector<int>{2, 1}));
}

TEST_F(NetEvents, laterEventsWaitForTheMissingOneAndRunInOrder)
{
    EventConn* receiver = Make();
    Read(receiver, OrderedSection({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    gProcessed.clear();
    Read(receiver, OrderedSection({{8, 8}, {9, 9}}));
    EXPECT_TRUE(gProcessed.empty());
    EXPECT_EQ(receiver->GetWaitingEventCount(), 2u);
    Read(receiver, OrderedSection({{7, 7}}));
    EXPECT_EQ(gProcessed, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(receiver->GetWaitingEventCount(), 0u);
    EXPECT_EQ(receiver->GetNextReceiveEventSequence(), 10);
}

TEST_F(NetEvents, sequencesWrapPast127)
{
    EventConn* receiver = Make();
    for (int base = 0; base < 126; base += 7)
        Read(receiver, OrderedSection({{base, 0}, {base + 1, 0}, {base + 2, 0}, {base + 3, 0}, {base + 4, 0},
                                       {base + 5, 0}, {base + 6, 0}}));
    ASSERT_EQ(receiver->GetNextReceiveEventSequence(), 126);
    gProcessed.clear();
    Read(receiver, OrderedSection({{126, 1}, {127, 2}, {0, 3}, {1, 4}}));
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(gProcessed, (std::vector<int>{1, 2, 3, 4})) << "128 and 129 follow 127";
    EXPECT_EQ(receiver->GetNextReceiveEventSequence(), 130);
    EXPECT_EQ(receiver->GetWaitingEventCount(), 0u);
}

TEST_F(NetEvents, orderedEventsOutOfPlaceMakeThePacketBad)
{
    struct Case
    {
        const char* name;
        std::vector<Bytes> earlier;
        Bytes forged;
        std::string text;
        std::vector<int> processed;
        std::size_t waiting;
    } cases[] = {
        {"backwards within one packet", {}, OrderedSection({{5, 5}, {3, 3}}),
         "Invalid packet from eventReadPacket 3 ( ordered event 3 out of place, next is 0)", {}, 1},
        {"the same sequence twice in one packet", {}, OrderedSection({{0, 0}, {2, 2}, {2, 9}}),
         "Invalid packet from eventReadPacket 3 ( ordered event 2 out of place, next is 0)", {}, 2},
        {"a sequence already waiting", {OrderedSection({{4, 4}})}, OrderedSection({{4, 4}}),
         "Invalid packet from eventReadPacket 3 ( ordered event 4 out of place, next is 0)", {}, 1},
        {"126 past the next receive sequence", {}, OrderedSection({{0, 0}, {126, 1}}),
         "Invalid packet from eventReadPacket 3 ( ordered event 126 out of place, next is 0)", {}, 1},
        {"a processed sequence again, widened to 127 past", {OrderedSection({{0, 0}})}, OrderedSection({{0, 0}}),
         "Invalid packet from eventReadPacket 3 ( ordered event 128 out of place, next is 1)", {0}, 0},
        {"125 past is the last one a peer can send", {}, OrderedSection({{0, 0}, {125, 1}}), "", {0}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gProcessed.clear();
        EventConn* receiver = Make();
        for (const Bytes& packet : c.earlier)
        {
            Read(receiver, packet);
            ASSERT_STREQ(CNetConn::GetLastError(), "");
        }
        Read(receiver, c.forged);
        EXPECT_EQ(CNetConn::GetLastError(), c.text);
        EXPECT_EQ(gProcessed, c.processed) << "nothing runs from a bad packet";
        EXPECT_EQ(receiver->GetWaitingEventCount(), c.waiting);
        receiver->DeleteObject();
    }
}

TEST_F(NetEvents, fullWindowsOfOrderedEventsFromTheWriterAreAccepted)
{
    EventConn* sender = Make();
    EventConn* receiver = Make();
    for (int i = 0; i < 300; ++i)
        sender->PostNetEvent(new AAAValueEvent(i % 256));
    // The first window of 126 is lost and sent again, then the next window follows its ack.
    CPacketNotify lost;
    WriteSection(sender, &lost, 8000);
    sender->EventPacketDropped(&lost);
    CPacketNotify resent;
    Read(receiver, WriteSection(sender, &resent, 8000));
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    ASSERT_EQ(gProcessed.size(), 126u);
    sender->EventPacketReceived(&resent);
    CPacketNotify next;
    Read(receiver, WriteSection(sender, &next, 8000));
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    ASSERT_EQ(gProcessed.size(), 252u);
    for (std::size_t i = 0; i < gProcessed.size(); ++i)
        EXPECT_EQ(gProcessed[i], static_cast<int>(i % 256));
    EXPECT_EQ(receiver->GetWaitingEventCount(), 0u);
    sender->EventPacketReceived(&next);
    EXPECT_EQ(gDelivered.size(), 252u);
}

TEST_F(NetEvents, lostOrderedEventsAreResentAheadOfNewerOnes)
{
    EventConn* sender = Make();
    EventConn* receiver = Make();
    sender->PostNetEvent(new AAAValueEvent(0));
    sender->PostNetEvent(new AAAValueEvent(1));
    CPacketNotify lost;
    WriteSection(sender, &lost);
    sender->PostNetEvent(new AAAValueEvent(2));
    CPacketNotify second;
    Read(receiver, WriteSection(sender, &second));
    sender->EventPacketDropped(&lost);
    sender->PostNetEvent(new AAAValueEvent(3));
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 3u);
    CPacketNotify third;
    Read(receiver, WriteSection(sender, &third));
    EXPECT_EQ(gProcessed, (std::vector<int>{0, 1, 2, 3}));
    sender->EventPacketReceived(&third);
    EXPECT_EQ(gDelivered, (std::vector<int>{0, 1})) << "3 waits until 2 is known to have arrived";
    sender->EventPacketReceived(&second);
    EXPECT_EQ(gDelivered, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(NetEvents, lostUnguaranteedEventsAreReportedAndGuaranteedOnesResent)
{
    EventConn* sender = Make();
    sender->PostNetEvent(new AAAValueEvent(1, CNetworkEvent::Unguaranteed));
    sender->PostNetEvent(new AAAValueEvent(2, CNetworkEvent::Guaranteed));
    CPacketNotify lost;
    WriteSection(sender, &lost);
    sender->EventPacketDropped(&lost);
    EXPECT_EQ(gDelivered, (std::vector<int>{-2}));
    EXPECT_EQ(sender->GetUnorderedSendQueueLength(), 1u);
}

TEST_F(NetEvents, orderedDeliveryIsExactlyOnceUnderSimulatedLoss)
{
    EventConn* a = Make();
    EventConn* b = Make();
    Pair(a, b);
    a->SetSimulatedNetParams(0.3f, 0);
    b->SetSimulatedNetParams(0.3f, 0);
    constexpr int kEvents = 200;
    int posted = 0;
    for (int step = 0; step < 4000 && (gProcessed.size() < kEvents || gDelivered.size() < kEvents); ++step)
    {
        if (posted < kEvents && step % 3 == 0)
            a->PostNetEvent(new AAAValueEvent(posted++ % 256));
        AdvanceGameTimeMs(110);
        a->CheckPacketSend();
        b->CheckPacketSend();
    }
    ASSERT_EQ(gProcessed.size(), static_cast<std::size_t>(kEvents));
    ASSERT_EQ(gDelivered.size(), static_cast<std::size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i)
    {
        EXPECT_EQ(gProcessed[static_cast<std::size_t>(i)], i % 256);
        EXPECT_EQ(gDelivered[static_cast<std::size_t>(i)], i % 256);
    }
    EXPECT_GT(gSent, kEvents) << "packets were lost and their events sent again";
    EXPECT_TRUE(a->errors.empty());
    EXPECT_TRUE(b->errors.empty());
}

TEST_F(NetEvents, atMost126OrderedEventsAreOutstanding)
{
    EventConn* sender = Make();
    for (int i = 0; i < 130; ++i)
        sender->PostNetEvent(new AAAValueEvent(i));
    CPacketNotify notice;
    WriteSection(sender, &notice, 8000);
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 4u);
    sender->EventPacketReceived(&notice);
    CPacketNotify next;
    WriteSection(sender, &next, 8000);
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 0u);
    sender->EventPacketReceived(&next);
    EXPECT_EQ(gDelivered.size(), 130u);
}

TEST_F(NetEvents, aConnectionWithoutEventsDeletesWhatIsPosted)
{
    EventConn* conn = Make(false);
    EXPECT_FALSE(conn->PostNetEvent(new AAAValueEvent(1)));
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(NetEvents, removingAConnectionReleasesEveryEvent)
{
    EventConn* sender = Make();
    EventConn* receiver = Make();
    for (int i = 0; i < 3; ++i)
        sender->PostNetEvent(new AAAValueEvent(i));
    CPacketNotify notice;
    WriteSection(sender, &notice);
    sender->PostNetEvent(new AAAValueEvent(9));
    Read(receiver, OrderedSection({{5, 5}}));
    receiver->DeleteObject();
    EXPECT_EQ(gDestroyed, 1);
    sender->EventPacketDropped(&notice);
    sender->DeleteObject();
    EXPECT_EQ(gDestroyed, 5);
}

TEST_F(NetEvents, badSectionsStopReadingWithTheirTexts)
{
    EventConn* conn = Make();
    const auto section = [](RHXu32 wire, bool thenValue) {
        Bytes bytes(8, 0);
        CPacketStream stream(bytes.data(), 8);
        stream.WriteFlag(true);
        stream.WriteInt(wire, 6);
        if (thenValue)
        {
            stream.WriteFlag(true);
            stream.WriteInt(Wire(AAAValueEvent::sClassRecord), 6);
            stream.WriteInt(7, 8);
        }
        stream.WriteFlag(false);
        stream.WriteFlag(false);
        return bytes;
    };
    Read(conn, section(Wire(AAAValueEvent::sClassRecord), false));
    ASSERT_EQ(gProcessed, (std::vector<int>{0}));
    gProcessed.clear();
    struct Case
    {
        RHXu32 wire;
        std::string text;
    } cases[] = {
        {63, "Invalid packet from eventReadPacket 1 ( last EVENT class is AAAValueEvent)"},
        {Wire(AABServerToClientEvent::sClassRecord),
         "Invalid Packet from eventReadPacket 2 ( last EVENT class is AABServerToClientEvent)"},
        {Wire(AACBadEvent::sClassRecord), "bad 1"},
    };
    for (const Case& c : cases)
    {
        Read(conn, section(c.wire, true));
        EXPECT_EQ(CNetConn::GetLastError(), c.text);
        EXPECT_TRUE(gProcessed.empty()) << "the rest of the packet is not read";
    }
    CNetConn::SetServerConnection(conn);
    Read(conn, section(Wire(AABServerToClientEvent::sClassRecord), false));
    EXPECT_STREQ(CNetConn::GetLastError(), "") << "accepted on the server connection";
}

TEST_F(NetEvents, netStringsAreSentOncePerIdAndSentAgainAfterReuse)
{
    EventConn* sender = Make();
    EventConn* receiver = Make();
    const RHXu32 id = gNetStringTable->AddString("%1 hits %2");
    sender->CheckString(id);
    sender->CheckString(id);
    sender->CheckString(0);
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 1u);

    CPacketNotify notice;
    const Bytes bytes = WriteSection(sender, &notice);
    Read(receiver, bytes);
    const RHXu32 local = receiver->GetMappedString(id);
    ASSERT_NE(local, 0u);
    EXPECT_EQ(local, id) << "both ends share one table here, so the text keeps its id";
    EXPECT_EQ(gNetStringTable->GetRefCount(id), 2u);
    sender->EventPacketReceived(&notice);

    gNetStringTable->Release(id);
    receiver->MapString(id, 0);
    EXPECT_EQ(gNetStringTable->GetString(id), nullptr);
    EXPECT_EQ(gNetStringTable->AddString("other"), id);
    sender->CheckString(id);
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 1u) << "a reused id goes out again";
}

TEST_F(NetEvents, aNetStringWithEmptyTextChangesNothing)
{
    EventConn* receiver = Make();
    NetStringEvent event;
    Bytes bytes(16, 0);
    CPacketStream out(bytes.data(), 16);
    out.WriteInt(12, 12);
    out.WriteString("", 255);
    CPacketStream in(bytes.data(), 16);
    event.Unpack(receiver, &in);
    event.Process(receiver);
    EXPECT_EQ(receiver->GetMappedString(12), 0u);
    EXPECT_EQ(gNetStringTable->GetFirstUsed(), 0u);
}

TEST_F(NetEvents, aDemoStartBlockCarriesTheWaitingEvents)
{
    EventConn* recorded = Make();
    Read(recorded, OrderedSection({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    Read(recorded, OrderedSection({{8, 8}, {9, 9}}));
    gProcessed.clear();
    Bytes block(32, 0);
    CPacketStream out(block.data(), 32);
    recorded->EventWriteStartBlock(&out);
    block.resize(static_cast<std::size_t>(out.GetBytePosition()));
    // next receive 7 (4 raw bytes) | 1, class 0, 8 | 1, class 0, 9 | 0
    EXPECT_EQ(block, (Bytes{0x07, 0x00, 0x00, 0x00, 0x01, 0x84, 0x40, 0x02}));

    EventConn* played = Make();
    ClearError();
    CPacketStream in(block.data(), static_cast<RHXi32>(block.size()));
    played->EventReadStartBlock(&in);
    EXPECT_EQ(played->GetNextReceiveEventSequence(), 7);
    EXPECT_EQ(played->GetWaitingEventCount(), 2u);
    Read(played, OrderedSection({{7, 7}}));
    EXPECT_EQ(gProcessed, (std::vector<int>{7, 8, 9}));
}

namespace
{
// A table of one path of no points, as the network path table's owner writes it.
bool WriteOnePath(CStream& stream)
{
    return stream.WriteUInt32(1) && stream.WriteUInt32(0) && stream.WriteUInt32(0);
}
} // namespace

TEST_F(NetEvents, aDemoStartBlockCarriesTheStringMapAndAPathTableNeedsItsOwner)
{
    EventConn* recorded = Make();
    const RHXu32 orc = gNetStringTable->AddString("orc hits %1");
    recorded->MapString(12, orc);
    recorded->MapString(40, gNetStringTable->AddString("you"));
    Bytes block(1024, 0);
    CPacketStream out(block.data(), static_cast<RHXi32>(block.size()));
    recorded->WriteDemoStartBlock(&out);
    block.resize(static_cast<std::size_t>(out.GetBytePosition()));

    // The texts arrive into the string table (the same text shares its id) and the peer's ids map
    // to them as a string event would have mapped them.
    EventConn* played = Make();
    ClearError();
    CPacketStream in(block.data(), static_cast<RHXi32>(block.size()));
    EXPECT_TRUE(played->ReadDemoStartBlock(&in));
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(played->GetMappedString(12), orc);
    EXPECT_EQ(gNetStringTable->GetRefCount(orc), 2u);
    EXPECT_STREQ(gNetStringTable->GetString(played->GetMappedString(40)), "you");
    EXPECT_EQ(played->GetMappedString(13), 0u);

    // A block written where paths were kept holds them; a program keeping none refuses it.
    CNetConn::SetStartBlockPaths(WriteOnePath, nullptr);
    Bytes withPaths(1024, 0);
    CPacketStream pathsOut(withPaths.data(), static_cast<RHXi32>(withPaths.size()));
    recorded->WriteDemoStartBlock(&pathsOut);
    CNetConn::SetStartBlockPaths(nullptr, nullptr);
    EventConn* refusing = Make();
    ClearError();
    CPacketStream pathsIn(withPaths.data(), pathsOut.GetBytePosition());
    EXPECT_FALSE(refusing->ReadDemoStartBlock(&pathsIn));
    EXPECT_STREQ(CNetConn::GetLastError(), "The demo's start block holds paths, but this program keeps no path table");
}

TEST_F(NetEvents, aRecordedConnectionPlaysItsPacketsBackThroughTheSameCode)
{
    EventConn* server = Make();
    EventConn* client = Make();
    Pair(server, client);
    server->PostNetEvent(new AAAValueEvent(1));
    AdvanceGameTimeMs(110);
    server->CheckPacketSend();
    ASSERT_EQ(gProcessed, (std::vector<int>{1}));

    // The recording starts with the client's state: event 1 is behind it.
    std::vector<RHXu8> demo(64 * 1024);
    auto* recording = new CMemoryStream(static_cast<RHXu32>(demo.size()), demo.data(), false, true);
    const RHXu32 start = GetGameTimeMs();
    ASSERT_TRUE(client->StartDemoRecording(std::unique_ptr<CStream>(recording), start));
    for (int value = 2; value <= 4; ++value)
    {
        server->PostNetEvent(new AAAValueEvent(value));
        AdvanceGameTimeMs(110);
        server->CheckPacketSend();
    }
    const RHXu32 length = recording->GetPosition();
    client->StopDemoRecording();
    EXPECT_FALSE(client->IsRecordingDemo());
    ASSERT_EQ(gProcessed, (std::vector<int>{1, 2, 3, 4}));
    // The kind, the start block's size, then blocks stamped at 96, 192 and 320 ms (110, 220 and
    // 330 rounded down to the 32-ms interval), each a whole received datagram.
    RHXu32 startSize = 0;
    std::memcpy(&startSize, demo.data() + 4, 4);
    RHXu32 at = 8 + startSize;
    std::vector<RHXu32> times;
    while (at < length)
    {
        RHXu32 time = 0;
        RHXu16 size = 0;
        std::memcpy(&time, demo.data() + at, 4);
        EXPECT_EQ(demo[at + 4], CNetConn::kDemoBlockPacket);
        std::memcpy(&size, demo.data() + at + 5, 2);
        times.push_back(time);
        at += 7 + size;
    }
    EXPECT_EQ(at, length);
    EXPECT_EQ(times, (std::vector<RHXu32>{96, 192, 320}));

    // A new connection plays the demo back: the same packets, the same events, in the same steps.
    gProcessed.clear();
    EventConn* played = Make();
    ASSERT_TRUE(played->StartDemoPlayback(std::make_unique<CMemoryStream>(length, demo.data(), true, false), 5000));
    EXPECT_EQ(played->GetNextReceiveEventSequence(), client->GetNextReceiveEventSequence() - 3);
    played->AdvanceDemoPlayback(5095);
    EXPECT_TRUE(gProcessed.empty());
    played->AdvanceDemoPlayback(5096);
    EXPECT_EQ(gProcessed, (std::vector<int>{2}));
    EXPECT_TRUE(played->IsPlayingDemo());
    played->AdvanceDemoPlayback(6000);
    EXPECT_EQ(gProcessed, (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(played->IsPlayingDemo());
    EXPECT_EQ(Con::getIntVariable("$Demo::playbackTime"), 1000);
    EXPECT_TRUE(played->errors.empty());

    // Another connection kind, or a start block cut short, is refused.
    EventConn* other = Make();
    other->SetConnectionKind(6);
    EXPECT_FALSE(other->StartDemoPlayback(std::make_unique<CMemoryStream>(length, demo.data(), true, false), 0));
    EXPECT_FALSE(other->IsPlayingDemo());
    EventConn* cut = Make();
    EXPECT_FALSE(cut->StartDemoPlayback(std::make_unique<CMemoryStream>(8 + startSize / 2, demo.data(), true, false), 0));
}
