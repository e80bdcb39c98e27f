// The trade, team, legion and invitation script functions as a whole: their registrations, the
// request each one posts, and that none of them acts without a local player.
#include "GamePlay/Interface/GameplayFunctions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GameplayScriptFixture.h"
#include "Script/Runtime/Namespace.h"

namespace
{
class GameplayFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    // The leader of team 30 with Bob, head of a level-2 legion of 20 with Bob, Cid and herself,
    // Bob selected beside her, the defence record (900; slots 901 and 902).
    void Populate()
    {
        FormTeam(1, {{7, "Ann"}, {201, "Bob"}});
        m_player->m_legionId = 3;
        m_player->m_legionJob = 5;
        m_player->m_legionLevel = 2;
        m_player->m_legionMemberCount = 20;
        AddLegionMember("Ann", 5, 7, true);
        AddLegionMember("Bob", 1, 201, true);
        AddLegionMember("Cid", 3, 202, false);
        Select(m_other.get());
        GetClientGameplayState().SetDefenceValue(900);
        GetClientGameplayState().SetDefenceSlot(1, 901);
        GetClientGameplayState().SetDefenceSlot(2, 902);
    }
};

struct RequestRow
{
    const char* call;
    const char* request;
};
// Every function that posts, with the request it posts in the populated state.
const RequestRow kRequests[] = {
    {"AgreeTrade()", "22;;2 0;"},
    {"RejectTrade()", "22;;3 0;"},
    {"LockTrade()", "22;;4 0;"},
    {"EndTrade()", "22;;5 0;"},
    {"CancelTrade()", "22;;6 0;"},
    {"CloseTeam()", "5;4;30;"},
    {"LeaveFromTeam()", "5;14;30;"},
    {"ChangeRule(258)", "5;20 2;;"},
    {"ChangeLeader(0)", "5;22;201;"},
    {"ResponseBuild(0, 17)", "5;3 1;17;"},
    {"ResponseBuild(1, 17)", "5;3 0;17;"},
    {"TimeOut(17)", "5;3 4;17;"},
    {"ResponseTeamInvite(0, 17)", "5;11 1;17;"},
    {"ResponseTeamInvite(1, 17)", "5;11 0;17;"},
    {"ResponseTeamInvite(\"TRUE\", \"4294967295\")", "5;11 0;-1;"},
    {"ResponseTeamApplication(\"false\", 40, 41)", "5;8 1;40 41 7;"},
    {"TimeoutTeamApplication(0, 40, 41)", "5;8 4;40 41 7;"},
    {"DelFactionDefenceByIndex(1)", "7;43;900 901;"},
    {"DelFactionDefenceByIndex(2)", "7;43;900 902;"},
    {"ResponseFactionInvite(1, 9)", "7;26 0;9;"},
    {"ResponseFactionInvite(2, 9)", "7;26 46;9;"},
    {"ResponseFactionInvite(3, 9)", "7;26 54;9;"},
    {"ResponseFactionInvite(7, 9)", "7;26 55;9;"},
    {"CityBuild(12)", "2;;12;"},
    {"CityGetMoney(12, 300)", "3;;12 300;"},
    {"CardExchange(\" AB-12 \")", "1;;;[ AB-12 ]"},
    {"CreateFaction(\"Wolves\", 3)", "7;2 3;;[Wolves][]"},
    {"JoinFaction(\"Wolves\")", "7;8;0;[Wolves]"},
    {"DisMissFaction()", "7;4;;"},
    {"LeaveFaction()", "7;22;;"},
    {"QueryFaction()", "7;14;;"},
    {"QueryFactionMember(2, 257)", "7;16 2 1;;"},
    {"SetFactionLogo(6)", "7;10 6;;"},
    {"QueryFactionInfoByName(\"Wolves\")", "7;44;;[Wolves]"},
    {"AddFactionDefenceByName(\"Wolves\")", "7;42;900;[Wolves]"},
    {"FactionInvite(\"Dan\")", "7;24;0;[Dan]"},
    {"AffirmFactionJoinApply(\"Dan\", 3)", "7;39;0 3;[Dan]"},
    {"KickMember(\"Bob\")", "7;20;201;[Bob]"},
    {"AppointHeader(\"Bob\")", "7;27;201;[Bob]"},
    {"AppointJunXu(\"Bob\")", "7;18 3 1;201;[Bob]"},
    {"AppointJunWu(\"Cid\")", "7;18 2 3;202;[Cid]"},
    {"AppointZhengWu(\"Bob\")", "7;18 4 1;201;[Bob]"},
    {"AppointJinBi(\"Eve\")", "7;18 0 0;0;[Eve]"},
    {"AppointMember(\"Cid\")", "7;18 1 3;202;[Cid]"},
    {"SaveFactionNote(\"note\", \"word\")", "7;34;;[note][word]"},
    {"TongMoney(2, 500)", "105;;2 500;"},
    {"InviteOtherToTeamByName(\"Dan\")", "5;9;-1;[Dan]"},
    {"InviteOtherToTeam()", "5;9;201;[]"},
    {"KickOutFromTeam(0)", "5;12;201;"},
    {"ApplyTrade()", "22;;1 0 55;"},
    {"WatchOtherEquipment()", "71;1;55;"},
};
} // namespace

TEST_F(GameplayFunctionsTest, everyFunctionPostsItsRequest)
{
    Populate();
    for (const RequestRow& row : kRequests)
        EXPECT_EQ(RequestOf(row.call), row.request) << row.call;
    // Joining another team needs the player to be in none.
    m_player->LeaveTeam();
    EXPECT_EQ(RequestOf("AddToOtherTeamByName(\"Dan\")"), "5;6;0;[Dan]");
    EXPECT_EQ(RequestOf("AddToOtherTeam()"), "5;6;201;[]");
    EXPECT_EQ(RequestOf("InviteOtherToTeamByName(\"Dan\")"), "5;1;-1;[Dan]");
}

TEST_F(GameplayFunctionsTest, withoutALocalPlayerNothingIsSentAndTheAnswersAreEmpty)
{
    Populate();
    m_connection->SetControlObject(nullptr);
    std::vector<std::string> calls;
    // The city and card requests need only the game connection.
    auto connectionOnly = [](const std::string& call)
    { return call.rfind("City", 0) == 0 || call.rfind("CardExchange", 0) == 0; };
    for (const RequestRow& row : kRequests)
    {
        if (connectionOnly(row.call))
            EXPECT_EQ(RequestOf(row.call), row.request) << row.call;
        else
            calls.emplace_back(row.call);
    }
    for (const char* query : {"IsInTrade()",
                              "Faction::GetFactionLevel()",
                              "Faction::GetFactionNumbers()",
                              "Faction::GetFactionCityNumbers()",
                              "CheckFactionName(\"a b\")",
                              "ParseString(\"ab\")",
                              "IsAccordForbidLangList(\"x\")",
                              "GetPlayerHaveFaction()",
                              "GetPlayerFactionJob()",
                              "FactionHasInviteRight()",
                              "GetFactionMemberJob(\"Bob\")",
                              "GetFactionPowerInfo(\"Bob\", 5)",
                              "GetFactionBankMoney()",
                              "Faction::GetFactionName()",
                              "Faction::GetFactionCityLevel(0)",
                              "Faction::GetFactionEnemyName()",
                              "GetFactionEnounce(\"a*b\", 1)",
                              "IsFriendHaveFaction(\"Bob\")",
                              "AddToOtherTeamByName(\"Dan\")",
                              "AddToOtherTeam()"})
        calls.emplace_back(query);
    for (const std::string& call : calls)
    {
        std::string result;
        EXPECT_EQ(RequestOf(call, &result), "none") << call;
        EXPECT_TRUE(result.empty() || result == "0") << call << " gave " << result;
    }
    // Without the connection they go nowhere.
    m_connection.reset();
    for (const char* call : {"CityBuild(12)", "CityGetMoney(12, 300)", "CardExchange(\"A\")"})
        EXPECT_EQ(Eval(call), "") << call;
}

TEST_F(GameplayFunctionsTest, registrationsKeepTheirUsageTextsCountsAndOrder)
{
    struct Row
    {
        const char* space; // null: global
        const char* name;
        const char* usage;
        RHXi32 minArgs, maxArgs, kind;
    };
    constexpr RHXi32 V = EntryVoidCallback, I = EntryIntCallback, T = EntryStringCallback, B = EntryBoolCallback;
    const Row rows[] = {
        {nullptr, "AgreeTrade", "AgreeTrade()", 1, 1, V},
        {nullptr, "RejectTrade", "RejectTrade()", 1, 1, V},
        {nullptr, "LockTrade", "LockTrade()", 1, 1, B},
        {nullptr, "EndTrade", "EndTrade()", 1, 1, V},
        {nullptr, "CancelTrade", "CancelTrade()", 1, 1, V},
        {nullptr, "IsInTrade", "IsInTrade()", 1, 1, B},
        {nullptr, "CloseTeam", "CloseTeam();", 1, 1, B},
        {nullptr, "LeaveFromTeam", "LeaveFromTeam();", 1, 1, B},
        {nullptr, "ChangeRule", "ChangeRule(RHXi32);", 2, 2, B},
        {nullptr, "ChangeLeader", "ChangeLeader(RHXi32);", 2, 2, B},
        {nullptr, "ResponseBuild", "ResponseBuild(bool, RHXu32);", 3, 3, B},
        {nullptr, "TimeOut", "TimeOut(RHXu32);", 2, 2, B},
        {nullptr, "ResponseTeamInvite", "ResponseTeamInvite(bool, RHXu32);", 3, 3, B},
        {nullptr, "ResponseTeamApplication", "ResponseTeamApplication(bool, RHXu32,RHXu32);", 4, 4, B},
        {nullptr, "TimeoutTeamApplication", "TimeoutTeamApplication(bool, RHXu32,RHXu32);", 4, 4, B},
        {nullptr, "DelFactionDefenceByIndex", "DelFactionDefenceByIndex(%index);", 2, 2, B},
        {nullptr, "ResponseFactionInvite", "ResponseFactionInvite(int,RHXu32);", 3, 3, I},
        {"Faction", "GetFactionLevel", "City::GetFactionLevel()", 1, 1, I},
        {"Faction", "GetFactionNumbers", "City::GetFactionNumbers()", 1, 1, I},
        {"Faction", "GetFactionCityNumbers", "City::GetFactionCityNumbers()", 1, 1, I},
        {nullptr, "CityBuild", "CityBuild(%mapid)", 2, 2, V},
        {nullptr, "CityGetMoney", "CityGetMoney(%mapid,%money)", 3, 3, V},
        {nullptr, "CardExchange", "CardExchange(%cardid)", 2, 2, V},
        {nullptr, "CreateFaction", "CreateFaction(%factionName,%flagId);", 3, 3, V},
        {nullptr, "JoinFaction", "JoinFaction(%factionName)", 2, 2, V},
        {nullptr, "DisMissFaction", "DisMissFaction()", 1, 1, V},
        {nullptr, "LeaveFaction", "LeaveFaction()", 1, 1, V},
        {nullptr, "QueryFaction", "QueryFaction();", 1, 1, V},
        {nullptr, "QueryFactionMember", "QueryFactionMember(%page,%AskFlag);", 3, 3, V},
        {nullptr, "SetFactionLogo", "SetFactionLogo(%LogoId);", 2, 2, V},
        {nullptr, "QueryFactionInfoByName", "QueryFactionInfoByName(%FactionName);", 2, 2, B},
        {nullptr, "AddFactionDefenceByName", "AddFactionDefenceByName(%FactionName);", 2, 2, B},
        {nullptr, "FactionInvite", "FactionInvite(%name);", 2, 2, V},
        {nullptr, "AffirmFactionJoinApply", "AffirmFactionJoinApply(%name,%RetCode)", 3, 3, V},
        {nullptr, "KickMember", "KickMember(%name);", 2, 2, V},
        {nullptr, "AppointHeader", "AppointHeader(%name);", 2, 2, V},
        {nullptr, "AppointJunXu", "AppointJunXu(%name);", 2, 2, V},
        {nullptr, "AppointJunWu", "AppointJunWu(%name);", 2, 2, V},
        {nullptr, "AppointZhengWu", "AppointZhengWu(%name);", 2, 2, V},
        {nullptr, "AppointJinBi", "AppointJinBi(%name);", 2, 2, V},
        {nullptr, "AppointMember", "AppointMember(%name);", 2, 2, V},
        {nullptr, "SaveFactionNote", "SaveFactionNote(%note,%declaration);", 3, 3, V},
        {nullptr, "TongMoney", "TongMoney(%id,%money);", 3, 3, V},
        {nullptr, "CheckFactionName", "CheckFactionName(%FactionName);", 2, 2, I},
        {nullptr, "ParseString", "ParseString(%txt);", 2, 2, B},
        {nullptr, "IsAccordForbidLangList", "IsAccordForbidLangList(%note);", 2, 2, B},
        {nullptr, "GetPlayerHaveFaction", "GetPlayerHaveFaction", 1, 1, B},
        {nullptr, "GetPlayerFactionJob", "GetPlayerFactionJob", 1, 1, I},
        {nullptr, "FactionHasInviteRight", "FactionHasInviteRight()", 1, 1, B},
        {nullptr, "GetFactionMemberJob", "GetFactionMemberJob(%name)", 2, 2, I},
        {nullptr, "GetFactionPowerInfo", "GetFactionPowerInfo(%playername,%power)", 3, 3, B},
        {nullptr, "GetFactionBankMoney", "GetFactionBankMoney();", 1, 1, I},
        {nullptr, "SetFactionBankMoney", "SetFactionBankMoney(%money);", 2, 2, V},
        {"Faction", "GetFactionName", "City::GetFactionName()", 1, 1, T},
        {"Faction", "GetFactionCityLevel", "City::GetFactionCityLevel(%index)", 2, 2, I},
        {"Faction", "GetFactionEnemyName", "City::GetFactionEnemyName()", 1, 1, T},
        {nullptr, "GetFactionEnounce", "GetFactionEnounce(%Info, %Flag)", 3, 3, T},
        {nullptr, "IsFriendHaveFaction", "IsFriendHaveFaction(name)", 2, 2, B},
        {nullptr, "InviteOtherToTeamByName", "InviteOtherToTeamByName(%PlayerName);", 2, 2, B},
        {nullptr, "InviteOtherToTeam", "InviteOtherToTeam();", 1, 1, B},
        {nullptr, "AddToOtherTeamByName", "AddToOtherTeamByName(%PlayerName);", 2, 2, B},
        {nullptr, "AddToOtherTeam", "AddToOtherTeam();", 1, 1, B},
        {nullptr, "KickOutFromTeam", "KickOutFromTeam(RHXi32);", 2, 2, B},
        {nullptr, "SetCurrentViewTeamate", "SetCurrentViewTeamate", 2, 2, V},
        {nullptr, "ApplyTrade", "ApplyTrade()", 1, 1, V},
        {nullptr, "WatchOtherEquipment", "WatchOtherEquipment()", 1, 1, V},
        {nullptr, "SendMsgByname", "SendMsgByname(%name)", 2, 2, V},
        {nullptr, "SendMsgByRight", "SendMsgByRight()", 1, 1, V},
        {nullptr, "SendMsgByTeamRight", "SendMsgByTeamRight(%teamSelectedID)", 2, 2, V},
        {nullptr, "SendGMHelpMessage", "SendGMHelpMessage(%Message)", 2, 2, V},
    };
    // The namespaces list their entries newest first: the place of each entry counted from the end
    // is its registration rank within its namespace.
    std::map<const CNamespace*, std::map<const char*, RHXi32>> rankOf;
    std::map<const CNamespace*, RHXi32> lastRank;
    for (const Row& row : rows)
    {
        CNamespace* space = Con::findNamespace(row.space ? gStringTable->Intern(row.space) : nullptr);
        ASSERT_NE(space, nullptr) << row.name;
        CNamespaceEntry* entry = space->FindEntry(gStringTable->Intern(row.name));
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->m_namespace, space) << row.name;
        EXPECT_STREQ(entry->m_usage, row.usage) << row.name;
        EXPECT_EQ(entry->m_minArgs, row.minArgs) << row.name;
        EXPECT_EQ(entry->m_maxArgs, row.maxArgs) << row.name;
        EXPECT_EQ(entry->m_kind, row.kind) << row.name;
        if (rankOf.find(space) == rankOf.end())
        {
            std::vector<const char*> names;
            for (CNamespaceEntry* e = space->m_entries; e; e = e->m_next)
                names.push_back(e->m_functionName);
            for (std::size_t i = 0; i < names.size(); ++i)
                rankOf[space][names[i]] = static_cast<RHXi32>(names.size() - i);
            lastRank[space] = 0;
        }
        const RHXi32 rank = rankOf[space][entry->m_functionName];
        EXPECT_GT(rank, lastRank[space]) << row.name << " is registered out of order";
        lastRank[space] = rank;
    }
}
