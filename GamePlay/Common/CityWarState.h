// The legion city-war countdowns and hostility. Not built yet: this is the least form the client
// update and the attack checks call (only the phase is kept); the city-war issue replaces it.
#pragma once

#include "Common/Types.h"

class CGameObject;

class CityWarState
{
  public:
    // The phase of the war in the player's city; 0 stops it (a map transfer does). The countdowns
    // that the phase drives are not built yet: only the value is kept.
    static void SetPhase(RHXi32 phase);
    static RHXi32 GetPhase();
    // Posts the countdown messages that are due. Not built yet: nothing happens.
    static void Tick();
    // Whether the war decides if attacker and target are enemies (the decision in hostile). Not
    // built yet: the war never decides (false, hostile false).
    static bool CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile);
};
