// Password checks and failure delays of the telnet services.
#include "Script/Telnet/TelnetConsoleGuard.h"

#include <cstdlib>
#include <cstring>

#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"

namespace
{
TelnetTimeSource gTimeSource = GetRealTimeMs;

// A whole-number setting, or its default when unset, not a number or below 1.
RHXi32 IntegerSetting(const char* name, RHXi32 defaultValue)
{
    const char* text = Con::readVariable(name);
    if (text == nullptr || text[0] == '\0')
        return defaultValue;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 1 || value > 0x7FFFFFFF / 1000)
        return defaultValue;
    return static_cast<RHXi32>(value);
}
} // namespace

void SetTelnetTimeSource(TelnetTimeSource source)
{
    gTimeSource = source != nullptr ? source : GetRealTimeMs;
}

RHXu32 TelnetNow()
{
    return gTimeSource();
}

RHXi32 TelnetMaxClients()
{
    return IntegerSetting("$Config::TelnetMaxClients", kDefaultTelnetMaxClients);
}

bool TelnetClientIdleTooLong(bool loggedIn, RHXu32 lastInput, RHXu32 now)
{
    const RHXi32 seconds = loggedIn ? IntegerSetting("$Config::TelnetIdleSeconds", kDefaultTelnetIdleSeconds)
                                    : IntegerSetting("$Config::TelnetLoginSeconds", kDefaultTelnetLoginSeconds);
    return now - lastInput >= static_cast<RHXu32>(seconds) * 1000u;
}

void CopyTelnetPassword(char (&destination)[kMaxTelnetPassword + 1], const char* source)
{
    std::strncpy(destination, source != nullptr ? source : "", kMaxTelnetPassword);
    destination[kMaxTelnetPassword] = '\0';
}

bool TelnetPasswordMatches(const char* typed, const char* password)
{
    // Every byte position up to the longest possible password is visited for both texts, and
    // differences are gathered without early exit, so the time tells nothing about the texts.
    RHXu32 difference = 0;
    bool typedEnded = false;
    bool passwordEnded = false;
    for (std::size_t i = 0; i <= kMaxTelnetPassword; ++i)
    {
        const RHXu8 a = typedEnded ? 0 : static_cast<RHXu8>(typed[i]);
        const RHXu8 b = passwordEnded ? 0 : static_cast<RHXu8>(password[i]);
        difference |= static_cast<RHXu32>(a ^ b);
        typedEnded = typedEnded || a == 0;
        passwordEnded = passwordEnded || b == 0;
    }
    // A typed line longer than any password never matches.
    if (!typedEnded)
        difference |= 1;
    return difference == 0 && password[0] != '\0';
}

RHXu32 CTelnetLoginGuard::ReadAllowedFrom(RHXu32 address, RHXu32 now) const
{
    for (const Record& record : m_records)
    {
        if (record.failures != 0 && record.address == address && TelnetTimeIsAfter(record.readAllowedFrom, now))
            return record.readAllowedFrom;
    }
    return now;
}

RHXu32 CTelnetLoginGuard::RecordFailure(RHXu32 address, RHXu32 now)
{
    Record* slot = nullptr;
    Record* free = nullptr;
    Record* oldest = &m_records[0];
    for (Record& record : m_records)
    {
        if (record.failures != 0 && now - record.lastFailure >= kForgetMs)
            record.failures = 0;
        if (record.failures != 0 && record.address == address)
            slot = &record;
        if (record.failures == 0 && free == nullptr)
            free = &record;
        if (now - record.lastFailure > now - oldest->lastFailure)
            oldest = &record;
    }
    if (slot == nullptr)
    {
        slot = free != nullptr ? free : oldest;
        *slot = Record{address, 0, now, now};
    }
    ++slot->failures;
    slot->lastFailure = now;
    const RHXu32 shift = slot->failures - 1 < 5 ? slot->failures - 1 : 5;
    RHXu32 delay = kFirstDelayMs << shift;
    if (delay > kMaxDelayMs)
        delay = kMaxDelayMs;
    slot->readAllowedFrom = now + delay;
    return slot->readAllowedFrom;
}

void CTelnetLoginGuard::RecordSuccess(RHXu32 address)
{
    for (Record& record : m_records)
        if (record.failures != 0 && record.address == address)
            record.failures = 0;
}
