// The least form of the effect tables that start-up calls (not built yet).
#include "Graphics/Effects/EffectTables.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

bool PrecipitationTable::Load(const char* path)
{
    return LoadPendingDataTable("PrecipitationTable", path);
}
