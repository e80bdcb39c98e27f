// The item tables that start-up loads and shutdown clears: the item repository, the
// item-information tables, the lucky file, the suits and the market information (each in its own
// header).
#pragma once

#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "GamePlay/Items/MarketInfoTable.h"
#include "GamePlay/Items/SuitRepository.h"
