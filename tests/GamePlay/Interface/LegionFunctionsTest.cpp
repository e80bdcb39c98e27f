// The legion functions: the name checks and the creation limits, the client's checks of jobs and
// the member list before a request, the rights table and the legion queries.
#include "GamePlay/Interface/LegionFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameplayScriptFixture.h"

namespace
{
std::vector<RHXu8> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

class LegionFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        CBadWordFilter::Get().ReadLists(Bytes("curse\n"), "BadWord.dat", Bytes("admin\n"), "BadName.dat");
        m_player->m_legionId = 3;
        AddLegionMember("Ann", 5, 7, true);
        AddLegionMember("Bob", 1, 201, true);
        AddLegionMember("Cid", 3, 202, false);
        AddLegionMember("Dan", 4, 203, true);
    }
    const std::vector<std::string>& Notices() const { return m_chat.notices; }
};
} // namespace

TEST_F(LegionFunctionsTest, legionNamesAreLettersDigitsAndHyphensOutsideTheFilter)
{
    struct Case
    {
        const char* name;
        const char* check;
    };
    const Case cases[] = {
        {"Wolf-Pack9", "0"},       {" \\tWolf-Pack9 \\n", "0"}, {"", "1"},
        {"  \\t ", "1"},           {"two words", "2"},          {"Wolf_Pack", "2"},
        {"\xC0\xC7\xC8\xBA", "2"}, {"TheAdminGuild", "2"},      {"Cursed", "2"},
    };
    for (const Case& c : cases)
    {
        // The names are script literals: the backslash forms are the script's tab and line feed.
        const std::string argument = std::string("\"") + c.name + "\"";
        EXPECT_EQ(Eval("CheckFactionName(" + argument + ")"), c.check) << c.name;
        EXPECT_EQ(Eval("ParseString(" + argument + ")"), std::strcmp(c.check, "0") == 0 ? "1" : "0") << c.name;
    }
    EXPECT_TRUE(Notices().empty());
}

TEST_F(LegionFunctionsTest, aNewLegionsNameIsFilteredBeforeItsLengthIsLookedAt)
{
    struct Case
    {
        std::string name;
        const char* request;
        const char* notice;
    };
    const Case cases[] = {
        {std::string(18, 'w'), "7;2 4;;[wwwwwwwwwwwwwwwwww][]", nullptr},
        {std::string(19, 'w'), "none", "This name is too long, please modify!"},
        {"Admins", "none", "Illegal name, please modify!"},
        {"CurseCurseCurseCurse", "none", "Illegal name, please modify!"},
    };
    for (const Case& c : cases)
    {
        m_chat.notices.clear();
        EXPECT_EQ(RequestOf("CreateFaction(\"" + c.name + "\", 4)"), c.request) << c.name;
        EXPECT_EQ(Notices(), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(LegionFunctionsTest, theClientRefusesWhatTheJobOrTheListCannotAllow)
{
    struct Case
    {
        RHXu8 job;
        RHXi8 level;
        RHXi32 members;
        const char* call;
        const char* request;
        const char* notice;
    };
    const Case cases[] = {
        {5, 2, 20, "AppointMember(\"Ann\")", "none", nullptr},
        {5, 2, 20, "AppointMember(\"Dan\")", "7;18 1 4;203;[Dan]", nullptr},
        {5, 2, 20, "AppointHeader(\"Ann\")", "none", nullptr},
        {5, 1, 20, "FactionInvite(\"Eve\")", "none", "Full members already, you can not join."},
        {5, 1, 19, "FactionInvite(\"Eve\")", "7;24;0;[Eve]", nullptr},
        {5, 2, 20, "FactionInvite(\"Eve\")", "7;24;0;[Eve]", nullptr},
        {1, 2, 20, "TongMoney(2, 500)", "none", "You have no authority to drag this item."},
        {1, 2, 20, "TongMoney(1, 500)", "105;;1 500;", nullptr},
        {3, 2, 20, "TongMoney(2, 500)", "105;;2 500;", nullptr},
        {3, 2, 20, "SaveFactionNote(\"n\", \"d\")", "none", "You do not have authority to modify legion info."},
        {2, 2, 20, "SaveFactionNote(\"n\", \"d\")", "7;34;;[n][d]", nullptr},
        {5, 2, 20, "IsAccordForbidLangList(\"you curse\")", "none", "Invalid content, operation failed!"},
        {5, 2, 20, "IsAccordForbidLangList(\"fine words\")", "none", nullptr},
    };
    for (const Case& c : cases)
    {
        m_player->m_legionJob = c.job;
        m_player->m_legionLevel = c.level;
        m_player->m_legionMemberCount = c.members;
        m_chat.notices.clear();
        EXPECT_EQ(RequestOf(c.call), c.request) << c.call << " job " << int(c.job);
        EXPECT_EQ(Notices(), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{}) << c.call;
    }
    EXPECT_EQ(Eval("IsAccordForbidLangList(\"you curse\")"), "1");
    EXPECT_EQ(Eval("IsAccordForbidLangList(\"fine words\")"), "0");
}

TEST_F(LegionFunctionsTest, namesInRequestsAreCutAtTheirFieldOnAWholeCharacter)
{
    // 18 ASCII bytes and a two-byte character would end past the 19 bytes a name field holds.
    const std::string name = std::string(18, 'k') + "\xC0\xC7";
    EXPECT_EQ(RequestOf("KickMember(\"" + name + "\")"), "7;20;0;[" + std::string(18, 'k') + "]");
    const std::string note = std::string(254, 'n') + "\xC0\xC7";
    m_player->m_legionJob = 5;
    EXPECT_EQ(RequestOf("SaveFactionNote(\"" + note + "\", \"d\")"), "7;34;;[" + std::string(254, 'n') + "][d]");
}

TEST_F(LegionFunctionsTest, theRightsTableOverJobsNamesAndOnlineStates)
{
    // Columns: powers 0, 1, 3, 4, 5, 6, 7, 8, 9, 21, 22, 23, 24, with the player in no team. Ann is
    // the player (head in the list), Bob an online member (job 1), Cid an offline job 3, Dan an
    // online job 4, Zed not in the list.
    const RHXi32 powers[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 21, 22, 23, 24};
    struct Case
    {
        RHXu8 job;
        const char* name;
        const char* answers;
    };
    const Case cases[] = {
        {5, "Ann", "0000000000000"}, {5, "Bob", "1010111110111"}, {5, "Cid", "1010100010111"},
        {5, "Dan", "1010111110111"}, {5, "Zed", "1000100011111"}, {4, "Ann", "0001000000000"},
        {4, "Bob", "0010111110110"}, {4, "Cid", "0010100010000"}, {4, "Dan", "0000111100000"},
        {4, "Zed", "0010100011110"}, {1, "Ann", "0001000000000"}, {1, "Bob", "0000111100000"},
        {1, "Zed", "0000100000000"}, {0, "Cid", "0000100000000"},
    };
    for (const Case& c : cases)
    {
        m_player->m_legionJob = c.job;
        std::string answers;
        for (RHXi32 power : powers)
            answers += Eval("GetFactionPowerInfo(\"" + std::string(c.name) + "\", " + std::to_string(power) + ")");
        EXPECT_EQ(answers, c.answers) << "job " << int(c.job) << " about " << c.name;
    }
    // Powers 7 and 8 about an online member by team role: none, leader, member.
    struct TeamCase
    {
        RHXu8 role;
        const char* answers;
    };
    for (const TeamCase& c : {TeamCase{0, "11"}, TeamCase{1, "10"}, TeamCase{2, "00"}})
    {
        m_player->m_teamRole = c.role;
        EXPECT_EQ(Eval("GetFactionPowerInfo(\"Bob\", 7)") + Eval("GetFactionPowerInfo(\"Bob\", 8)"), c.answers)
            << int(c.role);
    }
    // The member's place in the list does not matter; his online flag does.
    m_player->m_teamRole = 0;
    std::swap(m_player->m_legionMembers.front(), m_player->m_legionMembers.back());
    EXPECT_EQ(Eval("GetFactionPowerInfo(\"Dan\", 6)"), "1");
    m_player->m_legionMembers.front().online = false;
    EXPECT_EQ(Eval("GetFactionPowerInfo(\"Dan\", 6)"), "0");
}

TEST_F(LegionFunctionsTest, theLegionQueriesReadThePlayersLegion)
{
    m_player->m_legionJob = 4;
    std::strcpy(m_player->m_legionName, "Wolves");
    m_player->m_legionCities.resize(2);
    m_player->m_legionCities[0].level = 3;
    m_player->m_legionCities[1].level = 5;
    m_player->m_enemyLegions = {"Bears", "Crows"};
    Con::evaluate("SetFactionBankMoney(\"1200\");");
    struct Case
    {
        const char* call;
        const char* answer;
    };
    const Case cases[] = {
        {"GetPlayerHaveFaction()", "1"},
        {"GetPlayerFactionJob()", "4"},
        {"FactionHasInviteRight()", "1"},
        {"GetFactionMemberJob(\"Cid\")", "3"},
        {"GetFactionMemberJob(\"cid\")", "0"},
        {"GetFactionBankMoney()", "1200"},
        {"Faction::GetFactionName()", "Wolves"},
        {"Faction::GetFactionCityLevel(1)", "5"},
        {"Faction::GetFactionCityLevel(2)", "0"},
        {"Faction::GetFactionCityLevel(-1)", "0"},
        {"Faction::GetFactionEnemyName()", "Bears"},
        {"GetFactionEnounce(\"note*decl*more\", 1)", "note"},
        {"GetFactionEnounce(\"note*decl*more\", 2)", "decl*more"},
        {"GetFactionEnounce(\"note*decl\", 3)", ""},
        {"GetFactionEnounce(\"*decl\", 1)", ""},
        {"GetFactionEnounce(\"*decl\", 2)", ""},
        {"GetFactionEnounce(\"nothing\", 1)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.call), c.answer) << c.call;
    m_player->m_legionJob = 3;
    EXPECT_EQ(Eval("FactionHasInviteRight()"), "0");
    m_player->m_legionJob = 5;
    m_player->m_legionId = 0;
    EXPECT_EQ(Eval("GetPlayerHaveFaction()") + Eval("FactionHasInviteRight()"), "00");
}

TEST_F(LegionFunctionsTest, aFriendsLegionIsFoundByHisIdWithoutAddingAnEntry)
{
    CChatProtocol& chat = ChatSocketInstance.Protocol();
    // The list is keyed by entry id, which is not the player id.
    FriendRecord fay;
    fay.entryId = 1;
    fay.characterId = 300;
    std::strcpy(fay.name, "Fay");
    fay.legionId = 12;
    FriendRecord gus = fay;
    gus.entryId = 2;
    gus.characterId = 301;
    std::strcpy(gus.name, "Gus");
    gus.legionId = 0;
    FriendRecord hal = fay;
    hal.entryId = 3;
    hal.characterId = 302;
    std::strcpy(hal.name, "Hal");
    hal.listKind = 1; // black list
    chat.m_friends = {{1, fay}, {2, gus}, {3, hal}};
    for (const auto& [name, answer] : {std::pair{"Fay", "1"}, {"fay", "1"}, {"Gus", "0"}, {"Hal", "0"}, {"Ivy", "0"}})
        EXPECT_EQ(Eval("IsFriendHaveFaction(\"" + std::string(name) + "\")"), answer) << name;
    EXPECT_EQ(chat.m_friends.size(), 3u);
}
