// The "Gameplay" script namespace through the real console: every function's registration, the
// defaults before the player enters the world, and a sample per area against a control player on
// a capturing game connection.
#include "GamePlay/Interface/GameplayNamespace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/GameplayFunctions.h"
#include "GameplayDoubles.h"
#include "RegistrationTable.h"
#include "Script/Runtime/Namespace.h"

namespace
{
const FunctionRegistration kNamespace[] = {
    {"GetPKValue", "Gameplay::GetPKValue()", 1, 1, EntryIntCallback},
    {"GetMilitaryRank", "Gameplay::GetMilitaryRank()", 1, 1, EntryIntCallback},
    {"GetMoney", "Gameplay::GetMoney()", 1, 1, EntryIntCallback},
    {"GetLevel", "Gameplay::GetLevel()", 1, 1, EntryIntCallback},
    {"GetItemCount", "Gameplay::GetItemCount(%szItemName)", 2, 2, EntryIntCallback},
    {"HasItem", "Gameplay::HasItem(%szItemName,%uItemCount)", 2, 3, EntryBoolCallback},
    {"HasEquipItem", "Gameplay::HasEquipItem(%szItemName)", 2, 2, EntryBoolCallback},
    {"GetLivingSkillLevel", "Gameplay::GetLivingSkillLevel()", 1, 1, EntryIntCallback},
    {"HaveLivingSkill", "Gameplay::HaveLivingSkill(%skillId)", 2, 2, EntryBoolCallback},
    {"HasSkill", "Gameplay::HasSkill(%iSkillId)", 2, 2, EntryBoolCallback},
    {"HadCompleteMission", "Gameplay::HadCompleteMission(%index)", 2, 2, EntryBoolCallback},
    {"GetCompleteMissionCount", "Gameplay::GetCompleteMissionCount()", 1, 1, EntryBoolCallback},
    {"CheckTimeMission", "Gameplay::CheckTimeMission(%missionID)", 2, 2, EntryBoolCallback},
    {"CheckEspecialMissionTime", "Gameplay::CheckEspecialMissionTime(%missionID)", 2, 2, EntryBoolCallback},
    {"GetQuestVariable", "Gameplay::GetQuestVariable(%index,%flag)", 3, 3, EntryStringCallback},
    {"GetCurrentMailListSize", "Gameplay::GetCurrentMailListSize()", 1, 1, EntryIntCallback},
    {"IsNeedRepair", "Gameplay::IsNeedRepair()", 1, 1, EntryBoolCallback},
    {"GetRepairMoney", "Gameplay::GetRepairMoney()", 1, 1, EntryIntCallback},
    {"IsThisGM", "Gameplay::IsThisGM()", 1, 1, EntryBoolCallback},
    {"IsThisMod", "Gameplay::IsThisMod()", 1, 1, EntryBoolCallback},
    {"GetPlayerTranInfo", "Gameplay::GetPlayerTranInfo()", 1, 1, EntryStringCallback},
    {"GetTeamSwitch", "Gameplay::GetTeamSwitch()", 1, 1, EntryBoolCallback},
    {"GetTradeSwitch", "Gameplay::GetTradeSwitch()", 1, 1, EntryBoolCallback},
    {"GetChatSwitch", "Gameplay::GetChatSwitch()", 1, 1, EntryBoolCallback},
    {"GetWhisperSwitch", "Gameplay::GetWhisperSwitch()", 1, 1, EntryBoolCallback},
    {"GetFriendSwitch", "Gameplay::GetFriendSwitch()", 1, 1, EntryBoolCallback},
    {"GetTitleSwitch", "Gameplay::GetTitleSwitch()", 1, 1, EntryBoolCallback},
    {"GetGameTipSwitch", "Gameplay::GetGameTipSwitch()", 1, 1, EntryBoolCallback},
    {"GetRoleIDSwitch", "Gameplay::GetRoleIDSwitch()", 1, 1, EntryBoolCallback},
    {"SetTradeSwitch", "GamePlay::SetTradeSwitch()", 1, 1, EntryVoidCallback},
    {"SetTeamSwitch", "GamePlay::SetTeamSwitch()", 1, 1, EntryVoidCallback},
    {"SetChatProcessing", "Gameplay::SetChatProcessing(%IsChat)", 2, 2, EntryVoidCallback},
    {"IsChatProcessing", "Gameplay::IsChatProcessing()", 1, 1, EntryBoolCallback},
    {"SetCurrentTitleID", "Gameplay::SetCurrentTitleID(%titleID)", 2, 2, EntryVoidCallback},
    {"IsInTeam", "Gameplay::IsInTeam()", 1, 1, EntryBoolCallback},
    {"GetTeamRule", "Gameplay::GetTeamRule()", 1, 1, EntryIntCallback},
    {"CanInviteOtherToTeam", "Gameplay::CanInviteOtherToTeam()", 1, 1, EntryBoolCallback},
    {"IsInFaction", "Gameplay::IsInFaction()", 1, 1, EntryBoolCallback},
    {"GetFactionName", "Gameplay::GetFactionName()", 1, 1, EntryStringCallback},
    {"GetFactionLevel", "Gameplay::GetFactionLevel()", 1, 1, EntryIntCallback},
    {"GetFactionNote", "Gameplay::GetFactionNote()", 1, 1, EntryStringCallback},
    {"GetFactionDeclaration", "Gameplay::GetFactionDeclaration()", 1, 1, EntryStringCallback},
    {"GetFactionLogoId", "Gameplay::GetFactionLogoID()", 1, 1, EntryIntCallback},
    {"GetFactionJob", "Gameplay::GetFactionJob()", 1, 1, EntryIntCallback},
    {"GetFactionExp", "Gameplay::GetFactionExp()", 1, 1, EntryIntCallback},
    {"GetFactionPlayerNums", "Gameplay::GetFactionPlayerNums()", 1, 1, EntryIntCallback},
    {"GetFactionMemberIsFull", "Gameplay::GetFactionMemberIsFull()", 1, 1, EntryBoolCallback},
    {"GetFactionResource", "Gameplay::GetFactionResource(%index)", 2, 2, EntryIntCallback},
    {"GetFactionMembers", "Gameplay::GetFactionMembers()", 1, 1, EntryIntCallback},
    {"GetFactionMemberName", "Gameplay::GetFactionMemberName(%index)", 2, 2, EntryStringCallback},
    {"GetFactionMemberLevel", "Gameplay::GetFactionMemberLevel(%index)", 2, 2, EntryStringCallback},
    {"GetMemberFactionJob", "Gameplay::GetMemberFactionJob(%index)", 2, 2, EntryIntCallback},
    {"GetFactionMemberExp", "Gameplay::GetFactionMemberExp(%index)", 2, 2, EntryIntCallback},
    {"IsFactionMemberOnline", "Gameplay::IsFactionMemberOnline(%index)", 2, 2, EntryBoolCallback},
    {"LearnSkill", "GamePlay::LearnSkill(%iSkillId)", 2, 2, EntryBoolCallback},
    {"CanLearnSkillId", "Gameplay::CanLearnSkillId(%iSkillId)", 2, 2, EntryBoolCallback},
    {"SetCurSelectLearnSkillId", "Gameplay::SetCurSelectLearnSkillId(%iSkillId)", 2, 2, EntryVoidCallback},
    {"GetCurSelectLearnSkillId", "Gameplay::GetCurSelectLearnSkillId()", 1, 1, EntryIntCallback},
    {"CreateSkillId", "Gameplay::CreateSkillId(%nIdx, %nTab)", 3, 3, EntryIntCallback},
    {"UpdateSkillLearnPage", "Gameplay::UpdateSkillLearnPage(%nTab, %nPage)", 3, 3, EntryVoidCallback},
    {"UpdateSkillBaseItem", "Gameplay::UpdateSkillBaseItem(nTab)", 2, 2, EntryVoidCallback},
    {"GetQueryAllSkillExp", "GamePlay::GetQueryAllSkillExp()", 1, 1, EntryVoidCallback},
    {"CloseNpcShop", "Gameplay::CloseNpcShop()", 1, 1, EntryVoidCallback},
    {"UpdateNpcShopItem", "Gameplay::UpdateNpcShopItem()", 1, 1, EntryVoidCallback},
    {"CloseBank", "GamePlay::CloseBank()", 1, 1, EntryVoidCallback},
    {"UpdateMailItem", "Gameplay::UpdateMailItem()", 1, 1, EntryVoidCallback},
    {"CancelPickUpItem", "Gameplay::CancelPickUpItem()", 1, 1, EntryVoidCallback},
    {"UpdatePickUpItem", "Gameplay::UpdatePickUpItem()", 1, 1, EntryVoidCallback},
    {"CloseGarageRoom", "Gameplay::CloseGarageRoom()", 1, 1, EntryVoidCallback},
    {"CloseReliveMessageBox", "Gameplay::CloseReliveMessageBox()", 1, 1, EntryVoidCallback},
    {"RequestRelive", "Gameplay::RequestRelive(%relivetype)", 2, 2, EntryVoidCallback},
    {"NoitemMessage", "Gameplay::NoitemMessage()", 1, 1, EntryVoidCallback},
    {"SendShoutMessage", "Gameplay::SendShoutMessage(%msg)", 2, 2, EntryBoolCallback},
    {"CloseSaleRoom", "Gameplay::CloseSaleRoom()", 1, 1, EntryVoidCallback},
    {"UpdateSaleRoomCost", "Gameplay::UpdateSaleRoomCost(%flag,%nTime)", 3, 3, EntryVoidCallback},
    {"AddSaleRoomItem", "Gameplay::AddSaleRoomItem(%moneyflag,%Time)", 3, 3, EntryVoidCallback},
    {"ToSaleRoomPageNum", "Gameplay::ToSaleRoomPageNum(%PageNo,%moneyfoag)", 3, 3, EntryVoidCallback},
    {"CancelSaleRoomBuyInfo", "Gameplay::CancelSaleRoomBuyInfo(%moneyflag)", 2, 2, EntryVoidCallback},
    {"GetSaleRoomBuyInfos", "Gameplay::GetSaleRoomBuyInfos(%moneyflag)", 2, 2, EntryVoidCallback},
    {"GetSaleRoomSellInfos", "Gameplay::GetSaleRoomSellInfos(%moneyflag)", 2, 2, EntryVoidCallback},
    {"UpdateSaleRoomItemBaseMap", "Gameplay::UpdateSaleRoomItemBaseMap(RHXi32 iItem)", 2, 2, EntryVoidCallback},
    {"UpdateSaleRoomData", "Gameplay::UpdateSaleRoomData(%Sel1,%Sel2,%Sel3,%level1,%level2)", 6, 6, EntryVoidCallback},
    {"UpdateSaleRoomDataMoney", "Gameplay::UpdateSaleRoomDataMoney(%Sel1,%level1,%level2)", 4, 4, EntryVoidCallback},
    {"SelectSaleRoomItem", "Gameplay::SelectSaleRoomItem(%flag,%type,%Sel)", 4, 4, EntryVoidCallback},
    {"SalesroomBuy", "Gameplay::SalesroomBuy(%moneyflag)", 2, 2, EntryVoidCallback},
    {"SalesroomCancel", "Gameplay::SalesroomCancel(%moneyflag)", 2, 2, EntryVoidCallback},
    {"SalesroomCompete", "Gameplay::SalesroomCompete(%moneyflag,%value)", 3, 3, EntryVoidCallback},
    {"SetSalesroomTabPage", "Gameplay::SetSalesroomTabPage(%flag,%Open)", 3, 3, EntryVoidCallback},
    {"CloseMarket", "Gameplay::CloseMarket()", 1, 1, EntryVoidCallback},
    {"SendYBMarketQuery", "Gameplay::SendYBMarketQuery(%saletype, %pageno)", 3, 3, EntryBoolCallback},
    {"SetCurYBPage", "Gameplay::SetCurYBPage(%pageno)", 2, 2, EntryVoidCallback},
    {"GetCurYBPage", "Gameplay::GetCurYBPage()", 1, 1, EntryIntCallback},
    {"GetCurYBType", "Gameplay::GetCurYBType()", 1, 1, EntryIntCallback},
    {"GetCurYBPageCount", "Gameplay::GetCurYBPageCount()", 1, 1, EntryIntCallback},
    {"BuyYBMarketItem", "Gameplay::BuyYBMarketItem()", 1, 1, EntryBoolCallback},
    {"SetAddDMarketItem", "Gameplay::SetAddDMarketItem(%saleid,%name,%info, %count)", 4, 5, EntryBoolCallback},
    {"SetSSlotItemCount", "Gameplay::SetSSlotItemCount(%idx, %no)", 3, 3, EntryBoolCallback},
    {"SetDeleDMarketItem", "Gameplay::SetDeleDMarketItem(%saleid)", 2, 2, EntryBoolCallback},
    {"SetAmendDMarketItem", "Gameplay::SetAmendDMarketItem(%saleid,%name,%info)", 4, 4, EntryBoolCallback},
    {"GetYBSubscribeList", "Gameplay::GetYBSubscribeList(%pagenum)", 2, 2, EntryVoidCallback},
    {"GetSMarketPageCount", "Gameplay::GetSMarketPageCount()", 1, 1, EntryIntCallback},
    {"CanAmendDMarketItem", "Gameplay::CanAmendDMarketItem(%pagenum)", 2, 2, EntryIntCallback},
    {"SetTextBeforeAmend", "Gameplay::SetTextBeforeAmend(%pagenum)", 2, 2, EntryIntCallback},
    {"GMKick", "Gameplay::GMKick(%playername)", 2, 2, EntryVoidCallback},
    {"GMMute5m", "Gameplay::GMMute5m(%playername)", 2, 2, EntryVoidCallback},
    {"GMMute30m", "Gameplay::GMMute30m(%playername)", 2, 2, EntryVoidCallback},
    {"GMBan7d", "Gameplay::GMBan7d(%playername)", 2, 2, EntryVoidCallback},
};

class GameplayNamespaceTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterGameplayFunctions();
        m_console.Define("PushHotKeyMap");
        m_console.Define("PickUpItemPage");
        m_console.Define("OpenSkillBasePage");
        SetGameplayRequestPoster(&m_poster);
        // The pick-up and skill-base pages are the one gameplay state's: the tests give them back.
        for (RHXi32 type : kPageTypes)
            m_pages.push_back({State().GetCurrentSelectPage(type), State().GetMaxPages(type)});
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < m_pages.size(); ++i)
        {
            State().SetCurrentSelectPage(kPageTypes[i], m_pages[i].first);
            State().SetMaxPages(kPageTypes[i], m_pages[i].second);
        }
        if (m_connection)
            m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        SetGameplayRequestPoster(nullptr);
        GameplayDoubles::StopScriptWorld();
    }
    // A control player on a capturing connection.
    Player& Enter()
    {
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = std::make_unique<Player>();
        m_connection->SetControlObject(m_player.get());
        return *m_player;
    }
    static std::string Eval(const std::string& expression)
    {
        return Con::evaluate(("return " + expression + ";").c_str());
    }
    // The requests posted so far: "code s<short>... <int>... '<text>'".
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> all;
        for (RHXu32 n = 0; m_connection && n < m_connection->PostedCount(); ++n)
        {
            const CClientGamePlayEvent* posted = m_connection->Posted(n);
            if (!posted)
                continue;
            std::string text = std::to_string(posted->GetRequestCode());
            for (RHXi32 i = 0; i < posted->GetShortCount(); ++i)
                text += " s" + std::to_string(posted->GetShortArg(i));
            for (RHXi32 i = 0; i < posted->GetIntCount(); ++i)
                text += " " + std::to_string(posted->GetIntArg(i));
            for (RHXi32 i = 0; i < posted->GetStringCount(); ++i)
                text += " '" + std::string(posted->GetStringSlot(i)) + "'";
            all.push_back(text);
        }
        return all;
    }
    void AddMember(const char* name, RHXi16 level, RHXu8 job, RHXu32 experience, bool online)
    {
        Player::LegionMember member;
        std::snprintf(member.name, sizeof member.name, "%s", name);
        member.level = level;
        member.job = job;
        member.experience = experience;
        member.online = online;
        m_player->m_legionMembers.push_back(member);
    }

    static ClientGameplayState& State() { return GetClientGameplayState(); }
    static constexpr RHXi32 kPageTypes[] = {0, 5};

    std::vector<std::pair<RHXi32, RHXi32>> m_pages;
    GameplayDoubles::RecordingConsole m_console;
    CClientRequestPoster m_poster;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    std::unique_ptr<Player> m_player;
};
} // namespace

TEST_F(GameplayNamespaceTest, everyFunctionHasItsResultKindArgumentCountsAndUsage)
{
    ASSERT_EQ(std::size(kNamespace), 107u);
    ExpectRegistered(Con::findNamespace(GameplayNamespace::kName), kNamespace);
    const CNamespaceEntry* expression =
        Con::findNamespace(nullptr)->FindEntry(gStringTable->Intern("SendActExpression"));
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->m_kind, EntryVoidCallback);
    EXPECT_EQ(expression->m_minArgs, 2);
    EXPECT_EQ(expression->m_maxArgs, 2);
    EXPECT_STREQ(expression->m_usage, "SendActExpression(%index)");
}

TEST_F(GameplayNamespaceTest, beforeThePlayerEntersTheWorldEachFunctionAnswersItsDefault)
{
    const struct
    {
        const char* call;
        const char* expected;
    } cases[] = {
        {"Gameplay::GetLevel()", "1"},
        {"Gameplay::HadCompleteMission(5)", "1"},
        {"Gameplay::GetCompleteMissionCount()", "1"},
        {"Gameplay::GetLivingSkillLevel()", "-1"},
        {"Gameplay::GetMoney()", "0"},
        {"Gameplay::GetMilitaryRank()", "0"},
        {"Gameplay::HasItem(\"ITEM01_2_003\")", "0"},
        {"Gameplay::GetFactionResource(3)", "0"},
        {"Gameplay::GetFactionJob()", "-1"},
        {"Gameplay::GetMemberFactionJob(0)", "-1"},
        {"Gameplay::GetCurSelectLearnSkillId()", "-1"},
        {"Gameplay::GetFactionName()", ""},
        {"Gameplay::GetFactionMemberLevel(0)", ""},
        {"Gameplay::GetPlayerTranInfo()", ""},
        {"Gameplay::GetQuestVariable(1001, \"time\")", ""},
        {"Gameplay::CanInviteOtherToTeam()", "0"},
        {"Gameplay::SendShoutMessage(\"hello\")", "0"},
        {"Gameplay::LearnSkill(1)", "0"},
        {"Gameplay::GetCurYBPage()", "-1"},
        {"Gameplay::GetCurYBType()", "0"},
        {"Gameplay::GetCurYBPageCount()", "-1"},
        {"Gameplay::GetSMarketPageCount()", "-1"},
        {"Gameplay::CanAmendDMarketItem(1)", "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.call), c.expected) << c.call;
    // Requests and script calls need the player.
    Con::evaluate("Gameplay::SetTeamSwitch(); Gameplay::GetQueryAllSkillExp(); Gameplay::GMKick(\"Ann\");"
                  "Gameplay::UpdatePickUpItem(); Gameplay::RequestRelive(1);");
    EXPECT_TRUE(m_console.Calls().empty());
}

TEST_F(GameplayNamespaceTest, theConsoleRefusesCallsOutsideTheArgumentCounts)
{
    Player& player = Enter();
    player.SetMoney(250);
    ConsoleCapture console;
    EXPECT_EQ(Eval("Gameplay::GetMoney()"), "250");
    EXPECT_EQ(Eval("Gameplay::GetMoney(1)"), "");
    EXPECT_TRUE(console.Contains("Gameplay::GetMoney()")) << "the usage text is shown";
    EXPECT_EQ(Eval("Gameplay::GetFactionResource()"), "");
    Con::evaluate("Gameplay::RequestRelive(); Gameplay::RequestRelive(1, 2);");
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Eval("Gameplay::HasItem(\"ITEM01_2_003\", 1, 2)"), "");
}

TEST_F(GameplayNamespaceTest, playerValuesAreReadFromTheControlPlayer)
{
    Player& player = Enter();
    player.m_level = 47;
    player.m_bodyType = 2;
    player.m_pkValue = 12;
    player.SetMilitaryRank(3);
    player.m_livingSkillKind = 1;
    player.m_livingSkillLevel = 6;
    EXPECT_EQ(Eval("Gameplay::GetLevel()"), "47");
    EXPECT_EQ(Eval("Gameplay::GetPKValue()"), "12");
    EXPECT_EQ(Eval("Gameplay::GetMilitaryRank()"), "4");
    EXPECT_EQ(Eval("Gameplay::GetLivingSkillLevel()"), "6");
    player.m_livingSkillKind = Player::kNoLivingSkill;
    EXPECT_EQ(Eval("Gameplay::GetLivingSkillLevel()"), "-1");
    EXPECT_EQ(Eval("Gameplay::GetPlayerTranInfo()"), std::string("T&\x05\x08\x03"
                                                                 "C@"));
    EXPECT_EQ(Eval("Gameplay::GetCompleteMissionCount()"), "0");
    EXPECT_EQ(Eval("Gameplay::HadCompleteMission(1005)"), "0");
    player.SetMissionCompleted(1005);
    EXPECT_EQ(Eval("Gameplay::HadCompleteMission(\" +1005\")"), "1") << "white space and sign before the digits";
    EXPECT_EQ(Eval("Gameplay::GetCompleteMissionCount()"), "1");
    // Only a 12-character item code can be asked for, and only a count of at least one.
    EXPECT_EQ(Eval("Gameplay::HasItem(\"ITEM01_2_00\")"), "0");
    EXPECT_EQ(Eval("Gameplay::HasItem(\"ITEM01_2_003\", 0)"), "0");
    EXPECT_EQ(Eval("Gameplay::HasItem(\"ITEM01_2_003\", -2)"), "0");
    // The privilege byte.
    EXPECT_EQ(Eval("Gameplay::IsThisMod() @ Gameplay::IsThisGM()"), "00");
    player.m_privilege = Player::kPrivilegeGameMaster;
    EXPECT_EQ(Eval("Gameplay::IsThisMod() @ Gameplay::IsThisGM()"), "01");
}

TEST_F(GameplayNamespaceTest, timedMissionsRunForTheirDurationOnTheCalendarClock)
{
    Player& player = Enter();
    GameplayDoubles::FakeGameplayClock clock;
    clock.seconds = 1000;
    ASSERT_TRUE(player.GetQuests().SetMissionTime(2001, 900, 200));
    EXPECT_EQ(Eval("Gameplay::CheckTimeMission(2001)"), "1");
    clock.seconds = 1100;
    EXPECT_EQ(Eval("Gameplay::CheckTimeMission(2001)"), "0");
    EXPECT_EQ(Eval("Gameplay::CheckTimeMission(2002)"), "0") << "no time held";
    EXPECT_EQ(Eval("Gameplay::CheckEspecialMissionTime(900)"), "0") << "outside the mission ids";
    EXPECT_EQ(Eval("Gameplay::CheckEspecialMissionTime(2001)"), "1") << "not a listed special mission";
}

TEST_F(GameplayNamespaceTest, switchRequestsAlwaysSendZero)
{
    Enter();
    Con::evaluate(
        "Gameplay::SetTeamSwitch(); GamePlay::SetTradeSwitch(); Gameplay::SetCurrentTitleID(\"4000000000\");");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"32 s1 s0", "32 s4 s0", "45 -294967296"}));
    Con::evaluate("Gameplay::SetChatProcessing(\"TRUE\");");
    EXPECT_EQ(Eval("Gameplay::IsChatProcessing()"), "1");
    Con::evaluate("Gameplay::SetChatProcessing(0);");
    EXPECT_EQ(Eval("Gameplay::IsChatProcessing()"), "0");
}

TEST_F(GameplayNamespaceTest, teamInvitationsNeedTheLeadOrNoTeamAndTheSwitchOpen)
{
    Player& player = Enter();
    EXPECT_EQ(Eval("Gameplay::CanInviteOtherToTeam()"), "1");
    player.m_teamRole = 2;
    EXPECT_EQ(Eval("Gameplay::CanInviteOtherToTeam()"), "0");
    player.m_teamRole = Player::kTeamRoleLeader;
    EXPECT_EQ(Eval("Gameplay::CanInviteOtherToTeam() @ Gameplay::IsInTeam()"), "11");
    player.m_stateFlags = 0x8;
    EXPECT_EQ(Eval("Gameplay::CanInviteOtherToTeam()"), "0");
}

TEST_F(GameplayNamespaceTest, legionListsAreReadOnlyAtIndexesInsideThem)
{
    Player& player = Enter();
    for (RHXi32 i = 0; i < Player::kLegionResourceCount; ++i)
        player.m_legionResources[i] = 100 + i;
    AddMember("Ann", 12, 3, 900, true);
    AddMember("Bo", 0, 1, 5, false);
    EXPECT_EQ(Eval("Gameplay::GetFactionResource(0) SPC Gameplay::GetFactionResource(9)"), "100 109");
    EXPECT_EQ(Eval("Gameplay::GetFactionResource(10) SPC Gameplay::GetFactionResource(-1)"), "0 0");
    EXPECT_EQ(Eval("Gameplay::GetFactionMembers()"), "2");
    const struct
    {
        const char* index;
        const char* name;
        const char* level;
        const char* job;
        const char* experience;
        const char* online;
    } cases[] = {
        {"0", "Ann", "12", "3", "900", "1"}, {"1", "Bo", "", "1", "5", "0"}, // level 0: no text
        {"2", "", "", "0", "0", "0"},                                        // at the count
        {"-1", "", "", "0", "0", "0"},       {"-4294967295", "", "", "0", "0", "0"},
        {"x", "Ann", "12", "3", "900", "1"}, // not a number: entry 0
    };
    for (const auto& c : cases)
    {
        const std::string i = c.index;
        EXPECT_EQ(Eval("Gameplay::GetFactionMemberName(\"" + i + "\")"), c.name) << i;
        EXPECT_EQ(Eval("Gameplay::GetFactionMemberLevel(\"" + i + "\")"), c.level) << i;
        EXPECT_EQ(Eval("Gameplay::GetMemberFactionJob(\"" + i + "\")"), c.job) << i;
        EXPECT_EQ(Eval("Gameplay::GetFactionMemberExp(\"" + i + "\")"), c.experience) << i;
        EXPECT_EQ(Eval("Gameplay::IsFactionMemberOnline(\"" + i + "\")"), c.online) << i;
    }
    std::snprintf(player.m_legionName, sizeof player.m_legionName, "Crane");
    EXPECT_EQ(Eval("Gameplay::GetFactionName()"), "") << "not in the legion";
    player.m_inLegion = true;
    EXPECT_EQ(Eval("Gameplay::GetFactionName()"), "Crane");
    player.m_legionLevel = 1;
    player.m_legionMemberCount = 19;
    EXPECT_EQ(Eval("Gameplay::GetFactionMemberIsFull()"), "0");
    player.m_legionMemberCount = 20;
    EXPECT_EQ(Eval("Gameplay::GetFactionMemberIsFull()"), "1");
}

TEST_F(GameplayNamespaceTest, skillExperiencesAreAskedForAtMostOnceIn90Seconds)
{
    Enter();
    GameplayDoubles::FakeGameplayClock clock;
    clock.milliseconds = 0xFFFFF000u; // the clock wraps inside the interval
    Con::evaluate("Gameplay::GetQueryAllSkillExp(); Gameplay::GetQueryAllSkillExp();");
    EXPECT_EQ(Requests().size(), 1u);
    clock.milliseconds += GameplayNamespace::kSkillExpQueryIntervalMs - 1;
    Con::evaluate("Gameplay::GetQueryAllSkillExp();");
    EXPECT_EQ(Requests().size(), 1u);
    clock.milliseconds += 1;
    Con::evaluate("Gameplay::GetQueryAllSkillExp();");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"33", "33"}));
}

TEST_F(GameplayNamespaceTest, skillsGoToTheirOwnerOperations)
{
    Player& player = Enter();
    player.m_level = 1;
    EXPECT_EQ(Eval("Gameplay::CanLearnSkillId(10001)"), "0") << "no skill point left";
    Con::evaluate("Gameplay::SetCurSelectLearnSkillId(321);");
    EXPECT_EQ(Eval("Gameplay::GetCurSelectLearnSkillId()"), "321");
    EXPECT_EQ(Eval("Gameplay::CreateSkillId(0, 99)"), "0") << "a tab outside the lists";
    EXPECT_EQ(Eval("Gameplay::HasSkill(10062) @ Gameplay::HaveLivingSkill(0)"), "00");
    // The skill-base page with no items per page set is one page, page 1.
    Con::evaluate("Gameplay::UpdateSkillBaseItem(1);");
    EXPECT_EQ(m_console.Calls(), (std::vector<std::string>{"OpenSkillBasePage(1,1)"}));
}

TEST_F(GameplayNamespaceTest, windowsReliveAndMessagesCallTheirScriptsAndRequests)
{
    Enter();
    GameplayDoubles::ScopedChatSink chat;
    GameplayDoubles::RecordingSoundSink sounds;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetCurrentSelectPage(0, 2);
    state.SetMaxPages(0, 3);
    Con::evaluate("Gameplay::UpdatePickUpItem(); Gameplay::RequestRelive(\" 3\"); Gameplay::NoitemMessage();");
    EXPECT_EQ(m_console.Calls(),
              (std::vector<std::string>{"PickUpItemPage(2,3)", "PushHotKeyMap()", "PushHotKeyMap()"}));
    EXPECT_EQ(sounds.sounds, (std::vector<std::string>{"Item_0018"}));
    ASSERT_EQ(chat.middleLines.size(), 1u);
    EXPECT_EQ(chat.middleLines[0].text, "Fail to find this item.");
    EXPECT_EQ(chat.middleLines[0].colourCode, 2);
    EXPECT_EQ(Eval("Gameplay::SendShoutMessage(\"hello\")"), "1");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"35 s3", "72 s0 'hello' ''"}));
}

TEST_F(GameplayNamespaceTest, gameMasterRequestsAreSentOnlyWithTheModeratorOrGameMasterBit)
{
    Player& player = Enter();
    const char* calls = "Gameplay::GMKick(\"Ann\"); Gameplay::GMMute5m(\"Ann\"); Gameplay::GMMute30m(\"Ann\");"
                        "Gameplay::GMBan7d(\"Ann\");";
    {
        ConsoleCapture console;
        Con::evaluate(calls);
        EXPECT_TRUE(Requests().empty());
        EXPECT_TRUE(console.Contains("only a moderator or a game master"));
    }
    const std::vector<std::string> sent = {"86 'Ann'", "92 s5 'Ann'", "92 s30 'Ann'", "93 s10000 'Ann'"};
    for (RHXu8 privilege : {Player::kPrivilegeModerator, Player::kPrivilegeGameMaster})
    {
        m_connection->SetControlObject(nullptr);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_connection->SetControlObject(&player);
        player.m_privilege = privilege;
        Con::evaluate(calls);
        EXPECT_EQ(Requests(), sent) << static_cast<int>(privilege);
    }
}

TEST_F(GameplayNamespaceTest, sendActExpressionAcceptsItsArgumentAndDoesNothing)
{
    Enter();
    EXPECT_EQ(Eval("SendActExpression(3)"), "");
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(m_console.Calls().empty());
}
