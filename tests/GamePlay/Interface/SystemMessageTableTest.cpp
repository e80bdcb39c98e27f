// The system message table: the English column by number, the empty 85, the GBK texts and the
// numbers outside the table.
#include "GamePlay/Interface/SystemMessageTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SystemMessageTable, textsByNumber)
{
    const struct
    {
        RHXi32 n;
        const char* text;
    } kRows[] = {
        {0, "Your Reputation Point has reached the maximum!"},
        {4, "Player is busy now"},
        {105, "You're now setting to refuse any team invite. "},
        {129, "你还没有军团！ "},
        {130, "你不是军团长！"},
        {159, "GM Command:Success show yourself "},
        {160, "GM Command:Success hide yourself "},
        {171, "Unknown error."},
    };
    for (const auto& row : kRows)
    {
        ASSERT_NE(gSystemMessages.GetText(row.n), nullptr) << row.n;
        EXPECT_STREQ(gSystemMessages.GetText(row.n), row.text) << row.n;
    }
    // 130 is GBK: the bytes of its first character.
    EXPECT_EQ(static_cast<unsigned char>(gSystemMessages.GetText(130)[0]), 0xC4);
    EXPECT_STREQ(gSystemMessages.GetChineseSlot(130), gSystemMessages.GetText(130));
    EXPECT_STREQ(gSystemMessages.GetText(63), gSystemMessages.GetText(64));
    EXPECT_STREQ(gSystemMessages.GetText(165), gSystemMessages.GetText(166));
    EXPECT_STREQ(gSystemMessages.Fixed(4), "Player is busy now");

    ASSERT_NE(gSystemMessages.GetText(85), nullptr);
    EXPECT_STREQ(gSystemMessages.GetText(85), "");
    EXPECT_STREQ(gSystemMessages.GetChineseSlot(85), "");
    for (RHXi32 n : {172, 255, -1})
        EXPECT_EQ(gSystemMessages.GetText(n), nullptr) << n;
}

TEST(SystemMessageTable, everySlotIsTerminatedAndOnlyEightyFiveIsEmpty)
{
    for (RHXi32 n = 0; n < CSystemMessageTable::kCount; ++n)
    {
        const char* text = gSystemMessages.GetText(n);
        EXPECT_LT(strnlen(text, CSystemMessageTable::kEnglishSlot), std::size_t{CSystemMessageTable::kEnglishSlot}) << n;
        EXPECT_LT(strnlen(gSystemMessages.GetChineseSlot(n), CSystemMessageTable::kChineseSlot),
                  std::size_t{CSystemMessageTable::kChineseSlot})
            << n;
        EXPECT_EQ(text[0] == '\0', n == CSystemMessageTable::kNothingToReport) << n;
        // The Chinese column holds only 129 to 146.
        EXPECT_EQ(gSystemMessages.GetChineseSlot(n)[0] != '\0', n >= 129 && n <= 146) << n;
    }
}
