// The registration of the gameplay script functions.
#include "GamePlay/Interface/GameplayFunctions.h"

#include "GamePlay/Interface/ConversationFunctions.h"
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/MovementCombatFunctions.h"

void RegisterGameplayFunctions()
{
    RegisterConversationFunctions();
    RegisterItemWindowFunctions();
    RegisterMovementCombatFunctions();
}
