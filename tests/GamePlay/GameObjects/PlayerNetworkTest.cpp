// The player's control state and ghost update against hand-worked golden bits, their bad input,
// the NPC head marks and the local player's camera effects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Common/StringTable.h"
#include "DataTableTestSupport.h"
#include "GamePlay/GameObjects/CameraHooks.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "PlayerUpdateWriter.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TableWriter.h"

namespace
{
// Bits as they appear in the stream (first written first), packed least significant first.
std::vector<RHXu8> Pack(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

std::string Zeros(std::size_t n)
{
    return std::string(n, '0');
}

std::string Table(const char* kind, const std::string& rows)
{
    std::vector<unsigned char> out;
    std::string error;
    EXPECT_TRUE(TableWriter::Write(kind, TableWriter::ParseRows(rows), out, error)) << error;
    return std::string(out.begin(), out.end());
}

class PlayerNetworkTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    void TearDown() override
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        NpcDataRepository::Instance().Clear();
        NpcLocationTable::Instance().Clear();
        NpcMarkAddonTable::Instance().Clear();
        CObjectAddonRepository::Instance().Clear();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static void Ghost(Player& player) { player.SetNetFlags(player.GetNetFlags() | CNetObject::IsGhost); }
    static void Read(Player& player, const std::vector<RHXu8>& bytes)
    {
        CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
        player.UnpackUpdate(nullptr, &in);
    }
    static bool ReadControl(Player& player, const std::vector<RHXu8>& bytes)
    {
        CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
        player.ReadControlState(nullptr, &in);
        return CNetConn::GetLastError()[0] == '\0';
    }
};

CMatrixF At(const CPoint3F& p)
{
    CMatrixF m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    m.SetColumn(3, p);
    return m;
}

TEST_F(PlayerNetworkTest, theControlStateMatchesHandWorkedBitsAndSetsTheControlFlag)
{
    // Raw floats least significant bit first: 1.0 = 0x3F800000, 2.0 = 0x40000000,
    // 3.0 = 0x40400000, 0.5 = 0x3F000000, -1.0 = 0xBF800000.
    const std::string golden = Zeros(23) + "1111111" + "00"             // x 1
                               + Zeros(30) + "1" + "0"                  // y 2
                               + Zeros(22) + "1" + Zeros(7) + "1" + "0" // z 3
                               + Zeros(96) + "0"                        // rotation: none, w positive
                               + Zeros(24) + "111111" + "00"            // velocity x 0.5
                               + Zeros(32)                              // y 0
                               + Zeros(23) + "1111111" + "0" + "1";     // z -1
    std::vector<RHXu8> written(64, 0);
    CPacketStream out(written.data(), static_cast<RHXi32>(written.size()));
    WritePlayerControlState(out, At({1, 2, 3}), {0.5f, 0.0f, -1.0f});
    written.resize(static_cast<std::size_t>(out.GetBytePosition()));
    ASSERT_EQ(written, Pack(golden));

    Player player;
    ASSERT_TRUE(ReadControl(player, Pack(golden)));
    const CPoint3F position = player.GetTransform().GetColumn(3);
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(player.GetRenderTransform().GetColumn(3).z, 3.0f);
    EXPECT_EQ(player.GetVelocity().x, 0.5f);
    EXPECT_EQ(player.GetVelocity().z, -1.0f);
    EXPECT_EQ(player.m_operationFlags, Player::OperationControlState);

    // Non-finite values make the packet bad and change nothing.
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const RHXf32 inf = std::numeric_limits<RHXf32>::infinity();
    const struct
    {
        CPoint3F at, velocity;
    } bad[] = {{{nan, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, inf, 0}}, {{0, 0, 0}, {0, 0, -inf}}};
    for (const auto& c : bad)
    {
        std::vector<RHXu8> bytes(64, 0);
        CPacketStream s(bytes.data(), static_cast<RHXi32>(bytes.size()));
        WritePlayerControlState(s, At(c.at), c.velocity);
        EXPECT_FALSE(ReadControl(player, bytes));
        EXPECT_STREQ(CNetConn::GetLastError(), "Invalid player control state.");
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        EXPECT_EQ(player.GetTransform().GetColumn(3).x, 1.0f);
        EXPECT_EQ(player.GetVelocity().x, 0.5f);
    }
    // Cut short.
    EXPECT_FALSE(ReadControl(player, std::vector<RHXu8>(10, 0)));
}

TEST_F(PlayerNetworkTest, theControlStateTurnsThePlayersHeadingToItsTransform)
{
    // The server's placement: a turn by the yaw about the up axis.
    for (const RHXf32 yaw : {0.0f, 0.7f, -2.5f, 3.0f})
    {
        SCOPED_TRACE(yaw);
        CMatrixF m = At({4, 5, 6});
        const RHXf32 c = std::cos(yaw), s = std::sin(yaw);
        m.m[0] = c, m.m[1] = -s, m.m[4] = s, m.m[5] = c;
        std::vector<RHXu8> bytes(64, 0);
        CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
        WritePlayerControlState(out, m, {0, 0, 0});
        Player player;
        player.m_yaw = 1.25f;
        ASSERT_TRUE(ReadControl(player, bytes));
        EXPECT_NEAR(player.m_yaw, yaw, 1e-4f);
    }
}

PlayerUpdate GoldenUpdate()
{
    PlayerUpdate u;
    u.look = PlayerUpdate::Look{7, 1, 1, 2, 3, 0, 0, 0, 0, 0};
    PlayerUpdate::Options options;
    options.optionWord = Player::OptionTeam | Player::OptionFirstPerson;
    options.pkFlags = 0x10;
    options.privilege = 2;
    options.teamRole = 1;
    options.teamId = 5;
    options.currentTitle = 3;
    options.stance = 2;
    options.actionRow = 7;
    options.yaw = 0.5f;
    u.options = options;
    return u;
}

TEST_F(PlayerNetworkTest, aPlayerUpdateMatchesHandWorkedBitsAndTheReaderTakesEveryField)
{
    const std::string golden = Zeros(8)            // game object part: no datablock, no groups, no cast
                               + "1"               // look
                               + "111" + Zeros(29) // player id 7
                               + "10000000" + "10000000" + "01000000" + "11000000" // number 1, sex 1, body 2, hair 3
                               + Zeros(40)                                         // the other five looks
                               + "1"                                               // options
                               + "1" + Zeros(9) + "1" + Zeros(21)                  // option word 0x401
                               + "00001000" + "01000000" + "10000000"              // PK 0x10, privilege 2, role 1
                               + "101" + Zeros(29)                                 // team id 5
                               + "11" + Zeros(14)                                  // title 3
                               + "010" + "11100000"                                // stance 2, action row 7
                               + Zeros(24) + "111111" + "00"                       // yaw 0.5
                               + "0000";                                           // no further steps
    ASSERT_EQ(GoldenUpdate().Bytes(), Pack(golden));

    Player player;
    Ghost(player);
    Read(player, Pack(golden));
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(player.m_playerId, 7u);
    EXPECT_EQ(player.m_characterNumber, 1u);
    EXPECT_EQ(player.m_sex, 1);
    EXPECT_EQ(player.m_bodyType, 2);
    EXPECT_EQ(player.m_hair, 3);
    EXPECT_TRUE(player.m_appearanceChanged);
    EXPECT_TRUE(player.GetTeamSwitch());
    EXPECT_TRUE(player.GetFirstPersonOption());
    EXPECT_EQ(player.m_pkFlags, 0x10u);
    EXPECT_TRUE(player.IsGameMaster());
    EXPECT_TRUE(player.IsInTeam());
    EXPECT_EQ(player.m_teamRecord, 5);
    EXPECT_EQ(player.m_currentTitle, 3);
    EXPECT_EQ(player.m_stance, 2);
    EXPECT_EQ(player.m_actionRow, 7);
    EXPECT_EQ(player.m_yaw, 0.5f);

    // The game object part's name becomes the player's name.
    PlayerUpdate named;
    named.object.identity = GameObjectUpdate::Identity{"Hero", 12, 0, 0, "", 1.0f};
    Read(player, named.Bytes());
    EXPECT_STREQ(player.GetName(), "Hero");
    EXPECT_EQ(player.m_level, 12);
    EXPECT_EQ(player.m_playerId, 7u) << "groups not sent keep their values";
}

TEST_F(PlayerNetworkTest, aBadPlayerUpdateIsRefusedWholeAndChangesNothing)
{
    Player player;
    Ghost(player);
    Read(player, GoldenUpdate().Bytes());
    ASSERT_STREQ(CNetConn::GetLastError(), "");

    const auto change = [](PlayerUpdate& u)
    {
        u.look->playerId = 99;
        u.object.identity = GameObjectUpdate::Identity{"Other", 50, 0, 0, "", 1.0f};
    };
    std::vector<PlayerUpdate> bad(2, GoldenUpdate());
    bad[0].options->stance = 5;
    bad[1].options->yaw = std::numeric_limits<RHXf32>::quiet_NaN();
    // A city-war state in a refused update is not taken either.
    bad[1].cityWar = true;
    bad[1].war.phase = 2;
    g_CityWarState = CityWarState();
    for (std::size_t i = 0; i < bad.size(); ++i)
    {
        change(bad[i]);
        Read(player, bad[i].Bytes());
        EXPECT_STREQ(CNetConn::GetLastError(), "Invalid player update.") << i;
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        EXPECT_EQ(player.m_playerId, 7u) << i;
        EXPECT_EQ(player.m_yaw, 0.5f) << i;
        EXPECT_EQ(player.m_level, 0) << i;
        EXPECT_STREQ(player.GetName(), "") << i;
    }
    EXPECT_EQ(g_CityWarState.phase, 0);
    // Cut short inside the player's part.
    std::vector<RHXu8> bytes = GoldenUpdate().Bytes();
    bytes.resize(6);
    Read(player, bytes);
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid game object update.");
    EXPECT_EQ(player.m_playerId, 7u);
}

TEST_F(PlayerNetworkTest, theCityWarStepOfTheUpdateSetsTheWarState)
{
    g_CityWarState = CityWarState();
    Player player;
    Ghost(player);
    PlayerUpdate update = GoldenUpdate();
    update.cityWar = true;
    update.war.phase = 2;
    update.war.remainingSeconds = 42;
    update.war.names = true;
    update.war.cityName = "Harbour";
    update.war.legionIds[0] = 10;
    update.endTrade = true; // the flags after the war state stay in step
    Read(player, update.Bytes());
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(g_CityWarState.phase, 2);
    EXPECT_EQ(g_CityWarState.remainingSeconds, 42);
    EXPECT_STREQ(g_CityWarState.sides.cityName, "Harbour");
    EXPECT_EQ(g_CityWarState.sides.ownerLegionId, 10);
    EXPECT_EQ(player.m_playerId, 7u);
    g_CityWarState = CityWarState();
}

TEST_F(PlayerNetworkTest, theHeadMarkPrefersAQuestMarkToTheRoleMarkAndTheListLosesDeletedNpcs)
{
    CObjectAddonRepository& addons = CObjectAddonRepository::Instance();
    for (RHXu32 id : {110003u, 110004u, 110012u})
        ASSERT_TRUE(addons.Register({id, 0, "Effect/Mark.dts", 0}));
    ASSERT_TRUE(NpcMarkAddonTable::Instance().LoadBytes(Bytes(Table("npcmark", "1\t110004\n2\t110003\n102\t110012\n")),
                                                        Size(Table("npcmark", "1\t110004\n2\t110003\n102\t110012\n")),
                                                        "test"));
    const std::string npcs = Table("npc", "Npc_A\tN1\tAda\t\t\ta.dts\t1\t1002\t1\t1\t1001\t$offer\n"
                                          "Npc_B\tN2\tBo\t\t\tb.dts\t0\t0\n");
    ASSERT_TRUE(NpcDataRepository::Instance().LoadBytes(Bytes(npcs), Size(npcs), "test"));
    const std::string places = Table("npclocation", "Ada\tNpc_A\tPL00000001\t0x5\t1001\n"
                                                    "Bo\tNpc_B\tPL00000002\t0x5\t1001\n");
    ASSERT_TRUE(NpcLocationTable::Instance().LoadBytes(Bytes(places), Size(places), "test"));

    Player player;
    auto adaOwned = std::make_unique<CNpcObject>();
    CNpcObject* ada = adaOwned.get();
    CNpcObject bo;
    ASSERT_TRUE(ada->OnNewDataBlock(NpcDataRepository::Instance().Find("Npc_A")));
    ASSERT_TRUE(bo.OnNewDataBlock(NpcDataRepository::Instance().Find("Npc_B")));

    // Ada offers quest 1001 while $offer holds; Bo has no quests: his role (bit 2) mark.
    Con::setIntVariable("$offer", 1);
    player.RefreshNpcMark(ada);
    player.RefreshNpcMark(&bo);
    EXPECT_NE(ada->FindAddon(110003), nullptr);
    EXPECT_EQ(ada->FindAddon(110012), nullptr) << "one mark: the quest mark first";
    EXPECT_NE(bo.FindAddon(110012), nullptr);

    // Without the offer Ada falls back to her role; holding quest 1002 makes it one to hand in.
    Con::setIntVariable("$offer", 0);
    player.RefreshNpcMark(ada);
    EXPECT_EQ(ada->FindAddon(110003), nullptr) << "the old mark is detached";
    EXPECT_NE(ada->FindAddon(110012), nullptr);
    player.GetMissionStateMap().Insert(1002);
    player.RefreshNpcMark(ada);
    EXPECT_NE(ada->FindAddon(110004), nullptr);
    EXPECT_EQ(ada->FindAddon(110012), nullptr);

    EXPECT_EQ(player.GetMarkedNpcs(), (std::vector<CNpcObject*>{ada, &bo})) << "each NPC once";
    adaOwned.reset();
    EXPECT_EQ(player.GetMarkedNpcs(), (std::vector<CNpcObject*>{&bo}));
    player.RemoveMarkedNpc(&bo);
    EXPECT_TRUE(player.GetMarkedNpcs().empty());
}

// The camera-effect list as the player sees it: records the calls; while "running" its combined
// matrix lifts the view by 0.25.
class RecordingEffects : public ICameraEffects
{
  public:
    void Clear() override
    {
        calls += "clear ";
        running = false;
    }
    void Update(RHXf32) override
    {
        calls += "update ";
        combined = At({0.0f, 0.0f, running ? 0.25f : 0.0f});
    }
    const CMatrixF& GetCombinedMatrix() const override { return combined; }
    void StartShake(RHXf32 duration, const CPoint3F& frequency, const CPoint3F& amplitude, RHXf32 falloff) override
    {
        calls += "shake ";
        running =
            duration == 1.0f && frequency.x == 10.0f && frequency.z == 10.0f && amplitude.y == 1.0f && falloff == 10.0f;
    }
    std::string calls;
    bool running = false;
    CMatrixF combined = At({0, 0, 0});
};

TEST_F(PlayerNetworkTest, theLocalPlayersFirstPersonViewTakesTheCameraEffectsAndLifeState1ClearsThem)
{
    RecordingEffects effects;
    CameraHooks::SetCameraEffects(&effects);
    Player player;
    Ghost(player);
    player.ApplyTransform(At({1, 2, 3}));
    player.SetRenderTransform(At({1, 2, 3}));

    player.AdvanceTime(0.032f);
    EXPECT_EQ(effects.calls, "") << "not the local player";

    CGameConn connection;
    connection.SetControlObject(&player);
    player.StartLandingShake();
    ASSERT_TRUE(effects.running) << "1 s, frequency 10, amplitude 1, falloff 10";
    player.AdvanceTime(0.032f);
    EXPECT_EQ(player.GetRenderTransform().GetColumn(3).z, 3.0f) << "third person: the view stays";
    connection.SetFirstPerson(true);
    player.SetRenderTransform(At({1, 2, 3}));
    player.AdvanceTime(0.032f);
    EXPECT_EQ(player.GetRenderTransform().GetColumn(3).z, 3.25f);
    EXPECT_EQ(effects.calls, "shake update update ");

    effects.calls.clear();
    player.m_lifeState = CGameObject::kDead;
    player.SetRenderTransform(At({1, 2, 3}));
    player.AdvanceTime(0.032f);
    EXPECT_EQ(effects.calls, "clear update ");
    EXPECT_EQ(player.GetRenderTransform().GetColumn(3).z, 3.0f);
    connection.SetControlObject(nullptr);
    CameraHooks::SetCameraEffects(nullptr);
}

TEST_F(PlayerNetworkTest, theControlInterfaceMountsThePlayerAtItsFirstSetMountNode)
{
    Player player;
    CGameObject horse;
    EXPECT_EQ(player.GetMountedObject(), nullptr);
    player.m_mountNodes[1] = 3;
    player.MountOn(&horse);
    EXPECT_EQ(player.GetMountedObject(), static_cast<CControlObject*>(&horse));
    EXPECT_EQ(player.GetMountNode(), 3);
    player.MountOn(nullptr);
    EXPECT_EQ(player.GetMountedObject(), nullptr);
    player.m_mountNodes[1] = -1;
    player.MountOn(&horse);
    EXPECT_EQ(player.GetMountNode(), 0) << "no node set: node 0";
    player.MountOn(&player);
    EXPECT_EQ(player.GetMountObject(), &horse) << "a player never rides itself";
}
} // namespace
