// One move of the control object: a plain record copied by value, 112 bytes in the demo file. The
// moves issue adds its quantising and its wire form; the fields are listed here so that the move
// queue can hand consecutive records to the control object.
#pragma once

#include "Common/Types.h"

struct CMove
{
    RHXu32 axisX = 16, axisY = 16, axisZ = 16; // quantised translation inputs 0..32, 16 is none
    RHXu32 yaw = 0, pitch = 0, roll = 0;       // quantised angles (16 bits each)
    RHXf32 x = 0, y = 0, z = 0;                // translation inputs -1..1
    RHXf32 yawF = 0, pitchF = 0, rollF = 0;    // angle inputs in radians
    RHXu32 id = 0;
    RHXu32 sendCount = 0;
    RHXu8 action = 0;
    RHXu8 trigger[4] = {0, 0, 0, 0};
    RHXu32 value7 = 0;
    RHXu8 valuesAbsent = 0;
    RHXu32 values[6] = {0, 0, 0, 0, 0, 0};
    RHXu32 value4 = 0;
    RHXu32 value32 = 0;
    RHXu8 byteValue = 0;
    RHXu8 flag = 0;
    RHXu32 lastValue = 0;
};
