// ItemAttributeNames: the names of the item attribute codes 0-65 as the item tooltips print them.
#pragma once

#include "Common/Types.h"

namespace ItemAttributeNames
{
constexpr RHXi32 kCodeCount = 66;
// The name of a code; "" for codes without a name and for codes outside 0-65.
const char* Get(RHXi32 code);
} // namespace ItemAttributeNames
