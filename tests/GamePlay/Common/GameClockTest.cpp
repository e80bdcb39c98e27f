// The world clock: units gather to a second just above 1024, seconds carry into minutes, hours and
// the day of the week, a set second of 60 or more is carried by the next advance, and the map
// view's text; the connection host sets the clock as the map server's acceptance gives it.
#include <gtest/gtest.h>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameClock.h"
#include "GamePlay/Common/GameplayHosts.h"

namespace
{
struct Time
{
    RHXi32 day, hour, minute, second, units;
};

Time Read(const CGameClock& clock)
{
    return {clock.GetDayOfWeek(), clock.GetHour(), clock.GetMinute(), clock.GetSecond(), clock.GetUnits()};
}

void ExpectTime(const CGameClock& clock, const Time& expected)
{
    const Time t = Read(clock);
    EXPECT_EQ(t.day, expected.day);
    EXPECT_EQ(t.hour, expected.hour);
    EXPECT_EQ(t.minute, expected.minute);
    EXPECT_EQ(t.second, expected.second);
    EXPECT_EQ(t.units, expected.units);
}

// Sets the clock to the time with its units gathered to the given count (units only rise by
// advancing, and an advance that passes 1024 makes a second).
CGameClock ClockAt(const Time& t)
{
    CGameClock clock;
    clock.Set(t.day, t.hour, t.minute, t.second);
    if (t.units)
        clock.Advance(static_cast<RHXu32>(t.units));
    return clock;
}
} // namespace

TEST(GameClock, eachAdvanceFollowsTheFiveSteps)
{
    struct Case
    {
        const char* what;
        Time start;
        RHXu32 elapsed;
        Time expected;
    };
    const Case cases[] = {
        {"1000 + 24 units make no second", {0, 9, 30, 0, 1000}, 24, {0, 9, 30, 0, 1024}},
        {"1024 + 1 makes one", {0, 9, 30, 0, 1024}, 1, {0, 9, 30, 1, 0}},
        {"1000 + 1024 adds one second only", {0, 9, 30, 0, 1000}, 1024, {0, 9, 30, 1, 0}},
        {"second 59 carries into the minute", {2, 9, 30, 59, 1000}, 100, {2, 9, 31, 0, 0}},
        {"minute 59 carries into the hour", {2, 9, 59, 59, 1000}, 100, {2, 10, 0, 0, 0}},
        {"23:59:59 on day 6 becomes day 0", {6, 23, 59, 59, 1000}, 100, {0, 0, 0, 0, 0}},
        {"23:59:59 on day 3 becomes day 4", {3, 23, 59, 59, 1000}, 100, {4, 0, 0, 0, 0}},
        {"a set second of 65 is one more minute", {1, 9, 30, 65, 0}, 1, {1, 9, 31, 0, 1}},
        {"a set second of 75 at 23:59 is the next day", {1, 23, 59, 75, 0}, 1, {2, 0, 0, 0, 1}},
        {"no time, no change", {1, 9, 30, 5, 10}, 0, {1, 9, 30, 5, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGameClock clock = ClockAt(c.start);
        ASSERT_EQ(clock.GetUnits(), c.start.units);
        clock.Advance(c.elapsed);
        ExpectTime(clock, c.expected);
    }
}

TEST(GameClock, setKeepsTheUnitsAndTheConnectionHostSetsTheOneClock)
{
    CGameClock clock = ClockAt({0, 0, 0, 0, 500});
    clock.Set(3, 12, 5, 50);
    ExpectTime(clock, {3, 12, 5, 50, 500});

    // The acceptance's second 50 arrives as 60 (the handshake adds 10): the next advance makes it
    // second 0 of the next minute.
    CGameplayConnHost host(GetClientGameplayState());
    host.SetGameClock(3, 12, 5, 50 + 10);
    EXPECT_EQ(g_GameClock.GetSecond(), 60);
    g_GameClock.Advance(1);
    EXPECT_EQ(g_GameClock.GetDayOfWeek(), 3);
    EXPECT_EQ(g_GameClock.GetHour(), 12);
    EXPECT_EQ(g_GameClock.GetMinute(), 6);
    EXPECT_EQ(g_GameClock.GetSecond(), 0);
}

TEST(GameClock, theMapTextShowsHourMinuteAndSecondWithoutLeadingZeros)
{
    CGameClock clock;
    clock.Set(0, 9, 5, 7);
    char text[32];
    clock.FormatMapText(text, sizeof text);
    EXPECT_STREQ(text, "GMT 9:5:7");
    clock.Set(0, 23, 59, 58);
    clock.FormatMapText(text, sizeof text);
    EXPECT_STREQ(text, "GMT 23:59:58");
    char small[6];
    clock.FormatMapText(small, sizeof small);
    EXPECT_STREQ(small, "GMT 2");
}
