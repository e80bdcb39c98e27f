// The gameplay utilities: the trims, the sex word, the experience table's given rows and the
// rising rows between them, the rank tables and their bounds, item codes, and the link-effect
// record conversion against bytes laid out here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/Items/ItemCode.h"

namespace
{
class GameplayUtilitiesTest : public ::testing::Test
{
  protected:
    void SetUp() override { CStringTable::Create(); }
    void TearDown() override { CStringTable::Destroy(); }
};
} // namespace

TEST_F(GameplayUtilitiesTest, trimSpacesRemovesOnlyOuterSpacesOfTextsUpToTheLimit)
{
    struct Case
    {
        std::string in, out;
    };
    const std::string longText = " " + std::string(kTrimSpacesLimit, 'a');
    const std::string limitText = " " + std::string(kTrimSpacesLimit - 2, 'a') + " ";
    const Case cases[] = {
        {"  word  ", "word"},
        {"a   ", "a"},
        {"  two words ", "two words"},
        {"    ", ""},
        {"", ""},
        {"\tword\t", "\tword\t"}, // only the space character
        {longText, longText},    // 3001 characters: unchanged
        {limitText, std::string(kTrimSpacesLimit - 2, 'a')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in.size() > 40 ? std::to_string(c.in.size()) + " characters" : c.in);
        std::vector<char> buffer(c.in.begin(), c.in.end());
        buffer.push_back('\0');
        TrimSpaces(buffer.data());
        EXPECT_EQ(std::string(buffer.data()), c.out);
    }
    TrimSpaces(nullptr);
}

TEST_F(GameplayUtilitiesTest, trimToStringTableGivesTheSharedCopyWithoutOuterBlanks)
{
    const char* trimmed = TrimToStringTable(" \t\r\nServer One \n");
    EXPECT_STREQ(trimmed, "Server One");
    EXPECT_EQ(trimmed, gStringTable->Intern("Server One", true)) << "the interned copy";
    EXPECT_EQ(TrimToStringTable(" \t\n "), gStringTable->Intern("", true));
    EXPECT_STREQ(TrimToStringTable(nullptr), "");
}

TEST_F(GameplayUtilitiesTest, theSexWordIsFemaleOnlyForOne)
{
    EXPECT_STREQ(GetSexName(1), "Female");
    for (RHXi32 sex : {0, 2, -1, 255})
        EXPECT_STREQ(GetSexName(sex), "Male") << sex;
}

TEST_F(GameplayUtilitiesTest, theExperienceTableKeepsTheGivenRowsAndRisesStrictly)
{
    struct Row
    {
        RHXi32 level;
        RHXu64 value;
    };
    const Row given[] = {{0, 0},
                         {1, 50},
                         {2, 140},
                         {3, 640},
                         {4, 2640},
                         {5, 6312},
                         {10, 63895},
                         {50, 38215270},
                         {100, 1028199620},
                         {150, 5741367330ull},
                         {200, 19275031840ull},
                         {250, 49040389640ull},
                         {299, 103365999300ull},
                         {300, 104811048660ull},
                         {-1, 40650081570ull},
                         {301, 40650081570ull},
                         {-1000, 40650081570ull}};
    for (const Row& row : given)
        EXPECT_EQ(GetLevelUpExp(row.level), row.value) << row.level;
    for (RHXi32 level = 1; level <= kMaxCharacterLevel; ++level)
        EXPECT_LT(GetLevelUpExp(level - 1), GetLevelUpExp(level)) << level;
    // A row between two given ones lies between them (the interpolation never overshoots).
    EXPECT_GT(GetLevelUpExp(30), GetLevelUpExp(10));
    EXPECT_LT(GetLevelUpExp(30), GetLevelUpExp(50));
}

TEST_F(GameplayUtilitiesTest, theRankTablesAnswerTheirEntriesAndZeroOutside)
{
    struct Case
    {
        RHXi32 index, rank, reputation, ammo;
    };
    const Case cases[] = {{0, 20, 2000, 0},           {2, 206, 6000, 0},         {3, 393, 8000, 1000},
                          {9, 7119, 52000, 500000},   {16, 132949, 250000, 3500000}, {17, 208287, 400000, 4000000},
                          {18, 0, 0, 0},              {255, 0, 0, 0},            {-1, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetMilitaryRankThreshold(c.index), c.rank);
        EXPECT_EQ(GetReputationThreshold(c.index), c.reputation);
        EXPECT_EQ(GetAmmoStorageCapacity(c.index), c.ammo);
    }
}

TEST_F(GameplayUtilitiesTest, itemCodesAreTheInternedTextsOfTheirIds)
{
    EXPECT_STREQ(ItemIdToCode(12003), "ITEM01_2_003");
    EXPECT_STREQ(ItemIdToCode(7), "ITEM00_0_007");
    EXPECT_EQ(ItemIdToCode(12003), ItemIdToCode(12003));
}

TEST_F(GameplayUtilitiesTest, aVersionTwoLinkEffectRecordBecomesVersionThreeWithFourZeroBytesAfterEachBlock)
{
    // Source: the first field 0xA1 0xA2 0xA3 0xA4, then block k filled with the byte k + 1 and its
    // first byte 0x80 + k, so a block copied to the wrong place or cut short shows.
    std::vector<RHXu8> source(kAutoDirectRecordSizeV2);
    const RHXu8 first[4] = {0xA1, 0xA2, 0xA3, 0xA4};
    std::copy(first, first + 4, source.begin());
    for (std::size_t k = 0; k < 6; ++k)
    {
        for (std::size_t i = 0; i < 872; ++i)
            source[4 + 872 * k + i] = static_cast<RHXu8>(k + 1);
        source[4 + 872 * k] = static_cast<RHXu8>(0x80 + k);
    }
    // Golden: the same first field; block k at 4 + 876k, then 4 zero bytes.
    std::vector<RHXu8> golden;
    golden.insert(golden.end(), first, first + 4);
    for (std::size_t k = 0; k < 6; ++k)
    {
        golden.push_back(static_cast<RHXu8>(0x80 + k));
        golden.insert(golden.end(), 871, static_cast<RHXu8>(k + 1));
        golden.insert(golden.end(), 4, 0);
    }
    ASSERT_EQ(golden.size(), kAutoDirectRecordSizeV3);

    std::vector<RHXu8> destination(kAutoDirectRecordSizeV3, 0xEE); // not zero before: zeroed first
    ConvertAutoDirectRecord(destination.data(), source.data());
    EXPECT_EQ(destination, golden);
}
