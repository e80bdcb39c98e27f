// The script functions of the shop, trade and mail windows.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterItemWindowFunctions();
