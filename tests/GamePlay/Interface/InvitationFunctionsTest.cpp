// The player menus' functions: team invitations and applications with their refusals, removing a
// member, selecting a teammate, the trade invitation, the equipment view and the whisper targets.
#include "GamePlay/Interface/InvitationFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GamePlay/Interface/SystemMessageTable.h"
#include "GameplayScriptFixture.h"

namespace
{
class InvitationFunctionsTest : public GameplayScriptTest::Fixture
{
  protected:
    std::vector<std::string>& Lower() { return m_play.lower; }
    static std::vector<std::string> Lines(const char* line)
    {
        return line ? std::vector<std::string>{line} : std::vector<std::string>{};
    }
};
} // namespace

TEST_F(InvitationFunctionsTest, invitationsFormOrFillATeamAndTellTheRefusals)
{
    struct Case
    {
        RHXu8 role; // 0 none, 1 leader, 2 member
        bool banned;
        const char* call;
        const char* result;
        const char* request;
        const char* line;
    };
    const Case cases[] = {
        {0, false, "InviteOtherToTeamByName(\"Ann\")", "0", "none", nullptr},
        {0, true, "InviteOtherToTeamByName(\"Dan\")", "0", "none", "Operation is banned."},
        {0, false, "InviteOtherToTeamByName(\"Dan\")", "1", "5;1;-1;[Dan]", nullptr},
        {1, false, "InviteOtherToTeamByName(\"Dan\")", "1", "5;9;-1;[Dan]", nullptr},
        {2, false, "InviteOtherToTeamByName(\"Dan\")", "0", "none", "Only teamleader can invite others to join."},
        {0, false, "InviteOtherToTeam()", "1", "5;1;201;[]", nullptr},
        {2, false, "InviteOtherToTeam()", "0", "none", "Only teamleader can invite others to join."},
        {1, false, "AddToOtherTeamByName(\"Dan\")", "0", "none",
         "You have a team already, so you can not join another one."},
        {2, false, "AddToOtherTeam()", "0", "none", "You have a team already, so you can not join another one."},
        {2, false, "KickOutFromTeam(0)", "0", "none", "Only teamleader can remove member."},
        {0, false, "KickOutFromTeam(0)", "0", "none", nullptr},
    };
    Select(m_other.get());
    for (const Case& c : cases)
    {
        m_player->m_teamRole = c.role;
        m_player->m_statusFlags = c.banned ? Player::kStatusActionBan : 0;
        Lower().clear();
        std::string result;
        EXPECT_EQ(RequestOf(c.call, &result), c.request) << c.call << " role " << int(c.role);
        EXPECT_EQ(result, c.result) << c.call;
        EXPECT_EQ(Lower(), Lines(c.line)) << c.call << " role " << int(c.role);
    }
    // Without a selected player the selection forms send nothing.
    m_player->m_teamRole = 0;
    Select(nullptr);
    for (const char* call : {"InviteOtherToTeam()", "AddToOtherTeam()"})
        EXPECT_EQ(RequestOf(call), "none") << call;
}

TEST_F(InvitationFunctionsTest, onlyASelectedTeammateIsRemoved)
{
    FormTeam(1, {{7, "Ann"}, {201, "Bob"}});
    Player* stranger = AddPlayer("Cid", 202);
    Select(stranger);
    EXPECT_EQ(RequestOf("KickOutFromTeam(0)"), "none");
    Select(m_other.get());
    EXPECT_EQ(RequestOf("KickOutFromTeam(0)"), "5;12;201;");
}

TEST_F(InvitationFunctionsTest, theTeamPanelSelectsThePlayerOrAMemberInView)
{
    Player* cid = AddPlayer("Cid", 202);
    Player* dan = AddPlayer("Dan", 203);
    FormTeam(1, {{201, "Bob"}, {202, "Cid"}, {203, "Dan"}});
    struct Case
    {
        const char* index;
        CGameObject* selected;
    };
    const Case cases[] = {{"0", m_player.get()}, {"3", dan}, {"1", m_other.get()}, {"4", m_other.get()},
                          {"-1", m_other.get()}, {"2", cid}};
    for (const Case& c : cases)
    {
        Con::evaluate((std::string("SetCurrentViewTeamate(") + c.index + ");").c_str());
        EXPECT_EQ(GetClientGameplayState().GetSelectObject(), c.selected) << c.index;
    }
}

TEST_F(InvitationFunctionsTest, aTradeInvitationNeedsAPartnerInReachAndBothFree)
{
    struct Case
    {
        RHXf32 partnerX;
        bool dead;
        RHXu32 ownFlags, partnerFlags;
        const char* request;
        RHXi32 message; // 0: none
    };
    const Case cases[] = {
        {2.0f, false, 0, 0, "22;;1 0 55;", 0},
        {40.0f, false, 0, 0, "none", 49},
        {2.0f, true, 0, 0, "none", 48},
        {2.0f, false, Player::OperationBank, 0, "none", 4},
        {2.0f, false, 0, Player::OperationTrade, "none", 24},
    };
    Select(m_other.get());
    for (const Case& c : cases)
    {
        Place(*m_other, {c.partnerX, 0.0f, 0.0f});
        m_player->m_lifeState = c.dead ? CGameObject::kDead : CGameObject::kAlive;
        m_player->m_operationFlags = c.ownFlags;
        m_other->m_operationFlags = c.partnerFlags;
        Lower().clear();
        EXPECT_EQ(RequestOf("ApplyTrade()"), c.request) << c.partnerX << " " << c.dead;
        EXPECT_EQ(Lower(), Lines(c.message ? gSystemMessages.GetText(c.message) : nullptr)) << c.partnerX;
    }
    EXPECT_STREQ(gSystemMessages.GetText(49), "You are too far from the target.");
    EXPECT_STREQ(gSystemMessages.GetText(24), "The appointed player is busy now.");
    // A non-player selection is not invited.
    m_player->m_lifeState = CGameObject::kAlive;
    m_player->m_operationFlags = 0;
    CGameObject crate;
    Select(&crate);
    EXPECT_EQ(RequestOf("ApplyTrade()"), "none");
    Select(nullptr);
}

TEST_F(InvitationFunctionsTest, theEquipmentViewAsksForAPlayerInReach)
{
    Select(m_other.get());
    EXPECT_EQ(RequestOf("WatchOtherEquipment()"), "71;1;55;");
    Place(*m_other, {40.0f, 0.0f, 0.0f});
    EXPECT_EQ(RequestOf("WatchOtherEquipment()"), "none");
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "You are too far from the target.");
    EXPECT_EQ(m_chat.middleLines[0].colourCode, 2);
}

TEST_F(InvitationFunctionsTest, whisperTargetsTellTheScriptUnlessTheChatRefusesThem)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("OnUpdata2");
    console.Define("Onupdata2");
    FormTeam(1, {{7, "Ann"}, {201, "Bob"}});
    Select(m_other.get());
    struct Case
    {
        const char* call;
        const char* scriptCall; // null: none
    };
    const Case cases[] = {
        {"SendMsgByname(\"Cid\")", "OnUpdata2(Cid)"},
        {"SendMsgByname(\"Ann\")", nullptr},
        {"SendMsgByRight()", "OnUpdata2(Bob)"},
        {"SendMsgByTeamRight(1)", "Onupdata2(Bob)"},
        {"SendMsgByTeamRight(0)", nullptr},
        {"SendMsgByTeamRight(2)", nullptr},
        {"SendMsgByTeamRight(-1)", nullptr},
        // The list's own index takes its low byte: -255 and 257 would be record 1.
        {"SendMsgByTeamRight(-255)", nullptr},
        {"SendMsgByTeamRight(257)", nullptr},
    };
    for (const Case& c : cases)
    {
        console.Clear();
        Con::evaluate((std::string(c.call) + ";").c_str());
        EXPECT_EQ(console.Calls(), Lines(c.scriptCall)) << c.call;
        // A told target is the chat's whisper target.
        if (c.scriptCall)
        {
            const std::string told(c.scriptCall);
            const std::size_t open = told.find('(') + 1;
            EXPECT_EQ(ChatSocketInstance.Protocol().m_whisperTarget, told.substr(open, told.size() - open - 1));
        }
    }
    Select(nullptr);
    console.Clear();
    Con::evaluate("SendMsgByRight();");
    EXPECT_TRUE(console.Calls().empty());
}
