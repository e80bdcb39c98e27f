// The options window's script functions, called through the console against a control player on a
// capturing game connection: the toggles, the social switches, the shadow detail and the keyboard.
#include "GamePlay/Interface/OptionFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../Video/FakeDisplay.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/GameSettingsControls.h"
#include "Input/InputState.h"
#include "Network/ChatSocket.h"
#include "Script/Console/Console.h"

namespace
{
// Reaches the protected state setter of the chat client.
struct ChatState : CTcpObject
{
    static void Set(CTcpObject& object, RHXi32 state) { (object.*(&ChatState::SetState))(state); }
};

class RecordingShadows : public IShadowDetailControl
{
  public:
    RHXf32 GetGlobalShadowDetail() const override { return detail; }
    bool AreShadowsOn() const override { return shadowsOn; }
    void SetGlobalShadowDetailLevel(RHXf32 level) override
    {
        calls.push_back(level);
        detail = level;
        shadowsOn = Con::getBoolVariable("$Config::IsShadows", true);
    }
    RHXf32 detail = 1.0f;
    bool shadowsOn = true;
    std::vector<RHXf32> calls;
};

// A keyboard whose Caps Lock the test reads and sets.
class KeyboardDisplay : public FakeDisplay
{
  public:
    bool GetCapsLockState() override { return capsLock; }
    void SetCapsLockState(bool on) override { capsLock = on; }
    bool capsLock = false;
};

class OptionFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterOptionFunctions();
        SetGameplayRequestPoster(&m_poster);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = std::make_unique<Player>();
        m_connection->SetControlObject(m_player.get());
    }
    void TearDown() override
    {
        m_connection.reset();
        m_player.reset();
        SetGameplayRequestPoster(nullptr);
        GameplayDoubles::StopScriptWorld();
    }
    static std::string Eval(const std::string& expression)
    {
        return Con::evaluate(("return " + expression + ";").c_str());
    }
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        for (RHXu32 i = 0; i < m_connection->PostedCount(); ++i)
        {
            const CClientGamePlayEvent* posted = m_connection->Posted(i);
            std::string text = std::to_string(posted->GetRequestCode());
            for (RHXi32 k = 0; k < posted->GetShortCount(); ++k)
                text += " " + std::to_string(posted->GetShortArg(k));
            out.push_back(text);
        }
        return out;
    }

    CClientRequestPoster m_poster;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    std::unique_ptr<Player> m_player;
};

// The arguments of the boolean rule and what each reads as.
struct BooleanCase
{
    const char* argument;
    bool value;
};
constexpr BooleanCase kBooleans[] = {
    {"\"TRUE\"", true}, {"2", true},      {"\"false\"", false}, {"\"\"", false},
    {"\"0.0\"", false}, {"\"0.5\"", true}, {"\"nan\"", false},  {"\"0x10\"", false},
};
} // namespace

TEST_F(OptionFunctionsTest, everyToggleStoresTheBooleanRuleAsOneOrZero)
{
    const std::pair<const char*, const char*> toggles[] = {
        {"SetUseDesktopGamma", "$Config::OpenGL::UseDesktopGamma"},
        {"ShowOtherName", "$Config::ShowOtherName"},
        {"ShowFactionName", "$Config::ShowFactionName"},
        {"ShowNPCName", "$Config::ShowNPCName"},
        {"ShowSelfName", "$Config::ShowSelfName"},
        {"ChatFriendLineP", "$Config::ChatFriendLine"},
        {"ChatFactionLineP", "$Config::ChatFactionLine"},
        {"ChatGetItemP", "$Config::ChatGetItem"},
        {"ChatTaskProcessP", "$Config::ChatTaskProcess"},
        {"ForbidBeFaction", "$Config::ForbidBeFaction"},
        {"DisplayStatusNum", "$Config::DisplayStatusNum"},
        {"DisplayTeamStatusNum", "$Config::DisplayTeamStatusNum"},
        {"OpenFightLog", "$Config::OpenFightLog"},
        {"WarnBeInAttackState", "$Config::WarnBeInAttackState"},
        {"DisplayEffectInfo", "$Config::DisplayEffectInfo"},
        {"WarnContinuDamage", "$Config::WarnContinuDamage"},
        {"DisplayPKInfo", "$Config::DisplayPKInfo"},
        {"WarnLowHp", "$Config::WarnLowHp"},
        {"DisplayCreditInfo", "$Config::DisplayCreditInfo"},
        {"DisplayHonourInfo", "$Config::DisplayHonourInfo"},
        {"DisplayTitleInfo", "$Config::DisplayTitleInfo"},
    };
    for (const auto& [function, variable] : toggles)
        for (const BooleanCase& c : kBooleans)
        {
            Con::setVariable(variable, "unset");
            Con::evaluate((std::string(function) + "(" + c.argument + ");").c_str());
            EXPECT_STREQ(Con::getVariable(variable), c.value ? "1" : "0") << function << " " << c.argument;
        }

    // The player's status display flags, with their queries.
    const std::pair<const char*, RHXu8 Player::*> flags[] = {
        {"AllStatus", &Player::m_statusDisplayAll},
        {"HelpfullStatus", &Player::m_statusDisplayHelpful},
        {"HarmfullStatus", &Player::m_statusDisplayHarmful},
    };
    for (const auto& [suffix, flag] : flags)
        for (const BooleanCase& c : kBooleans)
        {
            Con::evaluate(("Display" + std::string(suffix) + "(" + c.argument + ");").c_str());
            EXPECT_EQ(m_player.get()->*flag, c.value ? 1 : 0) << suffix << " " << c.argument;
            EXPECT_EQ(Eval("IsDisplay" + std::string(suffix) + "()"), c.value ? "1" : "0") << suffix;
        }

    Con::evaluate("SetLowHpP(0.25);");
    EXPECT_STREQ(Con::getVariable("$Config::SetLowHpP"), "0.250000");
}

TEST_F(OptionFunctionsTest, theSwitchesSendTheirRequestsAndTheQueriesReadTheOptionWord)
{
    Con::evaluate("ForbidBulidTeam(\"true\"); ForbidBulidTeam(0);");
    // Without the chat client the friend switch sends nothing at all.
    Con::evaluate("ForbidBeFriend(1);");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"32 1 0", "32 1 1"}));

    ChatState::Set(ChatSocketInstance, TcpStateConnected);
    Con::evaluate("ForbidBeFriend(1); ForbidBeFriend(\"false\");");
    ChatState::Set(ChatSocketInstance, TcpStateIdle);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"32 1 0", "32 1 1", "32 64 0", "32 64 1"}));

    const std::pair<const char*, RHXu32> queries[] = {
        {"IsForbidTrade()", Player::OptionTrade},
        {"IsForbidBulidTeam()", Player::OptionTeam},
        {"IsForbidBeFriend()", Player::OptionFriend},
    };
    for (const auto& [query, bit] : queries)
    {
        m_player->m_optionWord = ~bit;
        EXPECT_EQ(Eval(query), "0") << query;
        m_player->m_optionWord = bit;
        EXPECT_EQ(Eval(query), "1") << query;
    }

    // Without a local player nothing is sent and every query is false.
    m_connection->SetControlObject(nullptr);
    Con::evaluate("ForbidBulidTeam(1); DisplayAllStatus(0);");
    EXPECT_EQ(m_connection->PostedCount(), 4u);
    EXPECT_EQ(m_player->m_statusDisplayAll, 1);
    EXPECT_EQ(Eval("IsForbidBeFriend()"), "0");
    EXPECT_EQ(Eval("IsDisplayAllStatus()"), "0");
}

TEST_F(OptionFunctionsTest, theShadowDetailIsClampedAndAnUnchangedLevelChangesNothing)
{
    RecordingShadows shadows;
    IShadowDetailControl::SetInstance(&shadows);
    Con::setVariable("$Config::IsShadows", "1");
    Con::setVariable("$Config::Shadows", "kept");
    // Already 1 with the switch as recorded: nothing.
    Con::evaluate("setShadowDetailLevel(1.5);");
    EXPECT_TRUE(shadows.calls.empty());
    EXPECT_STREQ(Con::getVariable("$Config::Shadows"), "kept");

    Con::evaluate("setShadowDetailLevel(-2);");
    Con::evaluate("setShadowDetailLevel(0.5);");
    Con::evaluate("setShadowDetailLevel(0.5004);");
    EXPECT_EQ(shadows.calls, (std::vector<RHXf32>{0.0f, 0.5f}));
    EXPECT_STREQ(Con::getVariable("$Config::Shadows"), "0.500000");

    // Shadows switched off: the lighting gets 0, the variable keeps the chosen level.
    Con::setVariable("$Config::IsShadows", "0");
    Con::evaluate("setShadowDetailLevel(0.75);");
    EXPECT_EQ(shadows.calls.back(), 0.0f);
    EXPECT_STREQ(Con::getVariable("$Config::Shadows"), "0.750000");
    IShadowDetailControl::SetInstance(nullptr);
}

TEST_F(OptionFunctionsTest, theMouseLockAndCapsLockGoToThePlatform)
{
    Con::evaluate("LockMouse(\"true\");");
    EXPECT_TRUE(IsMouseLocked());
    Con::evaluate("LockMouse(0);");
    EXPECT_FALSE(IsMouseLocked());

    KeyboardDisplay keyboard;
    Platform::SetDisplay(&keyboard);
    EXPECT_EQ(Eval("CapsLockState()"), "0");
    Con::evaluate("SetCapsLockState();");
    EXPECT_TRUE(keyboard.capsLock);
    EXPECT_EQ(Eval("CapsLockState()"), "1");
    Con::evaluate("SetCapsLockState();");
    EXPECT_FALSE(keyboard.capsLock);
    Platform::SetDisplay(nullptr);
}
