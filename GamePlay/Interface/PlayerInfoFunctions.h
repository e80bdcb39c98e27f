// The script functions that read small facts about the local player (names, title, slot counts,
// attack and view modes, the market page) and change its social switches, attack mode and
// potential points.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterPlayerInfoFunctions();
