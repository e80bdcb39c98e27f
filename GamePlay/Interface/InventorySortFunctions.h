// The script functions that sort the inventory and the bank.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterInventorySortFunctions();
