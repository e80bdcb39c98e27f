// Flags the gameplay sets for the HUD frames to read at their next draw.
#pragma once

// Set when a player target took damage or healing: the player frame's next draw re-reads its
// values at once instead of waiting for its update interval, and clears the flag. Main thread only.
inline bool gPlayerFrameRefresh = false;
