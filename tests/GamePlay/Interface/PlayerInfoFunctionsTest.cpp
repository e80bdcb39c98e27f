// The player information script functions against a control player on a capturing game
// connection: name colours, ammunition storage, shop goods, the character list value, the switch
// and potential point requests, and the answers without a player.
#include "GamePlay/Interface/PlayerInfoFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Script/Console/Console.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIPlayControl.h"
#include "NullPlayControl.h"

namespace
{
// A play control that only keeps the monster-name flag.
class MonsterNameControl : public NullPlayControl
{
  public:
    void SetShowMonsterNames(bool on) override { showMonsterNames = on; }
    bool showMonsterNames = true;
};

// A text control that keeps what it is given (a plain one keeps nothing without a profile).
class RecordingText : public CUIText
{
  public:
    void ApplyText(const char* text) override { shown = text; }
    std::string shown;
};

class PlayerInfoFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterPlayerInfoFunctions();
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = std::make_unique<Player>();
        m_player->SetName("Briar");
        m_connection->SetControlObject(m_player.get());
    }
    void TearDown() override
    {
        GetClientGameplayState().SetSelectObject(nullptr);
        GetClientGameplayState().ClearDragShortcut();
        GetClientGameplayState().ResetLoginData();
        m_connection.reset();
        m_player.reset();
        GameplayDoubles::StopScriptWorld();
    }
    static std::string Eval(const std::string& call) { return Con::evaluate(("return " + call + ";").c_str()); }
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

    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    std::unique_ptr<Player> m_player;
};
} // namespace

TEST_F(PlayerInfoFunctionsTest, theNamesAndTheirColoursFollowThePkValue)
{
    GameplayDoubles::ControlRegistry controls;
    auto* label = new CUITextLabel();
    auto* prestige = new RecordingText();
    ASSERT_TRUE(controls.Add("GUIWindow09_PlayerName", label));
    ASSERT_TRUE(controls.Add("GUIWindow95_NowRongYuZhi", prestige));
    struct Case
    {
        RHXi32 pk;
        RHXu32 optionWord;
        const char* colour;
    };
    const Case cases[] = {
        {12, 0, "860000"}, {10, 0, "860000"}, {7, 0, "FF0000"}, {5, 0, "FF0000"}, {4, 0, "FF8787"},
        {1, 0, "FF8787"},  {0, 0, "FFFFFF"},  {0, Player::OptionPvP, "9D38E0"},
    };
    for (const Case& c : cases)
    {
        m_player->m_pkValue = c.pk;
        m_player->m_optionWord = c.optionWord;
        Con::evaluate("GetControlPlayerColorName();");
        EXPECT_EQ(std::string(label->GetText()), std::string("<spush><color:") + c.colour + ">Briar<spop>") << c.pk;
    }
    EXPECT_EQ(Eval("GetControlPlayerName()"), "Briar");

    m_player->m_prestigePoints = 345;
    EXPECT_EQ(Eval("GetPrestige()"), "1");
    EXPECT_EQ(prestige->shown, "345");

    // The selected object's name only when it is a player.
    Player rook;
    rook.SetName("Rook");
    GetClientGameplayState().SetSelectObject(&rook);
    EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Rook");
    GetClientGameplayState().SetSelectObject(nullptr);
    EXPECT_EQ(Eval("GetSelectedPlayerName()"), "");
}

TEST_F(PlayerInfoFunctionsTest, theAmmunitionStorageReadsThePriceTableAndNothingPastIt)
{
    struct Case
    {
        RHXu8 raw;
        const char* number;
        const char* price;
    };
    const Case cases[] = {{0, "1", "0"}, {3, "4", "1000"}, {19, "20", "5000000"}, {20, "21", "0"}, {25, "26", "0"},
                          {31, "32", "0"}};
    for (const Case& c : cases)
    {
        m_player->SetRawAmmoSlotValue(c.raw);
        EXPECT_EQ(Eval("GetAmmoStorageNum()"), c.number) << int(c.raw);
        EXPECT_EQ(Eval("GetAmmoStorageEC()"), c.price) << int(c.raw);
    }
    // Only 20 slots are usable however many are stored.
    EXPECT_EQ(Eval("GetTotalAmmoCount()"), "20");

    // The open shop's first goods: none, ammunition, anything else.
    EXPECT_EQ(Eval("IsAmmoPackage()"), "0");
    ItemTemplate ammunition;
    ammunition.Kind = 8;
    ItemTemplate potion;
    potion.Kind = 2;
    OwnedItemShortcut goods = OwnItemShortcut(new ItemShortcut());
    goods->Item = new CItem();
    goods->Item->Template = &ammunition;
    ItemShortcut* first = goods.get();
    m_player->AddShopGoods(std::move(goods));
    EXPECT_EQ(Eval("IsAmmoPackage()"), "1");
    first->Item->Template = &potion;
    EXPECT_EQ(Eval("IsAmmoPackage()"), "-1");
}

TEST_F(PlayerInfoFunctionsTest, theSwitchesAndPotentialPointsPostTheirRequestsWithinTheBounds)
{
    Con::evaluate("ChangeTeamSwitch(); ChangeChatSwitch(); ChangeWhisperSwitch(); ChangeFriendSwitch();"
                  "ChangeTitleSwitch(); ChangeGemeTipSwitch(); ChangeRoleIDSwitch();");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"32 1 0", "32 16 0", "32 32 0", "32 64 0", "32 128 0", "32 256 0",
                                                    "32 512 0"}));

    m_player->m_freePotential = 5;
    const std::pair<const char*, const char*> points[] = {
        {"AddStamina(0)", nullptr},        {"AddStamina(6)", nullptr},     {"AddStamina(\"-3\")", nullptr},
        {"AddStamina(\"x\")", nullptr},    {"AddStamina(5)", "84 1 5"},    {"AddConsciousness(1)", "84 0 1"},
        {"AddControlAbility(2)", "84 2 2"}, {"AddControlAbility(65537)", "84 2 1"},
    };
    for (const auto& [call, expected] : points)
    {
        const RHXu32 before = m_connection->PostedCount();
        Con::evaluate((std::string(call) + ";").c_str());
        if (!expected)
        {
            EXPECT_EQ(m_connection->PostedCount(), before) << call;
            continue;
        }
        ASSERT_EQ(m_connection->PostedCount(), before + 1) << call;
        EXPECT_EQ(Requests().back(), expected) << call;
    }

    Con::evaluate("SetAttackMode(2);");
    EXPECT_EQ(Eval("GetAttackMode()"), "2");
    EXPECT_EQ(Eval("ScriptGetAttackMode()"), "2");

    MonsterNameControl play;
    Con::evaluate("ChangeMonsterIsShow(\"abc\");");
    EXPECT_FALSE(play.showMonsterNames);
    Con::evaluate("ChangeMonsterIsShow(5);");
    EXPECT_TRUE(play.showMonsterNames);
}

TEST_F(PlayerInfoFunctionsTest, theStateQueriesReadThePlayerAndTheGameplayState)
{
    m_player->m_marketPage = 3;
    m_player->m_marketListSize = 2;
    m_player->m_attackState = 1;
    m_player->m_optionWord = Player::OptionFirstPerson;
    Con::evaluate("SetSMarketPageNo(\"7th\");");
    EXPECT_EQ(Eval("GetSMarketPageNo()"), "7");
    EXPECT_EQ(Eval("GetSubscribeCount()"), "2");
    EXPECT_EQ(Eval("IsAttackState()"), "1");
    EXPECT_EQ(Eval("IsAttackeState()"), "1");
    EXPECT_EQ(Eval("GetViewMode()"), "1");

    // The control-state mark of the move packets is no running operation.
    m_player->m_operationFlags = Player::OperationControlState;
    EXPECT_EQ(Eval("HasEventState()"), "0");
    m_player->m_operationFlags |= Player::OperationBank;
    EXPECT_EQ(Eval("HasEventState()"), "1");

    GetClientGameplayState().BeginDragShortcut(1, 0, 0, 4, 0, 0);
    EXPECT_EQ(Eval("IsSplitItemAction()"), "1");
    GetClientGameplayState().BeginDragShortcut(1, 0, 0, 3, 0, 0);
    EXPECT_EQ(Eval("IsSplitItemAction()"), "0");

    // The character list value: 0 with an empty list, else the selected character's.
    EXPECT_EQ(Eval("GetFixNameInfo()"), "0");
    CharacterRecord record{};
    record[100] = 9;
    GetClientGameplayState().AddCharacter(record.data());
    ClientGameplayState& state = GetClientGameplayState();
    state.NameFix(ClientGameplayState::CharacterId(*state.GetSelectedCharacter())) = 6;
    EXPECT_EQ(Eval("GetFixNameInfo()"), "6");

    // Without a player every query answers 0 or "" and nothing is sent.
    m_connection->SetControlObject(nullptr);
    for (const char* query : {"GetControlPlayerName()", "GetPlayerTitle()", "GetSelectedPlayerName()"})
        EXPECT_EQ(Eval(query), "") << query;
    for (const char* query : {"GetPrestige()", "HasEventState()", "GetTotalInventoryCount()", "GetEmptyInventoryCount()",
                              "GetTotalAmmoCount()", "GetEmptyAmmoCount()", "GetAmmoStorageNum()", "GetAmmoStorageEC()",
                              "IsAmmoPackage()", "GetSubscribeCount()", "GetSMarketPageNo()", "IsAttackState()",
                              "IsAttackeState()", "GetAttackMode()", "GetViewMode()", "GetFixNameInfo()"})
        EXPECT_EQ(Eval(query), "0") << query;
    Con::evaluate("ChangeTeamSwitch(); AddStamina(1);");
    EXPECT_EQ(m_connection->PostedCount(), 0u);
}
