// The shell's millisecond tick count: the real-time clock unless a test replaced it.
#include "Client/ClientClock.h"

#include "Platform/Clock.h"

namespace
{
RHXu32 (*gTickSource)() = nullptr;
}

RHXu32 ClientTickCount()
{
    return gTickSource ? gTickSource() : GetRealTimeMs();
}

void SetClientTickSource(RHXu32 (*source)())
{
    gTickSource = source;
}
