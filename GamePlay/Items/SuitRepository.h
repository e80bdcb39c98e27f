// SuitRepository: the suits (sets of equipment items whose pieces grant bonuses together) of
// "Data/SuitRepository.dat", and the skill modifier records of their bonuses.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Common/Types.h"

// One skill modifier record, kept whole as the file has it (144 bytes, little-endian). Six of its
// flag and value pairs change a spell record (SuitBonusState::ApplyModifiers).
struct SuitSkillModifier
{
    static constexpr std::size_t kSize = 144;
    // Condition kinds: the spell of that id, the spells whose id / 10 is the value, every spell.
    static constexpr RHXi32 kConditionSpell = 0;
    static constexpr RHXi32 kConditionSeries = 1;
    static constexpr RHXi32 kConditionAll = 2;
    // The percent flag's offset of each changed pair; its value follows 4 bytes later.
    static constexpr std::size_t kCoolDown = 8, kCastTime = 16, kRange = 32, kRadius = 40, kTargets = 48,
                                 kReaction = 112;

    std::array<RHXu8, kSize> bytes{};

    RHXi32 GetConditionKind() const { return Read<RHXi32>(0); }
    RHXi32 GetConditionValue() const { return Read<RHXi32>(4); }
    bool IsPercent(std::size_t pair) const { return bytes[pair] != 0; }
    template <class T> T Read(std::size_t offset) const
    {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    // Whether the record applies to the spell of that id.
    bool Matches(RHXi32 spellId) const;
};

// One of the 30 bonus values of a suit bonus: a flag and a value (filler between them).
struct SuitBonusValue
{
    RHXu8 flag = 0;
    RHXi32 value = 0;
};

struct SuitBonus
{
    static constexpr std::size_t kValueCount = 30;
    static constexpr std::size_t kNumberCount = 3;

    RHXu32 id = 0;
    std::string name;
    std::array<SuitBonusValue, kValueCount> values{};
    std::array<RHXu32, kNumberCount> numbers{};
    std::vector<SuitSkillModifier> modifiers;
};

struct Suit
{
    RHXu32 id = 0;
    std::string name;
    std::vector<std::string> members; // item codes, in file order
    std::map<RHXu32, SuitBonus> bonuses;
};

// The file: the suit count (u32), then per suit its id (u32), name (counted text: one length
// byte, then the bytes), member count (u32) and member codes (counted texts), bonus count (u32)
// and bonuses; per bonus its id (u32), name (counted text), 30 values of 8 bytes (flag, 3 filler
// bytes, signed value), three u32 numbers, modifier count (u32) and the 144-byte records. Main
// thread only.
class SuitRepository
{
  public:
    // Loads the file into g_SuitRepository (the start-up passes "Data/SuitRepository.dat").
    static bool Load(const char* path);

    // False when the file cannot be opened through the resource manager.
    bool LoadFile(const char* path);
    // Reads the suits; on a repeated id the first suit stays. Reading stops at the end of the
    // data and at a count larger than the bytes left could hold; the suit it falls in is dropped,
    // with a warning, and the suits before it are kept. True unless there are no data at all.
    bool LoadBytes(const RHXu8* data, std::size_t size, const char* source);
    // The id of the first suit, by ascending id, that lists the item number's code (exact,
    // case-sensitive); 0 when none does or the number names no code.
    RHXu32 FindSuitOfItem(RHXi32 itemNumber) const;
    const Suit* Find(RHXu32 id) const;
    std::size_t GetCount() const { return m_suits.size(); }
    void Clear() { m_suits.clear(); }

  private:
    std::map<RHXu32, Suit> m_suits;
};

extern SuitRepository g_SuitRepository;
