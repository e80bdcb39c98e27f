// The item tables that start-up loads and shutdown clears: the item repository, the
// item-information tables and the lucky file (each in its own header), the market information and
// the suits. The last two are not built yet: their least form opens the file and reads nothing.
#pragma once

#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/LuckyStarData.h"

class MarketInfoTable
{
  public:
    // Loads "Data/MarketInfo.dat". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

class SuitRepository
{
  public:
    // Loads "Data/SuitRepository.dat". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};
