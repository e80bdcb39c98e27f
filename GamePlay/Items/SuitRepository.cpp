// SuitRepository: the reader of the suit file and the suit lookup of an item.
#include "GamePlay/Items/SuitRepository.h"

#include <algorithm>
#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "GamePlay/Items/ItemCode.h"
#include "Platform/ConsoleOutput.h"

SuitRepository g_SuitRepository;

namespace
{
// The least bytes a suit, a member and a bonus take, which bound what a count may claim.
constexpr std::size_t kMinSuitBytes = 4 + 1 + 4 + 4;
constexpr std::size_t kMinMemberBytes = 1;
constexpr std::size_t kMinBonusBytes = 4 + 1 + SuitBonus::kValueCount * 8 + SuitBonus::kNumberCount * 4 + 4;

// Reads little-endian values and counted texts up to the end of the data; past it every read
// fails and the reader stays failed.
class Reader
{
  public:
    Reader(const RHXu8* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    std::size_t Left() const { return m_size - m_at; }
    RHXu32 U32()
    {
        RHXu8 b[4] = {};
        Bytes(b, 4);
        return static_cast<RHXu32>(b[0]) | static_cast<RHXu32>(b[1]) << 8 | static_cast<RHXu32>(b[2]) << 16 |
               static_cast<RHXu32>(b[3]) << 24;
    }
    // One length byte, then the text; it ends at its first zero byte, if any.
    std::string Text()
    {
        RHXu8 length = 0;
        Bytes(&length, 1);
        std::string text(length, '\0');
        Bytes(reinterpret_cast<RHXu8*>(text.data()), length);
        text.resize(std::strlen(text.c_str()));
        return text;
    }
    void Bytes(RHXu8* out, std::size_t n)
    {
        if (!m_ok || Left() < n)
        {
            m_ok = false;
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, m_data + m_at, n);
        m_at += n;
    }
    // A count that the bytes left cannot hold at the least size each promises more than the
    // data has: the data end there (nothing is reserved for it).
    RHXu32 Count(std::size_t leastBytes)
    {
        const RHXu32 count = U32();
        if (count > Left() / leastBytes)
            m_ok = false;
        return m_ok ? count : 0;
    }

  private:
    const RHXu8* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

void ReadBonus(Reader& in, SuitBonus& bonus)
{
    bonus.id = in.U32();
    bonus.name = in.Text();
    for (SuitBonusValue& value : bonus.values)
    {
        RHXu8 raw[8] = {};
        in.Bytes(raw, sizeof raw);
        value.flag = raw[0];
        std::memcpy(&value.value, raw + 4, 4);
    }
    for (RHXu32& number : bonus.numbers)
        number = in.U32();
    const RHXu32 modifiers = in.Count(SuitSkillModifier::kSize);
    bonus.modifiers.resize(modifiers);
    for (SuitSkillModifier& modifier : bonus.modifiers)
        in.Bytes(modifier.bytes.data(), modifier.bytes.size());
}
} // namespace

bool SuitSkillModifier::Matches(RHXi32 spellId) const
{
    switch (GetConditionKind())
    {
    case kConditionSpell: return spellId == GetConditionValue();
    case kConditionSeries: return spellId / 10 == GetConditionValue();
    case kConditionAll: return true;
    default: return false;
    }
}

bool SuitRepository::Load(const char* path)
{
    return g_SuitRepository.LoadFile(path);
}

bool SuitRepository::LoadFile(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Con::warn("SuitRepository: cannot open %s.", path ? path : "(none)");
        return false;
    }
    LoadBytes(bytes.data(), bytes.size(), path);
    return true;
}

bool SuitRepository::LoadBytes(const RHXu8* data, std::size_t size, const char* source)
{
    source = source ? source : "(memory)";
    if (!data || size == 0)
    {
        Con::warn("SuitRepository: %s is empty; no suit is read.", source);
        return false;
    }
    Reader in(data, size);
    const RHXu32 suits = in.Count(kMinSuitBytes);
    for (RHXu32 i = 0; i < suits; ++i)
    {
        Suit suit;
        suit.id = in.U32();
        suit.name = in.Text();
        const RHXu32 members = in.Count(kMinMemberBytes);
        for (RHXu32 m = 0; m < members && in.Ok(); ++m)
            suit.members.push_back(in.Text());
        const RHXu32 bonuses = in.Count(kMinBonusBytes);
        for (RHXu32 b = 0; b < bonuses && in.Ok(); ++b)
        {
            SuitBonus bonus;
            ReadBonus(in, bonus);
            if (in.Ok())
                suit.bonuses.emplace(bonus.id, std::move(bonus));
        }
        if (!in.Ok())
        {
            Con::warn("SuitRepository: %s ends inside suit %u; the suits before it are kept.", source,
                      static_cast<unsigned>(suit.id));
            break;
        }
        m_suits.emplace(suit.id, std::move(suit));
    }
    return true;
}

RHXu32 SuitRepository::FindSuitOfItem(RHXi32 itemNumber) const
{
    char code[ItemCode::kLength + 1];
    if (!ItemCode::FromNumber(itemNumber, code))
        return 0;
    for (const auto& [id, suit] : m_suits)
        if (std::find(suit.members.begin(), suit.members.end(), code) != suit.members.end())
            return id;
    return 0;
}

const Suit* SuitRepository::Find(RHXu32 id) const
{
    const auto found = m_suits.find(id);
    return found == m_suits.end() ? nullptr : &found->second;
}
