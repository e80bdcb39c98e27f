// The city-war state's least form (not built yet).
#include "GamePlay/Common/CityWarState.h"

void CityWarState::Tick() {}

bool CityWarState::CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile)
{
    (void)attacker;
    (void)target;
    hostile = false;
    return false;
}
