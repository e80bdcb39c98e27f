// The world's clock: set by the map server, advanced by the time events.
#include "GamePlay/Common/GameClock.h"

#include <cstdio>

CGameClock g_GameClock;

namespace
{
constexpr RHXi32 kLastSecond = 59;
constexpr RHXi32 kLastMinute = 59;
constexpr RHXi32 kLastHour = 23;
constexpr RHXi32 kLastDay = 6;
} // namespace

void CGameClock::Set(RHXi32 dayOfWeek, RHXi32 hour, RHXi32 minute, RHXi32 second)
{
    m_dayOfWeek = dayOfWeek;
    m_hour = hour;
    m_minute = minute;
    m_second = second;
}

void CGameClock::Advance(RHXu32 elapsedUnits)
{
    // The caller clamps the step to a second's worth; the clamp here keeps the sum in range for
    // any caller.
    const RHXu32 step = elapsedUnits > static_cast<RHXu32>(kUnitsPerSecond) ? kUnitsPerSecond : elapsedUnits;
    m_units += static_cast<RHXi32>(step);
    if (m_units > kUnitsPerSecond)
    {
        ++m_second;
        m_units = 0;
    }
    if (m_second > kLastSecond)
    {
        ++m_minute;
        m_second = 0;
    }
    if (m_minute > kLastMinute)
    {
        ++m_hour;
        m_minute = 0;
    }
    if (m_hour > kLastHour)
    {
        ++m_dayOfWeek;
        m_hour = 0;
    }
    if (m_dayOfWeek > kLastDay)
        m_dayOfWeek = 0;
}

void CGameClock::FormatMapText(char* buffer, std::size_t size) const
{
    if (buffer && size)
        std::snprintf(buffer, size, "GMT %d:%d:%d", m_hour, m_minute, m_second);
}
