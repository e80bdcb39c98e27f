// GameplayClock: the gameplay code's clocks, the platform's unless a test installed its own.
#include "GamePlay/Common/GameplayClock.h"

#include "Platform/Clock.h"

namespace
{
IGameplayClock* gSource = nullptr;
} // namespace

namespace GameplayClock
{
void SetSource(IGameplayClock* source)
{
    gSource = source;
}

RHXu32 Milliseconds()
{
    return gSource ? gSource->Milliseconds() : GetRealTimeMs();
}

RHXi64 CalendarSeconds()
{
    return gSource ? gSource->CalendarSeconds() : static_cast<RHXi64>(GetCalendarSeconds());
}
} // namespace GameplayClock
