// The item tables that start-up loads and shutdown clears: the item repository, the
// item-information tables, the lucky-item table, the market information and the suits. Not built
// yet: this is the least form of what the application shell calls; the items issues replace it.
#pragma once

class ItemRepository
{
  public:
    // Loads "Data/ItemRepository.dat". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

// The item-information tables (text tables under "data/iteminfo").
class ItemPropertyTables
{
  public:
    // Not built yet: there are no tables to read, so false.
    static bool Load();
    // Not built yet: there is nothing to clear.
    static void Clear();
};

// The lucky-item table ("data/iteminfo/LuckyFileData.lky").
class LuckyStarData
{
  public:
    // Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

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
