// What the item tests share: the string table, an empty repository and property tables for each
// test, and records written from fixtures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "ItemTableWriter.h"

class ItemTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        g_ItemRepository.Clear();
    }
    void TearDown() override
    {
        g_ItemRepository.Clear();
        ItemPropertyTables::Clear();
        LuckyStarData::Clear();
        CStringTable::Destroy();
    }
    static void LoadRecords(const std::vector<ItemRecordFixture>& records)
    {
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    }
    static ItemRecordFixture Record(std::uint32_t id, const char* code, std::uint32_t kind)
    {
        ItemRecordFixture r;
        r.itemId = id;
        r.code = code;
        r.kind = kind;
        return r;
    }
    // Fresh property tables with one text per file (the rest zero).
    static ItemPropertyTables& Tables()
    {
        if (!g_ItemPropertyTables)
            g_ItemPropertyTables = new ItemPropertyTables();
        return *g_ItemPropertyTables;
    }
    static void Read(ItemPropertyTables::File file, const std::string& text)
    {
        Tables().ReadText(file, text.data(), text.size());
    }
    // count tab-separated zeros, a row filler for the grid files.
    static std::string Zeros(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "0\t";
        return text;
    }
};
