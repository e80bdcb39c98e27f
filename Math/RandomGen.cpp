// Random generators, the seed counter and the global generator.
#include "Math/RandomGen.h"

namespace
{
// Schrage's decomposition of the multiply modulo 2^31 - 1: 127773 = 0x7FFFFFFF div 16807 and
// 2836 its remainder, so no step overflows 32 bits.
constexpr RHXi32 kLCModulus = 0x7FFFFFFF;
constexpr RHXi32 kLCMultiplier = 16807;
constexpr RHXi32 kLCQuotient = 127773;
constexpr RHXi32 kLCRemainder = 2836;

// 2^-31: RandI as an unsigned value maps into [0, 1).
constexpr RHXf64 kRandScale = 1.0 / 2147483648.0;
// The largest float below 1.
constexpr RHXf32 kBelowOne = 0.99999994f;

// R250 seeding: a word gets bit 31 when its second draw is above this.
constexpr RHXu32 kR250HighBitThreshold = 0x40000000;

constinit RHXu32 gSeedCounter = kSeedCounterStart;
constinit RHXi32 gSavedSeed = RHXi32(kSeedCounterStart);
} // namespace

RHXi32 TakeCounterSeed()
{
    gSeedCounter = SeedCounterStep(gSeedCounter);
    return RHXi32(gSeedCounter);
}

RHXf32 CRandomGenBase::RandF()
{
    const RHXu32 draw = RHXu32(RandI());
    const RHXf32 f = RHXf32(RHXf64(draw) * kRandScale);
    // The top 64 values of a 31-bit draw round up to 1.0 in a float; keep those below 1 so that
    // callers scaling the result into a range never reach its end. (A generator seeded with a
    // negative state can draw negative values for a while; those map to [1, 2) as they always did.)
    if (draw < 0x80000000u && f >= 1.0f)
        return kBelowOne;
    return f;
}

CRandomGenLC::CRandomGenLC() : m_state(TakeCounterSeed()) {}

CRandomGenLC::CRandomGenLC(RHXi32 seed) : m_state(seed) {}

RHXi32 CRandomGenLC::Step(RHXi32 state)
{
    if (state > kLCQuotient)
    {
        RHXi32 x = kLCMultiplier * (state % kLCQuotient) - kLCRemainder * (state / kLCQuotient);
        if (x <= 0)
            x += kLCModulus;
        return x;
    }
    // Small and negative states: the product wraps in 32 bits and the remainder keeps its sign.
    const RHXi32 product = RHXi32(RHXu32(state) * RHXu32(kLCMultiplier));
    return product % kLCModulus;
}

RHXi32 CRandomGenLC::RandI()
{
    m_state = Step(m_state);
    return m_state;
}

CRandomGenR250::CRandomGenR250()
{
    SetSeed(TakeCounterSeed());
}

CRandomGenR250::CRandomGenR250(RHXi32 seed)
{
    SetSeed(seed);
}

void CRandomGenR250::SetSeed(RHXi32 seed)
{
    m_seed = seed;
    m_index = 0;
    RHXi32 x = seed;
    for (RHXu32& word : m_buffer)
    {
        x = CRandomGenLC::Step(x);
        word = RHXu32(x);
    }
    for (RHXu32& word : m_buffer)
    {
        x = CRandomGenLC::Step(x);
        if (RHXu32(x) > kR250HighBitThreshold)
            word |= 0x80000000u;
    }
    // Makes 32 of the words linearly independent: word 3 + 7k gets bit 31 - k as its top set bit.
    for (int k = 0; k < 32; ++k)
    {
        RHXu32& word = m_buffer[3 + 7 * k];
        word = (word & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);
    }
}

RHXi32 CRandomGenR250::RandI()
{
    const RHXi32 j = m_index;
    const RHXi32 k = j >= kWordCount - kTapDistance ? j - (kWordCount - kTapDistance) : j + kTapDistance;
    m_buffer[j] ^= m_buffer[k];
    m_index = m_index >= kWordCount - 1 ? 0 : m_index + 1;
    return RHXi32(m_buffer[j] >> 1);
}

CRandomGenLC& GetGlobalRandomGen()
{
    // Seeded from the counter; start-up seeds it again from the clock.
    static CRandomGenLC gen;
    return gen;
}

namespace
{
// Makes the global generator during static initialisation, so it takes its counter seed then, as
// it always has, rather than whenever it is first drawn from.
[[maybe_unused]] CRandomGenLC& gGlobalRandomGenAtStart = GetGlobalRandomGen();
} // namespace

void SetRandomSeed(RHXi32 seed)
{
    gSavedSeed = seed;
    GetGlobalRandomGen().SetSeed(seed);
}

RHXi32 GetSavedRandomSeed()
{
    return gSavedSeed;
}

RHXi32 GetRandomIntRange(RHXi32 min, RHXi32 max)
{
    const RHXu32 width = RHXu32(max) - RHXu32(min) + 1u;
    const RHXu32 draw = RHXu32(GetGlobalRandomGen().RandI());
    const RHXu32 offset = width != 0 ? draw % width : draw;
    return RHXi32(RHXu32(min) + offset);
}

namespace
{
// One draw below 10^digits against the chance (a draw is taken even when the answer is certain,
// so that the generator advances alike for every chance).
bool ChanceIn(RHXi32 chance, RHXi32 whole)
{
    return GetRandomIntRange(0, whole - 1) < chance;
}
} // namespace

bool RandomChance7Digits(RHXi32 chance)
{
    return ChanceIn(chance, 10000000);
}

bool RandomChance4Digits(RHXi32 chance)
{
    return ChanceIn(chance, 10000);
}

bool RandomChance2Digits(RHXi32 chance)
{
    return ChanceIn(chance, 100);
}

RHXf32 GetRandomFloatRange(RHXf32 min, RHXf32 max)
{
    return min + GetGlobalRandomGen().RandF() * (max - min);
}
