// The legion record: its reset, its officer slots and the position names.
#include "GamePlay/GameObjects/LegionInfo.h"

#include <gtest/gtest.h>

#include <string>

TEST(LegionInfo, resetEmptiesTheRecordToNoLegion)
{
    LegionInfo record;
    record.legionId = 5;
    record.level = 4;
    record.resources[9] = 3;
    record.SetNotice("Notice");
    record.allies.push_back({});
    record.SetPosition(9, "Fern", LegionInfo::kLeader);
    record.Reset();
    EXPECT_EQ(record.legionId, -1);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.logo, 65535);
    EXPECT_EQ(record.resources[9], 0);
    EXPECT_STREQ(record.notice, "");
    EXPECT_TRUE(record.allies.empty());
    EXPECT_EQ(record.OfficerOf(LegionInfo::kLeader)->playerId, 0u);
}

TEST(LegionInfo, aMemberHoldsOneOfficerSlotAtATime)
{
    LegionInfo record;
    record.SetPosition(9, "Fern", 2);
    record.SetPosition(8, "Ivy", 4);
    record.SetPosition(9, "Fern", 5);
    EXPECT_EQ(record.OfficerOf(2)->playerId, 0u) << "the old slot is emptied";
    EXPECT_STREQ(record.OfficerOf(5)->name, "Fern");
    record.SetPosition(9, "Fern", 1);
    EXPECT_EQ(record.OfficerOf(5)->playerId, 0u) << "a plain member holds no slot";
    EXPECT_EQ(record.OfficerOf(4)->playerId, 8u);
    EXPECT_EQ(record.OfficerOf(1), nullptr);
    EXPECT_EQ(record.OfficerOf(6), nullptr);
    // A long name is cut at 19 bytes without splitting a double-byte character.
    record.SetPosition(7, "abcdefghijklmnopqr\xB5\xC7", 3);
    EXPECT_STREQ(record.OfficerOf(3)->name, "abcdefghijklmnopqr");
}

TEST(LegionInfo, positionNamesCoverZeroToFive)
{
    const std::pair<int, const char*> cases[] = {{0, "Confinement"},
                                                 {1, "Legion Member"},
                                                 {2, "Military Officer"},
                                                 {3, "Quartermaster"},
                                                 {4, "Admin Officer"},
                                                 {5, "Legion Leader"},
                                                 {6, ""},
                                                 {-1, ""},
                                                 {65535, ""}};
    for (const auto& [position, name] : cases)
        EXPECT_STREQ(LegionInfo::PositionName(position), name) << position;
}
