// CSceneLighting: the scene lighting run that scripts start. Not built yet: this is the least form
// of the call; the lighting issue replaces it.
#pragma once

#include "Common/Types.h"

class CSceneLighting
{
  public:
    // The flag bits of lightScene.
    static constexpr RHXu32 kForceAlways = 1;
    static constexpr RHXu32 kForceWritable = 2;

    // Starts (or restarts) lighting the mission and calls the script function named callback when
    // done. Not built yet: nothing is lit, so false.
    static bool lightScene(const char* callback, RHXu32 flags);
};
