// The character record's fields, read at their offsets.
#include "UI/GameView/CharacterLookData.h"

#include <cstring>

namespace
{
// Within an equipment entry: the attribute pairs start here; pairs 5 to 14 of a blank item have
// the code 0xFE, pairs 15 to 22 the code 0xFF.
constexpr std::size_t kPairs = 0x1C;
} // namespace

void CharacterLookData::Reset()
{
    m_bytes.fill(0);
    m_bytes[kLevel] = 1;
    for (std::size_t at = kHair; at <= kBodySkin; ++at)
        m_bytes[at] = 1;
    m_bytes[kMechModel] = 11;
    m_bytes[kMechSkin] = 1;
    for (std::size_t i = 0; i < kEquipmentCount; ++i)
    {
        RHXu8* entry = m_bytes.data() + kEquipment + i * ItemDataRecord::kSize;
        for (std::size_t pair = 5; pair <= 22; ++pair)
            entry[kPairs + 2 * pair] = pair <= 14 ? 0xFE : 0xFF;
    }
    for (std::size_t k = 0; k < 4; ++k)
        m_bytes[kTail + k] = 0xFF;
}

std::string CharacterLookData::Text(std::size_t offset) const
{
    const char* at = reinterpret_cast<const char*>(m_bytes.data() + offset);
    return std::string(at, strnlen(at, kTextSize));
}

RHXu32 CharacterLookData::Word(std::size_t offset) const
{
    return static_cast<RHXu32>(m_bytes[offset]) | static_cast<RHXu32>(m_bytes[offset + 1]) << 8 |
           static_cast<RHXu32>(m_bytes[offset + 2]) << 16 | static_cast<RHXu32>(m_bytes[offset + 3]) << 24;
}

RHXu32 CharacterLookData::CharacterId() const
{
    return Word(kCharacterId);
}

RHXu16 CharacterLookData::Level() const
{
    return static_cast<RHXu16>(m_bytes[kLevel] | m_bytes[kLevel + 1] << 8);
}

RHXi32 CharacterLookData::Tail() const
{
    return static_cast<RHXi32>(Word(kTail));
}

ItemDataRecord CharacterLookData::Equipment(std::size_t index) const
{
    if (index >= kEquipmentCount)
        return ItemDataRecord::Blank();
    return ItemDataRecord::FromBytes(m_bytes.data() + kEquipment + index * ItemDataRecord::kSize);
}

bool CharacterLookData::HasItem(std::size_t index) const
{
    if (index >= kEquipmentCount)
        return false;
    const std::size_t at = kEquipment + index * ItemDataRecord::kSize;
    return Word(at) != 0 || Word(at + 4) != 0;
}
