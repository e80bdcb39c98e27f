// Key-letter animation shared by the dynamic lights and the sun flare: key counts, key values and
// the animation clocks.
#pragma once

#include "Common/Types.h"

namespace LightKeys
{
// Times of an animated channel below this (and times that are not numbers) are raised to it, so a
// clock always wraps and a key rate stays finite.
constexpr RHXf32 kMinKeyTime = 0.1f;
// A key letter spans 0..25; one step of the range is 1/25 of it.
constexpr RHXf32 kKeyScale = 0.04f;

// The length of the key text (0 for none).
RHXu32 KeyCount(const char* keys);
// A key letter's value: lower case raised to upper case, minus 'A' (so "A" is 0 and "Z" is 25).
RHXi32 KeyLetter(char key);
// min + (k_i + (k_j - k_i) x f) x (max - min) x 0.04 over the letters at i and j.
RHXf32 KeyValue(const char* keys, RHXu32 i, RHXu32 j, RHXf32 minimum, RHXf32 maximum, RHXf32 fraction);
// The value of a key text of count keys at clock seconds with rate keys per second. Both indices
// are clamped to the text's own last key, so a text shorter than the one whose rate it shares
// holds its last key instead of reading past its end.
RHXf32 Evaluate(const char* keys, RHXu32 count, RHXf32 rate, RHXf32 clock, bool interpolate, RHXf32 minimum,
                RHXf32 maximum);
// The time raised to kMinKeyTime when below it or not a number.
RHXf32 SafeTime(RHXf32 time);
// clock + dt wrapped into 0..time (time at least kMinKeyTime); a clock that is not a number
// restarts at 0.
RHXf32 Advance(RHXf32 clock, RHXf32 dt, RHXf32 time);
} // namespace LightKeys
