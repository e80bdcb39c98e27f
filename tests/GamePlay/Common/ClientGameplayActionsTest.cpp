// The action catalogue: every request action offered its parameters through the gameplay state,
// and the exact request (code, short, int and text lists) captured on a game connection, with the
// cases that send nothing; the attack's auto-run and coordinate range, the skill cast's gate and
// quick-cast stamp, the neaten text and the shop list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SpellTableWriter.h"

using namespace GameplayDoubles;

namespace
{
using Ints = std::vector<RHXi32>;
using Texts = std::vector<std::string>;

struct Request
{
    RHXu32 code = 0;
    Ints shorts, ints;
    Texts texts;
};

bool operator==(const Request& a, const Request& b)
{
    return a.code == b.code && a.shorts == b.shorts && a.ints == b.ints && a.texts == b.texts;
}

std::string Show(const Request& r)
{
    auto list = [](const Ints& v)
    {
        std::string s = "[";
        for (RHXi32 x : v)
            s += std::to_string(x) + " ";
        return s + "]";
    };
    std::string t = "[";
    for (const std::string& x : r.texts)
        t += "'" + x + "' ";
    return std::to_string(r.code) + " S" + list(r.shorts) + " I" + list(r.ints) + " T" + t + "]";
}

Request Read(const CClientGamePlayEvent& e)
{
    Request r;
    r.code = e.GetRequestCode();
    for (RHXi32 i = 0; i < e.GetShortCount(); ++i)
        r.shorts.push_back(e.GetShortArg(i));
    for (RHXi32 i = 0; i < e.GetIntCount(); ++i)
        r.ints.push_back(e.GetIntArg(i));
    for (RHXi32 i = 0; i < e.GetStringCount(); ++i)
        r.texts.emplace_back(e.GetStringSlot(i), strnlen(e.GetStringSlot(i), CClientGamePlayEvent::kStringSlot));
    return r;
}

template <class P> ClientGameplayParamPtr Make(const std::function<void(P&)>& fill = nullptr)
{
    auto p = std::make_unique<P>();
    if (fill)
        fill(*p);
    return p;
}

ClientGameplayParamPtr Slot(RHXi32 type, RHXi32 index, RHXi32 sub)
{
    return Make<ClientGameplayParam_ShortcutInfo>([=](auto& p) { p.slot = {type, index, sub}; });
}

struct Case
{
    const char* name;
    std::function<std::unique_ptr<ClientGameplayAction>()> action;
    std::function<std::vector<ClientGameplayParamPtr>()> params;
    bool sends;
    Request expected;
};

template <class A> std::function<std::unique_ptr<ClientGameplayAction>()> New()
{
    return [] { return std::make_unique<A>(); };
}

template <class P> std::function<std::vector<ClientGameplayParamPtr>()> One(std::function<void(P&)> fill = nullptr)
{
    return [fill]
    {
        std::vector<ClientGameplayParamPtr> list;
        list.push_back(Make<P>(fill));
        return list;
    };
}

template <class P> Case Row(const char* name, std::function<std::unique_ptr<ClientGameplayAction>()> action,
                            std::function<void(P&)> fill, Request expected)
{
    return Case{name, std::move(action), One<P>(std::move(fill)), true, std::move(expected)};
}

template <class A, class P> Case Simple(const char* name, std::function<void(P&)> fill, Request expected)
{
    return Row<P>(name, New<A>(), std::move(fill), std::move(expected));
}

class ClientGameplayActionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        m_connection.SetControlObject(&m_player);
    }
    void TearDown() override
    {
        m_state.CancelAction();
        m_connection.SetControlObject(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // Offers the parameters in order; the requests posted since.
    std::vector<Request> Run(const Case& c)
    {
        const RHXu32 before = m_connection.PostedCount();
        m_state.SetAction(c.action());
        for (ClientGameplayParamPtr& p : c.params())
            m_state.AddParam(std::move(p));
        m_state.CancelAction();
        std::vector<Request> out;
        for (RHXu32 i = before; i < m_connection.PostedCount(); ++i)
            if (const CClientGamePlayEvent* e = m_connection.Posted(i))
                out.push_back(Read(*e));
        return out;
    }
    void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
        {
            const std::vector<Request> sent = Run(c);
            if (!c.sends)
            {
                EXPECT_TRUE(sent.empty()) << c.name << " sent " << (sent.empty() ? "" : Show(sent[0]));
                continue;
            }
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_TRUE(sent[0] == c.expected) << c.name << ": " << Show(sent[0]) << " wanted " << Show(c.expected);
        }
    }

    ClientGameplayState& m_state = GetClientGameplayState();
    CapturingGameConn m_connection;
    Player m_player;
};

using Shop = ClientGameplayParam_NpcShopShortInfo;
} // namespace

TEST_F(ClientGameplayActionsTest, everyRequestActionSendsItsCodeAndListsExactly)
{
    using namespace std::string_literals;
    std::vector<Case> cases = {
        Simple<ClientGameplayAction_DoAttack, ClientGameplayParam_ObjectInfoEx>(
            "attack", [](auto& p) { p.ghostIndex = 7, p.x = 1.5f, p.y = -2.25f, p.z = 0.0004f; },
            {21, {}, {1, 7, 1500, -2250, 0}, {}}),
        Simple<ClientGameplayAction_DoAttack, ClientGameplayParam_ObjectInfoEx>(
            "attack without target", [](auto& p) { p.flag = 0, p.x = 1e7f, p.y = -1e7f; },
            {21, {}, {0, 0, INT32_MAX, INT32_MIN, 0}, {}}),
        Simple<ClientGameplayAction_ShortcutDrop, ClientGameplayParam_ShortcutInfo>(
            "drop", [](auto& p) { p.slot = {1, 4, 0}; }, {13, {1, 4, 0}, {}, {}}),
        Simple<ClientGameplayAction_BindingItem, ClientGameplayParam_BindingItemInfo>(
            "binding", [](auto& p) { p.source = {1, 2, 0}, p.target = {3, 4, 5}; }, {49, {1, 2, 0, 3, 4, 5}, {}, {}}),
        Simple<ClientGameplayAction_EraseExt, ClientGameplayParam_EraseExtInfo>(
            "erase", [](auto& p) { p.source = {1, 2, 0}, p.target = {1, 3, 0}; }, {51, {1, 2, 0, 1, 3, 0}, {}, {}}),
        Simple<ClientGameplayAction_ChangePicture, ClientGameplayParam_ChangePictureInfo>(
            "picture", [](auto& p) { p.slot = {1, 9, 0}; }, {48, {1, 9, 0}, {}, {}}),
        Simple<ClientGameplayAction_AddBag, ClientGameplayParam_AddBagInfo>("bag", [](auto& p) { p.slot = {1, 8, 0}; },
                                                                            {52, {1, 8, 0}, {}, {}}),
        Simple<ClientGameplayAction_ResetProPoint, ClientGameplayParam_ResetProPointInfo>(
            "pro points", [](auto& p) { p.slot = {1, 7, 0}; }, {53, {1, 7, 0}, {}, {}}),
        Simple<ClientGameplayAction_ResetSkillPoint, ClientGameplayParam_ResetSkillPointInfo>(
            "skill points", [](auto& p) { p.slot = {1, 6, 0}; }, {54, {1, 6, 0}, {}, {}}),
        Simple<ClientGameplayAction_Extend, ClientGameplayParam_ExtendInfo>(
            "extend", [](auto& p) { p.mode = 200, p.value1 = 1, p.value2 = 2, p.value3 = 3; },
            {40, {200, 1, 2, 3}, {}, {}}),
        Simple<ClientGameplayAction_ClearPKPoint, ClientGameplayParam_ClearPKPointInfo>(
            "pk", [](auto& p) { p.slot = {1, 5, 0}; }, {41, {1, 5, 0}, {}, {}}),
        Simple<ClientGameplayAction_DoubleExp, ClientGameplayParam_DoubleExpInfo>(
            "double exp", [](auto& p) { p.slot = {1, 4, 0}; }, {42, {1, 4, 0}, {}, {}}),
        Simple<ClientGameplayAction_ItemAdd, ClientGameplayParam_AddItemInfo>(
            "item add", [](auto& p) { p.value1 = 3, p.value2 = 4, p.text = "code"; }, {16, {3, 4}, {}, {"code"}}),
        Simple<ClientGameplayAction_TouchNpc, ClientGameplayParam_ObjectInfo>(
            "touch", [](auto& p) { p.ghostIndex = 31; }, {8, {}, {31, 0}, {}}),
        Simple<ClientGameplayAction_TradeHandle, ClientGameplayParam_TradeHandleInfo>(
            "trade lock", [](auto& p) { p.operation = 4, p.amount = 900; }, {22, {}, {4, 900}, {}}),
        Simple<ClientGameplayAction_TradeHandle, ClientGameplayParam_TradeHandleInfo>(
            "trade apply", [](auto& p) { p.operation = 1, p.partnerId = 77; }, {22, {}, {1, 0, 77}, {}}),
        Simple<ClientGameplayAction_ItemComposeHandle, ClientGameplayParam_ComposeItemHandleInfo>(
            "compose handle", [](auto& p) { p.value = 5; }, {26, {5}, {}, {}}),
        Simple<ClientGameplayAction_MoveItemObject, ClientGameplayParam_MoveItemObjectInfo>(
            "move item", [](auto& p) { p.slot[0] = 1, p.slot[1] = 2, p.slot[2] = 3, p.slot[3] = 4, p.value5 = 5; },
            {12, {1, 2, 3, 4}, {5, -1}, {}}),
        Row<ClientGameplayParam_BankInfo>("bank", New<ClientGameplayAction_Bank>(), [](auto& p) { p.operation = 2; },
                                          {27, {}, {2, -1}, {}}),
        Simple<ClientGameplayAction_Expression, ClientGameplayParam_ExpressionInfo>(
            "expression", [](auto& p) { p.expression = 2; }, {31, {2}, {}, {}}),
        Simple<ClientGameplayAction_Gather, ClientGameplayParam_GatherInfo>(
            "gather", [](auto& p) { p.ghostIndex = 12, p.flag = 1; }, {36, {}, {1, 12}, {}}),
        Simple<ClientGameplayAction_Compose, ClientGameplayParam_ComposeInfo>(
            "compose", [](auto& p) { p.operation = 3, p.value = 8, p.value2 = 9; }, {37, {3, 8, 9}, {}, {}}),
        Simple<ClientGameplayAction_LivingSplit, ClientGameplayParam_LivingSplitInfo>(
            "split", [](auto& p) { p.operation = 1; }, {38, {1, 0}, {}, {}}),
        Simple<ClientGameplayAction_LivingPurity, ClientGameplayParam_LivingPurityInfo>(
            "purity", [](auto& p) { p.value = 4, p.value2 = 6; }, {39, {0, 4, 6}, {}, {}}),
        Simple<ClientGameplayAction_Embed, ClientGameplayParam_EmbedInfo>("embed", [](auto& p) { p.operation = 2; },
                                                                          {43, {2}, {}, {}}),
        Simple<ClientGameplayAction_LearnLivingSkill, ClientGameplayParam_LivingSkillInfo>(
            "living skill", [](auto& p) { p.value1 = 1, p.value2 = 2; }, {44, {1, 2}, {}, {}}),
        Simple<ClientGameplayAction_LearnSkill, ClientGameplayParam_LearnSkillInfo>(
            "learn", [](auto& p) { p.operation = 1, p.skillId = 3001; }, {19, {}, {1, 3001}, {}}),
        Simple<ClientGameplayAction_Repair, ClientGameplayParam_Repair>("repair all", nullptr, {46, {0, 0, 0}, {}, {}}),
        Simple<ClientGameplayAction_Embedtype, ClientGameplayParam_Embedtype>(
            "embed type", [](auto& p) { p.value1 = 7, p.value2 = 8; }, {47, {}, {7, 8}, {}}),
        Row<ClientGameplayParam_RankHandleInfo>("rank page", New<ClientGameplayAction_RankHandle>(),
                                                [](auto& p) { p.operation = 1, p.listType = -3, p.page = 2; },
                                                {69, {1, -3, 2}, {}, {}}),
        Row<ClientGameplayParam_RankHandleInfo>("rank other", New<ClientGameplayAction_RankHandle>(),
                                                [](auto& p) { p.operation = 2, p.listType = 4; }, {69, {}, {}, {}}),
        Simple<ClientGameplayAction_LuckyStar, ClientGameplayParam_LuckyStarInfo>(
            "lucky star", [](auto& p) { p.operation = 3; }, {101, {3, -1}, {}, {}}),
        Simple<ClientGameplayAction_LuckyStarData, ClientGameplayParam_LuckyStarDataInfo>(
            "lucky data", [](auto& p) { p.values[31] = 5; },
            {102, [] { Ints v(32, 0); v[31] = 5; return v; }(), {}, {}}),
        Simple<ClientGameplayAction_QuilosFate, ClientGameplayParam_QuilosFateInfo>(
            "fate", [](auto& p) { p.text = "x"; }, {104, {}, {0, 0, 255, 0}, {"x"}}),
        Simple<ClientGameplayAction_NeatenInventory, ClientGameplayParam_NeatenInfo>(
            "neaten", [](auto& p) { p.container = 1, p.order[0] = 3, p.order[1] = 0, p.order[2] = 9, p.order[3] = 10; },
            {103, {}, {1}, {"\x04\x01\x0a\x0b"s}}),
        Simple<ClientGameplayAction_NeatenInventory, ClientGameplayParam_NeatenInfo>(
            "neaten nothing", nullptr, {103, {}, {0}, {""}}),
    };
    Check(cases);
}

TEST_F(ClientGameplayActionsTest, theMailTeamAndFactionOperationsFollowTheirTablesRowByRow)
{
    auto mail = [](RHXi32 op, std::function<void(ClientGameplayParam_MailHandleInfo&)> fill, Request r)
    {
        return Row<ClientGameplayParam_MailHandleInfo>(
            "mail", New<ClientGameplayAction_MailHandle>(), [op, fill](auto& p)
            {
                p.operation = op;
                p.mailId = 55;
                if (fill)
                    fill(p);
            },
            std::move(r));
    };
    std::vector<Case> cases = {
        mail(2, nullptr, {6, {2}, {}, {}}),
        mail(3, nullptr, {6, {3}, {}, {}}),
        mail(5,
             [](auto& p)
             {
                 p.money = 100, p.flagValue = 1;
                 std::strcpy(p.recipient, "Rook");
                 std::strcpy(p.title, "Hi");
                 // A full field without its terminator is sent whole, never read past.
                 std::memset(p.content, 'c', sizeof(p.content));
             },
             {6, {5}, {100, 1}, {"Rook", "Hi", std::string(ClientGameplayParam_MailHandleInfo::kContentSize, 'c')}}),
        mail(7, nullptr, {6, {7}, {55}, {}}),
        mail(17, nullptr, {6, {17}, {55}, {}}),
        mail(19, nullptr, {6, {19}, {55}, {}}),
        mail(22, nullptr, {6, {22}, {55}, {}}),
        mail(8, nullptr, {6, {}, {}, {}}),
    };
    auto team = [](RHXi32 op, Request r)
    {
        return Row<ClientGameplayParam_TeamHandleInfo>("team", New<ClientGameplayAction_TeamHandle>(),
                                                       [op](auto& p)
                                                       {
                                                           p.operation = op;
                                                           p.ownPlayerId = 1, p.otherPlayerId = 2, p.teamId = 3;
                                                           p.answer = -1, p.rule = 4;
                                                           std::strcpy(p.otherPlayerName, "Fern");
                                                       },
                                                       std::move(r));
    };
    for (RHXi32 op : {1, 6, 9})
        cases.push_back(team(op, {5, {op}, {2}, {"Fern"}}));
    cases.push_back(team(3, {5, {3, -1}, {2}, {}}));
    cases.push_back(team(4, {5, {4}, {3}, {}}));
    cases.push_back(team(14, {5, {14}, {3}, {}}));
    cases.push_back(team(8, {5, {8, -1}, {2, 3, 1}, {}}));
    cases.push_back(team(11, {5, {11, -1}, {3}, {}}));
    cases.push_back(team(12, {5, {12}, {2}, {}}));
    cases.push_back(team(22, {5, {22}, {2}, {}}));
    cases.push_back(team(18, {5, {18, 4}, {}, {}}));
    cases.push_back(team(20, {5, {20, 4}, {}, {}}));
    cases.push_back(team(24, {5, {24}, {}, {}}));
    cases.push_back(team(2, {5, {}, {}, {}}));

    auto faction = [](RHXi32 op, Request r)
    {
        return Row<ClientGameplayParam_FactionHandleInfo>("faction", New<ClientGameplayAction_FactionHandle>(),
                                                          [op](auto& p)
                                                          {
                                                              p.operation = op;
                                                              p.value = 10, p.flagId = 11, p.position = 3;
                                                              p.memberId = 12, p.memberName = "Aster", p.answer = 1;
                                                              p.note = "note", p.page = 2, p.askFlag = 5;
                                                              p.factionName = "Wolves", p.declaration = "decl";
                                                              p.defenceValue = 13;
                                                          },
                                                          std::move(r));
    };
    cases.push_back(faction(2, {7, {2, 11}, {}, {"Wolves", "decl"}}));
    cases.push_back(faction(4, {7, {4}, {}, {}}));
    cases.push_back(faction(8, {7, {8}, {10}, {"Wolves"}}));
    cases.push_back(faction(10, {7, {10, 11}, {}, {}}));
    cases.push_back(faction(14, {7, {14}, {}, {}}));
    cases.push_back(faction(16, {7, {16, 2, 5}, {}, {}}));
    cases.push_back(faction(18, {7, {18, 3, 5}, {12}, {"Aster"}}));
    for (RHXi32 op : {20, 24, 27})
        cases.push_back(faction(op, {7, {op}, {12}, {"Aster"}}));
    cases.push_back(faction(22, {7, {22}, {}, {}}));
    cases.push_back(faction(26, {7, {26, 1}, {10}, {}}));
    cases.push_back(faction(34, {7, {34}, {}, {"note", "decl"}}));
    cases.push_back(faction(39, {7, {39}, {12, 1}, {"Aster"}}));
    cases.push_back(faction(42, {7, {42}, {13}, {"Wolves"}}));
    cases.push_back(faction(43, {7, {43}, {13, 10}, {}}));
    cases.push_back(faction(44, {7, {44}, {}, {"Wolves"}}));
    cases.push_back(faction(5, {7, {}, {}, {}}));
    Check(cases);
}

TEST_F(ClientGameplayActionsTest, twoPlaceActionsSendBothPlacesAndNothingForTheSamePlace)
{
    auto two = [](bool same, bool count)
    {
        return [=]
        {
            std::vector<ClientGameplayParamPtr> list;
            list.push_back(Slot(1, 3, 0));
            list.push_back(same ? Slot(1, 3, 0) : Slot(2, 0, 1));
            if (count)
                list.push_back(Make<ClientGameplayParam_Num_Info>([](auto& p) { p.count = 4; }));
            return list;
        };
    };
    auto exchange = New<ClientGameplayAction_ShortcutExchange>();
    auto split = New<ClientGameplayAction_SplitItem>();
    Check({
        {"exchange", exchange, two(false, false), true, {11, {1, 3, 0, 2, 0, 1, 1}, {}, {}}},
        {"exchange itself", exchange, two(true, false), false, {}},
        {"split", split, two(false, true), true, {15, {1, 3, 0, 2, 0, 1, 4}, {}, {}}},
        {"split itself", split, two(true, true), false, {}},
    });
}

TEST_F(ClientGameplayActionsTest, withoutConnectionOrControlObjectNothingIsSent)
{
    const Case attack = Simple<ClientGameplayAction_DoAttack, ClientGameplayParam_ObjectInfoEx>("attack", nullptr, {});
    const Case touch =
        Simple<ClientGameplayAction_TouchNpc, ClientGameplayParam_ObjectInfo>("touch", nullptr, {8, {}, {0, 0}, {}});
    const Case cancel{"skill cancel", New<ClientGameplayAction_SkillCancel>(),
                      [] { return std::vector<ClientGameplayParamPtr>(); }, true, {18, {}, {}, {}}};
    Check({cancel});

    // Without a control object the attack and the skill cancel send nothing; the touch needs
    // only the connection.
    m_connection.SetControlObject(nullptr);
    Case quiet = attack;
    quiet.sends = false;
    Check({quiet, touch});
    quiet = cancel;
    quiet.sends = false;
    Check({quiet});

    // Without a connection nothing goes out and nothing is left pending.
    CNetConn::SetServerConnection(nullptr);
    quiet = touch;
    quiet.sends = false;
    Check({quiet});
    EXPECT_EQ(m_state.GetAction(), nullptr);
    CNetConn::SetServerConnection(&m_connection);
    EXPECT_EQ(m_connection.PostedCount(), 2u);
}

TEST_F(ClientGameplayActionsTest, aPostedAttackEndsAutoRun)
{
    m_player.m_autoForward = 1;
    Check({Simple<ClientGameplayAction_DoAttack, ClientGameplayParam_ObjectInfoEx>(
        "attack", [](auto& p) { p.ghostIndex = 2; }, {21, {}, {1, 2, 0, 0, 0}, {}})});
    EXPECT_FALSE(m_player.IsAutoForward());
}

TEST_F(ClientGameplayActionsTest, theNeatenTextHoldsWholeSwapsOnly)
{
    // 150 swaps recorded: the text stops after 127 whole swaps (254 bytes), never half a pair.
    const auto sent = Run(Simple<ClientGameplayAction_NeatenInventory, ClientGameplayParam_NeatenInfo>(
        "neaten", [](auto& p) { std::memset(p.order, 7, sizeof(p.order)); }, {}));
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].texts.size(), 1u);
    EXPECT_EQ(sent[0].texts[0], std::string(ClientGameplayAction_NeatenInventory::kMaxNeatenOrderBytes, '\x08'));
    EXPECT_EQ(ClientGameplayAction_NeatenInventory::kMaxNeatenSwaps, 127u);
}

TEST_F(ClientGameplayActionsTest, theShopListGrowsByModeAndRefusesAThirteenthEntry)
{
    for (RHXi32 mode : {0, 1, 2})
    {
        m_state.SetAction(std::make_unique<ClientGameplayAction_NpcShop>(mode));
        for (RHXi32 i = 0; i < 12; ++i)
            EXPECT_TRUE(m_state.GetAction()->AddParam(Make<Shop>([i](auto& p) { p.itemIndex = i, p.count = i + 1; })));
        ClientGameplayParamPtr thirteenth = Make<Shop>([](auto& p) { p.itemIndex = 1, p.count = 1; });
        EXPECT_FALSE(m_state.GetAction()->AddParam(std::move(thirteenth)));
        EXPECT_NE(thirteenth, nullptr) << "the refused entry stays with its creator";
        std::unique_ptr<ClientGameplayAction> action = m_state.TakePendingAction();
        action->Execute();
        const CClientGamePlayEvent* e = m_connection.Posted(m_connection.PostedCount() - 1);
        ASSERT_NE(e, nullptr);
        Request want{10, {mode}, {}, {}};
        for (RHXi32 i = 0; i < 12 && mode < 2; ++i)
        {
            want.shorts.push_back(i);
            if (mode == 0)
                want.shorts.push_back(i + 1);
        }
        EXPECT_TRUE(Read(*e) == want) << Show(Read(*e));
    }
}

TEST_F(ClientGameplayActionsTest, aSkillCastNeedsALearnedSkillAndStampsAQuickCast)
{
    GameplayDoubles::FakeGameplayClock clock;
    auto cast = [&](RHXi32 skill)
    {
        const RHXu32 before = m_connection.PostedCount();
        m_state.SetAction(std::make_unique<ClientGameplayAction_SkillCast>());
        auto* action = static_cast<ClientGameplayAction_SkillCast*>(m_state.GetAction());
        EXPECT_TRUE(action->AddSkill(skill));
        EXPECT_FALSE(m_state.AddParam(Slot(1, 2, 0))) << "the second slot takes a target only";
        EXPECT_TRUE(m_state.AddParam(
            Make<ClientGameplayParam_ObjectInfo>([](auto& p) { p.ghostIndex = 9, p.x = 10, p.y = 20, p.z = 30; })));
        return m_connection.PostedCount() - before;
    };
    EXPECT_EQ(cast(4242), 0u) << "an unlearned skill sends nothing";

    SpellRecordFixture spell;
    spell.id = 4242;
    spell.level = 1;
    spell.coolDown = 500;
    spell.name = "quick";
    const std::vector<std::uint8_t> table = WriteSpellTable({spell});
    g_SpellData.Clear();
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    m_player.GetSkillList().AddSkill(4242, 0, 0);
    ASSERT_NE(m_player.GetSkillShortcut(4242), nullptr);
    clock.milliseconds = 5000;
    EXPECT_EQ(cast(4242), 1u);
    Request want{17, {}, {9, 4242, 10, 20, 30}, {}};
    EXPECT_TRUE(Read(*m_connection.Posted(m_connection.PostedCount() - 1)) == want);
    EXPECT_EQ(m_state.GetQuickCastStamp(), 5000u);
    m_player.ClearSkills();
    g_SpellData.Clear();
    m_state.SetQuickCastStamp(0);
}

TEST(AttackCoordinateTest, scalingTruncatesTowardZeroAndStaysInRange)
{
    const std::pair<RHXf32, RHXi32> cases[] = {{1.2345f, 1234}, {-1.2345f, -1234}, {2147483.0f, 2147483000},
                                               {2147484.0f, INT32_MAX}, {-1e7f, INT32_MIN}, {0.0f, 0}};
    for (const auto& [value, scaled] : cases)
        EXPECT_EQ(ScaleAttackCoordinate(value), scaled) << value;
}
