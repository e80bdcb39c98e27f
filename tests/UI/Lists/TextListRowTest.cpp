// The cell-text rules of the text lists: columns, the colour and alignment prefixes, the decimal
// reading of the numeric sorts and the case-blind comparison, as tables of texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI/Lists/TextListRow.h"

namespace
{
TEST(TextListText, columnsStartAfterTheirTabsAndEndAtTheNext)
{
    const char* row = "a\tbb\t\tdddd";
    struct Case
    {
        int column;
        const char* start; // null: no such column
        unsigned length;
    };
    const std::vector<Case> cases = {{0, "a\tbb\t\tdddd", 1}, {1, "bb\t\tdddd", 2}, {2, "\tdddd", 0},
                                     {3, "dddd", 4},          {4, nullptr, 0},      {-1, nullptr, 0}};
    for (const Case& c : cases)
    {
        const char* start = TextListText::ColumnStart(row, c.column);
        if (!c.start)
        {
            EXPECT_EQ(start, nullptr) << c.column;
            continue;
        }
        ASSERT_NE(start, nullptr) << c.column;
        EXPECT_STREQ(start, c.start);
        EXPECT_EQ(TextListText::SegmentLength(start), c.length);
    }
}

TEST(TextListText, theColourPrefixIsFourteenCharactersWithSixColourCharacters)
{
    struct Case
    {
        const char* text;
        bool found;
        CColorI colour;
    };
    const std::vector<Case> cases = {
        {"<color:FF0000>red", true, {255, 0, 0, 255}},
        {"<COLOR:00ff80>", true, {0, 255, 128, 255}},
        {"<color:0a0B0c>x", true, {10, 11, 12, 255}},
        {"<color:g00000>", true, {0, 0, 0, 255}}, // g is 16: 16 x 16 kept to 8 bits
        {"<color:FF00>abc", false, {}},           // four colour characters: ">" is not the 14th
        {"<color:FF:000>", false, {}},
        {"<color:FF0000", false, {}},
        {"<color:FF00000>", false, {}},
        {"<colour:FF0000>", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases)
    {
        CColorI colour{1, 2, 3, 4};
        const std::string text = c.text;
        EXPECT_EQ(TextListText::ReadColourPrefix(text.c_str(), RHXu32(text.size()), colour), c.found) << c.text;
        if (c.found)
        {
            EXPECT_EQ(colour.r, c.colour.r) << c.text;
            EXPECT_EQ(colour.g, c.colour.g) << c.text;
            EXPECT_EQ(colour.b, c.colour.b) << c.text;
            EXPECT_EQ(colour.a, 255) << c.text;
        }
    }
    // Only the segment's own characters count.
    CColorI colour{};
    EXPECT_FALSE(TextListText::ReadColourPrefix("<color:FF0000>", 13, colour));
}

TEST(TextListText, theAlignmentPrefixNamesLeftRightOrCenter)
{
    struct Case
    {
        const char* text;
        unsigned length; // 0: not a prefix
        int align;
    };
    const std::vector<Case> cases = {{"<justify:left>x", 14, 0},  {"<justify:right>42", 15, 1},
                                     {"<JUSTIFY:center>", 16, 2}, {"<justify:middle>", 0, 0},
                                     {"<justify:right", 0, 0},    {"justify:right>", 0, 0}};
    for (const Case& c : cases)
    {
        RHXi32 align = -1;
        const std::string text = c.text;
        EXPECT_EQ(TextListText::ReadAlignPrefix(text.c_str(), RHXu32(text.size()), align), c.length) << c.text;
        if (c.length)
        {
            EXPECT_EQ(align, c.align) << c.text;
        }
    }
}

TEST(TextListText, decimalsReadLeadingDigitsAndClampTo32Bits)
{
    struct Case
    {
        const char* text;
        int value;
    };
    const std::vector<Case> cases = {{"42", 42},
                                     {"  -17abc", -17},
                                     {"+5", 5},
                                     {"x12", 0},
                                     {"", 0},
                                     {"-", 0},
                                     {"2147483647", 2147483647},
                                     {"2147483648", 2147483647},
                                     {"-2147483648", -2147483647 - 1},
                                     {"-99999999999999999999", -2147483647 - 1},
                                     {"99999999999999999999", 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(TextListText::ReadDecimal(c.text, RHXu32(std::string(c.text).size())), c.value) << c.text;
    EXPECT_EQ(TextListText::ReadDecimal("123", 2), 12) << "the length bounds the reading";
}

TEST(TextListText, comparisonFoldsOnlyAsciiLetters)
{
    EXPECT_EQ(TextListText::CompareNoCase("Alpha", "aLPHA"), 0);
    EXPECT_LT(TextListText::CompareNoCase("alpha", "Beta"), 0);
    EXPECT_LT(TextListText::CompareNoCase("a", "a\t"), 0);
    EXPECT_EQ(TextListText::CompareNoCase(nullptr, ""), 0);
    // Bytes above 127 (GBK) compare unsigned and are not folded.
    EXPECT_LT(TextListText::CompareNoCase("z", "\xB0\xA1"), 0);
    EXPECT_NE(TextListText::CompareNoCase("\xC1", "\xE1"), 0);
    EXPECT_EQ(TextListText::CompareNoCaseN("abX", 2, "ABy", 2), 0);
    EXPECT_LT(TextListText::CompareNoCaseN("ab", 2, "abc", 3), 0);
}
} // namespace
