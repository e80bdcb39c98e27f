// The tag map: both directions, duplicates, growth and the queries.
#include <gtest/gtest.h>

#include <string>

#include "Common/StringTable.h"
#include "Common/TagMap.h"

namespace
{
class TagMapTest : public testing::Test
{
  protected:
    const char* Name(const std::string& text) { return strings.Intern(text.c_str()); }
    CStringTable strings;
    CTagMap map;
};
} // namespace

TEST_F(TagMapTest, refusesIdZeroAndDuplicateIdsOrNames)
{
    EXPECT_FALSE(map.Insert(0, Name("zero"), "z"));
    EXPECT_TRUE(map.Insert(5, Name("five"), "5"));
    EXPECT_FALSE(map.Insert(5, Name("other"), "o"));
    EXPECT_FALSE(map.Insert(6, Name("five"), "6"));
    EXPECT_EQ(map.EntryCount(), 1);
    EXPECT_EQ(map.IdByName(Name("FIVE")), 5) << "an interned name of any case is the same name";
    EXPECT_STREQ(map.NameById(5), "five");
    EXPECT_STREQ(map.SecondTextById(5), "5");
    EXPECT_STREQ(map.SecondTextByName(Name("five")), "5");
    EXPECT_EQ(map.NameById(6), nullptr);
    EXPECT_EQ(map.IdByName(Name("missing")), 0);
    EXPECT_EQ(map.NameById(-3), nullptr);
}

TEST_F(TagMapTest, theThirtiethEntryGrowsBothArraysTo59)
{
    for (int id = 1; id <= 29; ++id)
        ASSERT_TRUE(map.Insert(id, Name("tag" + std::to_string(id)), nullptr));
    EXPECT_EQ(map.BucketCount(), 29);
    ASSERT_TRUE(map.Insert(30, Name("tag30"), nullptr));
    EXPECT_EQ(map.BucketCount(), 59);
    for (int id = 1; id <= 30; ++id)
    {
        EXPECT_STREQ(map.NameById(id), ("tag" + std::to_string(id)).c_str());
        EXPECT_EQ(map.IdByName(Name("tag" + std::to_string(id))), id);
    }
}

TEST_F(TagMapTest, queriesAppendMatchingIdsSortedAscending)
{
    const int ids[] = {40, 3, 17, 8, 25};
    for (int id : ids)
        map.Insert(id, Name("item" + std::to_string(id)), id % 2 ? "odd" : "even");
    map.Insert(9, Name("other"), nullptr);

    CDynamicArray<RHXi32> found;
    map.FindIdsInRange(found, 3, 25);
    ASSERT_EQ(found.Count(), 3u);
    EXPECT_EQ(found[0], 8);
    EXPECT_EQ(found[1], 9);
    EXPECT_EQ(found[2], 17);

    CDynamicArray<RHXi32> named;
    map.FindIdsByName(named, "item*");
    ASSERT_EQ(named.Count(), 5u);
    EXPECT_EQ(named[0], 3);
    EXPECT_EQ(named[4], 40);

    CDynamicArray<RHXi32> odd;
    map.FindIdsBySecondText(odd, "o?d");
    ASSERT_EQ(odd.Count(), 3u);
    EXPECT_EQ(odd[0], 3);
    EXPECT_EQ(odd[1], 17);
    EXPECT_EQ(odd[2], 25);
}

struct PatternCase
{
    const char* pattern;
    const char* text;
    bool expected;
};

class TagMapPatternTest : public testing::TestWithParam<PatternCase>
{
};

TEST_P(TagMapPatternTest, shouldMatchCaseSensitively)
{
    EXPECT_EQ(CTagMap::MatchPattern(GetParam().pattern, GetParam().text), GetParam().expected)
        << GetParam().pattern << " vs " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TagMapPatternTest,
                         testing::Values(PatternCase{"a*c", "ac", true}, PatternCase{"a*c", "abbc", true},
                                         PatternCase{"a*c", "acb", false}, PatternCase{"?", "", false},
                                         PatternCase{"?", "x", true}, PatternCase{"A*", "abc", false},
                                         PatternCase{"*", "", true}, PatternCase{"**b", "ab", true}));
