// Suits: the bytes of one suit worked by hand, the lookup of an item's suit, files cut short or
// with huge counts, and the skill modifiers of a suit bonus on a spell copy.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Items/SuitBonusState.h"
#include "GamePlay/Items/SuitRepository.h"
#include "Platform/ConsoleOutput.h"
#include "SuitTableWriter.h"

namespace
{
SuitFixture Ranger()
{
    SuitFixture suit;
    suit.id = 7;
    suit.name = "Ranger";
    suit.members = {"ITEM01_2_003", "ITEM04_1_001"};
    SuitBonusFixture bonus;
    bonus.id = 2;
    bonus.name = "Two";
    bonus.values[0] = {1, 15};
    bonus.numbers = {1, 2, 3};
    SuitModifierFixture quick;
    quick.conditionKind = 0;
    quick.conditionValue = 20001;
    quick.coolDown = {1, -50};
    bonus.modifiers = {quick};
    suit.bonuses = {bonus};
    return suit;
}

TEST(SuitRepositoryTest, oneSuitReadsFromItsHandWorkedBytes)
{
    const std::vector<std::uint8_t> bytes = WriteSuitTable({Ranger()});
    // Count 1; id 7; "Ranger" counted; two members; one bonus: id 2, "Two", 30 x 8, 3 x 4, one
    // modifier of 144 bytes.
    const std::vector<std::uint8_t> head = {1, 0, 0, 0, 7, 0, 0, 0, 6, 'R', 'a', 'n', 'g', 'e', 'r', 2, 0, 0, 0, 12};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20), head);
    EXPECT_EQ(bytes.size(), 4u + 4 + 7 + 4 + 13 + 13 + 4 + (4 + 4 + 240 + 12 + 4 + 144));
    // The first bonus value: flag 1, three filler bytes, 15.
    const std::size_t bonusAt = 4 + 4 + 7 + 4 + 13 + 13 + 4;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + bonusAt, bonusAt + 16 + bytes.begin()),
              (std::vector<std::uint8_t>{2, 0, 0, 0, 3, 'T', 'w', 'o', 1, 0, 0, 0, 15, 0, 0, 0}));

    SuitRepository repository;
    ASSERT_TRUE(repository.LoadBytes(bytes.data(), bytes.size(), "suits"));
    const Suit* suit = repository.Find(7);
    ASSERT_NE(suit, nullptr);
    EXPECT_EQ(suit->name, "Ranger");
    EXPECT_EQ(suit->members, (std::vector<std::string>{"ITEM01_2_003", "ITEM04_1_001"}));
    ASSERT_EQ(suit->bonuses.count(2), 1u);
    const SuitBonus& bonus = suit->bonuses.at(2);
    EXPECT_EQ(bonus.name, "Two");
    EXPECT_EQ(bonus.values[0].flag, 1);
    EXPECT_EQ(bonus.values[0].value, 15);
    EXPECT_EQ(bonus.numbers[2], 3u);
    ASSERT_EQ(bonus.modifiers.size(), 1u);
    EXPECT_EQ(bonus.modifiers[0].GetConditionValue(), 20001);
}

TEST(SuitRepositoryTest, anItemFindsTheLowestSuitListingItsExactCode)
{
    SuitFixture lower = Ranger();
    lower.id = 3;
    lower.members = {"item01_2_003"}; // lower case: not the code of 12003
    SuitFixture first = Ranger();
    first.id = 5;
    first.members = {"ITEM04_1_001", "ITEM01_2_003"};
    SuitFixture repeated = Ranger();
    repeated.id = 5;
    repeated.name = "Second";
    const std::vector<std::uint8_t> bytes = WriteSuitTable({Ranger(), lower, first, repeated});
    SuitRepository repository;
    ASSERT_TRUE(repository.LoadBytes(bytes.data(), bytes.size(), "suits"));
    EXPECT_EQ(repository.GetCount(), 3u);
    EXPECT_EQ(repository.Find(5)->name, "Ranger") << "the first suit of an id stays";
    EXPECT_EQ(repository.FindSuitOfItem(12003), 5u);
    EXPECT_EQ(repository.FindSuitOfItem(41001), 5u);
    EXPECT_EQ(repository.FindSuitOfItem(99999), 0u);
    EXPECT_EQ(repository.FindSuitOfItem(5), 0u) << "no item code";
    repository.Clear();
    EXPECT_EQ(repository.FindSuitOfItem(12003), 0u);
}

TEST(SuitRepositoryTest, filesCutShortOrWithHugeCountsKeepTheWholeSuitsBeforeThem)
{
    const std::vector<std::uint8_t> whole = WriteSuitTable({Ranger(), Ranger()});
    SuitFixture second = Ranger();
    second.id = 8;
    std::vector<std::uint8_t> two = WriteSuitTable({Ranger(), second});
    for (std::size_t cut : {two.size() - 1, two.size() - 150, two.size() / 2 + 100})
    {
        SuitRepository repository;
        EXPECT_TRUE(repository.LoadBytes(two.data(), cut, "cut"));
        EXPECT_EQ(repository.GetCount(), 1u) << cut;
        EXPECT_NE(repository.Find(7), nullptr) << cut;
    }
    // Counts far beyond the data: capped, nothing read past the end.
    std::vector<std::uint8_t> huge = WriteSuitTable({Ranger()});
    huge[0] = huge[1] = huge[2] = huge[3] = 0xff;
    huge[15] = huge[16] = huge[17] = 0xff; // member count
    SuitRepository repository;
    EXPECT_TRUE(repository.LoadBytes(huge.data(), huge.size(), "huge"));
    EXPECT_EQ(repository.GetCount(), 0u);
    EXPECT_FALSE(repository.LoadBytes(nullptr, 0, "none"));
    // A text with a zero inside ends there.
    SuitFixture zero = Ranger();
    zero.name = std::string("Ran\0ger", 7);
    const std::vector<std::uint8_t> zeroBytes = WriteSuitTable({zero});
    ASSERT_TRUE(repository.LoadBytes(zeroBytes.data(), zeroBytes.size(), "zero"));
    EXPECT_EQ(repository.Find(7)->name, "Ran");
    (void)whole;
}

TEST(SuitRepositoryTest, modifiersChangeTheSpellCopyAndNegativeResultsBecomeZero)
{
    struct Case
    {
        const char* what;
        SuitModifierFixture modifier;
        RHXi32 coolDown, castTime, range, maxTargets, reaction;
        RHXf32 radius;
    };
    SuitModifierFixture half;
    half.conditionValue = 20001;
    half.coolDown = {1, -50};
    SuitModifierFixture tooMuch = half;
    tooMuch.coolDown = {1, -150};
    SuitModifierFixture series;
    series.conditionKind = 1;
    series.conditionValue = 2000;
    series.castTime = {0, 250};
    series.range = {1, 55.0f};
    series.radius = {0, -10.0f};
    series.targets = {0, 2};
    series.reaction = {1, 10};
    SuitModifierFixture other;
    other.conditionValue = 20002;
    other.coolDown = {0, 1000};
    SuitModifierFixture all;
    all.conditionKind = 2;
    all.range = {0, -2.5f};
    const Case cases[] = {
        {"percent -50 halves the cool-down", half, 1500, 1000, 10, 3, 40, 4.0f},
        {"percent -150 gives 0", tooMuch, 0, 1000, 10, 3, 40, 4.0f},
        {"the series of id / 10", series, 3000, 1250, 15, 5, 44, 0.0f},
        {"another spell's record", other, 3000, 1000, 10, 3, 40, 4.0f},
        {"every spell; the range truncated", all, 3000, 1000, 7, 3, 40, 4.0f},
    };
    for (const Case& c : cases)
    {
        const std::vector<std::uint8_t> bytes = WriteSuitModifier(c.modifier);
        SuitSkillModifier modifier;
        std::copy(bytes.begin(), bytes.end(), modifier.bytes.begin());
        SuitBonusState state;
        state.AddModifier(&modifier);
        SpellData spell;
        spell.Id = 20001;
        spell.CoolDown = 3000;
        spell.CastTime = 1000;
        spell.Range = 10;
        spell.AreaRadius = 4.0f;
        spell.MaxTargets = 3;
        spell.ReactionAmount = 40;
        state.ApplyModifiers(spell);
        EXPECT_EQ(spell.CoolDown, c.coolDown) << c.what;
        EXPECT_EQ(spell.CastTime, c.castTime) << c.what;
        EXPECT_EQ(spell.Range, c.range) << c.what;
        EXPECT_EQ(spell.MaxTargets, c.maxTargets) << c.what;
        EXPECT_EQ(spell.ReactionAmount, c.reaction) << c.what;
        EXPECT_FLOAT_EQ(spell.AreaRadius, c.radius) << c.what;
    }
}

TEST(SuitRepositoryTest, bonusesAreActiveOnceEach)
{
    SuitBonusState state;
    state.AddBonus(3);
    state.AddBonus(4);
    state.AddBonus(3);
    EXPECT_EQ(state.GetActiveBonuses(), (std::vector<RHXu32>{4, 3}));
    state.RemoveBonus(4);
    state.RemoveBonus(9);
    EXPECT_EQ(state.GetActiveBonuses(), std::vector<RHXu32>{3});
}
} // namespace

namespace
{
TEST(SuitRepositoryTest, theSampleSuitJoinsTheSampleSwordAndCoat)
{
    std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/Data/SuitRepository.dat", std::ios::binary);
    const std::vector<RHXu8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SuitRepository repository;
    ASSERT_TRUE(repository.LoadBytes(bytes.data(), bytes.size(), "SuitRepository.dat"));
    EXPECT_EQ(repository.FindSuitOfItem(21001), 1u);
    EXPECT_EQ(repository.FindSuitOfItem(31001), 1u);
    EXPECT_EQ(repository.FindSuitOfItem(51001), 0u);
    const Suit* suit = repository.Find(1);
    ASSERT_NE(suit, nullptr);
    ASSERT_EQ(suit->bonuses.size(), 2u);
    EXPECT_TRUE(suit->bonuses.at(1).modifiers.at(0).Matches(20001));
    // The suit panel shows the bonus of the worn count, an asterisk for each line break.
    EXPECT_EQ(suit->bonuses.at(2).name, "Heal cools down faster*Guard of the plain");
    EXPECT_TRUE(suit->bonuses.at(2).modifiers.empty());
}
} // namespace
