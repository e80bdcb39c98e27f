// The move-input block: its script variables, its reset, the move source the game connection reads,
// and the automatic move's turns, pushes and arrival.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/MoveInputs.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Network/Move.h"
#include "Network/NetConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
std::vector<std::string> gPrinted;

void KeepPrint(const char* text)
{
    gPrinted.emplace_back(text);
}

class MoveInputsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        gMoveInputs = MoveInputs{};
        gKeyboardTurnSpeedX = kDefaultKeyboardTurnSpeedX;
        ResetAutoMove();
        RegisterMoveVariables();
        gPrinted.clear();
        Con::setPlainOutput(KeepPrint);
    }
    void TearDown() override
    {
        Con::setPlainOutput(nullptr);
        CNetConn::SetServerConnection(nullptr);
        IMoveSource::Set(nullptr);
        gMoveInputs = MoveInputs{};
        ResetAutoMove();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }

    // A control player at (x, y) facing yaw, on a game connection that is the server connection.
    void Control(RHXf32 x, RHXf32 y, RHXf32 yaw)
    {
        CMatrixF m{};
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
        m.SetColumn(3, CPoint3F{x, y, 0});
        m_player.ApplyTransform(m);
        m_player.m_yaw = yaw;
        m_connection.SetControlObject(&m_player);
        CNetConn::SetServerConnection(&m_connection);
    }
    void Release() { m_connection.SetControlObject(nullptr); }

    Player m_player;
    CGameConn m_connection;
};

struct VariableCase
{
    const char* variable;
    RHXf32 MoveInputs::*slot;
};

TEST_F(MoveInputsTest, eachScriptVariableWritesItsSlot)
{
    const VariableCase cases[] = {
        {"mvForwardAction", &MoveInputs::forwardAction}, {"mvBackwardAction", &MoveInputs::backwardAction},
        {"mvLeftAction", &MoveInputs::leftAction},       {"mvRightAction", &MoveInputs::rightAction},
        {"mvYaw", &MoveInputs::yaw},                     {"mvYawLeftSpeed", &MoveInputs::yawLeftSpeed},
        {"mvYawRightSpeed", &MoveInputs::yawRightSpeed},
    };
    RHXf32 value = 0.25f;
    for (const VariableCase& c : cases)
    {
        Con::evaluate((std::string("$") + c.variable + " = " + std::to_string(value) + ";").c_str());
        EXPECT_FLOAT_EQ(gMoveInputs.*c.slot, value) << c.variable;
        value += 0.25f;
    }
    for (int i = 0; i < MoveInputs::kTriggerCount; ++i)
    {
        Con::evaluate(("$mvTriggerCount" + std::to_string(i) + " = " + std::to_string(i + 3) + ";").c_str());
        EXPECT_EQ(gMoveInputs.triggerCount[i], i + 3);
    }
    EXPECT_STREQ(Con::getVariable("$mvKeyboardTurnSpeedX"), "0.015");
    Con::evaluate("$mvKeyboardTurnSpeedX = 0.5;");
    EXPECT_FLOAT_EQ(gKeyboardTurnSpeedX, 0.5f);
    // The block writes back to the script too.
    gMoveInputs.forwardAction = 2;
    EXPECT_STREQ(Con::getVariable("$mvForwardAction"), "2");
}

TEST_F(MoveInputsTest, clearingZeroesTheMovesButKeepsTriggerCountsAndTheKeyboardTurnSpeed)
{
    MoveInputs& m = gMoveInputs;
    for (RHXf32& v : m.moveValues)
        v = 1;
    m.forwardAction = m.backwardAction = m.leftAction = m.rightAction = 1;
    m.furtherActions[0] = m.furtherActions[1] = 1;
    m.flags[0] = m.flags[1] = 1;
    m.pitch = m.yaw = m.roll = 1;
    m.pitchUpSpeed = m.pitchDownSpeed = m.yawLeftSpeed = m.yawRightSpeed = 1;
    m.rollSpeeds[0] = m.rollSpeeds[1] = 1;
    m.triggerCount[1] = 7;
    gKeyboardTurnSpeedX = 0.5f;

    EXPECT_FALSE(ClearMoveInputs());
    MoveInputs expected;
    expected.triggerCount[1] = 7;
    EXPECT_EQ(std::memcmp(&m, &expected, sizeof m), 0);
    EXPECT_FLOAT_EQ(gKeyboardTurnSpeedX, 0.5f);
}

TEST_F(MoveInputsTest, theGameConnectionsMovesCarryTheBlock)
{
    EXPECT_EQ(&IMoveSource::Get(), &CMoveInputSource::Instance());
    Con::evaluate("$mvForwardAction = 1; $mvLeftAction = 0.5; $mvYaw = 0.25; $mvTriggerCount0 = 1;");
    IMoveSource::Get().SetUp(-1);

    CGameConn connection;
    CMove move;
    ASSERT_TRUE(connection.GatherMove(move));
    CMove expected;
    expected.x = -0.5f;
    expected.y = 1;
    expected.z = -1;
    expected.yawF = 0.25f;
    expected.trigger[0] = 1;
    expected.Quantize();
    EXPECT_EQ(move.axisX, expected.axisX);
    EXPECT_EQ(move.axisY, expected.axisY);
    EXPECT_EQ(move.axisZ, expected.axisZ);
    EXPECT_EQ(move.yaw, expected.yaw);
    EXPECT_EQ(move.trigger[0], 1);
    // The move consumed the yaw and the trigger counts; the actions stay.
    EXPECT_EQ(gMoveInputs.yaw, 0.0f);
    EXPECT_EQ(gMoveInputs.triggerCount[0], 0);
    EXPECT_EQ(gMoveInputs.forwardAction, 1.0f);
    CMoveInputSource::Instance().Immobilise();
    EXPECT_EQ(gMoveInputs.forwardAction, 0.0f);
    EXPECT_EQ(gMoveInputs.moveValues[MoveInputs::kVerticalMove], 0.0f);
}

TEST_F(MoveInputsTest, aDestinationNeedsAControlObject)
{
    SetAutoMoveDestination(5, 6, 7);
    EXPECT_EQ(gAutoMove.active, 0);
    EXPECT_EQ(gAutoMove.arrived, 1);
    Control(0, 0, 0);
    gAutoMove.paused = 1;
    SetAutoMoveDestination(5, 6, 7);
    EXPECT_EQ(gAutoMove.active, 1);
    EXPECT_EQ(gAutoMove.paused, 0);
    EXPECT_EQ(gAutoMove.arrived, 0);
    EXPECT_EQ(gAutoMove.destination.z, 7.0f);
    Release();
}

TEST_F(MoveInputsTest, aDestinationBehindIsApproachedByFixedTurnsThenTheRestAtOnce)
{
    Con::setVariable("$MovementSpeed", "2");
    Control(0, 0, 0);
    SetAutoMoveDestination(0, -100, 0); // straight behind: d = pi, turns positive
    AutoMoveStep();
    EXPECT_FLOAT_EQ(gMoveInputs.yaw, 0.3f);
    EXPECT_EQ(gMoveInputs.forwardAction, 0.0f);
    // The player has turned by what the moves sent, 0.3 short of facing it: the rest at once.
    gMoveInputs.yaw = 0;
    m_player.m_yaw = 3.14159265f - 0.29f;
    gMoveInputs.pitchUpSpeed = 0.5f;
    AutoMoveStep();
    EXPECT_NEAR(gMoveInputs.yaw, 0.29f, 1e-5f);
    EXPECT_FLOAT_EQ(gMoveInputs.pitch, 0.5f);
    EXPECT_FLOAT_EQ(gMoveInputs.forwardAction, 2.0f);
    AutoMoveStep();
    EXPECT_FLOAT_EQ(gMoveInputs.forwardAction, 4.0f);
    EXPECT_EQ(gAutoMove.current.y, 0.0f);
    EXPECT_EQ(gAutoMove.previous.y, 0.0f);
    // To the left (negative turn) by fixed steps too.
    gMoveInputs.yaw = 0;
    m_player.m_yaw = 0;
    SetAutoMoveDestination(-100, 0, 0);
    AutoMoveStep();
    EXPECT_FLOAT_EQ(gMoveInputs.yaw, -0.3f);
    EXPECT_TRUE(gPrinted.empty());
    Release();
}

struct ArrivalCase
{
    RHXf32 x, y;
    const char* speed;
    bool arrives;
};

TEST_F(MoveInputsTest, arrivalIsASquareTestAndASpeedOfZeroArrivesAtOnce)
{
    const RHXf32 R = kDefaultAutoMoveFarRadius;
    const ArrivalCase cases[] = {
        {R, R, "1", true},           // the corner of the square
        {R + 0.01f, 0.001f, "1", false},
        {9, 9, "1", true},
        {11, 0.001f, "1", false},
        {50, 50, "0", true},          // no speed: the walk ends where it stands
        {50, 50, "fast", true},       // not a number: 0
        {50, 50, "", true},
    };
    for (const ArrivalCase& c : cases)
    {
        gPrinted.clear();
        gMoveInputs = MoveInputs{};
        Con::setVariable("$MovementSpeed", c.speed);
        // Facing the destination from the origin.
        Control(0, 0, std::atan2(c.x, c.y));
        SetAutoMoveDestination(c.x, c.y, 0);
        gMoveInputs.triggerCount[0] = 3;
        gMoveInputs.forwardAction = 0.5f;
        AutoMoveStep();
        const std::string label = std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.speed;
        if (c.arrives)
        {
            ASSERT_EQ(gPrinted.size(), 1u) << label;
            EXPECT_EQ(gPrinted[0], "OnReachDestination") << label;
            EXPECT_EQ(gAutoMove.arrived, 1) << label;
            EXPECT_EQ(gAutoMove.active, 0) << label;
            EXPECT_EQ(gAutoMove.destination.x, 0.0f) << label;
            EXPECT_EQ(gMoveInputs.triggerCount[0], 0) << label;
            EXPECT_EQ(gMoveInputs.forwardAction, 0.0f) << label;
            // Arrival ends the walk: further steps do nothing.
            AutoMoveStep();
            EXPECT_EQ(gPrinted.size(), 1u) << label;
        }
        else
        {
            EXPECT_TRUE(gPrinted.empty()) << label;
            EXPECT_EQ(gAutoMove.arrived, 0) << label;
            EXPECT_FLOAT_EQ(gMoveInputs.forwardAction, 1.5f) << label;
        }
    }
    // The near radius applies while the destination's x is 0.
    gPrinted.clear();
    Con::setVariable("$MovementSpeed", "1");
    Control(0, 0, 0);
    SetAutoMoveDestination(0, kDefaultAutoMoveNearRadius + 0.5f, 0);
    AutoMoveStep();
    EXPECT_TRUE(gPrinted.empty());
    SetAutoMoveDestination(0, kDefaultAutoMoveNearRadius, 0);
    AutoMoveStep();
    EXPECT_EQ(gPrinted.size(), 1u);
    Release();
}

TEST_F(MoveInputsTest, theStepDoesNothingWhilePausedOrWithoutAControlPlayer)
{
    Con::setVariable("$MovementSpeed", "1");
    Control(0, 0, 0);
    SetAutoMoveDestination(0, 100, 0);
    gAutoMove.paused = 1;
    AutoMoveStep();
    EXPECT_EQ(gMoveInputs.forwardAction, 0.0f);
    gAutoMove.paused = 0;
    Release();
    AutoMoveStep();
    EXPECT_EQ(gMoveInputs.forwardAction, 0.0f);
    EXPECT_EQ(gAutoMove.active, 1);
    OnStuck();
    ASSERT_EQ(gPrinted.size(), 1u);
    EXPECT_EQ(gPrinted[0], "OnStuck");
}
} // namespace
