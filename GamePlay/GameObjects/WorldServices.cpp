// The least form of the area-trigger table that start-up calls (not built yet); the path tables
// are made in PathManager.cpp.
#include "GamePlay/GameObjects/WorldServices.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

bool AreaTriggerTable::Load(const char* path)
{
    return LoadPendingDataTable("AreaTriggerTable", path);
}
