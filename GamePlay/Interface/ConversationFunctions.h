// The "GamePlay" script functions of the NPC dialog window's replies, the help texts and the
// page states of paged list windows.
#pragma once

// Registers them (RegisterGameplayFunctions calls it).
void RegisterConversationFunctions();
