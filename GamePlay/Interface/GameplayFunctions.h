// The registration of the gameplay script functions that the interface scripts call.
#pragma once

// Registers the gameplay script functions built so far (start-up calls it once the console runs).
void RegisterGameplayFunctions();
