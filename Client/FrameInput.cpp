// The loop's input step until the main window exists.
#include "Client/FrameInput.h"

#include "Platform/Clock.h"
#include "Platform/GameEvent.h"
#include "Platform/Process.h"

namespace
{
FrameInputProducer gProducer = nullptr;
}

void SetFrameInputProducer(FrameInputProducer producer)
{
    gProducer = producer;
}

void ProcessFrameInput()
{
    if (TakeQuitRequest(nullptr))
    {
        const CGameEvent quit{GameEventQuit, sizeof(CGameEvent)};
        DispatchGameEvent(&quit);
    }
    SleepMs(1);
    if (gProducer)
        gProducer();
}
