// The legion city-war countdowns and hostility. Not built yet: this is the least form the client
// update and the attack checks call; the city-war issue replaces it.
#pragma once

class CGameObject;

class CityWarState
{
  public:
    // Posts the countdown messages that are due. Not built yet: nothing happens.
    static void Tick();
    // Whether the war decides if attacker and target are enemies (the decision in hostile). Not
    // built yet: the war never decides (false, hostile false).
    static bool CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile);
};
