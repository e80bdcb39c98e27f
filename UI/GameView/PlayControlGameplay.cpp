// The play control's reach to the gameplay services: the registered one, or the default that has
// none of them.
#include "UI/GameView/PlayControlGameplay.h"

namespace
{
IPlayControlGameplay gNoGameplay;
IPlayControlGameplay* gGameplay = &gNoGameplay;
} // namespace

IPlayControlGameplay& IPlayControlGameplay::Get()
{
    return *gGameplay;
}

void IPlayControlGameplay::Set(IPlayControlGameplay* gameplay)
{
    gGameplay = gameplay ? gameplay : &gNoGameplay;
}
