// Pseudo-random generators reproducible from a seed: the linear-congruential CRandomGenLC, the
// R250 shift-register CRandomGenR250, the seed counter and the global generator.
#pragma once

#include "Common/Types.h"

// Main thread only: no generator, the seed counter nor the global generator is guarded.
class CRandomGenBase
{
  public:
    virtual void SetSeed(RHXi32 seed) = 0;
    // The next value; both generators give 31-bit values (0 to 0x7FFFFFFF).
    virtual RHXi32 RandI() = 0;
    // RandI as an unsigned value times 2^-31: 0 <= RandF < 1.
    virtual RHXf32 RandF();

  protected:
    // Generators are never deleted through the base.
    ~CRandomGenBase() = default;
};

// The minimal standard multiplicative generator: modulus 2^31 - 1, multiplier 16807.
class CRandomGenLC : public CRandomGenBase
{
  public:
    // Seeded from the seed counter.
    CRandomGenLC();
    explicit CRandomGenLC(RHXi32 seed);
    virtual ~CRandomGenLC() = default;

    void SetSeed(RHXi32 seed) override { m_state = seed; }
    RHXi32 RandI() override;
    RHXi32 GetState() const { return m_state; }

    // One step of the generator from state (0 stays 0).
    static RHXi32 Step(RHXi32 state);

  private:
    RHXi32 m_state;
};

// R250: 250 words combined by XOR with the word 103 places further round the ring.
class CRandomGenR250 : public CRandomGenBase
{
  public:
    static constexpr int kWordCount = 250;
    // Distance round the ring of the word each draw XORs in: j + 103 mod 250.
    static constexpr int kTapDistance = 103;

    // Seeded from the seed counter.
    CRandomGenR250();
    explicit CRandomGenR250(RHXi32 seed);
    virtual ~CRandomGenR250() = default;

    void SetSeed(RHXi32 seed) override;
    RHXi32 RandI() override;
    RHXi32 GetSeed() const { return m_seed; }
    RHXi32 GetIndex() const { return m_index; }

  private:
    RHXi32 m_seed;
    RHXu32 m_buffer[kWordCount];
    RHXi32 m_index;
};

// The seed counter starts at this value; each seed taken replaces it with SeedCounterStep(value).
constexpr RHXu32 kSeedCounterStart = 0x5208DD0D;
// ((value x 22695477 + 1) >> 16) & 0x7FFF in 32-bit arithmetic: seeds lie in 0 to 32767.
constexpr RHXu32 SeedCounterStep(RHXu32 value)
{
    return ((value * 22695477u + 1u) >> 16) & 0x7FFFu;
}
// The next seed of the process-wide seed counter; each call advances it.
RHXi32 TakeCounterSeed();

// The generator that scripts and most native callers draw from.
CRandomGenLC& GetGlobalRandomGen();
// Seeds the global generator and records the seed as the saved seed.
void SetRandomSeed(RHXi32 seed);
// The last seed given to SetRandomSeed (nothing in the engine reads it back).
RHXi32 GetSavedRandomSeed();

// min + RandI mod (max - min + 1), the modulus unsigned, from the global generator. When the width
// wraps to 0 (the whole 32-bit range, or max = min - 1) the draw is taken modulo 2^32 instead.
RHXi32 GetRandomIntRange(RHXi32 min, RHXi32 max);
// min + RandF . (max - min), from the global generator.
RHXf32 GetRandomFloatRange(RHXf32 min, RHXf32 max);

// Chance tests on a chance written with 7, 4 or 2 decimal digits (parts of 10,000,000, of 10,000
// or of 100): true when a draw of the global generator from 0 to 10^digits - 1 is below chance, so
// 0 or less never passes and 10^digits or more always does. Nothing in the system calls them yet.
bool RandomChance7Digits(RHXi32 chance);
bool RandomChance4Digits(RHXi32 chance);
bool RandomChance2Digits(RHXi32 chance);
