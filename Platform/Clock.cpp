// The game clock, the real-time millisecond clock, local calendar time and sleeping.
#include "Platform/Clock.h"

#include <time.h>

#include <cerrno>

namespace
{
RHXu32 gGameTimeMs = 0;
} // namespace

RHXu32 GetGameTimeMs()
{
    return gGameTimeMs;
}

void AdvanceGameTimeMs(RHXu32 milliseconds)
{
    gGameTimeMs += milliseconds;
}

RHXu32 GetRealTimeMs()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const RHXu64 ms = static_cast<RHXu64>(now.tv_sec) * 1000u + static_cast<RHXu64>(now.tv_nsec) / 1000000u;
    return static_cast<RHXu32>(ms);
}

void GetLocalTimeInfo(CLocalTime& out)
{
    LocalTimeFromSeconds(static_cast<RHXi64>(::time(nullptr)), out);
}

void LocalTimeFromSeconds(RHXi64 seconds, CLocalTime& out)
{
    const time_t moment = static_cast<time_t>(seconds);
    tm local{};
    ::localtime_r(&moment, &local);
    out.sec = static_cast<RHXu8>(local.tm_sec);
    out.min = static_cast<RHXu8>(local.tm_min);
    out.hour = static_cast<RHXu8>(local.tm_hour);
    out.month = static_cast<RHXu8>(local.tm_mon);
    out.monthday = static_cast<RHXu8>(local.tm_mday);
    out.weekday = static_cast<RHXu8>(local.tm_wday);
    out.year = static_cast<RHXu16>(local.tm_year);
    out.yearday = static_cast<RHXu16>(local.tm_yday);
    out.isDst = local.tm_isdst > 0 ? 1 : 0;
}

RHXi32 GetCalendarSeconds()
{
    return static_cast<RHXi32>(::time(nullptr));
}

void SleepMs(RHXu32 milliseconds)
{
    timespec wait{static_cast<time_t>(milliseconds / 1000u), static_cast<long>(milliseconds % 1000u) * 1000000L};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
}
