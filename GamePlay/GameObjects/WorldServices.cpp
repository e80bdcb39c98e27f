// The least form of the world-object services that start-up and shutdown call (not built yet).
#include "GamePlay/GameObjects/WorldServices.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

bool AreaTriggerTable::Load(const char* path)
{
    return LoadPendingDataTable("AreaTriggerTable", path);
}

void InitPathManager() {}

void ShutdownPathManager() {}
