// The script functions of the options window: the $Config:: toggles, the local player's status
// display flags and social switches, the shadow detail, the mouse lock and Caps Lock.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterOptionFunctions();
