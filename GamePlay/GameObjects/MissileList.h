// The one list of spell missiles in flight. Not built yet: this is the least form the client update
// calls; the missiles issue replaces it.
#pragma once

#include "Common/Types.h"

class MissileList
{
  public:
    // Advances every missile by the step. Not built yet: the list is always empty.
    static void Advance(RHXu32 elapsedMs);
    // Empties the list. Not built yet: it is always empty.
    static void Clear();
};
