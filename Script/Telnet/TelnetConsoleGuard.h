// Password checks shared by the telnet console and the telnet debugger: whole, constant-time
// comparison, a growing delay for the next attempt from an address that keeps failing, and the
// clock and settings of their connection limits.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Passwords are kept whole up to the length of a line that can carry them.
constexpr std::size_t kMaxTelnetPassword = 511;

// Copies at most kMaxTelnetPassword characters and a terminating zero.
void CopyTelnetPassword(char (&destination)[kMaxTelnetPassword + 1], const char* source);
// True only when the typed line equals the whole password. The time taken depends on neither
// text's contents. An empty password matches nothing.
bool TelnetPasswordMatches(const char* typed, const char* password);

// Failed logins by IPv4 address (the four bytes as one word). After the n-th failure in a row,
// input from that address is not read again until kFirstDelayMs << (n - 1) has passed (at most
// kMaxDelayMs); a record is forgotten kForgetMs after its last failure or at a success.
class CTelnetLoginGuard
{
  public:
    static constexpr RHXu32 kFirstDelayMs = 1000;
    static constexpr RHXu32 kMaxDelayMs = 30000;
    static constexpr RHXu32 kForgetMs = 10 * 60 * 1000;
    // Addresses tracked at once; the oldest record makes room for a new one.
    static constexpr std::size_t kTrackedAddresses = 64;

    // The time from which input of the address may be read; now when it is not delayed.
    RHXu32 ReadAllowedFrom(RHXu32 address, RHXu32 now) const;
    // Records a failure at now; returns the time from which the address may be read again.
    RHXu32 RecordFailure(RHXu32 address, RHXu32 now);
    void RecordSuccess(RHXu32 address);

  private:
    struct Record
    {
        RHXu32 address;
        RHXu32 failures; // 0: the slot is free
        RHXu32 lastFailure;
        RHXu32 readAllowedFrom;
    };
    Record m_records[kTrackedAddresses] = {};
};

// Whether the stamp lies after now, for 32-bit millisecond stamps that wrap.
inline bool TelnetTimeIsAfter(RHXu32 stamp, RHXu32 now)
{
    return static_cast<RHXi32>(stamp - now) > 0;
}

// The millisecond clock of the telnet services' delays and time-outs: the real-time clock unless a
// test sets another (null restores it).
using TelnetTimeSource = RHXu32 (*)();
void SetTelnetTimeSource(TelnetTimeSource source);
RHXu32 TelnetNow();

// Defaults of the settings $Config::TelnetMaxClients (console connections at once; the next one is
// refused with a line), $Config::TelnetIdleSeconds (a logged-in client that sends nothing for this
// long is closed) and $Config::TelnetLoginSeconds (the same before the password is given).
constexpr RHXi32 kDefaultTelnetMaxClients = 4;
constexpr RHXi32 kDefaultTelnetIdleSeconds = 600;
constexpr RHXi32 kDefaultTelnetLoginSeconds = 30;
// The settings in force (a setting that is unset, not a number or below 1 gives its default).
RHXi32 TelnetMaxClients();
// Whether a client that last sent bytes at lastInput has been idle too long at now.
bool TelnetClientIdleTooLong(bool loggedIn, RHXu32 lastInput, RHXu32 now);
