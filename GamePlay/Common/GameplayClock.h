// GameplayClock: the millisecond and calendar clocks the gameplay state reads, through one source
// that tests can replace.
#pragma once

#include "Common/Types.h"

// The clocks of the gameplay code: the multimedia millisecond clock (32 bits, wrapping; compare
// stamps by unsigned difference) and calendar seconds since 1970. Main thread only.
class IGameplayClock
{
  public:
    virtual ~IGameplayClock() = default;
    virtual RHXu32 Milliseconds() = 0;
    virtual RHXi64 CalendarSeconds() = 0;
};

namespace GameplayClock
{
// Null returns to the platform's clocks; the source must outlive its registration.
void SetSource(IGameplayClock* source);
RHXu32 Milliseconds();
RHXi64 CalendarSeconds();
} // namespace GameplayClock
