// The gameplay script functions that the interface scripts call. Not built yet: this is the least
// form of the registration start-up makes; the gameplay script interface issue replaces it.
#pragma once

// Registers the gameplay script functions. Not built yet: there are none, so nothing is
// registered (a script calling one gets the console's "Unable to find function").
void RegisterGameplayFunctions();
