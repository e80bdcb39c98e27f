// The registered lighting host, or the default one (no lighting).
#include "Graphics/Scene/LightingHost.h"

namespace
{
ILightingHost gDefaultHost;
ILightingHost* gHost = nullptr;
} // namespace

ILightingHost& ILightingHost::Get()
{
    return gHost ? *gHost : gDefaultHost;
}

void ILightingHost::Set(ILightingHost* host)
{
    gHost = host;
}
