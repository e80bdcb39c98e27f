// The per-move operation window check: a table over the operation rows with windows registered
// by name, the operated object near or away, the player alive or dead; one closing per check, the
// compose and split cancel requests, the NPC dialog in the same check, and windows the scripts
// delete and create again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlBase.h"

using namespace GameplayDoubles;

namespace
{
using Calls = std::vector<std::string>;

CMatrixF At(const CPoint3F& p)
{
    CMatrixF m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    m.SetColumn(3, p);
    return m;
}

void Place(CGameObject& object, const CPoint3F& p)
{
    object.SetObjectBox({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}});
    object.ApplyTransform(At(p));
}

const char* const kScripts[] = {"CloseWindow",      "CloseGUIWindow95", "CloseGUIWindow96", "CloseTrade",
                                "CloseGUIWindow53", "CloseGUIWindow31", "CloseEquipWnd",    "Close_WND104_NpcDialog"};

class OperationWindowsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        for (const char* name : kScripts)
            m_console.Define(name);
        Place(m_player, {0, 0, 0});
        Place(m_clerk, {3, 0, 0});
        m_connection.SetControlObject(&m_player);
    }
    void TearDown() override
    {
        m_state.SetTalkNpc(nullptr);
        m_state.EndOperation();
        m_state.CancelAction();
        m_connection.SetControlObject(nullptr);
        for (CUIControlBase* w : m_windows)
            w->DeleteObject();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    CUIControlBase* Window(const char* name, bool visible)
    {
        auto* w = new CUIControlBase;
        EXPECT_TRUE(w->RegisterWithName(name));
        w->ApplyVisible(visible);
        m_windows.push_back(w);
        return w;
    }
    Calls Check()
    {
        m_console.Clear();
        m_state.CheckOperationWindows();
        return m_console.Calls();
    }

    ClientGameplayState& m_state = GetClientGameplayState();
    CapturingGameConn m_connection;
    RecordingConsole m_console;
    Player m_player;
    CGameObject m_clerk;
    std::vector<CUIControlBase*> m_windows;
};
} // namespace

TEST_F(OperationWindowsTest, eachRowClosesItsOperationWhenItsReasonHasGone)
{
    struct Row
    {
        const char* name;
        RHXu32 flags;
        bool away;
        bool dead;
        std::vector<std::pair<const char*, bool>> windows; // name, visible
        Calls closing;
    };
    const Row rows[] = {
        {"shop away", 0x2, true, false, {{"GUIWindow70", true}}, {"CloseWindow(70)", "CloseGUIWindow95()"}},
        {"shop windows hidden",
         0x2,
         false,
         false,
         {{"GUIWindow70", false}, {"GUIWindow95", false}},
         {"CloseWindow(70)", "CloseGUIWindow95()"}},
        {"shop one window open", 0x2, false, false, {{"GUIWindow70", false}, {"GUIWindow95", true}}, {}},
        {"shop dead", 0x2, true, true, {}, {}},
        {"buy and sell: the sell row", 0x6, true, false, {}, {"CloseWindow(72)", "CloseGUIWindow96()"}},
        {"bank hidden", 0x10, false, false, {{"GUIWindow19", false}}, {"CloseWindow(19)"}},
        {"bank missing window", 0x10, false, false, {}, {}},
        {"trade partner away", 0x1, true, false, {{"GUIWindow20", true}}, {"CloseTrade()", "CloseGUIWindow53()"}},
        {"pick-up dead", 0x20, false, true, {}, {"CloseWindow(28)"}},
        {"mail list hidden, send open",
         0x40,
         false,
         false,
         {{"GUIWindow36", false}, {"GUIWindow37", true}},
         {"CloseWindow(36)", "CloseWindow(37)", "CloseWindow(38)"}},
        {"mail both hidden", 0x40, false, false, {{"GUIWindow36", false}, {"GUIWindow37", false}}, {}},
        {"auction away", 0x400, true, false, {}, {"CloseGUIWindow31()", "CloseWindow(71)"}},
        {"equipment away", 0x2000, true, false, {}, {"CloseEquipWnd()"}},
        {"equipment dead", 0x2000, true, true, {}, {}},
        {"enhancement hidden", 0x200, false, false, {{"GUIWindow78", false}}, {"CloseWindow(78)"}},
        {"compose dead", 0x80, false, true, {}, {"CloseWindow(74)"}},
        {"split away", 0x8000, true, false, {}, {"CloseWindow(97)"}},
        {"purity hidden", 0x10000, false, false, {{"GUIWindow75", false}}, {"CloseWindow(75)"}},
        {"skill learning dead", 0x800, false, true, {}, {"CloseWindow(18)"}},
        {"inspection hidden", 0x1000, false, false, {{"GUIWindow53", false}}, {"CloseWindow(53)"}},
        {"inspection near, open", 0x1000, false, false, {{"GUIWindow53", true}}, {}},
        {"nothing running", 0, true, true, {}, {}},
    };
    for (const Row& row : rows)
    {
        for (CUIControlBase* w : m_windows)
            w->DeleteObject();
        m_windows.clear();
        for (const auto& [name, visible] : row.windows)
            Window(name, visible);
        m_player.m_operationFlags = row.flags;
        m_player.m_lifeState = row.dead ? CControlObject::kDead : CControlObject::kAlive;
        Place(m_clerk, {row.away ? 30.0f : 3.0f, 0, 0});
        m_player.SetInteractObject(&m_clerk);
        EXPECT_EQ(Check(), row.closing) << row.name;
    }
    m_player.m_lifeState = CControlObject::kAlive;
}

TEST_F(OperationWindowsTest, theInspectedPlayerClosesOnlyBeyondItsWiderRange)
{
    Window("GUIWindow53", true);
    m_player.m_operationFlags = Player::OperationInspectEquipment;
    m_player.SetInteractObject(&m_clerk);
    Place(m_clerk, {12, 0, 0});
    EXPECT_EQ(Check(), Calls{}) << "beyond 1 but within 10 of reach";
    Place(m_clerk, {20, 0, 0});
    EXPECT_EQ(Check(), Calls{"CloseWindow(53)"});
}

TEST_F(OperationWindowsTest, oneClosingPerCheckAndTheNpcDialogInTheSameCheck)
{
    m_player.m_operationFlags = Player::OperationPickUp | Player::OperationPurity;
    m_player.SetInteractObject(&m_clerk);
    Place(m_clerk, {30, 0, 0});
    CGameObject npc;
    Place(npc, {40, 0, 0});
    m_state.SetTalkNpc(&npc);
    EXPECT_EQ(Check(), (Calls{"CloseWindow(28)", "Close_WND104_NpcDialog()"}));
    // The scripts clear the flag they closed; the next check ends the other operation.
    m_player.m_operationFlags = Player::OperationPurity;
    m_state.SetTalkNpc(nullptr);
    EXPECT_EQ(Check(), Calls{"CloseWindow(75)"});
    // A talk NPC within reach stays open, whatever the operations.
    m_player.m_operationFlags = 0;
    Place(npc, {3, 0, 0});
    m_state.SetTalkNpc(&npc);
    EXPECT_EQ(Check(), Calls{});
}

// The walk up to an NPC and his dialog share one reach. The boxes are a unit wide and the reach is
// 5 between their sides: the bot stops at 6 units between the centres and talks. The map server's
// answer may put the player a step behind that place; the dialog stays until she is more than the
// operation margin beyond the reach.
TEST_F(OperationWindowsTest, theNpcDialogStaysWhereTheBotArrivedAndAStepBehindIt)
{
    CGameObject npc;
    m_state.SetTargetObject(&npc);
    ControllingGoal_FollowTo walk({0, 0, 0}, false, false, false);
    struct Row
    {
        float distance;
        bool arrived;
        bool dialogStays;
    };
    const Row rows[] = {{3.0f, true, true},  {6.0f, true, true},   {6.1f, false, true},
                        {6.9f, false, true}, {7.1f, false, false}, {40.0f, false, false}};
    for (const Row& row : rows)
    {
        Place(npc, {row.distance, 0, 0});
        walk.UpdatePositions();
        EXPECT_EQ(walk.IsReached(), row.arrived) << row.distance;
        m_state.SetTalkNpc(&npc);
        EXPECT_EQ(Check(), row.dialogStays ? Calls{} : Calls{"Close_WND104_NpcDialog()"}) << row.distance;
    }
    m_state.SetTargetObject(nullptr);
}

TEST_F(OperationWindowsTest, aClosedCraftingOperationSendsItsCancelAndClearsItsBit)
{
    Window("GUIWindow39", false);
    Window("GUIWindow97", false);
    m_player.m_operationFlags = Player::OperationCompose;
    EXPECT_EQ(Check(), Calls{"CloseWindow(74)"});
    EXPECT_EQ(m_player.m_operationFlags & Player::OperationCompose, 0u);
    m_player.m_operationFlags = Player::OperationLivingSplit;
    EXPECT_EQ(Check(), Calls{"CloseWindow(97)"});
    EXPECT_EQ(m_player.m_operationFlags & Player::OperationLivingSplit, 0u);
    ASSERT_EQ(m_connection.PostedCount(), 2u);
    const CClientGamePlayEvent* compose = m_connection.Posted(0);
    const CClientGamePlayEvent* split = m_connection.Posted(1);
    EXPECT_EQ(compose->GetRequestCode(), 37u);
    ASSERT_EQ(compose->GetShortCount(), 3);
    EXPECT_EQ(compose->GetShortArg(0), 1);
    EXPECT_EQ(compose->GetShortArg(1), 0);
    EXPECT_EQ(compose->GetShortArg(2), 0);
    EXPECT_EQ(split->GetRequestCode(), 38u);
    ASSERT_EQ(split->GetShortCount(), 2);
    EXPECT_EQ(split->GetShortArg(0), 1);
    EXPECT_EQ(split->GetShortArg(1), 0);
}

TEST_F(OperationWindowsTest, aWindowTheScriptsRecreateIsFoundAgain)
{
    m_player.m_operationFlags = Player::OperationBank;
    CUIControlBase* first = Window("GUIWindow19", true);
    EXPECT_EQ(Check(), Calls{});
    first->DeleteObject();
    m_windows.clear();
    Window("GUIWindow19", false);
    EXPECT_EQ(Check(), Calls{"CloseWindow(19)"}) << "the new hidden window is looked up";
}
