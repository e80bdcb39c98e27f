// The move inputs the moves are built from, their script variables, and the automatic move that
// walks the control player to a destination through the same inputs.
#pragma once

#include "Math/Point.h"
#include "Network/MoveSource.h"

// The one block of move inputs. The movement keys and the interface scripts write it through the
// script variables RegisterMoveVariables binds; the game connection reads it through the move
// source (CMoveInputSource) and resets what a move consumed. Main thread only.
struct MoveInputs
{
    static constexpr int kMoveValueCount = 6;
    // The vertical move among the further move values (the controlling bot writes it).
    static constexpr int kVerticalMove = 2;
    static constexpr int kTriggerCount = 4;

    RHXf32 moveValues[kMoveValueCount] = {};
    RHXf32 forwardAction = 0;
    RHXf32 backwardAction = 0;
    RHXf32 furtherActions[2] = {};
    RHXf32 leftAction = 0;
    RHXf32 rightAction = 0;
    RHXu8 flags[2] = {};
    RHXf32 pitch = 0;
    RHXf32 yaw = 0;
    RHXf32 roll = 0;
    RHXf32 pitchUpSpeed = 0;
    RHXf32 pitchDownSpeed = 0;
    RHXf32 yawLeftSpeed = 0;
    RHXf32 yawRightSpeed = 0;
    RHXf32 rollSpeeds[2] = {};
    RHXi32 triggerCount[kTriggerCount] = {};
};

extern MoveInputs gMoveInputs;
// "mvKeyboardTurnSpeedX": the turn per key step of the keyboard bindings.
extern RHXf32 gKeyboardTurnSpeedX;
constexpr RHXf32 kDefaultKeyboardTurnSpeedX = 0.015f;

// Binds "mvForwardAction", "mvBackwardAction", "mvLeftAction", "mvRightAction", "mvYaw",
// "mvYawLeftSpeed", "mvYawRightSpeed", "mvTriggerCount0".."mvTriggerCount3" and
// "mvKeyboardTurnSpeedX" to the block, and makes the block the game connection's move source.
// The start-up calls it once, before the start-up script runs.
void RegisterMoveVariables();

// Zeroes the further move values, the six actions, the two flag bytes, and pitch, yaw and roll
// with their six speeds; the trigger counts and "mvKeyboardTurnSpeedX" stay. Always false.
bool ClearMoveInputs();

// The move source over the block: what CGameConn::GatherMove reads for each move.
class CMoveInputSource : public IMoveSource
{
  public:
    Input Read() override;
    void ConsumeAngles() override;
    void Immobilise() override;
    RHXi32 GetTriggerCount(RHXi32 index) override;
    void ClearTriggerCounts() override;
    void SetUp(RHXf32 up) override { gMoveInputs.moveValues[MoveInputs::kVerticalMove] = up; }
    void SetPitch(RHXf32 pitch) override { gMoveInputs.pitch = pitch; }
    void SetRoll(RHXf32 roll) override { gMoveInputs.roll = roll; }

    // The source RegisterMoveVariables registers.
    static CMoveInputSource& Instance();
};

// ---- The automatic move ----

struct AutoMoveState
{
    RHXu8 active = 0;
    RHXu8 paused = 0;
    RHXi32 arrived = 1;
    CPoint3F destination{0, 0, 0};
    CPoint3F current{0, 0, 0};
    CPoint3F previous{0, 0, 0};
    // The second set of trigger counts that arrival copies back into the block (never written
    // elsewhere, so always 0).
    RHXi32 savedTriggerCount[MoveInputs::kTriggerCount] = {};
};

extern AutoMoveState gAutoMove;

// The turn of one step while the destination lies outside kAutoMoveAlignAngle (radians).
constexpr RHXf32 kAutoMoveTurnStep = 0.3f;
constexpr RHXf32 kAutoMoveAlignAngle = 0.3f;
// Half the side of the square around the destination that counts as arrival: the far radius
// while the destination's raw x or the saved trigger count is not 0, the near one otherwise.
extern RHXf32 gAutoMoveFarRadius;
extern RHXf32 gAutoMoveNearRadius;
constexpr RHXf32 kDefaultAutoMoveFarRadius = 10.0f;
constexpr RHXf32 kDefaultAutoMoveNearRadius = 4.0f;

// Needs the game connection's control object (nothing happens without one): sets the
// destination, active, clears paused and arrived.
void SetAutoMoveDestination(RHXf32 x, RHXf32 y, RHXf32 z);
// One step toward the destination: turns the control player, pushes the forward action by
// "$MovementSpeed" or arrives. The client update calls it once per time event; it measures from
// the control player's position at the start of the step, and does nothing while no destination is
// active or paused is set, or when the control object is not a Player.
void AutoMoveStep();
// Arrival: prints "OnReachDestination", clears the move inputs and the trigger counts, sets
// arrived, clears active and zeroes the destination's x.
void OnReachDestination();
// Prints "OnStuck".
void OnStuck();
// Back to the start-up state (a new world entry, tests).
void ResetAutoMove();
