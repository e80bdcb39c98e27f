// The start-up of the item event fuzz targets: the string table, the console and the root sets,
// and an item repository of items 1, 2, ... of the given kinds (named "item"), written with the
// item tests' record writer; Require stops the run on a broken invariant.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "ItemTableWriter.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// questItemId, when not 0, names the item that is marked a mission item.
inline void PrepareItemEvents(std::initializer_list<std::uint32_t> kinds, std::uint32_t questItemId = 0)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    std::vector<ItemRecordFixture> records;
    std::uint32_t id = 1;
    for (const std::uint32_t kind : kinds)
    {
        ItemRecordFixture r;
        r.itemId = id++;
        r.code = ItemIdToCode(r.itemId);
        r.kind = kind;
        r.name = "item";
        r.questFlag = r.itemId == questItemId;
        records.push_back(r);
    }
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "fuzz");
}
