// The script functions of movement and combat: each hands its work to the gameplay state.
#include "GamePlay/Interface/MovementCombatFunctions.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "Script/Console/Console.h"

namespace
{
void CloseWatchEquipment(CObjectBase*, RHXi32, const char**)
{
    GetClientGameplayState().CloseWatchedEquipment();
}
} // namespace

void RegisterMovementCombatFunctions()
{
    Con::addVoidFunction("CloseWatchEquipment", CloseWatchEquipment, "CloseWatchEquipment()", 1, 1);
}
