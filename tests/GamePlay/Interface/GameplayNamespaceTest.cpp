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
#include "Script/Runtime/Namespace.h"

namespace
{
struct Registration
{
    const char* name;
    NamespaceEntryKind kind;
    RHXi32 minArgs;
    RHXi32 maxArgs;
    const char* usage;
};

const Registration kNamespace[] = {
    {"GetPKValue", EntryIntCallback, 1, 1, "Gameplay::GetPKValue()"},
    {"GetMilitaryRank", EntryIntCallback, 1, 1, "Gameplay::GetMilitaryRank()"},
    {"GetMoney", EntryIntCallback, 1, 1, "Gameplay::GetMoney()"},
    {"GetLevel", EntryIntCallback, 1, 1, "Gameplay::GetLevel()"},
    {"GetItemCount", EntryIntCallback, 2, 2, "Gameplay::GetItemCount(%szItemName)"},
    {"HasItem", EntryBoolCallback, 2, 3, "Gameplay::HasItem(%szItemName,%uItemCount)"},
    {"HasEquipItem", EntryBoolCallback, 2, 2, "Gameplay::HasEquipItem(%szItemName)"},
    {"GetLivingSkillLevel", EntryIntCallback, 1, 1, "Gameplay::GetLivingSkillLevel()"},
    {"HaveLivingSkill", EntryBoolCallback, 2, 2, "Gameplay::HaveLivingSkill(%skillId)"},
    {"HasSkill", EntryBoolCallback, 2, 2, "Gameplay::HasSkill(%iSkillId)"},
    {"HadCompleteMission", EntryBoolCallback, 2, 2, "Gameplay::HadCompleteMission(%index)"},
    {"GetCompleteMissionCount", EntryBoolCallback, 1, 1, "Gameplay::GetCompleteMissionCount()"},
    {"CheckTimeMission", EntryBoolCallback, 2, 2, "Gameplay::CheckTimeMission(%missionID)"},
    {"CheckEspecialMissionTime", EntryBoolCallback, 2, 2, "Gameplay::CheckEspecialMissionTime(%missionID)"},
    {"GetQuestVariable", EntryStringCallback, 3, 3, "Gameplay::GetQuestVariable(%index,%flag)"},
    {"GetCurrentMailListSize", EntryIntCallback, 1, 1, "Gameplay::GetCurrentMailListSize()"},
    {"IsNeedRepair", EntryBoolCallback, 1, 1, "Gameplay::IsNeedRepair()"},
    {"GetRepairMoney", EntryIntCallback, 1, 1, "Gameplay::GetRepairMoney()"},
    {"IsThisGM", EntryBoolCallback, 1, 1, "Gameplay::IsThisGM()"},
    {"IsThisMod", EntryBoolCallback, 1, 1, "Gameplay::IsThisMod()"},
    {"GetPlayerTranInfo", EntryStringCallback, 1, 1, "Gameplay::GetPlayerTranInfo()"},
    {"GetTeamSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetTeamSwitch()"},
    {"GetTradeSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetTradeSwitch()"},
    {"GetChatSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetChatSwitch()"},
    {"GetWhisperSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetWhisperSwitch()"},
    {"GetFriendSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetFriendSwitch()"},
    {"GetTitleSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetTitleSwitch()"},
    {"GetGameTipSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetGameTipSwitch()"},
    {"GetRoleIDSwitch", EntryBoolCallback, 1, 1, "Gameplay::GetRoleIDSwitch()"},
    {"SetTradeSwitch", EntryVoidCallback, 1, 1, "GamePlay::SetTradeSwitch()"},
    {"SetTeamSwitch", EntryVoidCallback, 1, 1, "GamePlay::SetTeamSwitch()"},
    {"SetChatProcessing", EntryVoidCallback, 2, 2, "Gameplay::SetChatProcessing(%IsChat)"},
    {"IsChatProcessing", EntryBoolCallback, 1, 1, "Gameplay::IsChatProcessing()"},
    {"SetCurrentTitleID", EntryVoidCallback, 2, 2, "Gameplay::SetCurrentTitleID(%titleID)"},
    {"IsInTeam", EntryBoolCallback, 1, 1, "Gameplay::IsInTeam()"},
    {"GetTeamRule", EntryIntCallback, 1, 1, "Gameplay::GetTeamRule()"},
    {"CanInviteOtherToTeam", EntryBoolCallback, 1, 1, "Gameplay::CanInviteOtherToTeam()"},
    {"IsInFaction", EntryBoolCallback, 1, 1, "Gameplay::IsInFaction()"},
    {"GetFactionName", EntryStringCallback, 1, 1, "Gameplay::GetFactionName()"},
    {"GetFactionLevel", EntryIntCallback, 1, 1, "Gameplay::GetFactionLevel()"},
    {"GetFactionNote", EntryStringCallback, 1, 1, "Gameplay::GetFactionNote()"},
    {"GetFactionDeclaration", EntryStringCallback, 1, 1, "Gameplay::GetFactionDeclaration()"},
    {"GetFactionLogoId", EntryIntCallback, 1, 1, "Gameplay::GetFactionLogoID()"},
    {"GetFactionJob", EntryIntCallback, 1, 1, "Gameplay::GetFactionJob()"},
    {"GetFactionExp", EntryIntCallback, 1, 1, "Gameplay::GetFactionExp()"},
    {"GetFactionPlayerNums", EntryIntCallback, 1, 1, "Gameplay::GetFactionPlayerNums()"},
    {"GetFactionMemberIsFull", EntryBoolCallback, 1, 1, "Gameplay::GetFactionMemberIsFull()"},
    {"GetFactionResource", EntryIntCallback, 2, 2, "Gameplay::GetFactionResource(%index)"},
    {"GetFactionMembers", EntryIntCallback, 1, 1, "Gameplay::GetFactionMembers()"},
    {"GetFactionMemberName", EntryStringCallback, 2, 2, "Gameplay::GetFactionMemberName(%index)"},
    {"GetFactionMemberLevel", EntryStringCallback, 2, 2, "Gameplay::GetFactionMemberLevel(%index)"},
    {"GetMemberFactionJob", EntryIntCallback, 2, 2, "Gameplay::GetMemberFactionJob(%index)"},
    {"GetFactionMemberExp", EntryIntCallback, 2, 2, "Gameplay::GetFactionMemberExp(%index)"},
    {"IsFactionMemberOnline", EntryBoolCallback, 2, 2, "Gameplay::IsFactionMemberOnline(%index)"},
    {"LearnSkill", EntryBoolCallback, 2, 2, "GamePlay::LearnSkill(%iSkillId)"},
    {"CanLearnSkillId", EntryBoolCallback, 2, 2, "Gameplay::CanLearnSkillId(%iSkillId)"},
    {"SetCurSelectLearnSkillId", EntryVoidCallback, 2, 2, "Gameplay::SetCurSelectLearnSkillId(%iSkillId)"},
    {"GetCurSelectLearnSkillId", EntryIntCallback, 1, 1, "Gameplay::GetCurSelectLearnSkillId()"},
    {"CreateSkillId", EntryIntCallback, 3, 3, "Gameplay::CreateSkillId(%nIdx, %nTab)"},
    {"UpdateSkillLearnPage", EntryVoidCallback, 3, 3, "Gameplay::UpdateSkillLearnPage(%nTab, %nPage)"},
    {"UpdateSkillBaseItem", EntryVoidCallback, 2, 2, "Gameplay::UpdateSkillBaseItem(nTab)"},
    {"GetQueryAllSkillExp", EntryVoidCallback, 1, 1, "GamePlay::GetQueryAllSkillExp()"},
    {"CloseNpcShop", EntryVoidCallback, 1, 1, "Gameplay::CloseNpcShop()"},
    {"UpdateNpcShopItem", EntryVoidCallback, 1, 1, "Gameplay::UpdateNpcShopItem()"},
    {"CloseBank", EntryVoidCallback, 1, 1, "GamePlay::CloseBank()"},
    {"UpdateMailItem", EntryVoidCallback, 1, 1, "Gameplay::UpdateMailItem()"},
    {"CancelPickUpItem", EntryVoidCallback, 1, 1, "Gameplay::CancelPickUpItem()"},
    {"UpdatePickUpItem", EntryVoidCallback, 1, 1, "Gameplay::UpdatePickUpItem()"},
    {"CloseGarageRoom", EntryVoidCallback, 1, 1, "Gameplay::CloseGarageRoom()"},
    {"CloseReliveMessageBox", EntryVoidCallback, 1, 1, "Gameplay::CloseReliveMessageBox()"},
    {"RequestRelive", EntryVoidCallback, 2, 2, "Gameplay::RequestRelive(%relivetype)"},
    {"NoitemMessage", EntryVoidCallback, 1, 1, "Gameplay::NoitemMessage()"},
    {"SendShoutMessage", EntryBoolCallback, 2, 2, "Gameplay::SendShoutMessage(%msg)"},
    {"CloseSaleRoom", EntryVoidCallback, 1, 1, "Gameplay::CloseSaleRoom()"},
    {"UpdateSaleRoomCost", EntryVoidCallback, 3, 3, "Gameplay::UpdateSaleRoomCost(%flag,%nTime)"},
    {"AddSaleRoomItem", EntryVoidCallback, 3, 3, "Gameplay::AddSaleRoomItem(%moneyflag,%Time)"},
    {"ToSaleRoomPageNum", EntryVoidCallback, 3, 3, "Gameplay::ToSaleRoomPageNum(%PageNo,%moneyfoag)"},
    {"CancelSaleRoomBuyInfo", EntryVoidCallback, 2, 2, "Gameplay::CancelSaleRoomBuyInfo(%moneyflag)"},
    {"GetSaleRoomBuyInfos", EntryVoidCallback, 2, 2, "Gameplay::GetSaleRoomBuyInfos(%moneyflag)"},
    {"GetSaleRoomSellInfos", EntryVoidCallback, 2, 2, "Gameplay::GetSaleRoomSellInfos(%moneyflag)"},
    {"UpdateSaleRoomItemBaseMap", EntryVoidCallback, 2, 2, "Gameplay::UpdateSaleRoomItemBaseMap(RHXi32 iItem)"},
    {"UpdateSaleRoomData", EntryVoidCallback, 6, 6, "Gameplay::UpdateSaleRoomData(%Sel1,%Sel2,%Sel3,%level1,%level2)"},
    {"UpdateSaleRoomDataMoney", EntryVoidCallback, 4, 4, "Gameplay::UpdateSaleRoomDataMoney(%Sel1,%level1,%level2)"},
    {"SelectSaleRoomItem", EntryVoidCallback, 4, 4, "Gameplay::SelectSaleRoomItem(%flag,%type,%Sel)"},
    {"SalesroomBuy", EntryVoidCallback, 2, 2, "Gameplay::SalesroomBuy(%moneyflag)"},
    {"SalesroomCancel", EntryVoidCallback, 2, 2, "Gameplay::SalesroomCancel(%moneyflag)"},
    {"SalesroomCompete", EntryVoidCallback, 3, 3, "Gameplay::SalesroomCompete(%moneyflag,%value)"},
    {"SetSalesroomTabPage", EntryVoidCallback, 3, 3, "Gameplay::SetSalesroomTabPage(%flag,%Open)"},
    {"CloseMarket", EntryVoidCallback, 1, 1, "Gameplay::CloseMarket()"},
    {"SendYBMarketQuery", EntryBoolCallback, 3, 3, "Gameplay::SendYBMarketQuery(%saletype, %pageno)"},
    {"SetCurYBPage", EntryVoidCallback, 2, 2, "Gameplay::SetCurYBPage(%pageno)"},
    {"GetCurYBPage", EntryIntCallback, 1, 1, "Gameplay::GetCurYBPage()"},
    {"GetCurYBType", EntryIntCallback, 1, 1, "Gameplay::GetCurYBType()"},
    {"GetCurYBPageCount", EntryIntCallback, 1, 1, "Gameplay::GetCurYBPageCount()"},
    {"BuyYBMarketItem", EntryBoolCallback, 1, 1, "Gameplay::BuyYBMarketItem()"},
    {"SetAddDMarketItem", EntryBoolCallback, 4, 5, "Gameplay::SetAddDMarketItem(%saleid,%name,%info, %count)"},
    {"SetSSlotItemCount", EntryBoolCallback, 3, 3, "Gameplay::SetSSlotItemCount(%idx, %no)"},
    {"SetDeleDMarketItem", EntryBoolCallback, 2, 2, "Gameplay::SetDeleDMarketItem(%saleid)"},
    {"SetAmendDMarketItem", EntryBoolCallback, 4, 4, "Gameplay::SetAmendDMarketItem(%saleid,%name,%info)"},
    {"GetYBSubscribeList", EntryVoidCallback, 2, 2, "Gameplay::GetYBSubscribeList(%pagenum)"},
    {"GetSMarketPageCount", EntryIntCallback, 1, 1, "Gameplay::GetSMarketPageCount()"},
    {"CanAmendDMarketItem", EntryIntCallback, 2, 2, "Gameplay::CanAmendDMarketItem(%pagenum)"},
    {"SetTextBeforeAmend", EntryIntCallback, 2, 2, "Gameplay::SetTextBeforeAmend(%pagenum)"},
    {"GMKick", EntryVoidCallback, 2, 2, "Gameplay::GMKick(%playername)"},
    {"GMMute5m", EntryVoidCallback, 2, 2, "Gameplay::GMMute5m(%playername)"},
    {"GMMute30m", EntryVoidCallback, 2, 2, "Gameplay::GMMute30m(%playername)"},
    {"GMBan7d", EntryVoidCallback, 2, 2, "Gameplay::GMBan7d(%playername)"},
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
    CNamespace* space = Con::findNamespace(GameplayNamespace::kName);
    ASSERT_NE(space, nullptr);
    for (const Registration& row : kNamespace)
    {
        const CNamespaceEntry* entry = space->FindEntry(gStringTable->Intern(row.name));
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->m_kind, row.kind) << row.name;
        EXPECT_EQ(entry->m_minArgs, row.minArgs) << row.name;
        EXPECT_EQ(entry->m_maxArgs, row.maxArgs) << row.name;
        EXPECT_STREQ(entry->m_usage, row.usage) << row.name;
    }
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
