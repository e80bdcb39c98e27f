// The scene graph's host: the registered one or the default answers.
#include "Graphics/Scene/SceneGraphHost.h"

namespace
{
ISceneGraphHost sDefaultHost;
ISceneGraphHost* sHost = nullptr;
} // namespace

ISceneGraphHost& ISceneGraphHost::Get()
{
    return sHost ? *sHost : sDefaultHost;
}

void ISceneGraphHost::Set(ISceneGraphHost* host)
{
    sHost = host;
}
