// The move-input block, its script variables and move source, and the automatic move.
#include "GamePlay/GameObjects/MoveInputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

MoveInputs gMoveInputs;
RHXf32 gKeyboardTurnSpeedX = kDefaultKeyboardTurnSpeedX;
AutoMoveState gAutoMove;
RHXf32 gAutoMoveFarRadius = kDefaultAutoMoveFarRadius;
RHXf32 gAutoMoveNearRadius = kDefaultAutoMoveNearRadius;

namespace
{
constexpr RHXf32 kTwoPi = 6.28318530717958647692f;
constexpr RHXf32 kPi = 3.14159265358979323846f;
// Below this "$MovementSpeed" counts as no speed: the walk ends where it stands.
constexpr RHXf32 kNoSpeed = 0.000001f;

RHXu32 RawBits(RHXf32 value)
{
    RHXu32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

Player* ControlPlayer()
{
    CGameConn* connection = GetServerGameConn();
    return connection ? dynamic_cast<Player*>(connection->GetControlObject()) : nullptr;
}
} // namespace

void RegisterMoveVariables()
{
    MoveInputs& m = gMoveInputs;
    Con::bindVariable("mvForwardAction", TypeF32, &m.forwardAction);
    Con::bindVariable("mvBackwardAction", TypeF32, &m.backwardAction);
    Con::bindVariable("mvLeftAction", TypeF32, &m.leftAction);
    Con::bindVariable("mvRightAction", TypeF32, &m.rightAction);
    Con::bindVariable("mvYaw", TypeF32, &m.yaw);
    Con::bindVariable("mvYawLeftSpeed", TypeF32, &m.yawLeftSpeed);
    Con::bindVariable("mvYawRightSpeed", TypeF32, &m.yawRightSpeed);
    for (int i = 0; i < MoveInputs::kTriggerCount; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "mvTriggerCount%d", i);
        Con::bindVariable(name, TypeS32, &m.triggerCount[i]);
    }
    Con::bindVariable("mvKeyboardTurnSpeedX", TypeF32, &gKeyboardTurnSpeedX);
    IMoveSource::Set(&CMoveInputSource::Instance());
}

bool ClearMoveInputs()
{
    MoveInputs& m = gMoveInputs;
    for (RHXf32& value : m.moveValues)
        value = 0;
    m.forwardAction = m.backwardAction = m.leftAction = m.rightAction = 0;
    m.furtherActions[0] = m.furtherActions[1] = 0;
    m.flags[0] = m.flags[1] = 0;
    m.pitch = m.yaw = m.roll = 0;
    m.pitchUpSpeed = m.pitchDownSpeed = m.yawLeftSpeed = m.yawRightSpeed = 0;
    m.rollSpeeds[0] = m.rollSpeeds[1] = 0;
    return false;
}

// ---- The move source ----

IMoveSource::Input CMoveInputSource::Read()
{
    const MoveInputs& m = gMoveInputs;
    Input input;
    input.right = m.rightAction;
    input.left = m.leftAction;
    input.forward = m.forwardAction;
    input.backward = m.backwardAction;
    input.up = m.moveValues[MoveInputs::kVerticalMove];
    input.yaw = m.yaw;
    input.pitch = m.pitch;
    input.roll = m.roll;
    input.yawLeftSpeed = m.yawLeftSpeed;
    input.yawRightSpeed = m.yawRightSpeed;
    return input;
}

void CMoveInputSource::ConsumeAngles()
{
    gMoveInputs.yaw = 0;
    gMoveInputs.pitch = 0;
    gMoveInputs.roll = 0;
}

void CMoveInputSource::Immobilise()
{
    ClearMoveInputs();
}

RHXi32 CMoveInputSource::GetTriggerCount(RHXi32 index)
{
    return index >= 0 && index < MoveInputs::kTriggerCount ? gMoveInputs.triggerCount[index] : 0;
}

void CMoveInputSource::ClearTriggerCounts()
{
    for (RHXi32& count : gMoveInputs.triggerCount)
        count = 0;
}

CMoveInputSource& CMoveInputSource::Instance()
{
    static CMoveInputSource source;
    return source;
}

// ---- The automatic move ----

void SetAutoMoveDestination(RHXf32 x, RHXf32 y, RHXf32 z)
{
    CGameConn* connection = GetServerGameConn();
    if (!connection || !connection->GetControlObject())
        return;
    gAutoMove.destination = CPoint3F{x, y, z};
    gAutoMove.active = 1;
    gAutoMove.paused = 0;
    gAutoMove.arrived = 0;
}

void AutoMoveStep()
{
    AutoMoveState& state = gAutoMove;
    if (!state.active || state.paused)
        return;
    Player* player = ControlPlayer();
    if (!player)
        return;
    state.current = player->GetPosition();

    const RHXf32 dx = state.destination.x - state.current.x;
    const RHXf32 dy = state.destination.y - state.current.y;
    RHXf32 heading = player->m_yaw;
    if (!std::isfinite(heading))
        heading = 0;
    while (heading > kTwoPi)
        heading -= kTwoPi;
    while (heading < -kTwoPi)
        heading += kTwoPi;

    RHXf32 turn = std::atan2(dx, dy) - heading;
    if (turn < 0)
        turn += kTwoPi;
    else if (turn >= kTwoPi)
        turn -= kTwoPi;
    if (turn > kPi)
        turn -= kTwoPi;
    else if (turn < -kPi)
        turn += kTwoPi;

    MoveInputs& m = gMoveInputs;
    if (std::fabs(turn) >= kAutoMoveAlignAngle)
    {
        m.yaw += turn >= 0 ? kAutoMoveTurnStep : -kAutoMoveTurnStep;
        return;
    }

    m.yaw += turn;
    m.pitch += m.pitchUpSpeed - m.pitchDownSpeed;
    // Text that is not a number reads as 0, like an unset variable: the walk ends here.
    const char* text = Con::getVariable("$MovementSpeed");
    const RHXf32 speed = text ? static_cast<RHXf32>(std::strtod(text, nullptr)) : 0.0f;
    const bool far = RawBits(state.destination.x) != 0 || state.savedTriggerCount[MoveInputs::kTriggerCount - 1] != 0;
    const RHXf32 radius = far ? gAutoMoveFarRadius : gAutoMoveNearRadius;
    if (std::fabs(dy) <= radius && std::fabs(dx) <= radius)
        OnReachDestination();
    else if (!(std::fabs(speed) >= kNoSpeed))
        OnReachDestination();
    else
        m.forwardAction += speed;
    state.previous = state.current;
}

void OnReachDestination()
{
    Con::printf("OnReachDestination");
    ClearMoveInputs();
    for (int i = 0; i < MoveInputs::kTriggerCount; ++i)
        gMoveInputs.triggerCount[i] = gAutoMove.savedTriggerCount[i];
    gAutoMove.arrived = 1;
    gAutoMove.active = 0;
    gAutoMove.destination.x = 0;
}

void OnStuck()
{
    Con::printf("OnStuck");
}

void ResetAutoMove()
{
    gAutoMove = AutoMoveState{};
}
