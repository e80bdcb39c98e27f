// The least form of the item tables that start-up loads (not built yet).
#include "GamePlay/Items/ItemTables.h"

#include "GamePlay/GameObjects/PendingDataTable.h"
#include "Platform/ConsoleOutput.h"

bool ItemRepository::Load(const char* path)
{
    return LoadPendingDataTable("ItemRepository", path);
}

bool ItemPropertyTables::Load()
{
    Con::warn("ItemPropertyTables: the item information texts are not read yet; the tables stay empty.");
    return false;
}

void ItemPropertyTables::Clear() {}

bool LuckyStarData::Load(const char* path)
{
    return LoadPendingDataTable("LuckyStarData", path);
}

bool MarketInfoTable::Load(const char* path)
{
    return LoadPendingDataTable("MarketInfoTable", path);
}

bool SuitRepository::Load(const char* path)
{
    return LoadPendingDataTable("SuitRepository", path);
}
