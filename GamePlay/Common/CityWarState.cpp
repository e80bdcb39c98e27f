// The city-war state's least form (not built yet).
#include "GamePlay/Common/CityWarState.h"

namespace
{
RHXi32 gPhase = 0;
} // namespace

void CityWarState::SetPhase(RHXi32 phase)
{
    gPhase = phase;
}

RHXi32 CityWarState::GetPhase()
{
    return gPhase;
}

void CityWarState::Tick() {}

bool CityWarState::CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile)
{
    (void)attacker;
    (void)target;
    hostile = false;
    return false;
}
