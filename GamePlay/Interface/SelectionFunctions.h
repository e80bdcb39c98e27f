// The script functions of the selection, the shop and stack prompts and the play screen's window
// housekeeping (closing the current operation's window, map transfer, window texts, quest buttons).
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterSelectionFunctions();
