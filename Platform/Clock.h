// The game clock, the real-time millisecond clock, local calendar time and sleeping.
#pragma once

#include "Common/Types.h"

// The local calendar time, field by field as the rest of the system reads it.
struct CLocalTime
{
    RHXu8 sec;      // 0-60
    RHXu8 min;      // 0-59
    RHXu8 hour;     // 0-23
    RHXu8 month;    // 0-11
    RHXu8 monthday; // 1-31
    RHXu8 weekday;  // 0-6, 0 is Sunday
    RHXu16 year;    // years since 1900
    RHXu16 yearday; // 0-365
    RHXu8 isDst;    // daylight-saving time in force
};

// Milliseconds of game time: 0 at start, moved only by AdvanceGameTimeMs; wraps at 2^32.
// Main thread only.
RHXu32 GetGameTimeMs();
// Adds to the game clock; the time event calls it once with its clamped elapsed time.
void AdvanceGameTimeMs(RHXu32 milliseconds);

// The monotonic clock in milliseconds, cut to 32 bits: it wraps after about 49.7 days, so
// callers compare stamps by unsigned difference. Any thread.
RHXu32 GetRealTimeMs();

// Fills the record from the current local time.
void GetLocalTimeInfo(CLocalTime& out);
// Fills the record with the local time of a moment given in seconds since 1970-01-01 UTC.
void LocalTimeFromSeconds(RHXi64 seconds, CLocalTime& out);
// Seconds since 1970-01-01 UTC.
RHXi32 GetCalendarSeconds();

// Suspends the calling thread.
void SleepMs(RHXu32 milliseconds);
