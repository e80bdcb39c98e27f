// The least form of the auto-direct table that start-up calls (not built yet).
#include "Graphics/Effects/EffectTables.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

bool CAutoDirectDataTable::Load(const char* path)
{
    return LoadPendingDataTable("CAutoDirectDataTable", path);
}
