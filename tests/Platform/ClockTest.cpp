// The game clock, the real-time clock, local calendar time and sleeping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Platform/Clock.h"

namespace
{
// Runs a test in a fixed time zone and puts the previous one back.
class ScopedTimeZone
{
  public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    bool m_had = false;
    std::string m_old;
};
} // namespace

TEST(GameClock, advancesOnlyWhenToldAndWrapsAt32Bits)
{
    const RHXu32 start = GetGameTimeMs();
    EXPECT_EQ(GetGameTimeMs(), start);
    AdvanceGameTimeMs(1024);
    AdvanceGameTimeMs(30);
    EXPECT_EQ(GetGameTimeMs(), start + 1054);
    AdvanceGameTimeMs(0xFFFFFFFFu - GetGameTimeMs());
    EXPECT_EQ(GetGameTimeMs(), 0xFFFFFFFFu);
    AdvanceGameTimeMs(2);
    EXPECT_EQ(GetGameTimeMs(), 1u);
}

TEST(RealTimeClock, isMonotonicAndFollowsSleeps)
{
    const RHXu32 before = GetRealTimeMs();
    SleepMs(30);
    const RHXu32 elapsed = GetRealTimeMs() - before; // unsigned difference survives the wrap
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(LocalTime, fillsEveryFieldFromTheCalendar)
{
    ScopedTimeZone zone("UTC");
    struct Case
    {
        RHXi64 seconds;
        CLocalTime expected;
    };
    const Case cases[] = {
        // 2026-01-02 03:04:05 UTC, a Friday.
        {1767323045, {5, 4, 3, 0, 2, 5, 126, 1, 0}},
        // 2025-12-31 23:59:59, a Wednesday: day of the year 364.
        {1767225599, {59, 59, 23, 11, 31, 3, 125, 364, 0}},
        // 2024-12-31 12:00:00 in a leap year: day 365.
        {1735646400, {0, 0, 12, 11, 31, 2, 124, 365, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        CLocalTime t{};
        LocalTimeFromSeconds(c.seconds, t);
        EXPECT_EQ(t.sec, c.expected.sec);
        EXPECT_EQ(t.min, c.expected.min);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.monthday, c.expected.monthday);
        EXPECT_EQ(t.weekday, c.expected.weekday);
        EXPECT_EQ(t.year, c.expected.year);
        EXPECT_EQ(t.yearday, c.expected.yearday);
        EXPECT_EQ(t.isDst, c.expected.isDst);
    }
}

TEST(LocalTime, followsTheLocalZoneAndItsDaylightSaving)
{
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    CLocalTime t{};
    LocalTimeFromSeconds(1751371200, t); // 2025-07-01 12:00:00 UTC
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.isDst, 1);
}

TEST(LocalTime, nowMatchesTheCalendarSeconds)
{
    const RHXi32 seconds = GetCalendarSeconds();
    EXPECT_LE(std::abs(static_cast<long>(seconds) - static_cast<long>(std::time(nullptr))), 1);
    CLocalTime now{}, expected{};
    GetLocalTimeInfo(now);
    LocalTimeFromSeconds(GetCalendarSeconds(), expected);
    EXPECT_EQ(now.year, expected.year);
    EXPECT_EQ(now.yearday, expected.yearday);
}
