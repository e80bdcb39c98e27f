// The map server's wire: its packets against bits worked out by hand from the layouts, the header's
// acknowledgements and refusals, the client's datagrams read or refused, the scenario's map part.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "GameObjectUpdateWriter.h"
#include "GamePlay/Common/Conversation.h"
#include "GamePlay/Events/ConversationEvent.h"
#include "GamePlay/Events/DropItemEvent.h"
#include "GamePlay/Events/EquipmentEvent.h"
#include "GamePlay/Events/InventoryEvent.h"
#include "GamePlay/Events/MissionEvent.h"
#include "GamePlay/Events/PickupAllItemEvent.h"
#include "GamePlay/Events/PlayerBaseProEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GhostSectionWriter.h"
#include "ItemTableWriter.h"
#include "MapClassTable.h"
#include "MapConnProtocol.h"
#include "MapScenario.h"
#include "MapTestSupport.h"
#include "MapWire.h"
#include "GamePlay/Events/InitAreaEvent.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
using MapTest::Bits;
using MapTest::Bytes;

Bytes Written(const CPacketStream& stream, const RHXu8* buffer)
{
    return Bytes(buffer, buffer + stream.GetBytePosition());
}

// A header as the client writes it.
Bits ClientHeader(RHXu32 connectBit, RHXu32 sequence, RHXu32 ack, RHXu32 type, RHXu32 ackBytes, RHXu32 mask)
{
    Bits bits;
    bits.Fields({{1, 1}, {connectBit, 1}, {sequence, 9}, {ack, 9}, {type, 2}, {ackBytes, 3}});
    bits.Add(mask, static_cast<int>(8 * ackBytes));
    return bits;
}

MapConnProtocol::Received Feed(MapConnProtocol& protocol, const Bits& bits)
{
    Bytes bytes = bits.Get();
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    return protocol.ReadHeader(stream);
}
} // namespace

// Header (first data packet, nothing received), the maximum rate, the game connection's server
// fields with a compression point, one ordered event (a ghosting message) and one ghost record.
TEST(MapWire, aServerDataPacketCarriesEveryFieldInItsOrder)
{
    MapConnProtocol protocol(0x11223344 ^ 7001);
    RHXu8 buffer[kPacketStreamBufferSize] = {};
    char strings[CPacketStream::kStringBufferBytes] = {};
    CPacketStream stream(buffer, 500, kPacketStreamBufferSize);
    stream.SetStringBuffer(strings);
    protocol.WriteHeader(stream, MapConnProtocol::kData);
    const MapWire::Rate maximum{32, 700};
    MapWire::WriteRateFields(stream, nullptr, &maximum);
    const RHXf32 point[3] = {1.0f, 2.0f, -0.5f};
    MapWire::WriteServerGameFields(stream, 7, point);
    MapWire::ServerEvent event;
    event.kind = MapWire::ServerEvent::GhostingMessage;
    event.a = 0x01020304;
    event.b = 3;
    event.c = 2;
    MapWire::WriteEventSection(stream, {{5, &event}});
    GhostSectionWriter::Record record;
    record.index = 5;
    record.deleted = true;
    GhostSectionWriter::Write(stream, {record});

    Bits expected;
    // connection flag, key bit (0x44 ^ 0x59 = 0x1D: odd), sequence 1, nothing received, data, no mask
    expected.Fields({{1, 1}, {1, 1}, {1, 9}, {0, 9}, {0, 2}, {0, 3}});
    expected.Fields({{0, 1}, {1, 1}, {32, 10}, {700, 10}});
    expected.Fields({{7, 32}, {0, 1}, {1, 1}, {0, 1}}).Float(1.0f).Float(2.0f).Float(-0.5f).Add(0, 1);
    expected.Fields({{0, 1}, {1, 1}, {0, 1}, {5, 7}, {13, 6}, {0x01020304, 32}, {3, 3}, {2, 15}, {0, 1}});
    expected.Fields({{1, 1}, {0, 4}, {1, 1}, {5, 3}, {1, 1}, {0, 1}});
    EXPECT_EQ(stream.GetBitPosition(), expected.Count());
    EXPECT_EQ(Written(stream, buffer), expected.Get());
    // The first bytes worked out by hand: 1,1,1 of the header; the maximum-rate flag at bit 26; 32
    // puts its bit 5 at bit 32 and 700 its bit 2 at bit 39.
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{0x07, 0x00, 0x00, 0x04, 0x81}));
}

// Three packets of ours settled at once (mask 1, 0, 1 oldest first), a duplicate, refusals that
// change nothing, and a ping answered by an ack that acknowledges the ping.
TEST(MapWire, theHeaderSettlesOurPacketsAndRefusesWhatLiesOutsideIt)
{
    MapConnProtocol protocol(0);
    for (int i = 0; i < 3; ++i)
    {
        RHXu8 scratch[16] = {};
        CPacketStream stream(scratch, sizeof scratch);
        protocol.WriteHeader(stream, MapConnProtocol::kData);
    }
    MapConnProtocol::Received first = Feed(protocol, ClientHeader(0, 1, 3, 0, 1, 0b101));
    ASSERT_TRUE(first.accepted);
    EXPECT_TRUE(first.newData);
    EXPECT_EQ(first.notices, (std::vector<bool>{true, false, true}));

    const MapConnProtocol::Received duplicate = Feed(protocol, ClientHeader(0, 1, 3, 0, 1, 0b101));
    EXPECT_TRUE(duplicate.accepted);
    EXPECT_FALSE(duplicate.newData) << "a duplicate's payload is not read again";
    EXPECT_TRUE(duplicate.notices.empty());

    struct Refused
    {
        const char* what;
        Bits header;
    } refused[] = {
        {"40 ahead", ClientHeader(0, 41, 3, 0, 0, 0)},
        {"an ack of a packet never sent", ClientHeader(0, 2, 4, 0, 0, 0)},
        {"another connect bit", ClientHeader(1, 2, 3, 0, 0, 0)},
        {"type 3", ClientHeader(0, 2, 3, 3, 0, 0)},
        {"ack byte count 5", ClientHeader(0, 2, 3, 0, 5, 0)},
    };
    for (const Refused& entry : refused)
    {
        EXPECT_FALSE(Feed(protocol, entry.header).accepted) << entry.what;
        EXPECT_EQ(protocol.LastReceived(), 1u) << entry.what;
    }
    EXPECT_TRUE(Feed(protocol, ClientHeader(0, 32, 3, 0, 0, 0)).accepted) << "31 ahead is inside the window";

    MapConnProtocol pinged(0);
    Feed(pinged, ClientHeader(0, 1, 0, 0, 0, 0));
    const MapConnProtocol::Received ping = Feed(pinged, ClientHeader(0, 2, 0, 1, 0, 0));
    EXPECT_TRUE(ping.accepted);
    EXPECT_FALSE(ping.newData);
    RHXu8 buffer[16] = {};
    CPacketStream stream(buffer, sizeof buffer);
    pinged.WriteHeader(stream, MapConnProtocol::kAck);
    // send sequence 0 (no data sent), highest received 2, ack, one mask byte: 2 arrived as a ping
    // (bit 0 clear), 1 as data (bit 1).
    Bits expected;
    expected.Fields({{1, 1}, {0, 1}, {0, 9}, {2, 9}, {2, 2}, {1, 3}, {0b10, 8}});
    EXPECT_EQ(Written(stream, buffer), expected.Get());
}

TEST(MapWire, theSendSequenceWrapsAfter511AndIsWidenedAgain)
{
    MapConnProtocol sender(0), receiver(0);
    RHXu32 seen = 0;
    for (int i = 0; i < 513; ++i)
    {
        RHXu8 buffer[16] = {};
        CPacketStream stream(buffer, sizeof buffer);
        sender.WriteHeader(stream, MapConnProtocol::kData);
        CPacketStream reading(buffer, sizeof buffer);
        ASSERT_TRUE(receiver.ReadHeader(reading).accepted) << i;
        seen = receiver.LastReceived();
        if (i == 511)
        {
            EXPECT_EQ(buffer[0] >> 2 | (buffer[1] & 7) << 6, 0) << "512 goes as 0";
        }
    }
    EXPECT_EQ(seen, 513u);
}

TEST(MapWire, clientMessagesAreReadOrRefusedWithAReason)
{
    using MapWire::ClientMessageType;
    const Bytes connect = MapWire::ConnectMessage(7001, 0x11223344, 4097, 8193, 101, "sample");
    const MapWire::ClientMessage good = MapWire::ParseClientMessage(connect.data(), connect.size());
    ASSERT_EQ(good.type, ClientMessageType::Connect) << good.problem;
    EXPECT_EQ(good.serverId, 7001u);
    EXPECT_EQ(good.sequence, 0x11223344u);
    EXPECT_EQ(good.loginValues[0], 4097u);
    EXPECT_EQ(good.loginValues[1], 8193u);
    EXPECT_EQ(good.characterId, 101u);
    EXPECT_EQ(good.account, "sample");

    RHXu8 dropBuffer[64] = {};
    CPacketStream dropStream(dropBuffer, sizeof dropBuffer);
    for (auto [value, width] : {std::pair<RHXu32, int>{2, 8}, {25, 8}, {7001, 32}, {0x11223344, 32}, {1, 8}})
        dropStream.WriteInt(value, width);
    dropStream.WriteString("bye", 255);
    const Bytes dropBytes = Written(dropStream, dropBuffer);
    const MapWire::ClientMessage dropped = MapWire::ParseClientMessage(dropBytes.data(), dropBytes.size());
    EXPECT_EQ(dropped.type, ClientMessageType::Disconnect) << dropped.problem;
    EXPECT_TRUE(dropped.mapEntered);
    EXPECT_EQ(dropped.reason, "bye");

    struct Case
    {
        const char* what;
        Bytes bytes;
        ClientMessageType type;
    } cases[] = {
        {"21", MapTest::Ask(0x2345), ClientMessageType::Ask},
        {"132", {0x02, 132, 0x06}, ClientMessageType::AvoidMapLock},
        {"one byte", {0x02}, ClientMessageType::None},
        {"21 cut", {0x02, 21, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0x45}, ClientMessageType::None},
        {"21 without its fixed word", {0x02, 21, 0x06, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0}, ClientMessageType::None},
        {"kind 6 (a server message)", {0x06, 22, 17, 0, 0, 0, 0, 0, 0, 0, 0}, ClientMessageType::None},
        {"an unknown type", {0x02, 99, 0, 0}, ClientMessageType::None},
        {"23 cut inside its account", Bytes(connect.begin(), connect.end() - 5), ClientMessageType::None},
    };
    for (const Case& entry : cases)
    {
        const MapWire::ClientMessage message = MapWire::ParseClientMessage(entry.bytes.data(), entry.bytes.size());
        EXPECT_EQ(message.type, entry.type) << entry.what;
        EXPECT_EQ(message.problem.empty(), entry.type != ClientMessageType::None) << entry.what;
    }
    EXPECT_EQ(MapWire::ParseClientMessage(cases[0].bytes.data(), cases[0].bytes.size()).sequence, 0x2345u);
}

// A client packet after its header: the current rate, two moves, the field of view, an ordered
// ghosting answer; then one with an event class the server does not read, and one cut in a move.
TEST(MapWire, aClientPacketIsReadUpToWhatTheServerDoesNotKnow)
{
    auto move = [](Bits& bits, RHXu32 yaw) {
        bits.Add(yaw != 0, 1);
        if (yaw)
            bits.Add(yaw, 16);
        bits.Fields({{0, 1}, {0, 1}, {16, 6}, {32, 6}, {16, 6}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}});
        bits.Add(0, 1); // the six values follow
        for (int i = 0; i < 6; ++i)
            bits.Add(0, 32);
        bits.Fields({{0, 4}, {0, 32}, {0, 8}, {0, 1}, {0, 32}});
    };
    Bits bits;
    bits.Fields({{1, 1}, {102, 10}, {500, 10}, {0, 1}, {0, 1}, {40, 32}, {2, 5}});
    move(bits, 0x1234);
    move(bits, 0);
    bits.Fields({{1, 1}, {90, 8}});
    bits.Fields({{0, 1}, {1, 1}, {0, 1}, {9, 7}, {13, 6}, {0xCAFE, 32}, {1, 3}, {0, 15}, {0, 1}, {0, 1}});
    Bytes bytes = bits.Get();
    char strings[CPacketStream::kStringBufferBytes] = {};
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    stream.SetStringBuffer(strings);
    MapWire::ClientPacket packet;
    MapWire::ReadClientPacket(stream, packet);
    EXPECT_EQ(packet.problem, "");
    EXPECT_TRUE(packet.hasCurrentRate);
    EXPECT_EQ(packet.currentRate.interval, 102u);
    EXPECT_EQ(packet.currentRate.size, 500u);
    EXPECT_EQ(packet.firstMove, 40u);
    EXPECT_EQ(packet.moveCount, 2u);
    EXPECT_TRUE(packet.hasFov);
    EXPECT_EQ(packet.fov, 90u);
    ASSERT_EQ(packet.events.size(), 1u);
    EXPECT_TRUE(packet.events[0].ordered);
    EXPECT_EQ(packet.events[0].sequence, 9u);
    EXPECT_EQ(packet.events[0].ghostSequence, 0xCAFEu);
    EXPECT_EQ(packet.events[0].ghostType, 1u);

    Bits unknown;
    unknown.Fields({{0, 1}, {0, 1}, {0, 1}, {0, 32}, {0, 5}, {0, 1}, {1, 1}, {5, 6}, {0, 8}});
    Bytes unknownBytes = unknown.Get();
    CPacketStream second(unknownBytes.data(), static_cast<RHXi32>(unknownBytes.size()));
    second.SetStringBuffer(strings);
    MapWire::ClientPacket unread;
    MapWire::ReadClientPacket(second, unread);
    EXPECT_EQ(unread.problem, "event class 5 is not read here");
    ASSERT_EQ(unread.events.size(), 1u);
    EXPECT_FALSE(unread.events[0].understood);

    Bits cut;
    cut.Fields({{0, 1}, {0, 1}, {0, 1}, {0, 32}, {1, 5}, {0, 1}, {0, 1}});
    Bytes cutBytes = cut.Get();
    CPacketStream third(cutBytes.data(), static_cast<RHXi32>(cutBytes.size()));
    MapWire::ClientPacket cutPacket;
    MapWire::ReadClientPacket(third, cutPacket);
    EXPECT_EQ(cutPacket.problem, "the packet ends inside move 0");
}

TEST(MapScenario, theMapPartIsReadAndBadValuesAreRefused)
{
    TempDir dir;
    dir.WriteFile("good.ini", MapTest::ScenarioText("AskStatus = 17\nConnectStatus = 20\nClock = 3 12 30 45\n"
                                                    "LoadScene = MAP1001\nCompression = 1 2 3\n"
                                                    "[DataBlock 3]\nClassId = 130\n"
                                                    "[Ghost wolf]\nIndex = 4\nClassId = 2\nKind = monster\n"
                                                    "DataName = Monster_01\nName = Plain Wolf\nLevel = 5\n"
                                                    "Position = -30 45 0\nYaw = 1.5\nUpdate = -28 45 0\nDelete = 1\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    EXPECT_EQ(scenario.mapId, 1001u);
    EXPECT_EQ(scenario.serverId, 7001u);
    EXPECT_EQ(scenario.connectStatus, 20);
    EXPECT_EQ(scenario.clock[3], 45u);
    EXPECT_EQ(scenario.loadScene, "MAP1001");
    EXPECT_EQ(scenario.compressionPoint[2], 3.0f);
    ASSERT_EQ(scenario.dataBlocks.size(), 1u);
    EXPECT_EQ(scenario.dataBlocks[0].classId, 130u);
    ASSERT_EQ(scenario.ghosts.size(), 1u);
    const MapGhost& wolf = scenario.ghosts[0];
    EXPECT_EQ(wolf.index, 4u);
    EXPECT_EQ(wolf.position[0], -30.0f);
    EXPECT_TRUE(wolf.hasUpdate);
    EXPECT_EQ(wolf.updatePosition[0], -28.0f);
    EXPECT_TRUE(wolf.deleteAfter);
    EXPECT_EQ(scenario.peers.accounts.size(), 2u) << "the accounts come from the same file";

    const char* const bad[] = {
        "[DataBlock 2]\nClassId = 130\n",
        "[DataBlock 3]\nClassId = 100\n",
        "[Ghost a]\nIndex = 1\nKind = dragon\nDataName = X\n",
        "[Ghost a]\nIndex = 1\nKind = npc\n",
        "[Ghost a]\nIndex = 16384\nKind = npc\nDataName = X\n",
        "[Ghost a]\nIndex = 1\nKind = npc\nDataName = X\nPosition = 1 2\n",
        "[Ghost a]\nIndex = 1\nKind = npc\nDataName = X\nPosition = 1 2 nan\n",
        "[Ghost a]\nIndex = 1\nKind = npc\nDataName = X\n[Ghost b]\nIndex = 1\nKind = npc\nDataName = Y\n",
        "Clock = 1 2\n",
    };
    for (const char* lines : bad)
    {
        dir.WriteFile("bad.ini", MapTest::ScenarioText(lines));
        MapScenario refused;
        EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error)) << lines;
        EXPECT_NE(error.find("bad.ini"), std::string::npos) << lines;
    }
}

TEST(MapScenario, namedClassesTakeTheirIdsFromTheClassTable)
{
    MapClassTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("# name idGroup classGroup classId\nAAFirst 0 1 0\nCMonsterObject 0 1 4\n"
                            "MissionMarkerData 128 1 135\nCChatEvent 255 1 260\n",
                            error))
        << error;
    TempDir dir;
    dir.WriteFile("named.ini", MapTest::ScenarioText("[DataBlock 3]\nClass = MissionMarkerData\n"
                                                     "[Ghost wolf]\nIndex = 4\nClass = CMonsterObject\nKind = monster\n"
                                                     "DataName = Monster_01\n"));
    MapScenario scenario;
    ASSERT_TRUE(scenario.Load(dir.Path("named.ini"), error, &table)) << error;
    ASSERT_EQ(scenario.dataBlocks.size(), 1u);
    EXPECT_EQ(scenario.dataBlocks[0].classId, 135u);
    ASSERT_EQ(scenario.ghosts.size(), 1u);
    EXPECT_EQ(scenario.ghosts[0].classId, 4u);

    struct Case
    {
        const char* lines;
        const char* reason;
    } bad[] = {
        {"[Ghost a]\nIndex = 1\nClass = CDragon\nKind = npc\nDataName = X\n", "names the class CDragon"},
        {"[Ghost a]\nIndex = 1\nClass = MissionMarkerData\nKind = npc\nDataName = X\n", "not in id group 0"},
        {"[DataBlock 3]\nClass = CMonsterObject\n", "not in id group 128"},
        {"[DataBlock 3]\nClass = CChatEvent\n", "not in id group 128"},
    };
    for (const Case& c : bad)
    {
        dir.WriteFile("bad.ini", MapTest::ScenarioText(c.lines));
        MapScenario refused;
        EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error, &table)) << c.lines;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    MapScenario withoutTable;
    EXPECT_FALSE(withoutTable.Load(dir.Path("named.ini"), error));
    EXPECT_NE(error.find("no class table"), std::string::npos) << error;

    for (const char* text : {"CMonsterObject 0 1\n", "CMonsterObject 0 1 4 extra\n", "A 0 1 4\nA 0 1 5\n",
                             "Far 0 1 400\n", "Neg 0 1 -1\n"})
    {
        MapClassTable refused;
        EXPECT_FALSE(refused.Parse(text, error)) << text;
        EXPECT_TRUE(refused.rows.empty());
    }
}

TEST(MapWire, theEventClassesComeFromTheClassTable)
{
    const MapWire::EventWire before = MapWire::EventClasses();
    const auto table = [](const MapWire::EventWire& wire) {
        const auto row = [](const char* name, RHXu32 value) {
            return std::string(name) + " 255 1 " + std::to_string(255 + value) + "\n";
        };
        MapClassTable classes;
        std::string error;
        EXPECT_TRUE(classes.Parse(row("CClientGamePlayEvent", wire.clientGamePlay) +
                                      row("CClientMessageEvent", wire.clientMessage) +
                                      row("ConversationEvent", wire.conversation) +
                                      row("CDataBlockEvent", wire.dataBlock) +
                                      row("GhostAlwaysObjectEvent", wire.ghostAlwaysObject) +
                                      row("GhostingMessageEvent", wire.ghostingMessage) +
                                      row("LightningStrikeEvent", wire.lightningStrike) +
                                      row("MissionEvent", wire.mission) + row("NetStringEvent", wire.netString) +
                                      row("ShortcutPanelEvent", wire.shortcutPanel) + row("SkillEvent", wire.skill) +
                                      row("RemoteCommandEvent", wire.remoteCommand) +
                                      row("InitAreaEvent", wire.initArea) +
                                      row("CServerGamePlayEvent", wire.serverGamePlay) +
                                      row("DropItemEvent", wire.dropItem) +
                                      row("PickupAllItemEvent", wire.pickupAllItem) +
                                      row("InventoryEvent", wire.inventory) +
                                      row("EquipmentEvent", wire.equipment) +
                                      row("PlayerBaseProEvent", wire.playerBasePro),
                                  error))
            << error;
        return classes;
    };
    std::string error;
    // A new event class sorting first: every wire value moves up by one.
    const MapWire::EventWire shifted{before.clientGamePlay + 1,    before.clientMessage + 1,
                                     before.conversation + 1,      before.dataBlock + 1,
                                     before.ghostAlwaysObject + 1, before.ghostingMessage + 1,
                                     before.lightningStrike + 1,   before.mission + 1,
                                     before.netString + 1,         before.shortcutPanel + 1,
                                     before.skill + 1,             before.remoteCommand + 1,
                                     before.initArea + 1,          before.serverGamePlay + 1,
                                     before.dropItem + 1,          before.pickupAllItem + 1,
                                     before.inventory + 1,         before.equipment + 1,
                                     before.playerBasePro + 1};
    ASSERT_TRUE(MapWire::TakeEventClasses(table(shifted), error)) << error;
    EXPECT_EQ(MapWire::EventClasses().clientMessage, before.clientMessage + 1);
    EXPECT_EQ(MapWire::EventClasses().lightningStrike, before.lightningStrike + 1);
    EXPECT_EQ(MapWire::EventClasses().netString, before.netString + 1);
    EXPECT_EQ(MapWire::EventClasses().skill, before.skill + 1);
    EXPECT_EQ(MapWire::EventClasses().initArea, before.initArea + 1);
    EXPECT_EQ(MapWire::EventClasses().inventory, before.inventory + 1);
    EXPECT_EQ(MapWire::EventClasses().playerBasePro, before.playerBasePro + 1);
    MapWire::ServerEvent event;
    event.kind = MapWire::ServerEvent::DataBlock;
    EXPECT_EQ(MapWire::WireClassOf(event), before.dataBlock + 1);

    // A table without one of them changes nothing.
    MapClassTable partial;
    ASSERT_TRUE(partial.Parse("CClientGamePlayEvent 255 1 257\nCClientMessageEvent 255 1 258\n", error));
    EXPECT_FALSE(MapWire::TakeEventClasses(partial, error));
    EXPECT_NE(error.find("ConversationEvent"), std::string::npos) << error;
    EXPECT_EQ(MapWire::EventClasses().clientMessage, before.clientMessage + 1);

    ASSERT_TRUE(MapWire::TakeEventClasses(table(before), error)) << error;
    EXPECT_EQ(MapWire::EventClasses().ghostingMessage, before.ghostingMessage);
}

// The events the map server sends besides the ghosting messages, in the ordered section of a data
// packet (whose stream has a string buffer), worked by hand from the section's layout and each
// event's packed form.
TEST(MapWire, theServersEventsCarryTheirFieldsInTheirOrder)
{
    RHXu8 buffer[64] = {};
    char strings[CPacketStream::kStringBufferBytes] = {};
    CPacketStream stream(buffer, sizeof buffer);
    stream.SetStringBuffer(strings);
    MapWire::ServerEvent message;
    message.kind = MapWire::ServerEvent::ClientMessage;
    message.a = 5;
    message.text = "abc";
    MapWire::ServerEvent dataBlock;
    dataBlock.kind = MapWire::ServerEvent::DataBlock;
    dataBlock.a = 1000;
    dataBlock.b = 134;
    dataBlock.c = 0;
    dataBlock.d = 1;
    MapWire::ServerEvent always;
    always.kind = MapWire::ServerEvent::GhostAlways;
    always.a = 2;
    always.b = 4;
    always.update = [](CPacketStream& s) { s.WriteInt(0x2A, 6); };
    MapWire::ServerEvent strike;
    strike.kind = MapWire::ServerEvent::LightningStrike;
    strike.a = 24;
    strike.x = 0.25f;
    strike.y = 1.0f;
    MapWire::WriteEventSection(stream, {{9, &message}, {10, &dataBlock}, {12, &always}, {13, &strike}});

    const MapWire::EventWire& wire = MapWire::EventClasses();
    Bits expected;
    expected.Add(0, 1); // no unordered events
    // 9: its own sequence; type 5 in 3 bits; no prefix reused (flag 0), then Huffman: flag 1, 3
    // characters, a = 1 0 0 1, b = 1 1 0 1 1 1 0, c = 0 0 0 1 1 in stream order.
    expected.Fields({{1, 1}, {0, 1}, {9, 7}, {wire.clientMessage, 6}, {5, 3}, {0, 1}, {1, 1}, {3, 8}});
    for (int bit : {1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1})
        expected.Add(static_cast<RHXu64>(bit), 1);
    // 10 follows 9: the sequence flag only; a datablock: flag 1, id - 3, class - 128, index, total.
    expected.Fields({{1, 1}, {1, 1}, {wire.dataBlock, 6}, {1, 1}, {997, 10}, {6, 7}, {0, 10}, {1, 11}});
    // 12 does not follow 10; the ghost-always object: index, flag 1, class, then its update.
    expected.Fields({{1, 1}, {0, 1}, {12, 7}, {wire.ghostAlwaysObject, 6}, {2, 14}, {1, 1}, {4, 7}, {0x2A, 6}});
    // 13 follows 12; a strike: flag 1, the storm's index in 15 bits, the fractions in 10 bits
    // each (0.25 of 1023 cut to 255), no struck object.
    expected.Fields({{1, 1}, {1, 1}, {wire.lightningStrike, 6}, {1, 1}, {24, 15}, {255, 10}, {1023, 10}, {0, 1}});
    expected.Add(0, 1); // end of the ordered events
    EXPECT_EQ(stream.GetBitPosition(), expected.Count());
    EXPECT_EQ(Written(stream, buffer), expected.Get());
}

// A monster's game object update as the map server writes it, worked by hand from the layout the
// client's reader documents (the time-critical part, the six flagged groups, the cast part, the
// monster part): every group but the motion, with signed values of both signs.
TEST(MapWire, aGameObjectUpdateFollowsTheDocumentedLayout)
{
    GameObjectUpdate update;
    update.identity = GameObjectUpdate::Identity{"abc", 5, 7, 2, "", 1.0f};
    GameObjectUpdate::Vitals vitals;
    vitals.alive = true;
    const RHXi32 values[9] = {100, 120, 0, -3, 50, 0, 0, 0, 0};
    std::copy(values, values + 9, vitals.values);
    update.vitals = vitals;
    update.state = GameObjectUpdate::State{0x11, -2};
    update.statuses = std::vector<GameObjectUpdate::Status>{{7, 5000}};
    update.damage = std::vector<RHXi32>{1, 2, 3, 4, 5, 6};
    update.monster = GameObjectUpdate::Monster{3, false, true, 9};
    RHXu8 buffer[256] = {};
    CPacketStream stream(buffer, sizeof buffer);
    update.Write(stream);

    Bits expected;
    expected.Fields({{0, 1}, {0, 1}}); // no datablock name, no motion
    // Identity: "abc" Huffman-coded (flag 1, 3, a b c), level, legion id, rank, the empty faction
    // (flag 0, length 0), the vertical scale.
    expected.Fields({{1, 1}, {1, 1}, {3, 8}});
    for (int bit : {1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1})
        expected.Add(static_cast<RHXu64>(bit), 1);
    expected.Fields({{5, 16}, {7, 32}, {2, 3}, {0, 1}, {0, 8}}).Float(1.0f);
    // Vitals: the four state bits, then nine signed values (sign flag, 31 bits of magnitude).
    expected.Fields({{1, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}});
    for (RHXi32 v : values)
        expected.Fields({{v < 0 ? 1u : 0u, 1}, {static_cast<RHXu64>(v < 0 ? -v : v), 31}});
    expected.Fields({{1, 1}, {0x11, 32}, {1, 1}, {2, 31}});        // state
    expected.Fields({{1, 1}, {1, 6}, {7, 16}, {5000, 32}});        // statuses
    expected.Add(1, 1);                                            // damage
    for (RHXu64 v : {1, 2, 3, 4, 5, 6})
        expected.Fields({{0, 1}, {v, 31}});
    expected.Add(0, 1);                                            // no cast
    expected.Fields({{3, 4}, {0, 1}, {1, 1}, {9, 8}});             // the monster part
    EXPECT_EQ(stream.GetBitPosition(), expected.Count());
    EXPECT_EQ(Written(stream, buffer), expected.Get());
}
// The sample scenario's terrain ghost names the content's terrain file and carries the CRC the
// client's resource manager computes for it; a terrain ghost's file must exist unless its CRC is
// given.
TEST(MapScenario, aTerrainGhostCarriesItsFileAndTheFilesCrc)
{
    MapScenario sample;
    std::string error;
    MapClassTable classes;
    ASSERT_TRUE(classes.Load(ZEV_CLASS_TABLE, error)) << error;
    ASSERT_TRUE(sample.Load(std::string(ZEV_SOURCE_DIR) + "/content/Config/PeerScenario.ini", error, &classes))
        << error;
    const MapGhost* terrain = nullptr;
    for (const MapGhost& ghost : sample.ghosts)
        if (ghost.kind == "terrain")
            terrain = &ghost;
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->terrainFile, "Data/Missions/SamplePlain.ter");
    EXPECT_TRUE(terrain->always);
    CFileStream file;
    ASSERT_TRUE(file.Open((std::string(ZEV_SOURCE_DIR) + "/content/Data/Missions/SamplePlain.ter").c_str(),
                          CFileStream::ModeRead));
    EXPECT_EQ(terrain->fileCrc, ComputeStreamCRC(file, CResourceManager::kLoadCrcInitial));

    TempDir dir;
    dir.WriteFile("given.ini", MapTest::ScenarioText("[Ghost t]\nIndex = 9\nClassId = 8\nKind = terrain\n"
                                                     "TerrainFile = Data/none.ter\nFileCrc = 0x1234\nSquareSize = 4\n"));
    MapScenario given;
    ASSERT_TRUE(given.Load(dir.Path("given.ini"), error)) << error;
    ASSERT_EQ(given.ghosts.size(), 1u);
    EXPECT_EQ(given.ghosts[0].fileCrc, 0x1234u);
    EXPECT_EQ(given.ghosts[0].squareSize, 4);
    for (const char* lines : {"[Ghost t]\nIndex = 9\nKind = terrain\nTerrainFile = Data/none.ter\n",
                              "[Ghost t]\nIndex = 9\nKind = terrain\n"})
    {
        dir.WriteFile("bad.ini", MapTest::ScenarioText(lines));
        MapScenario refused;
        EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error)) << lines;
        EXPECT_NE(error.find("TerrainFile"), std::string::npos) << error;
    }
}

// The sample scenario's mission area and spawn circle ghosts; a spawn circle's numbers must fit the
// ten bits its update gives them.
TEST(MapScenario, theMissionAreaAndTheSpawnCircleCarryTheirSettings)
{
    MapScenario sample;
    std::string error;
    MapClassTable classes;
    ASSERT_TRUE(classes.Load(ZEV_CLASS_TABLE, error)) << error;
    ASSERT_TRUE(sample.Load(std::string(ZEV_SOURCE_DIR) + "/content/Config/PeerScenario.ini", error, &classes))
        << error;
    const MapGhost* area = nullptr;
    const MapGhost* circle = nullptr;
    for (const MapGhost& ghost : sample.ghosts)
    {
        area = ghost.kind == "missionarea" ? &ghost : area;
        circle = ghost.kind == "spawncircle" ? &ghost : circle;
    }
    ASSERT_NE(area, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(area->area[0], -512.0f);
    EXPECT_EQ(area->area[2], 1024.0f);
    EXPECT_EQ(area->flightCeiling[0], 300.0f);
    EXPECT_TRUE(area->always);
    EXPECT_EQ(circle->spawnCircle[0], 6.0f);
    EXPECT_EQ(circle->position[1], 5.0f);

    TempDir dir;
    dir.WriteFile("bad.ini", MapTest::ScenarioText("[Ghost c]\nIndex = 9\nClassId = 8\nKind = spawncircle\n"
                                                   "Circle = 1024 1 1\n"));
    MapScenario refused;
    EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error));
    EXPECT_NE(error.find("Circle"), std::string::npos) << error;
}

// The sample scenario's storm needs no datablock and carries its place, extent and strikes; more
// strikes than the stand-in sends are refused.
TEST(MapScenario, aLightningStormCarriesItsPlaceAndItsStrikes)
{
    MapScenario sample;
    std::string error;
    MapClassTable classes;
    ASSERT_TRUE(classes.Load(ZEV_CLASS_TABLE, error)) << error;
    ASSERT_TRUE(sample.Load(std::string(ZEV_SOURCE_DIR) + "/content/Config/PeerScenario.ini", error, &classes))
        << error;
    const MapGhost* storm = nullptr;
    for (const MapGhost& ghost : sample.ghosts)
        storm = ghost.kind == "lightning" ? &ghost : storm;
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->index, 24u);
    EXPECT_TRUE(storm->dataName.empty());
    EXPECT_EQ(storm->position[0], 380.0f);
    EXPECT_EQ(storm->scale[2], 100.0f);
    EXPECT_EQ(storm->strikes, 3u);
    EXPECT_EQ(storm->strikesPerMinute, 0);
    // The storm and the rain are weather: left out unless the server's weather is on.
    const std::size_t all = sample.ghosts.size();
    sample.DropWeather();
    EXPECT_EQ(sample.ghosts.size(), all - 2);
    for (const MapGhost& ghost : sample.ghosts)
        EXPECT_TRUE(ghost.kind != "lightning" && ghost.kind != "precipitation") << ghost.name;

    TempDir dir;
    dir.WriteFile("bad.ini", MapTest::ScenarioText("[Ghost s]\nIndex = 9\nClassId = 8\nKind = lightning\n"
                                                   "Strikes = 17\n"));
    MapScenario refused;
    EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error));
    EXPECT_NE(error.find("Strikes"), std::string::npos) << error;
}

// The control player's inventory: "slot item count" triples, each checked.
TEST(MapScenario, theInventoryIsReadAsTriplesOfSlotItemAndCount)
{
    TempDir dir;
    dir.WriteFile("good.ini", MapTest::ScenarioText("Inventory = 0 50002 3 119 21001 1\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    EXPECT_EQ(scenario.inventory, (std::vector<MapScenario::InventoryItem>{{0, 50002, 3}, {119, 21001, 1}}));
    for (const char* bad : {"Inventory = 120 50002 3\n", "Inventory = 0 0 3\n", "Inventory = 0 50002 0\n",
                            "Inventory = 0 50002 70000\n"})
    {
        dir.WriteFile("bad.ini", MapTest::ScenarioText(bad));
        MapScenario refused;
        EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error)) << bad;
        EXPECT_NE(error.find("Inventory"), std::string::npos) << error;
    }
}

// What the control player wears and its money: the scenario's keys, and the equipment and
// property events read by the client's own classes.
TEST(MapScenario, theEquipmentAndTheMoneyGoAsTheClientsEquipmentAndPropertyEvents)
{
    TempDir dir;
    dir.WriteFile("good.ini", MapTest::ScenarioText("Equipment = 9 21001 25 50002\nMoney = 1500\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    EXPECT_EQ(scenario.equipment, (std::vector<MapScenario::WornItem>{{9, 21001}, {25, 50002}}));
    EXPECT_EQ(scenario.money, 1500u);
    for (const char* bad : {"Equipment = 26 21001\n", "Equipment = 0 0\n", "Money = -3\n", "Money = 2147483648\n"})
    {
        dir.WriteFile("bad.ini", MapTest::ScenarioText(bad));
        MapScenario refused;
        EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error)) << bad;
    }
    MapScenario none;
    dir.WriteFile("none.ini", MapTest::ScenarioText(""));
    ASSERT_TRUE(none.Load(dir.Path("none.ini"), error)) << error;
    EXPECT_FALSE(none.money.has_value());

    MapWire::ServerEvent worn;
    worn.kind = MapWire::ServerEvent::Equipment;
    worn.a = 9;
    worn.itemId = 21001;
    worn.itemCount = 1;
    MapWire::ServerEvent money;
    money.kind = MapWire::ServerEvent::PlayerMoney;
    money.a = 1500;
    EXPECT_EQ(MapWire::WireClassOf(worn), MapWire::EventClasses().equipment);
    EXPECT_EQ(MapWire::WireClassOf(money), MapWire::EventClasses().playerBasePro);
    RHXu8 buffer[256] = {};
    CPacketStream out(buffer, sizeof buffer);
    MapWire::WriteEventFields(out, money);
    // Update, silent, no state flags, no ammunition slots, the money flag (bit 4), 1500 from bit 5.
    EXPECT_EQ(buffer[0], 0x13 | ((1500 & 7) << 5));
    MapWire::WriteEventFields(out, worn);
    const RHXi32 written = out.GetBitPosition();

    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    {
        ItemRecordFixture sword;
        sword.itemId = 21001;
        sword.code = "ITEM02_1_001";
        sword.kind = 2;
        sword.subKind = 1;
        sword.name = "Plain Sword";
        const std::vector<std::uint8_t> table = ItemTableWriter::WriteRepository({sword});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(table.data(), table.size(), "test"));
        Player player;
        CGameConn connection;
        connection.SetControlObject(&player);
        CPacketStream in(buffer, sizeof buffer);
        PlayerBaseProEvent().Unpack(&connection, &in);
        EquipmentEvent().Unpack(&connection, &in);
        EXPECT_EQ(in.GetBitPosition(), written);
        EXPECT_EQ(CNetConn::GetLastErrorBuffer(), std::string());
        EXPECT_EQ(player.GetMoney(), 1500);
        ASSERT_NE(player.GetEquipmentSlot(9), nullptr);
        ASSERT_NE(player.GetEquipmentSlot(9)->Item, nullptr);
        EXPECT_EQ(player.GetEquipmentSlot(9)->Item->GetItemId(), 21001u);
        EXPECT_TRUE(player.IsEquipmentSlotEnabled(9));
        connection.SetControlObject(nullptr);
        g_ItemRepository.Clear();
    }
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}

// The control player's skills and bar slots: the scenario's keys, and the two events' bits worked
// by hand from the layouts the client's skill and shortcut-bar events read.
TEST(MapScenario, theSkillsAndTheShortcutBarGoAsTheClientsSkillEvents)
{
    TempDir dir;
    dir.WriteFile("good.ini", MapTest::ScenarioText("Skills = 10001 10101\nShortcutBar = 0 10001 23 10101\n"));
    dir.WriteFile("bad.ini", MapTest::ScenarioText("Skills = 10001\nShortcutBar = 24 10001\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    EXPECT_EQ(scenario.skills, (std::vector<RHXu32>{10001, 10101}));
    EXPECT_EQ(scenario.shortcutBar, (std::vector<std::pair<RHXu32, RHXu32>>{{0, 10001}, {23, 10101}}));
    MapScenario bad;
    EXPECT_FALSE(bad.Load(dir.Path("bad.ini"), error));
    EXPECT_NE(error.find("ShortcutBar"), std::string::npos) << error;

    RHXu8 buffer[64] = {};
    CPacketStream stream(buffer, sizeof buffer);
    MapWire::ServerEvent skills;
    skills.kind = MapWire::ServerEvent::Skills;
    skills.ids = {10001};
    MapWire::ServerEvent slot;
    slot.kind = MapWire::ServerEvent::ShortcutPanel;
    slot.a = 23;
    slot.b = 10001;
    MapWire::WriteEventFields(stream, skills);
    MapWire::WriteEventFields(stream, slot);
    Bits expected;
    // Leading flag, not announced, the list form, the skills cleared, one entry without times,
    // no tabbed skills.
    expected.Fields({{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {1, 16}, {1, 1}, {10001, 16}, {0, 1}, {0, 1}, {0, 16}});
    // Leading flag, position 23 (sign 0, 7 bits), present, a skill: its id, then the shortcut's
    // form (no state, the id).
    expected.Fields({{1, 1}, {0, 1}, {23, 7}, {1, 1}, {1, 1}, {10001, 20}, {0, 1}, {10001, 20}});
    EXPECT_EQ(stream.GetBitPosition(), expected.Count());
    EXPECT_EQ(Written(stream, buffer), expected.Get());
    EXPECT_EQ(MapWire::WireClassOf(skills), MapWire::EventClasses().skill);
    EXPECT_EQ(MapWire::WireClassOf(slot), MapWire::EventClasses().shortcutPanel);
}

// An NPC's conversation and the quest its reply accepts: read from the scenario, written as the
// server's events and read back by the client's own event classes.
TEST(MapScenario, anNpcTalksAndItsReplyAcceptsAQuest)
{
    TempDir dir;
    const std::string ghost = "[Ghost rowan]\nIndex = 2\nClassId = 3\nKind = npc\nDataName = Npc_01\n";
    const std::string npc = ghost + "Talk = RowanHello\nTalkOptions = RowanQuest 1 RowanBye 2\nTalkQuest = 1 1501\n";
    dir.WriteFile("good.ini", MapTest::ScenarioText(npc));
    dir.WriteFile("bad.ini", MapTest::ScenarioText(ghost + "Talk = AGreetingNameTooLong\nTalkQuest = 1 999\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    ASSERT_EQ(scenario.ghosts.size(), 1u);
    const MapGhost& rowan = scenario.ghosts[0];
    EXPECT_EQ(rowan.talk, "RowanHello");
    EXPECT_EQ(rowan.talkOptions, (std::vector<std::pair<std::string, RHXi32>>{{"RowanQuest", 1}, {"RowanBye", 2}}));
    EXPECT_EQ(rowan.questReply, 1);
    EXPECT_EQ(rowan.questId, 1501u);
    MapScenario bad;
    EXPECT_FALSE(bad.Load(dir.Path("bad.ini"), error));
    EXPECT_NE(error.find("Talk"), std::string::npos) << error;

    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    {
        RHXu8 buffer[256] = {};
        CPacketStream stream(buffer, sizeof buffer);
        MapWire::ServerEvent talk;
        talk.kind = MapWire::ServerEvent::Conversation;
        talk.text = rowan.talk;
        talk.options = rowan.talkOptions;
        MapWire::ServerEvent quest;
        quest.kind = MapWire::ServerEvent::MissionAccepted;
        quest.a = rowan.questId;
        quest.variables = {{"step", "1"}};
        MapWire::WriteEventFields(stream, talk);
        MapWire::WriteEventFields(stream, quest);
        EXPECT_EQ(MapWire::WireClassOf(talk), MapWire::EventClasses().conversation);
        EXPECT_EQ(MapWire::WireClassOf(quest), MapWire::EventClasses().mission);

        Player player;
        CGameConn connection;
        connection.SetControlObject(&player);
        CPacketStream in(buffer, sizeof buffer);
        ConversationEvent conversation;
        conversation.Unpack(&connection, &in);
        MissionEvent mission;
        mission.Unpack(&connection, &in);
        EXPECT_FALSE(in.GetError());
        ASSERT_NE(conversation.GetConversation(), nullptr);
        EXPECT_EQ(conversation.GetConversation()->type, 1);
        EXPECT_STREQ(conversation.GetConversation()->textKey, "RowanHello");
        ASSERT_EQ(conversation.GetConversation()->GetOptionCount(), 2);
        EXPECT_STREQ(conversation.GetConversation()->options[1].key, "RowanBye");
        EXPECT_EQ(conversation.GetConversation()->GetOptionValue(1), 2);
        EXPECT_EQ(player.GetQuestVariable(1501, "step"), "1");
        connection.SetControlObject(nullptr);
    }
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}

// The control player's first area: read from the scenario and written as the initial-area event,
// whose bits are worked by hand (the flag, then the name's 16 bytes, first byte first, zero
// padded) and which the client's own event class reads into the player's area.
TEST(MapScenario, theInitialAreaGoesAsTheInitialAreaEvent)
{
    TempDir dir;
    dir.WriteFile("good.ini", MapTest::ScenarioText("InitialArea = PlainMeadow\n"));
    dir.WriteFile("long.ini", MapTest::ScenarioText("InitialArea = AnAreaNameTooLong\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    EXPECT_EQ(scenario.initialArea, "PlainMeadow");
    MapScenario bad;
    EXPECT_FALSE(bad.Load(dir.Path("long.ini"), error));
    EXPECT_NE(error.find("InitialArea"), std::string::npos) << error;

    MapWire::ServerEvent area;
    area.kind = MapWire::ServerEvent::InitArea;
    area.text = scenario.initialArea;
    EXPECT_EQ(MapWire::WireClassOf(area), MapWire::EventClasses().initArea);
    RHXu8 buffer[32] = {};
    CPacketStream stream(buffer, sizeof buffer);
    MapWire::WriteEventFields(stream, area);
    EXPECT_EQ(stream.GetBitPosition(), 1 + 16 * 8);
    // Each byte b of the name lands as (b << 1) | the previous byte's top bit; the flag is bit 0.
    std::vector<RHXu8> expected(17, 0);
    const std::string name = "PlainMeadow";
    expected[0] = 1;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const RHXu8 b = static_cast<RHXu8>(name[i]);
        expected[i] |= static_cast<RHXu8>(b << 1);
        expected[i + 1] |= static_cast<RHXu8>(b >> 7);
    }
    EXPECT_EQ(std::vector<RHXu8>(buffer, buffer + 17), expected);

    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    {
        Player player;
        CGameConn connection;
        connection.SetControlObject(&player);
        CPacketStream in(buffer, sizeof buffer);
        InitAreaEvent event;
        event.Unpack(&connection, &in);
        EXPECT_FALSE(in.GetError());
        EXPECT_STREQ(player.GetCurrentArea(), "PlainMeadow");
        connection.SetControlObject(nullptr);
    }
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}

// The scenario's teams: each a team id and its members, the founder first; the member data the
// server sends for a member, read back by the client's own server notice.
TEST(MapScenario, aTeamGoesAsTheTeamNoticesMemberData)
{
    TempDir dir;
    dir.WriteFile("good.ini", MapTest::ScenarioText("Teams = 9 111 112; 8 101 102 103\n"));
    dir.WriteFile("bad.ini", MapTest::ScenarioText("Teams = 9 111\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    ASSERT_EQ(scenario.teams.size(), 2u);
    EXPECT_EQ(scenario.teams[0].id, 9u);
    EXPECT_EQ(scenario.teams[1].members, (std::vector<RHXu32>{101, 102, 103}));
    MapScenario bad;
    EXPECT_FALSE(bad.Load(dir.Path("bad.ini"), error));
    EXPECT_NE(error.find("Teams"), std::string::npos) << error;

    RHXu8 buffer[128] = {};
    CPacketStream stream(buffer, sizeof buffer);
    MapWire::ServerEvent member;
    member.kind = MapWire::ServerEvent::ServerNotice;
    member.a = 9;
    member.shorts = {16, 0, 7, 0, 0, 0, 0, 1};
    member.ints = {111};
    member.args = {"Rook"};
    MapWire::WriteEventFields(stream, member);
    EXPECT_EQ(MapWire::WireClassOf(member), MapWire::EventClasses().serverGamePlay);
    CPacketStream in(buffer, sizeof buffer);
    CServerGamePlayEvent notice;
    notice.Unpack(nullptr, &in);
    EXPECT_FALSE(in.GetError());
    EXPECT_EQ(in.GetBitPosition(), stream.GetBitPosition());
    EXPECT_EQ(notice.GetInfoType(), 9u);
    ASSERT_EQ(notice.GetShortCount(), 8);
    EXPECT_EQ(notice.GetShortArg(2), 7);
    EXPECT_EQ(notice.GetShortArg(7), 1);
    EXPECT_EQ(notice.GetIntArg(0), 111);
    EXPECT_STREQ(notice.GetString(0), "Rook");
    RHXi32 length = -1;
    EXPECT_EQ(notice.GetData(length), nullptr);
}

// The sample scenario's crate path and the crate that follows it; the path commands' bits worked
// by hand from the layouts the client's string and remote command events read. A path without
// whole markers is refused.
TEST(MapScenario, thePathsGoAsRemoteCommandsNamingTheirMarkers)
{
    MapScenario sample;
    std::string error;
    MapClassTable classes;
    ASSERT_TRUE(classes.Load(ZEV_CLASS_TABLE, error)) << error;
    ASSERT_TRUE(sample.Load(std::string(ZEV_SOURCE_DIR) + "/content/Config/PeerScenario.ini", error, &classes))
        << error;
    ASSERT_EQ(sample.paths.size(), 1u);
    EXPECT_EQ(sample.paths[0].id, 1u);
    EXPECT_EQ(sample.paths[0].type, 2u);
    EXPECT_EQ(MarkersText(sample.paths[0]), "-10 -40 0 3000 -2 -40 0 3000 -2 -32 0 3000 -10 -32 0 3000");
    const MapGhost* crate = nullptr;
    for (const MapGhost& ghost : sample.ghosts)
        crate = ghost.kind == "dynamic" ? &ghost : crate;
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->dataName, "MovingCrateData");

    std::vector<MapPath> paths(2);
    paths[0] = {7, 2, {1, 2.5f, 3}, {100}};
    paths[1] = {9, 0, {-1, 0, 0, 8, 8, 8}, {250, 40}};
    const std::vector<MapWire::ServerEvent> commands = MapWire::PathCommands(5, paths);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].args, (std::vector<std::string>{"9", "0", "-1 0 0 250 8 8 8 40"}));
    RHXu8 buffer[128] = {};
    CPacketStream stream(buffer, sizeof buffer);
    MapWire::WriteEventFields(stream, commands[0]);
    // Four arguments; the command: form 2 and string id 5 in 12 bits; then three texts (form 1),
    // each as the stream writes a string.
    Bits expected;
    expected.Fields({{4, 5}, {2, 2}, {5, 12}});
    for (const char* text : {"7", "2", "1 2.5 3 100"})
    {
        expected.Fields({{1, 2}});
        CPacketStream one(buffer + 64, 64);
        one.WriteString(text, 255);
        for (RHXi32 bit = 0; bit < one.GetBitPosition(); ++bit)
            expected.Add((buffer[64 + bit / 8] >> (bit % 8)) & 1, 1);
    }
    EXPECT_EQ(stream.GetBitPosition(), expected.Count());
    EXPECT_EQ(Written(stream, buffer), expected.Get());

    TempDir dir;
    dir.WriteFile("bad.ini", MapTest::ScenarioText("[Path 3]\nType = 2\nPoints = 1 2 3\n"));
    MapScenario refused;
    EXPECT_FALSE(refused.Load(dir.Path("bad.ini"), error));
    EXPECT_NE(error.find("Points"), std::string::npos) << error;
}

// A loot body and the events of looting it: the scenario's loot read (and bad loot refused), the
// client's requests read from the bits its own event classes pack, and the server's answers worked
// by hand and read back by the client's event classes against its control player.
TEST(MapScenario, aLootBodyListsItsItemsAndTakingThemFillsTheBag)
{
    TempDir dir;
    const std::string ghost = "[Ghost remains]\nIndex = 26\nClassId = 3\nKind = loot\nPosition = 5 4 0\n";
    dir.WriteFile("good.ini", MapTest::ScenarioText(ghost + "Loot = ITEM05_1_001 1 ITEM08_0_001 40\n"));
    dir.WriteFile("bad.ini", MapTest::ScenarioText(ghost + "Loot = POTION 1\n"));
    MapScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.Load(dir.Path("good.ini"), error)) << error;
    ASSERT_EQ(scenario.ghosts.size(), 1u);
    EXPECT_EQ(scenario.ghosts[0].loot,
              (std::vector<std::pair<std::string, RHXu32>>{{"ITEM05_1_001", 1}, {"ITEM08_0_001", 40}}));
    MapScenario bad;
    EXPECT_FALSE(bad.Load(dir.Path("bad.ini"), error));
    EXPECT_NE(error.find("Loot"), std::string::npos) << error;
    EXPECT_EQ(ItemIdOfCode("ITEM05_1_001"), 51001u);
    EXPECT_EQ(ItemIdOfCode("ITEM05_1_0011"), 0u);

    // The client's open and take-all requests: kind (4), value (32), read as the code and one int.
    const MapWire::EventWire& wire = MapWire::EventClasses();
    {
        RHXu8 packed[16] = {};
        CPacketStream out(packed, sizeof packed);
        DropItemEvent(DropItemEvent::kOpen, 26).Pack(nullptr, &out);
        Bits expectedOpen;
        expectedOpen.Fields({{0, 4}, {26, 32}});
        EXPECT_EQ(Written(out, packed), expectedOpen.Get());
        Bits bits;
        bits.Fields({{0, 1}, {0, 1}, {0, 1}, {0, 32}, {0, 5}, {0, 1}, {0, 1}});
        bits.Fields({{1, 1}, {0, 1}, {4, 7}, {wire.dropItem, 6}, {0, 4}, {26, 32}});
        bits.Fields({{1, 1}, {1, 1}, {wire.pickupAllItem, 6}, {3, 4}, {0, 32}, {0, 1}, {0, 1}});
        Bytes bytes = bits.Get();
        char strings[CPacketStream::kStringBufferBytes] = {};
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
        in.SetStringBuffer(strings);
        MapWire::ClientPacket packet;
        MapWire::ReadClientPacket(in, packet);
        EXPECT_EQ(packet.problem, "");
        ASSERT_EQ(packet.events.size(), 2u);
        EXPECT_EQ(packet.events[0].wireClass, wire.dropItem);
        EXPECT_EQ(packet.events[0].requestCode, 0u);
        EXPECT_EQ(packet.events[0].ints, std::vector<RHXi32>{26});
        EXPECT_EQ(packet.events[1].wireClass, wire.pickupAllItem);
        EXPECT_EQ(packet.events[1].requestCode, 3u);
    }

    // The short answers by hand: take-all (flag, kind 1, reason 12, no list) and taken (flag,
    // kind 7, drop id).
    MapWire::ServerEvent takeAll;
    takeAll.kind = MapWire::ServerEvent::PickupAll;
    takeAll.a = 12;
    MapWire::ServerEvent taken;
    taken.kind = MapWire::ServerEvent::DropTaken;
    taken.a = 1;
    {
        RHXu8 buffer[16] = {};
        CPacketStream out(buffer, sizeof buffer);
        MapWire::WriteEventFields(out, takeAll);
        MapWire::WriteEventFields(out, taken);
        Bits expected;
        expected.Fields({{1, 1}, {1, 4}, {12, 8}, {0, 1}, {1, 1}, {7, 4}, {1, 32}});
        EXPECT_EQ(Written(out, buffer), expected.Get());
        EXPECT_EQ(MapWire::WireClassOf(takeAll), wire.pickupAllItem);
        EXPECT_EQ(MapWire::WireClassOf(taken), wire.dropItem);
    }

    // The list, the take-all, the bag slot and the taken entry read by the client's own classes.
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    {
        ItemRecordFixture potion;
        potion.itemId = 51001;
        potion.code = "ITEM05_1_001";
        potion.kind = 5;
        potion.name = "Green Potion";
        potion.stackLimit = 20;
        const std::vector<std::uint8_t> table = ItemTableWriter::WriteRepository({potion});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(table.data(), table.size(), "test"));
        MapWire::ServerEvent list;
        list.kind = MapWire::ServerEvent::DropList;
        list.b = 1;
        list.loot = {{"ITEM05_1_001", 1, 1}};
        MapWire::ServerEvent slot;
        slot.kind = MapWire::ServerEvent::InventorySlot;
        slot.a = 4;
        slot.b = 0;
        slot.itemId = 51001;
        slot.itemCount = 1;
        EXPECT_EQ(MapWire::WireClassOf(list), wire.dropItem);
        EXPECT_EQ(MapWire::WireClassOf(slot), wire.inventory);
        RHXu8 buffer[512] = {};
        char strings[CPacketStream::kStringBufferBytes] = {};
        CPacketStream out(buffer, sizeof buffer);
        out.SetStringBuffer(strings);
        for (const MapWire::ServerEvent* event : {&list, &slot, &taken})
            MapWire::WriteEventFields(out, *event);
        const RHXi32 written = out.GetBitPosition();

        Player player;
        CGameConn connection;
        connection.SetControlObject(&player);
        char readStrings[CPacketStream::kStringBufferBytes] = {};
        CPacketStream in(buffer, sizeof buffer);
        in.SetStringBuffer(readStrings);
        DropItemEvent().Unpack(&connection, &in);
        ASSERT_EQ(player.GetPickupListCount(), 1);
        ASSERT_NE(player.GetPickupListSlot(0), nullptr);
        EXPECT_EQ(player.GetPickupListSlot(0)->Item->GetItemId(), 51001u);
        InventoryEvent().Unpack(&connection, &in);
        DropItemEvent().Unpack(&connection, &in);
        EXPECT_FALSE(in.GetError());
        EXPECT_EQ(in.GetBitPosition(), written);
        EXPECT_EQ(CNetConn::GetLastErrorBuffer(), std::string());
        const ItemShortcut* bag = player.GetInventorySlot(0);
        ASSERT_NE(bag, nullptr);
        ASSERT_NE(bag->Item, nullptr);
        EXPECT_EQ(bag->Item->GetItemId(), 51001u);
        EXPECT_EQ(bag->Count, 1);
        EXPECT_EQ(player.GetPickupListCount(), 0) << "the taken entry leaves the list";
        connection.SetControlObject(nullptr);
        g_ItemRepository.Clear();
    }
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}
