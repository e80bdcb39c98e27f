// The legion windows' script functions: legion life, members and appointments, note, logo, bank,
// the city-war defence list, the name checks, and the queries the windows decide their buttons by.
#pragma once

#include "Common/Types.h"

// The legion name test of the creation window: 0 acceptable, 1 empty, 2 refused.
RHXi32 CheckLegionName(const char* text);

// Registers them (RegisterGameplayFunctions calls it).
void RegisterLegionFunctions();
