// The script functions of movement and combat that key bindings and the main window's buttons call.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterMovementCombatFunctions();
