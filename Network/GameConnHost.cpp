// The registered game-connection host and the default one.
#include "Network/GameConnHost.h"

namespace
{
IGameConnHost gDefaultHost;
IGameConnHost* gHost = &gDefaultHost;
} // namespace

IGameConnHost& IGameConnHost::Get()
{
    return *gHost;
}

void IGameConnHost::Set(IGameConnHost* host)
{
    gHost = host ? host : &gDefaultHost;
}
