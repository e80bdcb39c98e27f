// The per-time-event client update: the client process list first, then the world, gameplay,
// interface and audio updates.
#pragma once

#include "Common/Types.h"

// The audio update runs at most this often (by the tick count).
constexpr RHXu32 kAudioUpdateIntervalMs = 30;

// stepMs is the step of the time event: the process list, the world lists and the game clock
// advance by it.
void ClientUpdateTick(RHXu32 stepMs);
// The audio pacing back to its start (the last update at tick 0).
void ResetClientUpdateTick();
