// The argument lists of the gameplay request and notice events.
#include "GamePlay/Events/EventArguments.h"

#include <cassert>

namespace EventArguments
{
RHXi32 CutCount(RHXi32 count, RHXi32 wireMax)
{
    assert(count <= wireMax && "more arguments than the event carries");
    if (count > wireMax)
        return wireMax;
    return count < 0 ? 0 : count;
}

void TakeInts(va_list args, RHXi32 count, RHXi32* out)
{
    for (RHXi32 i = 0; i < count; ++i)
        out[i] = va_arg(args, RHXi32);
}
} // namespace EventArguments
