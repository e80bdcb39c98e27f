// The registration point through which event producers reach the application object.
#include "Platform/GameEvent.h"

namespace
{
GameEventHandler gHandler = nullptr;
}

void SetGameEventHandler(GameEventHandler handler)
{
    gHandler = handler;
}

GameEventHandler GetGameEventHandler()
{
    return gHandler;
}

bool DispatchGameEvent(const CGameEvent* event)
{
    if (gHandler == nullptr)
        return false;
    gHandler(event);
    return true;
}
