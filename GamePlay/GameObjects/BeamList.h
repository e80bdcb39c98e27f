// The one list of beams between objects. Not built yet: this is the least form the client update
// calls; the beams issue replaces it.
#pragma once

#include "Common/Types.h"

class BeamList
{
  public:
    // Advances every beam by the step. Not built yet: the list is always empty.
    static void Advance(RHXu32 elapsedMs);
    // Empties the list. Not built yet: it is always empty.
    static void Clear();
};
