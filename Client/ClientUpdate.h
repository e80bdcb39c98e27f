// The per-time-event client update: the client process list first, then the world, gameplay,
// interface and audio updates.
#pragma once

#include "Common/Types.h"

// The audio update runs at most this often (by the tick count).
constexpr RHXu32 kAudioUpdateIntervalMs = 30;

// stepMs is the scaled step of the time event (the process list and the world lists advance by it);
// elapsedMs the clamped real time (the game clock follows it).
void ClientUpdateTick(RHXu32 stepMs, RHXu32 elapsedMs);
// The audio pacing back to its start (the last update at tick 0).
void ResetClientUpdateTick();
