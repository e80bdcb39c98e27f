// The choice of the bitmap conversion routines by processor features.
#pragma once

#include "Common/Types.h"

// Chooses the bitmap conversion routines from the processor feature flags. This device's
// conversions have one portable form (the compiler vectorises them for the target), so there is
// nothing to choose and the flags change nothing; start-up calls it where the choice is made.
void SelectPixelRoutines(RHXu32 processorFlags);
