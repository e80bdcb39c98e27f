// The map server in process: the handshake's answers byte for byte, its refusals, and the bad
// input of a connection (foreign addresses, acks of packets never sent, moves beyond the queue,
// pings, drops in both directions, idle connections).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MapServer.h"
#include "MapTestSupport.h"
#include "Network/PacketStream.h"
#include "TempDir.h"

namespace
{
using MapTest::Bits;
using MapTest::Bytes;
using MapTest::Cat;
using MapTest::Le32;

constexpr RHXu32 kSequence = 0x11223344;
const MapPeer kClient{0x7F000001, 40000};
const MapPeer kOther{0x7F000001, 40001};
const Bytes kServerId = Le32(7001);

class MapServerFixture : public ::testing::Test
{
  protected:
    void Start(const std::string& mapLines)
    {
        m_dir.WriteFile("scenario.ini", MapTest::ScenarioText(mapLines));
        std::string error;
        ASSERT_TRUE(m_scenario.Load(m_dir.Path("scenario.ini"), error)) << error;
        m_server = std::make_unique<MapServer>(m_scenario, [this](const std::string& line) { m_log.push_back(line); },
                                               5000);
    }
    // What the server answers one datagram with.
    std::vector<Bytes> Answer(const MapPeer& from, const Bytes& datagram, long long now = 0)
    {
        m_server->Receive(from, datagram.data(), datagram.size(), now);
        return Take();
    }
    std::vector<Bytes> Take()
    {
        std::vector<Bytes> out;
        for (const MapServer::Datagram& datagram : m_server->Output())
            out.push_back(datagram.bytes);
        m_server->Output().clear();
        return out;
    }
    void Connect(const MapPeer& from, RHXu32 sequence = kSequence, RHXu32 character = 101)
    {
        ASSERT_EQ(Answer(from, MapTest::Ask(sequence)).size(), 1u);
        const std::vector<Bytes> answer =
            Answer(from, MapWire::ConnectMessage(7001, sequence, 4097, 8193, character, "sample"));
        ASSERT_EQ(answer.size(), 1u);
        ASSERT_EQ(answer[0][2], 18);
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : m_log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    TempDir m_dir;
    MapScenario m_scenario;
    std::unique_ptr<MapServer> m_server;
    std::vector<std::string> m_log;
};

// What a server data packet says, read from the layout: its header, its rate fields, the move
// acknowledgement, and the ordered events' sequences and classes (ghosting messages only).
struct ServerPacket
{
    RHXu32 sequence = 0, ack = 0, type = 0;
    bool hasCurrent = false;
    RHXu32 currentInterval = 0, currentSize = 0;
    bool hasMaximum = false;
    RHXu32 moveAck = 0;
    std::vector<std::pair<RHXu32, RHXu32>> events;
    std::vector<RHXu32> ghostTypes;
    // The first ghost record: its index, delete flag and the 8 bits after it.
    bool hasGhosts = false;
    RHXu32 ghostIndex = 0;
    bool ghostDeleted = false;
    RHXu32 ghostNext = 0;
};

ServerPacket ReadServerPacket(Bytes bytes)
{
    ServerPacket packet;
    CPacketStream s(bytes.data(), static_cast<RHXi32>(bytes.size()));
    s.ReadInt(2);
    packet.sequence = s.ReadInt(9);
    packet.ack = s.ReadInt(9);
    packet.type = s.ReadInt(2);
    s.ReadInt(8 * s.ReadInt(3));
    if ((packet.hasCurrent = s.ReadFlag()))
    {
        packet.currentInterval = s.ReadInt(10);
        packet.currentSize = s.ReadInt(10);
    }
    if ((packet.hasMaximum = s.ReadFlag()))
        s.ReadInt(20);
    packet.moveAck = s.ReadInt(32);
    EXPECT_FALSE(s.ReadFlag()) << "no flash";
    EXPECT_TRUE(s.ReadFlag() && !s.ReadFlag()) << "the compression point";
    s.ReadInt(32), s.ReadInt(32), s.ReadInt(32);
    EXPECT_FALSE(s.ReadFlag()) << "no field of view";
    EXPECT_FALSE(s.ReadFlag()) << "no unordered events";
    RHXu32 previous = 0;
    while (s.ReadFlag())
    {
        const RHXu32 sequence = s.ReadFlag() ? previous + 1 : s.ReadInt(7);
        previous = sequence;
        const RHXu32 wireClass = s.ReadInt(6);
        EXPECT_EQ(wireClass, MapWire::EventClasses().ghostingMessage);
        s.ReadInt(32);
        packet.ghostTypes.push_back(s.ReadInt(3));
        s.ReadInt(15);
        packet.events.emplace_back(sequence, wireClass);
    }
    if ((packet.hasGhosts = s.ReadFlag()))
    {
        const RHXi32 width = static_cast<RHXi32>(s.ReadInt(4)) + 3;
        EXPECT_TRUE(s.ReadFlag());
        packet.ghostIndex = s.ReadInt(width);
        packet.ghostDeleted = s.ReadFlag();
        packet.ghostNext = s.ReadInt(8);
    }
    EXPECT_FALSE(s.GetError());
    return packet;
}

// A client data packet: header, no rates, no counter, moves (first id, count of empty moves), no
// field of view, no events, no ghosts.
Bytes ClientData(RHXu32 keyBit, RHXu32 sequence, RHXu32 ack, RHXu32 firstMove, RHXu32 moves)
{
    Bits bits;
    bits.Fields({{1, 1}, {keyBit, 1}, {sequence, 9}, {ack, 9}, {0, 2}, {0, 3}});
    bits.Fields({{0, 1}, {0, 1}, {0, 1}, {firstMove, 32}, {moves, 5}});
    for (RHXu32 i = 0; i < moves; ++i)
    {
        bits.Fields({{0, 1}, {0, 1}, {0, 1}, {16, 6}, {16, 6}, {16, 6}, {0, 5}, {0, 1}, {1, 1}});
        bits.Fields({{0, 32}, {0, 8}, {0, 1}, {0, 32}});
    }
    bits.Fields({{0, 1}, {0, 1}, {0, 1}, {0, 1}});
    return bits.Get();
}
} // namespace

// 21 -> 22 status 17 with the server id; 23 -> 24 status 18 with the connection value, the flag
// bit clear and the clock, the four clock values one bit past their bytes.
TEST_F(MapServerFixture, theHandshakeAnswersByteForByte)
{
    Start("ConnectionValue = 0xA1B2C3D4\nClock = 3 12 30 45\n");
    EXPECT_EQ(Answer(kClient, MapTest::Ask(kSequence)),
              std::vector<Bytes>{Cat({{0x06, 22, 17}, kServerId, Le32(kSequence)})});
    const std::vector<Bytes> accepted =
        Answer(kClient, MapWire::ConnectMessage(7001, kSequence, 4097, 8193, 101, "sample"));
    const Bytes expected = Cat({{0x06, 24, 18}, kServerId, Le32(kSequence), Le32(0xA1B2C3D4),
                                {0x06, 0, 0, 0, 0x18, 0, 0, 0, 0x3C, 0, 0, 0, 0x5A, 0, 0, 0, 0x00}});
    EXPECT_EQ(accepted, std::vector<Bytes>{expected});
    EXPECT_EQ(m_server->ConnectionCount(), 1u);
    EXPECT_TRUE(Logged("23 -> 24 status 18, character 101"));
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find("sample"), std::string::npos) << "the log names no account: " << line;

    // Our 24 was lost and the client asks again: the same answer, still one connection.
    EXPECT_EQ(Answer(kClient, MapWire::ConnectMessage(7001, kSequence, 4097, 8193, 101, "sample")),
              std::vector<Bytes>{expected});
    EXPECT_EQ(m_server->ConnectionCount(), 1u);

    // The server stops: 25 with the pair.
    m_server->Stop();
    EXPECT_EQ(Take(), std::vector<Bytes>{Cat({{0x06, 25}, kServerId, Le32(kSequence)})});
    EXPECT_EQ(m_server->ConnectionCount(), 0u);
}

TEST_F(MapServerFixture, connectRequestsThatFailTheirChecksAreRefusedWithAStatus)
{
    struct Case
    {
        const char* what;
        RHXu32 first, second, character;
        const char* account;
        RHXu8 status;
    } cases[] = {
        {"wrong login values", 4097, 1, 101, "sample", 3},
        {"no such account", 4097, 8193, 101, "nobody", 4},
        {"a character of another account", 4097, 8193, 201, "sample", 9},
        {"an unknown character", 4097, 8193, 999, "sample", 9},
    };
    Start("");
    RHXu32 sequence = 100;
    for (const Case& entry : cases)
    {
        ++sequence;
        ASSERT_EQ(Answer(kClient, MapTest::Ask(sequence)).size(), 1u);
        EXPECT_EQ(Answer(kClient, MapWire::ConnectMessage(7001, sequence, entry.first, entry.second, entry.character,
                                                          entry.account)),
                  std::vector<Bytes>{Cat({{0x06, 24, entry.status}, kServerId, Le32(sequence)})})
            << entry.what;
    }
    EXPECT_EQ(m_server->ConnectionCount(), 0u);

    // 23 without a 21 first, or with another server id: no answer at all.
    EXPECT_TRUE(Answer(kClient, MapWire::ConnectMessage(7001, 555, 4097, 8193, 101, "sample")).empty());
    ASSERT_EQ(Answer(kClient, MapTest::Ask(556)).size(), 1u);
    EXPECT_TRUE(Answer(kClient, MapWire::ConnectMessage(7002, 556, 4097, 8193, 101, "sample")).empty());
    EXPECT_TRUE(Answer(kOther, MapWire::ConnectMessage(7001, 556, 4097, 8193, 101, "sample")).empty())
        << "the ask came from another address";
    EXPECT_TRUE(Logged("23 without a matching 21"));

    // Two connections are the most; a third is told the map is full.
    Connect(kClient, 600);
    Connect(kOther, 601);
    const MapPeer third{0x7F000001, 40002};
    ASSERT_EQ(Answer(third, MapTest::Ask(602)).size(), 1u);
    EXPECT_EQ(Answer(third, MapWire::ConnectMessage(7001, 602, 4097, 8193, 102, "sample")),
              std::vector<Bytes>{Cat({{0x06, 24, 20}, kServerId, Le32(602)})});
}

TEST_F(MapServerFixture, theScenarioCanRefuseTheAskOrTheConnect)
{
    Start("AskStatus = 20\n");
    EXPECT_EQ(Answer(kClient, MapTest::Ask(7)), std::vector<Bytes>{Cat({{0x06, 22, 20}, Le32(7)})});

    m_scenario = MapScenario{};
    Start("ConnectStatus = 19\n");
    ASSERT_EQ(Answer(kClient, MapTest::Ask(8)).size(), 1u);
    EXPECT_EQ(Answer(kClient, MapWire::ConnectMessage(7001, 8, 4097, 8193, 101, "sample")),
              std::vector<Bytes>{Cat({{0x06, 24, 19}, kServerId, Le32(8)})});
}

// Bad input of a connection: each is logged and the connection stays usable.
TEST_F(MapServerFixture, badInputIsLoggedAndTheConnectionGoesOn)
{
    Start("");
    Connect(kClient);
    m_server->Tick(0);
    ASSERT_EQ(Take().size(), 1u) << "the first data packet goes at once";
    const RHXu32 keyBit = (kSequence ^ 7001) & 1;

    struct Case
    {
        const char* what;
        MapPeer from;
        Bytes datagram;
        const char* logged;
    } cases[] = {
        {"an empty connectionless datagram", kClient, {0x02}, "ignored a datagram of 1 bytes"},
        {"an unknown message", kClient, {0x02, 77, 1, 2}, "ignored message type 77"},
        {"a connection packet from another address", kOther, ClientData(keyBit, 1, 1, 0, 0), "which has no connection"},
        {"an ack of a packet never sent", kClient, ClientData(keyBit, 1, 9, 0, 0), "out of sequence or window"},
        {"the other connect bit", kClient, ClientData(keyBit ^ 1, 1, 1, 0, 0), "out of sequence or window"},
        {"moves that skip ahead", kClient, ClientData(keyBit, 1, 1, 50, 1), "skip past 0: ignored"},
        {"31 moves", kClient, ClientData(keyBit, 2, 1, 0, 31), "31 moves, more than the client's queue sends"},
        {"a 25 with another pair", kClient, Cat({{0x02, 25}, kServerId, Le32(kSequence + 1), {0, 0, 0}}),
         "25 for no connection"},
    };
    for (const Case& entry : cases)
    {
        m_log.clear();
        EXPECT_TRUE(Answer(entry.from, entry.datagram).empty()) << entry.what;
        EXPECT_TRUE(Logged(entry.logged)) << entry.what;
        EXPECT_EQ(m_server->ConnectionCount(), 1u) << entry.what;
    }
    EXPECT_EQ(m_server->GetProgress().moveAck, 31u) << "the 31 moves were taken";

    // A ping is answered by one ack.
    Bits ping;
    ping.Fields({{1, 1}, {keyBit, 1}, {2, 9}, {1, 9}, {1, 2}, {0, 3}});
    const std::vector<Bytes> ack = Answer(kClient, ping.Get());
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(ack[0][2] >> 4 & 3, 2) << "packet type ack";

    // The client's 25 with its pair ends the connection.
    Bytes drop = {0x02, 25};
    drop.insert(drop.end(), kServerId.begin(), kServerId.end());
    const Bytes sequence = Le32(kSequence);
    drop.insert(drop.end(), sequence.begin(), sequence.end());
    drop.insert(drop.end(), {1, 0, 0});
    EXPECT_TRUE(Answer(kClient, drop).empty());
    EXPECT_EQ(m_server->ConnectionCount(), 0u);
    EXPECT_TRUE(Logged("25 from the client: the connection ends"));
}

TEST_F(MapServerFixture, anIdleConnectionIsDroppedWithA25)
{
    Start("");
    Connect(kClient);
    m_server->Tick(4000);
    Take();
    m_server->Tick(5001);
    EXPECT_EQ(Take(), std::vector<Bytes>{Cat({{0x06, 25}, kServerId, Le32(kSequence)})});
    EXPECT_EQ(m_server->ConnectionCount(), 0u);
}

// The packet with the two ghosting messages is reported lost: both go again, in order, in the
// next packet; once that one arrives nothing is sent again. The client's wanted maximum rate is
// agreed and sent back as the current rate.
TEST_F(MapServerFixture, eventsOfALostPacketAreSentAgainAndRatesAreAgreed)
{
    Start("");
    Connect(kClient);
    const RHXu32 keyBit = (kSequence ^ 7001) & 1;
    m_server->Tick(0);
    std::vector<Bytes> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    const ServerPacket first = ReadServerPacket(sent[0]);
    EXPECT_EQ(first.sequence, 1u);
    EXPECT_FALSE(first.hasCurrent);
    EXPECT_TRUE(first.hasMaximum);
    EXPECT_EQ(first.events, (std::vector<std::pair<RHXu32, RHXu32>>{{0, 13}, {1, 13}}));
    EXPECT_EQ(first.ghostTypes, (std::vector<RHXu32>{3, 0}));

    // Packet 1 lost (ack 1, mask bit 0 clear); the client wants at most 50 ms and 600 bytes.
    Bits lost;
    lost.Fields({{1, 1}, {keyBit, 1}, {1, 9}, {1, 9}, {0, 2}, {1, 3}, {0, 8}});
    lost.Fields({{0, 1}, {1, 1}, {50, 10}, {600, 10}, {0, 1}, {0, 32}, {0, 5}, {0, 1}, {0, 1}, {0, 1}, {0, 1}});
    EXPECT_TRUE(Answer(kClient, lost.Get(), 10).empty());
    m_server->Tick(10);
    EXPECT_TRUE(Take().empty()) << "the interval has not passed";
    m_server->Tick(150);
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    const ServerPacket second = ReadServerPacket(sent[0]);
    EXPECT_EQ(second.sequence, 2u);
    EXPECT_EQ(second.ack, 1u);
    EXPECT_EQ(second.events, first.events);
    ASSERT_TRUE(second.hasCurrent);
    EXPECT_EQ(second.currentInterval, 50u);
    EXPECT_EQ(second.currentSize, 600u);
    EXPECT_EQ(m_server->GetProgress().currentRate.interval, 50u);

    // Packet 2 arrived: nothing more to send but the header and the fields.
    Bits delivered;
    delivered.Fields({{1, 1}, {keyBit, 1}, {2, 9}, {2, 9}, {0, 2}, {1, 3}, {1, 8}});
    delivered.Fields({{0, 1}, {0, 1}, {0, 1}, {0, 32}, {0, 5}, {0, 1}, {0, 1}, {0, 1}, {0, 1}});
    EXPECT_TRUE(Answer(kClient, delivered.Get(), 160).empty());
    m_server->Tick(300);
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    const ServerPacket third = ReadServerPacket(sent[0]);
    EXPECT_TRUE(third.events.empty());
    EXPECT_FALSE(third.hasCurrent) << "the agreed rate went in a packet that arrived";
    EXPECT_FALSE(third.hasGhosts) << "no ghosts before the client's ghosting answer";
}

// After the client's ghosting answer the NPC is created; its creation is lost and sent again;
// once it arrived the motion update follows (no class id, no datablock, the motion group).
TEST_F(MapServerFixture, aLostGhostCreationIsSentAgainAndTheUpdateFollowsIt)
{
    Start("[Ghost rowan]\nIndex = 5\nClassId = 3\nKind = npc\nDataName = Npc_01\nUpdate = 1 2 3\n");
    Connect(kClient);
    const RHXu32 keyBit = (kSequence ^ 7001) & 1;
    auto client = [&](RHXu32 sequence, RHXu32 ack, bool delivered, bool answer) {
        Bits bits;
        bits.Fields({{1, 1}, {keyBit, 1}, {sequence, 9}, {ack, 9}, {0, 2}, {1, 3}, {delivered ? 1u : 0u, 8}});
        bits.Fields({{0, 1}, {0, 1}, {0, 1}, {0, 32}, {0, 5}, {0, 1}, {0, 1}});
        if (answer)
            bits.Fields({{1, 1}, {0, 1}, {0, 7}, {13, 6}, {kSequence + 1, 32}, {1, 3}, {0, 15}});
        bits.Fields({{0, 1}, {0, 1}});
        EXPECT_TRUE(Answer(kClient, bits.Get()).empty());
    };
    long long now = 0;
    auto next = [&] {
        m_server->Tick(now += 150);
        std::vector<Bytes> sent = Take();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? ServerPacket{} : ReadServerPacket(sent[0]);
    };
    m_server->Tick(now);
    ASSERT_EQ(Take().size(), 1u);
    client(1, 1, true, true);
    EXPECT_TRUE(m_server->GetProgress().ghostingActive);
    const ServerPacket creation = next();
    ASSERT_TRUE(creation.hasGhosts);
    EXPECT_EQ(creation.ghostIndex, 5u);
    EXPECT_FALSE(creation.ghostDeleted);
    EXPECT_EQ(creation.ghostNext & 127, 3u) << "a new ghost's class id";
    client(2, 2, false, false);
    const ServerPacket again = next();
    ASSERT_TRUE(again.hasGhosts);
    EXPECT_EQ(again.ghostNext & 127, 3u);
    EXPECT_EQ(m_server->GetProgress().ghostsCreated, 0u);
    client(3, 3, true, false);
    EXPECT_EQ(m_server->GetProgress().ghostsCreated, 1u);
    const ServerPacket update = next();
    ASSERT_TRUE(update.hasGhosts);
    EXPECT_EQ(update.ghostIndex, 5u);
    EXPECT_EQ(update.ghostNext & 3, 2u) << "no datablock name, then the motion group";
    client(4, 4, true, false);
    EXPECT_EQ(m_server->GetProgress().ghostsUpdated, 1u);
    EXPECT_FALSE(next().hasGhosts) << "nothing more to send";
}
