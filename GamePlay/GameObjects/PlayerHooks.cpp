// CPlayerGameplayHost: the one registered host, or the "not available" one.
#include "GamePlay/GameObjects/PlayerHooks.h"

namespace
{
CPlayerGameplayHost gNotAvailable;
CPlayerGameplayHost* gHost = nullptr;
} // namespace

void SetPlayerGameplayHost(CPlayerGameplayHost* host)
{
    gHost = host;
}

CPlayerGameplayHost& GetPlayerGameplayHost()
{
    return gHost ? *gHost : gNotAvailable;
}
