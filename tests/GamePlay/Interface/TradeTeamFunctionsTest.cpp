// The trade, team-answer, legion-answer and city functions: the locked trade money, the trade
// state, the leader change and the defence slots, the team prompts' ready flag and the legion
// counts.
#include "GamePlay/Interface/TradeTeamFunctions.h"

#include <gtest/gtest.h>

#include <string>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GameplayScriptFixture.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"

namespace
{
using TradeTeamFunctionsTest = GameplayScriptTest::Fixture;
} // namespace

TEST_F(TradeTeamFunctionsTest, lockTradeHoldsTheTypedMoneyToThePlayersAndWritesItBack)
{
    // The edit takes its profile from the test (the profile's console type is the canvas's).
    Con::evaluate("new CUIStyle(TradeMoneyProfile) {}; new CUITextEdit(GUIWindow20_TextEditMoney) {};");
    auto* profile = dynamic_cast<CUIStyle*>(LookupObject("TradeMoneyProfile"));
    auto* edit = dynamic_cast<CUITextEdit*>(LookupObject("GUIWindow20_TextEditMoney"));
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(edit, nullptr);
    edit->SetProfile(profile);
    struct Case
    {
        RHXi32 money;
        const char* typed;
        const char* locked;
    };
    const Case cases[] = {{500, "800", "500"}, {500, "250", "250"}, {500, "-5", "0"},
                          {500, "", "0"},      {500, "x12", "0"},   {500, " 12x", "12"},
                          {0, "300", "0"},     {500, "1", "1"},     {500, "99999999999", "500"}};
    for (const Case& c : cases)
    {
        m_player->SetMoney(c.money);
        edit->ApplyText(c.typed);
        std::string result;
        EXPECT_EQ(RequestOf("LockTrade()", &result), std::string("22;;4 ") + c.locked + ";") << c.typed;
        EXPECT_EQ(result, "1");
        EXPECT_STREQ(edit->GetText(), c.locked) << c.typed;
    }
    // A control of another class is not read or written: the amount is 0.
    Con::evaluate("GUIWindow20_TextEditMoney.delete(); new CUIText(GUIWindow20_TextEditMoney) {};");
    auto* text = dynamic_cast<CUIText*>(LookupObject("GUIWindow20_TextEditMoney"));
    ASSERT_NE(text, nullptr);
    text->SetProfile(profile);
    text->ApplyText("300");
    EXPECT_EQ(RequestOf("LockTrade()"), "22;;4 0;");
    EXPECT_STREQ(text->GetText(), "300");
    Con::evaluate("GUIWindow20_TextEditMoney.delete(); TradeMoneyProfile.delete();");
}

TEST_F(TradeTeamFunctionsTest, aPlayerTradesWhileTheTradeBitIsSetAndHeIsAlive)
{
    struct Case
    {
        RHXu32 flags;
        bool dead;
        const char* trading;
    };
    const Case cases[] = {{Player::OperationTrade, false, "1"},
                          {Player::OperationTrade | Player::OperationBank, false, "1"},
                          {Player::OperationTrade, true, "0"},
                          {Player::OperationBank, false, "0"}};
    for (const Case& c : cases)
    {
        m_player->m_operationFlags = c.flags;
        m_player->m_deadState = c.dead;
        EXPECT_EQ(Eval("IsInTrade()"), c.trading) << c.flags << " dead " << c.dead;
    }
}

TEST_F(TradeTeamFunctionsTest, theLeaderGoesOnlyToASelectedTeammate)
{
    FormTeam(1, {{7, "Ann"}, {201, "Bob"}});
    EXPECT_EQ(RequestOf("ChangeLeader(0)"), "none");
    Player* stranger = AddPlayer("Cid", 202);
    Select(stranger);
    std::string result;
    EXPECT_EQ(RequestOf("ChangeLeader(0)", &result), "none");
    EXPECT_EQ(result, "0");
    Select(m_other.get());
    EXPECT_EQ(RequestOf("ChangeLeader(0)", &result), "5;22;201;");
    EXPECT_EQ(result, "1");
}

TEST_F(TradeTeamFunctionsTest, answeringABuildOrApplicationPromptLetsTheNextPromptOpen)
{
    struct Case
    {
        const char* call;
        bool ready;
    };
    const Case cases[] = {{"ResponseBuild(1, 17)", true},
                          {"TimeOut(17)", true},
                          {"ResponseTeamApplication(1, 40, 41)", true},
                          {"TimeoutTeamApplication(1, 40, 41)", true},
                          {"ResponseTeamInvite(1, 17)", false}};
    for (const Case& c : cases)
    {
        m_player->m_teamRequestReady = false;
        EXPECT_EQ(Eval(c.call), "1") << c.call;
        EXPECT_EQ(m_player->m_teamRequestReady, c.ready) << c.call;
    }
}

TEST_F(TradeTeamFunctionsTest, aDefenceSlotOtherThanOneOrTwoSendsNothingButCancelsThePendingAction)
{
    GetClientGameplayState().SetDefenceValue(900);
    GetClientGameplayState().SetDefenceSlot(1, 901);
    for (const char* index : {"0", "3", "-1", "\"x\""})
    {
        GetClientGameplayState().SetAction(std::make_unique<ClientGameplayAction_TeamHandle>());
        ASSERT_NE(GetClientGameplayState().GetAction(), nullptr);
        std::string result;
        EXPECT_EQ(RequestOf(std::string("DelFactionDefenceByIndex(") + index + ")", &result), "none") << index;
        EXPECT_EQ(result, "0");
        EXPECT_EQ(GetClientGameplayState().GetAction(), nullptr) << index;
    }
}

TEST_F(TradeTeamFunctionsTest, theLegionCountsComeFromThePlayersLegion)
{
    m_player->m_legionLevel = -3;
    m_player->m_legionMemberCount = 27;
    m_player->m_legionCities.resize(2);
    EXPECT_EQ(Eval("Faction::GetFactionLevel()"), "-3");
    EXPECT_EQ(Eval("Faction::GetFactionNumbers()"), "27");
    EXPECT_EQ(Eval("Faction::GetFactionCityNumbers()"), "2");
}
