// The least form of the gameplay functions' registration (not built yet).
#include "GamePlay/Interface/GameplayFunctions.h"

void RegisterGameplayFunctions() {}
