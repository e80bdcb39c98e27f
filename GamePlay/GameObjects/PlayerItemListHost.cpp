// CPlayerItemListHost: the one registered host, or the "not available" one.
#include "GamePlay/GameObjects/PlayerItemListHost.h"

namespace
{
CPlayerItemListHost gNotAvailable;
CPlayerItemListHost* gHost = nullptr;
} // namespace

void SetPlayerItemListHost(CPlayerItemListHost* host)
{
    gHost = host;
}

CPlayerItemListHost& GetPlayerItemListHost()
{
    return gHost ? *gHost : gNotAvailable;
}
