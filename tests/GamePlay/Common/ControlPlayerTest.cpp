// The control player: a player ghost written by the test ghost writer arrives over a game
// connection, its control state makes it the control object, ClientGameplayState finds it, the
// player table and the local player's answers follow it, and its name and level reach a script.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GameConnTestSupport.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerDataRepository.h"
#include "Network/GhostHooks.h"
#include "PlayerUpdateWriter.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/MathConsoleTypes.h"

namespace
{
// A script's view of the local player, as the gameplay script functions will offer it.
const char* LocalPlayerText(CObjectBase*, RHXi32, const char**)
{
    static std::string text;
    const Player* player = ClientGameplayState::GetControlPlayer();
    text = player ? std::string(player->GetName()) + " " + std::to_string(player->m_level) : "none";
    return text.c_str();
}
CConsoleFunctionDecl gLocalPlayerDecl(nullptr, "TestLocalPlayer", LocalPlayerText, "TestLocalPlayer()", 1, 1);

// Loads one sample table of content/Data.
template <class Table> bool LoadSample(Table& table, const char* file)
{
    std::ifstream in((std::string(ZEV_SOURCE_DIR) + "/content/Data/") + file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return table.LoadBytes(reinterpret_cast<const RHXu8*>(bytes.data()), static_cast<RHXu32>(bytes.size()), file);
}

class ControlPlayerTest : public GameConnTest::GameConnFixture
{
  protected:
    void SetUp() override
    {
        Con::registerMathTypes();
        GameConnFixture::SetUp();
        ASSERT_TRUE(LoadSample(PlayerDataRepository::Instance(), "PlayerDataRepository.pd"));
        GhostHooks::SetPlayerTable(&m_ghosts);
        GhostHooks::SetLocalPlayer(&m_ghosts);
    }
    void TearDown() override
    {
        GhostHooks::SetPlayerTable(nullptr);
        GhostHooks::SetLocalPlayer(nullptr);
        GameConnFixture::TearDown();
        PlayerDataRepository::Instance().Clear();
        NpcDataRepository::Instance().Clear();
        NpcLocationTable::Instance().Clear();
        NpcMarkAddonTable::Instance().Clear();
        CObjectAddonRepository::Instance().Clear();
    }
    // The control player "Hero" at ghost index 4.
    Player* ControlPlayer()
    {
        PlayerUpdate u;
        u.object.dataBlock = "Player_01";
        u.object.identity = GameObjectUpdate::Identity{"Hero", 12, 0, 0, "", 1.0f};
        GhostSectionWriter::Record record;
        record.index = 4;
        record.newClassId = Player::sClassRecord.m_classId;
        record.update = [u](CPacketStream& s) { u.Write(s); };
        ServerSends(nullptr, {record});
        ServerSends(ControlState());
        return ClientGameplayState::GetControlPlayer();
    }
    static std::function<void(CPacketStream&)> ControlState()
    {
        return [](CPacketStream& s)
        {
            CMatrixF at{};
            at.m[0] = at.m[5] = at.m[10] = at.m[15] = 1.0f;
            at.SetColumn(3, {10.0f, 20.0f, 1.0f});
            s.WriteInt(0, 32);  // acknowledgement
            s.WriteFlag(false); // no effects
            s.WriteFlag(true);  // control state
            s.WriteFlag(true);  // of this object
            s.WriteInt(4, 14);
            WritePlayerControlState(s, at, {0.0f, 1.0f, 0.0f});
            s.WriteFlag(false); // no field of view
        };
    }
    CGameplayGhostHost m_ghosts{GetClientGameplayState()};
    CGameplayChatHost m_chat{GetClientGameplayState()};
};

TEST_F(ControlPlayerTest, aPlayerGhostBecomesTheControlPlayerAndItsNameAndLevelReachAScript)
{
    PlayerUpdate u;
    u.object.dataBlock = "Player_01";
    u.object.identity = GameObjectUpdate::Identity{"Hero", 12, 0, 0, "", 1.0f};
    u.look = PlayerUpdate::Look{77, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    u.options = PlayerUpdate::Options{};
    u.options->optionWord = Player::OptionChat;
    GhostSectionWriter::Record record;
    record.index = 4;
    record.newClassId = Player::sClassRecord.m_classId;
    record.update = [u](CPacketStream& s) { u.Write(s); };
    ServerSends(nullptr, {record});
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    auto* ghost = dynamic_cast<Player*>(client->ResolveGhost(4));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(GetClientGameplayState().FindPlayer(77), ghost) << "the player table fills as players are ghosted";
    EXPECT_EQ(ClientGameplayState::GetControlPlayer(), nullptr) << "not the control object yet";
    EXPECT_FALSE(m_chat.HasLocalPlayer());
    EXPECT_EQ(Con::evaluate("return TestLocalPlayer();"), std::string("none"));

    ServerSends(ControlState());
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(client->GetControlObject(), ghost);
    ASSERT_EQ(ClientGameplayState::GetControlPlayer(), ghost);
    EXPECT_EQ(ghost->GetTransform().GetColumn(3).y, 20.0f);
    EXPECT_EQ(ghost->GetVelocity().y, 1.0f);
    EXPECT_EQ(Con::evaluate("return TestLocalPlayer();"), std::string("Hero 12"));
    EXPECT_TRUE(m_chat.HasLocalPlayer());
    EXPECT_EQ(m_chat.GetPlayerId(), 77u);
    EXPECT_EQ(m_chat.GetPlayerLevel(), 12);
    EXPECT_STREQ(m_chat.GetPlayerName(), "Hero");
    EXPECT_TRUE(m_chat.GetChatSwitch());
    EXPECT_FALSE(m_chat.GetWhisperSwitch());
    EXPECT_EQ(m_chat.GetPendingFriendRequest(), &ghost->m_friendRequest);

    // The ghost goes: it leaves the player table and is no control player any more.
    GhostSectionWriter::Record gone;
    gone.index = 4;
    gone.deleted = true;
    ServerSends(nullptr, {gone});
    EXPECT_EQ(client->ResolveGhost(4), nullptr);
    EXPECT_EQ(GetClientGameplayState().FindPlayer(77), nullptr);
    EXPECT_EQ(ClientGameplayState::GetControlPlayer(), nullptr);
    EXPECT_EQ(GetClientGameplayState().GetGhostPlayerCount(), 0u);
}

TEST_F(ControlPlayerTest, aNewNpcGhostOfTheSampleMapGetsItsQuestMarkAndLeavesTheMarkedListWhenItGoes)
{
    ASSERT_TRUE(LoadSample(NpcDataRepository::Instance(), "NPCRepository.dat"));
    ASSERT_TRUE(LoadSample(NpcLocationTable::Instance(), "NPCIndefine.dat"));
    ASSERT_TRUE(LoadSample(NpcMarkAddonTable::Instance(), "NpcMarkAddon.dat"));
    ASSERT_TRUE(LoadSample(CObjectAddonRepository::Instance(), "ObjectAddonRepository.dat"));
    Player* player = ControlPlayer();
    ASSERT_NE(player, nullptr);

    // The sample NPC offers quest 1001 under the condition "1": the offer mark, not its role mark.
    GameObjectUpdate npcUpdate;
    npcUpdate.dataBlock = "Npc_01";
    GhostSectionWriter::Record npc;
    npc.index = 6;
    npc.newClassId = CNpcObject::sClassRecord.m_classId;
    npc.update = [npcUpdate](CPacketStream& s) { npcUpdate.Write(s); };
    ServerSends(nullptr, {npc});
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    auto* ghost = dynamic_cast<CNpcObject*>(client->ResolveGhost(6));
    ASSERT_NE(ghost, nullptr);
    const RHXu32 offer = NpcMarkAddonTable::Instance().Find(NpcMarkAddonTable::kMarkOffer);
    const RHXu32 role = NpcMarkAddonTable::Instance().Find(NpcMarkAddonTable::kMarkRoleBase + 2);
    ASSERT_NE(offer, 0u);
    ASSERT_NE(role, 0u);
    EXPECT_NE(ghost->FindAddon(offer), nullptr);
    EXPECT_EQ(ghost->FindAddon(role), nullptr);
    EXPECT_EQ(player->GetMarkedNpcs(), std::vector<CNpcObject*>{ghost});

    // Once the quest is taken the NPC offers nothing more: a refresh shows its role.
    player->GetMissionStateMap().Insert(1001);
    player->RefreshNpcMark(ghost);
    EXPECT_EQ(ghost->FindAddon(offer), nullptr);
    EXPECT_NE(ghost->FindAddon(role), nullptr);

    GhostSectionWriter::Record gone;
    gone.index = 6;
    gone.deleted = true;
    ServerSends(nullptr, {gone});
    EXPECT_EQ(client->ResolveGhost(6), nullptr);
    EXPECT_TRUE(player->GetMarkedNpcs().empty());
}
} // namespace
