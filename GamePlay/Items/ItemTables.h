// The item tables that start-up loads and shutdown clears: the item repository, the
// item-information tables, the lucky file and the suits (each in its own header), and the market
// information. The last is not built yet: its least form opens the file and reads nothing.
#pragma once

#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "GamePlay/Items/SuitRepository.h"

class MarketInfoTable
{
  public:
    // Loads "Data/MarketInfo.dat". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};
