// The controlling bot as the game connection's move source: moves gathered one by one on a test
// connection from a control player that the test turns and walks by each move's yaw and forward
// input. Reach and turn-first walking, route legs, face points, the click on a monster, on an NPC
// and on the ground, the busy refusal, casting, and the angle step near +-pi.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Graphics/Scene/ObjectDB.h"
#include "NavMapWriter.h"
#include "Network/Move.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlBase.h"

using namespace GameplayDoubles;

namespace
{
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

// The play view under the cursor.
class FakeView : public IControllingBotView
{
  public:
    FakeView() { IControllingBotView::Set(this); }
    ~FakeView() override { IControllingBotView::Clear(this); }
    CGameObject* GetHoverObject() override { return hover; }
    bool GetCursorWorldPoint(CPoint3F& out) override
    {
        out = ground;
        return hasGround;
    }
    CGameObject* hover = nullptr;
    CPoint3F ground{0, 0, 0};
    bool hasGround = false;
};

// A world without obstacles for the route's sight rays.
class OpenWorld : public CObjectDB
{
  public:
    bool CastRay(const CPoint3F&, const CPoint3F&, RHXu32, CRayInfo*) override { return false; }
};

class ControllingBotTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        GetControllingBot().Reset();
        ClearMoveInputs();
        InstallControllingBot();
        Place(m_player, {0, 0, 0});
        m_connection.SetControlObject(&m_player);
    }
    void TearDown() override
    {
        GetControllingBot().Reset();
        m_state.CancelAction();
        m_state.SetTargetObject(nullptr);
        m_state.SetTalkNpc(nullptr);
        CNavigationMap::Instance().ClearRoute();
        CNavigationMap::Instance().SetContainer(nullptr);
        IMoveSource::Set(nullptr);
        ClearMoveInputs();
        m_connection.SetControlObject(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // One move: gathered by the connection, then the player turns by its yaw and walks one unit
    // per full forward input. The move is returned.
    CMove Move()
    {
        CMove move;
        EXPECT_TRUE(m_connection.GatherMove(move));
        m_player.m_yaw += move.yawF;
        if (move.y > 0)
        {
            CPoint3F p = m_player.GetPosition();
            p.x += std::sin(m_player.m_yaw) * move.y;
            p.y += std::cos(m_player.m_yaw) * move.y;
            m_player.ApplyTransform(At(p));
        }
        return move;
    }
    void Destination(RHXf32 x, RHXf32 y, bool walk, bool route = false)
    {
        auto action = std::make_unique<ClientGameplayAction_SetMoveDestination>();
        action->m_walkFlag = walk ? 1 : 0;
        action->m_routeFlag = route ? 1 : 0;
        m_state.SetAction(std::move(action));
        auto p = std::make_unique<ClientGameplayParam_Position>();
        p->x = x, p->y = y;
        ASSERT_TRUE(m_state.AddParam(std::move(p)));
    }
    void Face(RHXf32 x, RHXf32 y, bool attack)
    {
        auto action = std::make_unique<ClientGameplayAction_SetFaceDestination>();
        action->m_attackFlag = attack ? 1 : 0;
        m_state.SetAction(std::move(action));
        auto p = std::make_unique<ClientGameplayParam_Position>();
        p->x = x, p->y = y;
        ASSERT_TRUE(m_state.AddParam(std::move(p)));
    }
    const CClientGamePlayEvent* Last() const
    {
        return m_connection.PostedCount() ? m_connection.Posted(m_connection.PostedCount() - 1) : nullptr;
    }

    ClientGameplayState& m_state = GetClientGameplayState();
    CapturingGameConn m_connection;
    Player m_player;
};
} // namespace

TEST_F(ControllingBotTest, aClickWithinTheToleranceIsReachedAtOnceAndThePlayerStays)
{
    Destination(1.9f, 1.9f, true);
    ASSERT_NE(GetControllingBot().GetGoal(), nullptr);
    CMove move = Move();
    EXPECT_EQ(move.y, 0.0f);
    EXPECT_NEAR(move.yawF, 0.7853982f, 1e-3f) << "reached, but first it turns toward the point";
    move = Move();
    EXPECT_EQ(move.y, 0.0f);
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr) << "a quiet walk ends on arrival";
    EXPECT_EQ(m_player.GetPosition().x, 0.0f);
    EXPECT_TRUE(GetControllingBot().IsReached());
    EXPECT_EQ(m_connection.PostedCount(), 0u);
}

TEST_F(ControllingBotTest, aTargetOffTheHeadingTurnsFirstThenWalksUntilReached)
{
    Destination(10.0f, 0.0f, true);
    CMove move = Move();
    EXPECT_EQ(move.y, 0.0f) << "more than 0.3 rad off: the first move only turns";
    EXPECT_NEAR(move.yawF, 1.5707964f, 1e-3f);
    move = Move();
    EXPECT_EQ(move.y, 1.0f) << "now facing: full forward";
    RHXi32 moves = 2;
    while (GetControllingBot().GetGoal() && moves < 30)
    {
        Move();
        ++moves;
    }
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);
    EXPECT_NEAR(m_player.GetPosition().x, 8.0f, 0.01f) << "stops on entering the square of side 4";
    EXPECT_EQ(Move().y, 0.0f) << "nothing drives the player afterwards";
}

TEST_F(ControllingBotTest, routeLegsChainInTheSameMoveAndTheLastEndsQuietly)
{
    OpenWorld world;
    CNavigationMap& map = CNavigationMap::Instance();
    map.SetContainer(&world);
    auto load = [&](const std::vector<float>& xs)
    {
        NavWriter::Graph graph;
        for (std::size_t i = 0; i < xs.size(); ++i)
        {
            graph.points.push_back({"p" + std::to_string(i), 0, xs[i], 0, 0});
            if (i > 0)
                graph.links.push_back({i - 1, i, 1.0f});
        }
        const std::vector<std::uint8_t> bytes = NavWriter::Write(graph.points, NavWriter::ComputeTables(graph));
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), const_cast<std::uint8_t*>(bytes.data()), true, false);
        return map.LoadFromStream(stream, "Data/Scene/MAPBot.afp");
    };
    auto start = [&](RHXf32 goalX)
    {
        ASSERT_TRUE(map.FindRouteToPoint(0, 0, 0, 0, goalX));
        CPoint3F first{0, 0, 0};
        ASSERT_TRUE(map.PopWaypoint(first));
        Destination(first.x, first.y, false, true);
    };

    // The way points lie straight ahead on +y. All within the tolerance: the whole route ends in
    // one move.
    ASSERT_TRUE(load({0.5f, 1.0f, 1.5f}));
    start(1.5f);
    EXPECT_EQ(Move().y, 0.0f);
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);
    EXPECT_TRUE(map.GetRoute().empty());

    // A far last way point: the near legs pass in the first move, which already walks toward it.
    ASSERT_TRUE(load({0.5f, 1.0f, 20.0f}));
    start(20.0f);
    const CMove move = Move();
    ControllingGoal* goal = GetControllingBot().GetGoal();
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->GetRouteFlag());
    EXPECT_EQ(goal->GetTarget().y, 20.0f);
    EXPECT_EQ(move.y, 1.0f);
    RHXi32 moves = 0;
    while (GetControllingBot().GetGoal() && moves++ < 40)
        Move();
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);
    EXPECT_NEAR(m_player.GetPosition().y, 18.0f, 0.01f);
    EXPECT_EQ(m_connection.PostedCount(), 0u);

    // A goal without the route flag replacing a route goal clears the route.
    start(20.0f);
    EXPECT_FALSE(map.GetRoute().empty());
    Destination(0, 5, true);
    EXPECT_TRUE(map.GetRoute().empty());
}

TEST_F(ControllingBotTest, aFacePointTurnsThePlayerOnceAndOneStraightAheadIsIgnored)
{
    ControllingBot& bot = GetControllingBot();
    bot.SetFacePoint({0.05f, 10.0f, 0});
    EXPECT_TRUE(bot.IsFaceDone()) << "within 0.1 in x: ignored";
    bot.SetFacePoint({5.0f, 5.0f, 0});
    EXPECT_FALSE(bot.IsFaceDone());
    EXPECT_NEAR(Move().yawF, 0.7853982f, 1e-3f);
    Move();
    EXPECT_TRUE(bot.IsFaceDone());
}

TEST_F(ControllingBotTest, aClickOnAMonsterWalksThenAttacksAndOnTheGroundAttacksThePoint)
{
    FakeView view;
    CMonsterObject monster;
    Place(monster, {0, 12, 0});
    monster.SetNetIndex(9);
    m_state.SetTargetObject(&monster);
    Destination(0, 12, false);
    RHXi32 moves = 0;
    while (GetControllingBot().GetGoal() && moves++ < 20)
        Move();
    EXPECT_NEAR(m_player.GetPosition().y, 6.0f, 0.01f) << "within reach (5) of the monster's box";
    EXPECT_EQ(m_connection.PostedCount(), 0u) << "the arrival itself sends nothing";

    view.hover = &monster;
    Face(0, 12, true);
    Move();
    const CClientGamePlayEvent* attack = Last();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetRequestCode(), 21u);
    ASSERT_EQ(attack->GetIntCount(), 5);
    EXPECT_EQ(attack->GetIntArg(0), 1);
    EXPECT_EQ(attack->GetIntArg(1), 9);
    EXPECT_EQ(attack->GetIntArg(3), 12000);
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);

    // The ground under the cursor: an attack without target at that point.
    view.hover = nullptr;
    view.ground = {3.0f, -4.5f, 0.25f};
    view.hasGround = true;
    Face(3.0f, -4.5f, true);
    for (RHXi32 i = 0; i < 3 && GetControllingBot().GetGoal(); ++i)
        Move();
    attack = Last();
    ASSERT_EQ(m_connection.PostedCount(), 2u);
    ASSERT_EQ(attack->GetIntCount(), 5);
    EXPECT_EQ(attack->GetIntArg(0), 0);
    EXPECT_EQ(attack->GetIntArg(1), 0);
    EXPECT_EQ(attack->GetIntArg(2), 3000);
    EXPECT_EQ(attack->GetIntArg(3), -4500);
    EXPECT_EQ(attack->GetIntArg(4), 250);
}

TEST_F(ControllingBotTest, aClickOnAnNpcWalksThenTouchesItOnceUnlessThePlayerIsBusy)
{
    ScopedChatSink chat;
    CNpcObject npc;
    Place(npc, {8, 0, 0});
    npc.SetNetIndex(14);
    m_state.SetTargetObject(&npc);
    Destination(8, 0, false);
    RHXi32 moves = 0;
    while (GetControllingBot().GetGoal() && moves++ < 20)
        Move();
    ASSERT_EQ(m_connection.PostedCount(), 1u);
    EXPECT_EQ(Last()->GetRequestCode(), 8u);
    ASSERT_EQ(Last()->GetIntCount(), 2);
    EXPECT_EQ(Last()->GetIntArg(0), 14);
    EXPECT_EQ(Last()->GetIntArg(1), 0);
    EXPECT_EQ(m_state.GetTalkNpc(), &npc);

    // The same NPC again while its dialog window does not exist: no second touch.
    m_state.SetTargetObject(&npc);
    Destination(8, 0, false);
    Move();
    EXPECT_EQ(m_connection.PostedCount(), 1u);
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);

    // A talk already running: "Player is busy now" in red, nothing sent.
    m_state.SetTalkNpc(nullptr);
    Con::setBoolVariable(ControllingBot::kTalkNpcVariable, true);
    m_state.SetTargetObject(&npc);
    Destination(8, 0, false);
    Move();
    EXPECT_EQ(m_connection.PostedCount(), 1u);
    ASSERT_EQ(chat.middleLines.size(), 1u);
    EXPECT_EQ(chat.middleLines[0].text, "Player is busy now");
    EXPECT_EQ(chat.middleLines[0].colourCode, 2);
    Con::setBoolVariable(ControllingBot::kTalkNpcVariable, false);
}

TEST_F(ControllingBotTest, theNpcDialogWindowIsFoundAgainAfterTheScriptsRecreateIt)
{
    CNpcObject npc;
    Place(npc, {3, 0, 0});
    npc.SetNetIndex(5);
    auto talk = [&]
    {
        m_state.SetTargetObject(&npc);
        Destination(3, 0, false);
        for (RHXi32 i = 0; i < 5 && GetControllingBot().GetGoal(); ++i)
            Move();
    };
    auto* window = new CUIControlBase;
    ASSERT_TRUE(window->RegisterWithName(ControllingBot::kNpcDialogWindow));
    window->ApplyVisible(false);
    talk();
    EXPECT_EQ(m_connection.PostedCount(), 1u);
    talk();
    EXPECT_EQ(m_connection.PostedCount(), 2u) << "the talk NPC's dialog is hidden: touched again";

    window->DeleteObject();
    auto* again = new CUIControlBase;
    ASSERT_TRUE(again->RegisterWithName(ControllingBot::kNpcDialogWindow));
    again->ApplyVisible(true);
    talk();
    EXPECT_EQ(m_connection.PostedCount(), 2u) << "the new window is visible: no second touch";
    again->DeleteObject();
}

TEST_F(ControllingBotTest, whileCastingEveryMoveClearsTheGoalAndAction)
{
    Destination(0, 10, true);
    m_player.m_castState = Player::kCastStateCasting;
    EXPECT_TRUE(m_player.IsMovementLocked());
    EXPECT_TRUE(m_player.IsImmobile());
    const CMove move = Move();
    EXPECT_EQ(move.y, 0.0f);
    EXPECT_EQ(GetControllingBot().GetGoal(), nullptr);
    EXPECT_EQ(GetControllingBot().GetAction(), nullptr);
    m_player.m_castState = 0;
    EXPECT_FALSE(m_player.IsMovementLocked());
}

TEST_F(ControllingBotTest, theLocalPlayersControlStateMarkDoesNotMakeItBusy)
{
    m_player.m_operationFlags |= Player::OperationControlState;
    EXPECT_EQ(m_player.CheckCanAct(0), Player::kActionAllowed);
    m_player.m_operationFlags |= Player::OperationTrade;
    EXPECT_EQ(m_player.CheckCanAct(0), Player::kActionBusy);
    EXPECT_EQ(m_player.CheckCanAct(Player::OperationTrade), Player::kActionAllowed);
}

TEST(ControllingTurnAngleTest, theStepWrapsIntoMinusPiToPi)
{
    struct Case
    {
        RHXf32 dx, dy, heading, turn;
    };
    const Case cases[] = {
        {0, 1, 0, 0},
        {1, 0, 0, 1.5707964f},
        {-1, 0, 0, -1.5707964f},
        {0, -1, 0, 3.1415927f},           // straight behind: +pi, not -pi
        {-0.001f, -1, 0, -3.1405926f},    // just left of behind
        {0.001f, -1, 0, 3.1405926f},      // just right of behind
        {0, 1, 6.2831855f * 3, 0},        // three turns of heading come off first
        {0, 1, -6.2831855f - 1.5707964f, 1.5707964f}, // -2.5pi heading: -0.5pi
        {0, 1, 3.1415927f, 3.1415927f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ControllingTurnAngle(c.dx, c.dy, c.heading), c.turn, 1e-4f) << c.dx << " " << c.dy << " " << c.heading;
}
