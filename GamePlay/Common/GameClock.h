// CGameClock: the world's clock of day of the week, hour, minute and second, set by the map
// server when it accepts the connection and advanced by the client on every time event.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Main thread only. A second passes only once more than a full second of units has gathered, and
// at most one per advance, so the clock runs slightly slow; each connection sets it again.
class CGameClock
{
  public:
    // Units of the sub-second accumulator that make a second.
    static constexpr RHXi32 kUnitsPerSecond = 1024;

    // The map server's clock; units keep their value. A second of 60 or more (the acceptance adds
    // 10 to the server's second) is carried by the next advance as one minute, the excess dropped.
    void Set(RHXi32 dayOfWeek, RHXi32 hour, RHXi32 minute, RHXi32 second);
    // Adds the elapsed milliseconds of a time event (the client update passes at most 1024).
    void Advance(RHXu32 elapsedUnits);

    RHXi32 GetDayOfWeek() const { return m_dayOfWeek; }
    RHXi32 GetHour() const { return m_hour; }
    RHXi32 GetMinute() const { return m_minute; }
    RHXi32 GetSecond() const { return m_second; }
    RHXi32 GetUnits() const { return m_units; }
    // The map view's text, "GMT hour:minute:second" without leading zeros, cut to the buffer.
    void FormatMapText(char* buffer, std::size_t size) const;

  private:
    RHXi32 m_dayOfWeek = 0;
    RHXi32 m_hour = 0;
    RHXi32 m_minute = 0;
    RHXi32 m_second = 0;
    RHXi32 m_units = 0;
};

extern CGameClock g_GameClock;
