// Key-letter animation: key values and the wrapping animation clocks.
#include "Graphics/Lighting/LightKeys.h"

#include <cmath>
#include <cstring>

namespace LightKeys
{
RHXu32 KeyCount(const char* keys)
{
    return keys ? static_cast<RHXu32>(std::strlen(keys)) : 0;
}

RHXi32 KeyLetter(char key)
{
    const RHXi32 c = static_cast<unsigned char>(key);
    return (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) - 'A';
}

RHXf32 KeyValue(const char* keys, RHXu32 i, RHXu32 j, RHXf32 minimum, RHXf32 maximum, RHXf32 fraction)
{
    const RHXf32 ki = static_cast<RHXf32>(KeyLetter(keys[i]));
    const RHXf32 kj = static_cast<RHXf32>(KeyLetter(keys[j]));
    return minimum + (ki + (kj - ki) * fraction) * (maximum - minimum) * kKeyScale;
}

RHXf32 Evaluate(const char* keys, RHXu32 count, RHXf32 rate, RHXf32 clock, bool interpolate, RHXf32 minimum,
                RHXf32 maximum)
{
    if (!keys || count == 0)
        return minimum;
    RHXf32 p = rate * clock;
    if (!std::isfinite(p) || p < 0.0f)
        p = 0.0f;
    const RHXf32 last = static_cast<RHXf32>(count - 1);
    const RHXf32 lower = std::floor(p);
    const RHXu32 i = static_cast<RHXu32>(lower < last ? lower : last);
    RHXu32 j = i;
    RHXf32 fraction = 0.0f;
    if (interpolate)
    {
        const RHXf32 upper = std::ceil(p);
        j = static_cast<RHXu32>(upper < last ? upper : last);
        fraction = p - lower;
    }
    return KeyValue(keys, i, j, minimum, maximum, fraction);
}

RHXf32 SafeTime(RHXf32 time)
{
    return std::isnan(time) || time < kMinKeyTime ? kMinKeyTime : time;
}

RHXf32 Advance(RHXf32 clock, RHXf32 dt, RHXf32 time)
{
    time = SafeTime(time);
    clock += dt;
    if (!std::isfinite(clock) || clock < 0.0f)
        return 0.0f;
    if (clock > time)
        clock = std::fmod(clock, time);
    return clock;
}
} // namespace LightKeys
