// The least form of the item tables that start-up loads and that are not built yet.
#include "GamePlay/Items/ItemTables.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

bool MarketInfoTable::Load(const char* path)
{
    return LoadPendingDataTable("MarketInfoTable", path);
}
