// The file table's index: entries stored, replaced and removed by key, with every other key still found.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ResourceKeyTable.h"
#include "Platform/ResourceManager.h"

TEST(CResourceKeyTable, keepsFindingEveryKeyThroughGrowthReplacementAndRemoval)
{
    // Keys like those of paths that differ in their last characters, far more than the first
    // array holds, so the table grows and its runs of probed slots overlap.
    constexpr int kCount = 5000;
    std::vector<CResourceEntry> entries(kCount);
    std::vector<ResourceKey> keys;
    CResourceKeyTable table;
    EXPECT_EQ(table.Find(ResourceKey{1, 2}), nullptr);
    EXPECT_FALSE(table.Remove(ResourceKey{1, 2}, &entries[0]));
    for (int i = 0; i < kCount; ++i)
    {
        keys.push_back(ResourceKey{static_cast<RHXu32>(0x1000 + i / 7), static_cast<RHXu32>(i * 31)});
        table.Set(keys.back(), &entries[i]);
    }
    EXPECT_EQ(table.Size(), static_cast<RHXu32>(kCount));

    // Replacing keeps the count; removing needs the entry stored under the key.
    CResourceEntry replacement;
    table.Set(keys[10], &replacement);
    EXPECT_EQ(table.Size(), static_cast<RHXu32>(kCount));
    EXPECT_EQ(table.Find(keys[10]), &replacement);
    EXPECT_FALSE(table.Remove(keys[10], &entries[10]));
    EXPECT_TRUE(table.Remove(keys[10], &replacement));
    EXPECT_FALSE(table.Remove(keys[10], &replacement));

    // Removing every third key shifts later slots back; every key left is found, none removed is.
    for (int i = 0; i < kCount; i += 3)
        if (i != 10)
            EXPECT_TRUE(table.Remove(keys[i], &entries[i]));
    for (int i = 0; i < kCount; ++i)
    {
        const bool removed = i % 3 == 0 || i == 10;
        EXPECT_EQ(table.Find(keys[i]), removed ? nullptr : &entries[i]) << i;
    }
    EXPECT_EQ(table.Size(), static_cast<RHXu32>(kCount - (kCount + 2) / 3 - 1));

    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(keys[1]), nullptr);
    table.Set(keys[1], &entries[1]);
    EXPECT_EQ(table.Find(keys[1]), &entries[1]);
}
