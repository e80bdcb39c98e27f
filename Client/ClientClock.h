// The millisecond tick count that the main loop, the frame-rate average and the audio pacing read:
// the real-time clock, or a source that tests put in its place.
#pragma once

#include "Common/Types.h"

// Milliseconds, 32-bit with wrap: compare stamps by unsigned difference.
RHXu32 ClientTickCount();
// Replaces the source; null restores the real-time clock (GetRealTimeMs).
void SetClientTickSource(RHXu32 (*source)());
