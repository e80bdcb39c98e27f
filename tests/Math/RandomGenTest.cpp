#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Math/RandomGen.h"

TEST(SeedCounter, firstSeedIs29377AndSeedsStayIn15Bits)
{
    EXPECT_EQ(SeedCounterStep(kSeedCounterStart), 29377u);
    RHXu32 v = kSeedCounterStart;
    for (int i = 0; i < 1000; ++i)
    {
        v = SeedCounterStep(v);
        ASSERT_LE(v, 32767u);
    }
    const RHXi32 a = TakeCounterSeed(), b = TakeCounterSeed();
    EXPECT_EQ(RHXu32(b), SeedCounterStep(RHXu32(a)));
}

TEST(CRandomGenLC, knownSequences)
{
    CRandomGenLC one(1);
    EXPECT_EQ(one.RandI(), 16807);
    EXPECT_EQ(one.RandI(), 282475249);
    EXPECT_EQ(one.RandI(), 1622650073); // 16807^3 mod (2^31 - 1)

    // A negative seed takes the wrapping branch once, then stays positive.
    CRandomGenLC cone(RHXi32(0xDEADBEEFu));
    EXPECT_EQ(cone.RandI(), 1624390889);
    for (int i = 0; i < 1000; ++i)
        ASSERT_GT(cone.RandI(), 0);

    CRandomGenLC zero(0);
    EXPECT_EQ(zero.RandI(), 0);
    EXPECT_EQ(zero.RandI(), 0);

    // Both branches agree with the exact modular product on their boundary.
    for (RHXi32 state : {127772, 127773, 127774, 0x7FFFFFFE})
        EXPECT_EQ(CRandomGenLC::Step(state), RHXi32((RHXi64(state) * 16807) % 0x7FFFFFFF)) << state;
}

TEST(CRandomGenLC, randFMapsTheDrawIntoTheUnitInterval)
{
    struct Fixed : CRandomGenBase
    {
        RHXi32 value = 0;
        void SetSeed(RHXi32 seed) override { value = seed; }
        RHXi32 RandI() override { return value; }
    } fixed;
    fixed.SetSeed(0);
    EXPECT_EQ(fixed.RandF(), 0.0f);
    fixed.SetSeed(0x40000000);
    EXPECT_EQ(fixed.RandF(), 0.5f);
    // The largest 31-bit draws round to 1 in a float; RandF stays below 1.
    fixed.SetSeed(0x7FFFFFFF);
    EXPECT_LT(fixed.RandF(), 1.0f);
    EXPECT_GT(fixed.RandF(), 0.9999f);
    // A negative draw (from a negative seed) keeps its plain value.
    fixed.SetSeed(RHXi32(0xC0000000u));
    EXPECT_EQ(fixed.RandF(), 1.5f);
}

TEST(GlobalRandomGen, seedAndDraw)
{
    SetRandomSeed(42);
    EXPECT_EQ(GetSavedRandomSeed(), 42);
    EXPECT_EQ(GetGlobalRandomGen().GetState(), 42);
    GetGlobalRandomGen().RandI();
    EXPECT_EQ(GetGlobalRandomGen().GetState(), 705894);
    EXPECT_EQ(GetSavedRandomSeed(), 42);

    SetRandomSeed(1);
    // min + draw mod width: 16807 mod 10 = 7, 282475249 mod 10 = 9.
    EXPECT_EQ(GetRandomIntRange(1, 10), 8);
    EXPECT_EQ(GetRandomIntRange(1, 10), 10);
    SetRandomSeed(1);
    EXPECT_FLOAT_EQ(GetRandomFloatRange(2.0f, 4.0f), 2.0f + 2.0f * float(16807.0 / 2147483648.0));
}

TEST(GlobalRandomGen, rangesStayInBoundsAndWrappedWidthsDoNotDivideByZero)
{
    SetRandomSeed(12345);
    for (int i = 0; i < 500; ++i)
    {
        ASSERT_EQ(GetRandomIntRange(5, 5), 5);
        const RHXi32 v = GetRandomIntRange(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        const RHXf32 f = GetRandomFloatRange(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LT(f, 1.0f);
    }
    // Width 2^32 wraps to 0: the draw is used as it is (modulo 2^32).
    SetRandomSeed(1);
    EXPECT_EQ(GetRandomIntRange(INT_MIN, INT_MAX), INT_MIN + 16807);
    SetRandomSeed(1);
    EXPECT_EQ(GetRandomIntRange(5, 4), 5 + 16807);
}

TEST(CRandomGenR250, sequenceFollowsTheR250Recurrence)
{
    CRandomGenR250 a(987654), b(987654), c(987655);
    std::vector<RHXi32> out;
    bool differs = false;
    for (int i = 0; i < 1000; ++i)
    {
        const RHXi32 v = a.RandI();
        ASSERT_EQ(v, b.RandI());
        differs |= v != c.RandI();
        ASSERT_GE(v, 0);
        out.push_back(v);
    }
    EXPECT_TRUE(differs);
    // Each word is the XOR of the words 250 and 147 draws earlier.
    for (size_t n = 250; n < out.size(); ++n)
        ASSERT_EQ(out[n], out[n - 250] ^ out[n - 147]) << n;
    EXPECT_EQ(a.GetSeed(), 987654);
}

TEST(CRandomGenR250, indexWrapsAndReseedingRestarts)
{
    CRandomGenR250 gen(77);
    std::vector<RHXi32> first;
    for (int i = 0; i < 249; ++i)
        first.push_back(gen.RandI());
    EXPECT_EQ(gen.GetIndex(), 249);
    gen.RandI();
    EXPECT_EQ(gen.GetIndex(), 0);
    gen.SetSeed(77);
    EXPECT_EQ(gen.GetIndex(), 0);
    for (int i = 0; i < 249; ++i)
        ASSERT_EQ(gen.RandI(), first[i]);
}

TEST(GlobalRandomGen, chanceTestsPassInProportionToTheirDigits)
{
    struct Case
    {
        bool (*test)(RHXi32);
        RHXi32 whole;
    };
    const Case cases[] = {{RandomChance7Digits, 10000000}, {RandomChance4Digits, 10000}, {RandomChance2Digits, 100}};
    constexpr int kDraws = 20000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.whole);
        SetRandomSeed(12345);
        int never = 0, always = 0, quarter = 0, oneUnit = 0;
        for (int i = 0; i < kDraws; ++i)
        {
            never += c.test(0) + c.test(-5);
            always += c.test(c.whole) + c.test(INT_MAX);
            quarter += c.test(c.whole / 4);
            oneUnit += c.test(1);
        }
        EXPECT_EQ(never, 0);
        EXPECT_EQ(always, 2 * kDraws);
        EXPECT_NEAR(quarter, kDraws / 4, kDraws / 40) << "a quarter of the whole passes about a quarter of draws";
        // One unit of the digits: about 200 of 20,000 with 2 digits, about 2 with 4, next to none with 7.
        EXPECT_LE(oneUnit, 2 * kDraws / c.whole + 10);
    }
    // The digits are told apart: 50 passes half the draws with 2 digits, almost none with 7.
    SetRandomSeed(99);
    int twoDigits = 0, sevenDigits = 0;
    for (int i = 0; i < kDraws; ++i)
    {
        twoDigits += RandomChance2Digits(50);
        sevenDigits += RandomChance7Digits(50);
    }
    EXPECT_NEAR(twoDigits, kDraws / 2, kDraws / 20);
    EXPECT_LE(sevenDigits, 2);
}
