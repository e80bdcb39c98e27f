// The registered camera and world render of the game views, and the default without a world.
#include "UI/GameView/GameViewWorld.h"

namespace
{
IGameViewWorld gDefaultWorld;
IGameViewWorld* gWorld = &gDefaultWorld;
} // namespace

IGameViewWorld& IGameViewWorld::Get()
{
    return *gWorld;
}

void IGameViewWorld::Set(IGameViewWorld* world)
{
    gWorld = world ? world : &gDefaultWorld;
}
