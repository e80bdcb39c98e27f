// The in-game clock (day of week, hour, minute, second) that the map server sets. Not built yet:
// this is the least form the client update calls; the gameplay state issue replaces it.
#pragma once

#include "Common/Types.h"

class CGameClock
{
  public:
    // Adds the elapsed real milliseconds of a time event. Not built yet: nothing happens.
    static void Advance(RHXu32 elapsedMs);
};
