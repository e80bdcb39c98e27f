// The argument rules of the gameplay script functions: every argument arrives as text.
#pragma once

#include <cctype>
#include <cstdint>
#include <strings.h>

#include "Common/Types.h"

namespace ScriptArguments
{
// The number at the start of the text: blanks skipped, an optional sign, then decimal digits (0
// when there are none). A value beyond 32 bits is held at the nearest end of the unsigned range
// (-4294967295 .. 4294967295), so callers may take it as a signed or an unsigned 32-bit value.
inline RHXi64 Wide(const char* text)
{
    constexpr RHXi64 kLimit = 0xFFFFFFFFll;
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    RHXi64 value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        if (value < kLimit)
            value = value * 10 + (*text - '0');
    if (value > kLimit)
        value = kLimit;
    return negative ? -value : value;
}

// The number as a signed 32-bit value (held at the ends of that range).
inline RHXi32 Int(const char* text)
{
    const RHXi64 value = Wide(text);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<RHXi32>(value);
}

// The number as an unsigned 32-bit value, carried in the signed field the requests send
// ("4294967295" and "-1" give the same bits).
inline RHXi32 Id(const char* text)
{
    return static_cast<RHXi32>(static_cast<RHXu32>(Wide(text)));
}

// True for "true" in any letter case or a number other than 0.
inline bool Bool(const char* text)
{
    return text && (strcasecmp(text, "true") == 0 || Wide(text) != 0);
}
} // namespace ScriptArguments
