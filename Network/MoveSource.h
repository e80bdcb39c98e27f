// IMoveSource: where the game connection takes the movement input of each move from.
#pragma once

#include "Common/Types.h"

// The bot (its goal, tick and action) and the move input object sit above this library and
// register one source. The default source has no goal and reads the script variables
// "mvRightAction", "mvLeftAction", "mvForwardAction", "mvBackwardAction", "mvYaw",
// "mvYawLeftSpeed", "mvYawRightSpeed" and "mvTriggerCount0".."mvTriggerCount3"; its up, pitch and
// roll inputs (which have no variables) are kept in the source.
class IMoveSource
{
  public:
    struct Input
    {
        RHXf32 right = 0, left = 0, forward = 0, backward = 0, up = 0;
        RHXf32 yaw = 0, pitch = 0, roll = 0;
        RHXf32 yawLeftSpeed = 0, yawRightSpeed = 0;
    };

    virtual ~IMoveSource() = default;

    // Before the input is read: the play control told about the follow object, the bot's goal,
    // tick and action, the operation-window check and the turn towards the facing point.
    virtual void Prepare() {}
    virtual Input Read();
    // The yaw, pitch and roll inputs are used up by a move.
    virtual void ConsumeAngles();
    // The control object cannot move: the bot's goal and action are cleared (nothing here) and the
    // move input is reset.
    virtual void Immobilise();
    virtual RHXi32 GetTriggerCount(RHXi32 index);
    virtual void ClearTriggerCounts();
    // The inputs without script variables.
    virtual void SetUp(RHXf32 up) { m_up = up; }
    virtual void SetPitch(RHXf32 pitch) { m_pitch = pitch; }
    virtual void SetRoll(RHXf32 roll) { m_roll = roll; }

    // The registered source, never null.
    static IMoveSource& Get();
    // Null restores the default source.
    static void Set(IMoveSource* source);

  private:
    RHXf32 m_up = 0, m_pitch = 0, m_roll = 0;
};
