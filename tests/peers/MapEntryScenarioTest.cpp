// The client's network layers against the real stand-in programs on loopback: the account
// server's redirect names the map server, the client's handshake gets in, the game connection
// takes the datablock, the LoadScene notice, the ghost-always NPC and the monster ghost created,
// updated and deleted; then a clean disconnect from either side. The scenario names its classes:
// the map server takes their ids from this program's class table, whose numbering a test-only
// ghost class shifts.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cmath>
#include <functional>

#include "ChatTestSupport.h"
#include "DatagramRoute.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/DropItemEvent.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/Events/TeamNotices.h"
#include "GamePlay/GameObjects/GameObjectData.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "GamePlay/GameObjects/PlayerData.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"
#include "LoopbackPort.h"
#include "MapClassTable.h"
#include "Network/ClientPacketHandler.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Network/NetworkEntry.h"
#include "Network/PacketHandler.h"
#include "Network/PacketStream.h"
#include "Network/SocketLayer.h"
#include "Network/TcpObject.h"
#include "PeerProcess.h"
#include "PeerTestSupport.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TempDir.h"

namespace
{
// A ghostable class of this program only, whose name sorts before every other class of its group:
// it takes id 0, and every ghost class of the client program numbers one higher here than there.
class AAAFirstGhost : public CNetObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<AAAFirstGhost> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields() {}
};
CClass<AAAFirstGhost> AAAFirstGhost::sClassRecord("AAAFirstGhost", kClassIdGroupObject);

// What the application shell does with network events: TCP records to their objects, datagrams
// with bit 0 set to the sender's connection, the others to the packet handler.
void Route(const CGameEvent* event)
{
    if (event->type == GameEventTcpReceive)
        RouteTcpReceiveEvent(*reinterpret_cast<const TcpReceiveEvent*>(event));
    else if (event->type == GameEventTcpState)
        RouteTcpStateEvent(*reinterpret_cast<const TcpStateEvent*>(event));
    else
        RouteTestDatagram(event);
}

// The gameplay state as the handshake sees it: a server list, the map-entered flag, the clock.
struct EntryHost : IGameConnHost
{
    bool HasServerList() override { return true; }
    bool IsMapEntered() override { return mapEntered; }
    void SetMapEntered(bool entered) override { mapEntered = entered; }
    void SetGameClock(RHXu32 day, RHXu32 hours, RHXu32 minutes, RHXu32 seconds) override
    {
        clock = {day, hours, minutes, seconds};
    }
    void InitialControlSet() override { ++initialControls; }
    bool mapEntered = false;
    int initialControls = 0;
    std::vector<RHXu32> clock;
};

class MapEntryScenario : public ChatTest::LoopbackTcpFixture
{
  protected:
    static void SetUpTestSuite() { LinkEventClasses(); }
    void SetUp() override
    {
        LoopbackTcpFixture::SetUp();
        SetGameEventHandler(Route);
        IGameConnHost::Set(&m_gameHost);
        ResetConnectState();
        InitNetwork();
        m_gamePort = FreeLoopbackPort(SOCK_DGRAM);
        ASSERT_TRUE(SocketOpenUdpPort(m_gamePort));
        AdvanceGameTimeMs(2000);

        // The datablocks the ghosts name, as the client's repositories hold them.
        m_dataBlocks = {new CMonsterObjectData, new CNpcObjectData, new PlayerData};
        ASSERT_TRUE(m_dataBlocks[0]->RegisterWithName("Monster_01"));
        ASSERT_TRUE(m_dataBlocks[1]->RegisterWithName("Npc_01"));
        ASSERT_TRUE(m_dataBlocks[2]->RegisterWithName("Player_01"));
        Con::evaluate("function onDataBlockObjectReceived(%i, %n) { $received = $received @ %i @ \"/\" @ %n @ \" \"; }"
                      "function OnLoadScene(%map) { $scene = %map; }"
                      "function onGhostAlwaysStarted(%count) { $always = %count; }"
                      "function CGameConn::onConnectionDropped(%this) { $dropped++; }"
                      "function CGameConn::initialControlSet(%this) { $initial++; }");

        const std::string ghosts =
            "[DataBlock 1000]\nClass = MissionMarkerData\n"
            "[Ghost wolf]\nIndex = 1\nClass = CMonsterObject\n"
            "Kind = monster\nDataName = Monster_01\nName = Plain Wolf\nLevel = 5\nPosition = -30 45 0\n"
            "Update = -29 45 0\nDelete = 1\n"
            "[Ghost rowan]\nIndex = 2\nClass = CNpcObject\n"
            "Kind = npc\nDataName = Npc_01\nName = Elder Rowan\nPosition = 12 20 0\nAlways = 1\n"
            "[Ghost aster]\nIndex = 3\nClass = Player\n"
            "Kind = player\nDataName = Player_01\nName = Aster\nPlayerId = 101\nPosition = 4 5 0\n"
            "[Ghost briar]\nIndex = 4\nClass = Player\n"
            "Kind = player\nDataName = Player_01\nName = Briar\nPlayerId = 102\nPosition = 6 5 0\n"
            "[Ghost remains]\nIndex = 26\nClass = CMonsterBody\nKind = loot\nPosition = 5 4 0\n"
            "Loot = ITEM05_1_001 2\n";
        // This program is the client here: the map server gets its numbering, as it gets the
        // client program's from the table written at build time.
        m_dir.WriteFile("classes.txt", MapClassTable::DescribeThisProcess());
        m_dir.WriteFile("scenario.ini",
                        "[Account sample]\nPassword = Secret\nDeletePassword = delete\nLoginValue1 = 4097\n"
                        "LoginValue2 = 8193\n"
                        "[Character 101]\nAccount = sample\nName = Aster\nMapId = 1001\nMapName = Sample Plain\n"
                        "[Character 102]\nAccount = sample\nName = Briar\nMapId = 1001\nMapName = Sample Plain\n"
                        "[Map]\nId = 1001\nName = Sample Plain\nServerId = 7001\nClock = 2 8 15 50\n"
                        "LoadScene = MAP1001\nTeams = 5 101 102\n" +
                            ghosts);
        ASSERT_TRUE(m_map.Start(ZEV_MAP_PROGRAM, {"--scenario", m_dir.Path("scenario.ini"), "--classes",
                                                  m_dir.Path("classes.txt"), "--run-seconds", "60"}))
            << m_map.Error();
        ASSERT_TRUE(m_peers.Start(ZEV_PEERS_PROGRAM, {"--scenario", m_dir.Path("scenario.ini"), "--map-port",
                                                      std::to_string(m_map.MapPort()), "--run-seconds", "60"}))
            << m_peers.Error();
        m_host.m_account = "sample";
        m_host.m_password = "Secret";
        m_host.m_characters = {101, 102};
        m_host.m_selected = 101;
    }
    void TearDown() override
    {
        if (m_account)
            m_account->DeleteObject();
        if (CNetConn* connection = CNetConn::GetServerConnection())
            connection->DeleteObject();
        for (CGameObjectData* data : m_dataBlocks)
            data->DeleteObject();
        m_peers.Stop();
        m_map.Stop();
        ShutdownNetwork();
        ResetConnectState();
        IGameConnHost::Set(nullptr);
        LoopbackTcpFixture::TearDown();
    }

    // One frame of the shell: the sockets, the game clock, the server connection's send and the
    // time-out step.
    void Frame()
    {
        SocketPoll();
        const RHXu32 now = GetRealTimeMs();
        if (m_lastFrame)
            AdvanceGameTimeMs(now - m_lastFrame);
        m_lastFrame = now;
        SendServerConnection();
        NetTimeStep();
        SleepMs(1);
    }
    bool PumpUntil(const std::function<bool()>& done, RHXu32 timeoutMs = 8000)
    {
        const RHXu32 start = GetRealTimeMs();
        while (!done())
        {
            if (GetRealTimeMs() - start > timeoutMs)
                return false;
            Frame();
        }
        return true;
    }
    static CGameConn* Connection() { return dynamic_cast<CGameConn*>(CNetConn::GetServerConnection()); }

    // Login on the account server, the redirect, and the handshake to the announced map server.
    void EnterTheMap()
    {
        m_account = new CTcpObject;
        ASSERT_TRUE(m_account->RegisterWithName("AccountTest"));
        m_account->Protocol().m_connected = false;
        ASSERT_TRUE(m_account->ConnectTo(("127.0.0.1:" + std::to_string(m_peers.AccountPort())).c_str()));
        ASSERT_TRUE(PumpUntil([&] { return m_account->Protocol().m_connected; }));
        // The login result's values are the ones the map server checks.
        m_account->Protocol().SendLogin();
        ASSERT_TRUE(PumpUntil([&] { return m_host.m_storedFirst != 0; })) << "no login result";
        m_host.m_loginFirst = m_host.m_storedFirst;
        m_host.m_loginSecond = m_host.m_storedSecond;
        EXPECT_EQ(m_host.m_loginFirst, 4097u);
        m_account->Protocol().SendMapServerRequest();
        ASSERT_TRUE(PumpUntil([&] { return !m_host.m_mapServerConnects.empty(); }));
        ASSERT_EQ(m_host.m_mapServerConnects[0], "127.0.0.1:" + std::to_string(m_map.MapPort()))
            << "the redirect names the map server's port";
        ASSERT_TRUE(ClientPacketHandler::ConnectToMapServer(m_host.m_mapServerConnects[0].c_str()));
        ASSERT_TRUE(PumpUntil([&] { return Connection() != nullptr; })) << "no acceptance";
    }

    EntryHost m_gameHost;
    TempDir m_dir;
    PeerProcess m_map;
    PeerProcess m_peers;
    CTcpObject* m_account = nullptr;
    std::vector<CGameObjectData*> m_dataBlocks;
    RHXu16 m_gamePort = 0;
    RHXu32 m_lastFrame = 0;
};
} // namespace

TEST_F(MapEntryScenario, theClientEntersTheMapAndItsGhostsComeAndGo)
{
    // The test-only class shifts the ids: a scenario that gave the client program's numbers would
    // bring the wrong classes in here.
    EXPECT_EQ(AAAFirstGhost::sClassRecord.m_classId, 0);
    MapClassTable program;
    std::string error;
    ASSERT_TRUE(program.Load(ZEV_CLASS_TABLE, error)) << error;
    for (const CClassBase* record : {static_cast<const CClassBase*>(&CMonsterObject::sClassRecord),
                                     static_cast<const CClassBase*>(&CNpcObject::sClassRecord),
                                     static_cast<const CClassBase*>(&Player::sClassRecord)})
    {
        const MapClassTable::Row* row = program.Find(record->m_className);
        ASSERT_NE(row, nullptr) << record->m_className;
        EXPECT_EQ(record->m_classId, row->classId + 1) << record->m_className;
    }
    EXPECT_EQ(program.Find("AAAFirstGhost"), nullptr);

    EnterTheMap();
    CGameConn* connection = Connection();
    EXPECT_STREQ(connection->GetName(), "ServerConnection");
    EXPECT_TRUE(m_gameHost.mapEntered);
    EXPECT_EQ(m_gameHost.clock, (std::vector<RHXu32>{2, 8, 15, 60})) << "the seconds + 10";

    // The datablock, the scene, the ghost-always NPC.
    ASSERT_TRUE(PumpUntil([] { return std::string(Con::getVariable("$always")) == "1"; }));
    EXPECT_EQ(std::string(Con::getVariable("$received")), "0/1 ");
    EXPECT_NE(dynamic_cast<MissionMarkerData*>(LookupObject("1000")), nullptr);
    EXPECT_EQ(std::string(Con::getVariable("$scene")), "1001");
    ASSERT_TRUE(PumpUntil([&] { return connection->ResolveGhost(2) != nullptr; }));
    auto* npc = dynamic_cast<CNpcObject*>(connection->ResolveGhost(2));
    ASSERT_NE(npc, nullptr);
    EXPECT_STREQ(npc->GetObjectName(), "Elder Rowan");
    EXPECT_FLOAT_EQ(npc->GetTransform().GetColumn(3).x, 12.0f);

    // The monster: created at -30, moved to -29, deleted.
    std::vector<RHXf32> seen;
    bool gone = false;
    ASSERT_TRUE(PumpUntil([&] {
        auto* monster = dynamic_cast<CMonsterObject*>(connection->ResolveGhost(1));
        if (monster)
        {
            const RHXf32 x = monster->GetTransform().GetColumn(3).x;
            if (seen.empty() || seen.back() != x)
                seen.push_back(x);
            EXPECT_STREQ(monster->GetObjectName(), "Plain Wolf");
        }
        gone = !monster && !seen.empty();
        return gone;
    }));
    EXPECT_EQ(seen, (std::vector<RHXf32>{-30.0f, -29.0f}));
    // The player's own ghost becomes the control object: the initial-control sequence ran once.
    ASSERT_TRUE(PumpUntil([&] { return connection->GetControlPlayer() != nullptr; }));
    auto* player = dynamic_cast<Player*>(connection->ResolveGhost(3));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(connection->GetControlPlayer(), static_cast<CControlObject*>(player));
    EXPECT_STREQ(player->GetObjectName(), "Aster");
    EXPECT_FLOAT_EQ(player->GetTransform().GetColumn(3).x, 4.0f);
    EXPECT_EQ(Con::getIntVariable("$initial"), 1);
    EXPECT_EQ(m_gameHost.initialControls, 1);
    EXPECT_NE(connection->ResolveGhost(2), nullptr) << "the NPC stays";
    EXPECT_EQ(connection->ResolveGhost(4), nullptr) << "the account's other character is not in the world";
    EXPECT_EQ(std::string(CNetConn::GetLastError()), "");

    // The client leaves: its 25 ends the server's connection, which sends nothing more.
    connection->DeleteObject();
    EXPECT_EQ(Connection(), nullptr);
    RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < 300)
        Frame();
    // A new attempt is let in again (the server has a free connection and a clean state).
    ResetConnectState();
    ASSERT_TRUE(ClientPacketHandler::ConnectToMapServer(m_host.m_mapServerConnects[0].c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Connection() != nullptr; }));
}

// Entering as the account's other character: its own ghost becomes the control object, and the
// first character's is not sent; the team notice tells of the first character as the team's
// leader.
TEST_F(MapEntryScenario, theEnteringCharactersGhostIsTheControlObjectAndTheOtherStaysAway)
{
    m_host.m_selected = 102;
    g_TeamList.Reset(CTeamList::kNoTeam);
    TeamNotices::Install();
    EnterTheMap();
    CGameConn* connection = Connection();
    ASSERT_TRUE(PumpUntil([&] { return connection->GetControlPlayer() != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return g_TeamList.HasMember(101); })) << "no member data";
    EXPECT_STREQ(g_TeamList.FindMember(101)->name, "Aster");
    EXPECT_EQ(g_TeamList.FindMember(101)->leader, 1);
    EXPECT_EQ(g_TeamList.GetMemberCount(), 1);
    CServerNoticeDispatcher::ClearHandlers();
    g_TeamList.Reset(CTeamList::kNoTeam);
    auto* player = dynamic_cast<Player*>(connection->ResolveGhost(4));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(connection->GetControlPlayer(), static_cast<CControlObject*>(player));
    EXPECT_STREQ(player->GetObjectName(), "Briar");
    EXPECT_EQ(connection->ResolveGhost(3), nullptr);
    EXPECT_EQ(std::string(CNetConn::GetLastError()), "");
}

TEST_F(MapEntryScenario, theServerStoppingDropsTheClientsConnection)
{
    EnterTheMap();
    ASSERT_TRUE(PumpUntil([&] { return Connection()->ResolveGhost(2) != nullptr; }));
    m_map.Stop();
    ASSERT_TRUE(PumpUntil([&] { return Connection() == nullptr; })) << "no 25 from the stopping server";
    EXPECT_EQ(Con::getIntVariable("$dropped"), 1);
}

// The loot body is the entering character's: opening it lists its potions, the server has the
// client take everything, and they arrive in the bag's first slot while the list empties.
TEST_F(MapEntryScenario, theLootBodysItemsAreTakenIntoTheBag)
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
    EnterTheMap();
    CGameConn* connection = Connection();
    ASSERT_TRUE(PumpUntil([&] { return connection->GetControlPlayer() && connection->ResolveGhost(26); }));
    auto* player = dynamic_cast<Player*>(connection->GetControlPlayer());
    auto* remains = dynamic_cast<CMonsterBody*>(connection->ResolveGhost(26));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->GetOwnerPlayerId(), 101u);
    ASSERT_TRUE(DropItemEvent::Send(DropItemEvent::kOpen, 26));
    ASSERT_TRUE(PumpUntil([&] { return player->GetInventorySlot(0) != nullptr; })) << CNetConn::GetLastError();
    ASSERT_NE(player->GetInventorySlot(0)->Item, nullptr);
    EXPECT_EQ(player->GetInventorySlot(0)->Item->GetItemId(), 51001u);
    EXPECT_EQ(player->GetInventorySlot(0)->Count, 2);
    EXPECT_EQ(player->GetPickupListCount(), 0);
    EXPECT_EQ(std::string(CNetConn::GetLastError()), "");
    EXPECT_EQ(Connection(), connection) << "the connection stays";
    g_ItemRepository.Clear();
}
