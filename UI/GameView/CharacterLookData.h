// CharacterLookData: one character of the account's list as the previews read it: names, level,
// appearance and mech bytes, the two map texts and the equipment entries of the 2128-byte record.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "Common/Types.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Items/ItemDataRecord.h"

// The record is kept as its bytes (little-endian); every accessor reads its field at its offset,
// so the layout is the wire's whatever the host. Texts are 20-byte fields, not always terminated.
class CharacterLookData
{
  public:
    static constexpr std::size_t kSize = 2128;
    static constexpr std::size_t kAccountName = 0x000;
    static constexpr std::size_t kCharacterName = 0x014;
    static constexpr std::size_t kCharacterId = 0x028;
    static constexpr std::size_t kLevel = 0x02C;
    static constexpr std::size_t kSex = 0x02E;
    static constexpr std::size_t kHair = 0x030;
    static constexpr std::size_t kHairSkin = 0x031;
    static constexpr std::size_t kFace = 0x032;
    static constexpr std::size_t kFaceSkin = 0x033;
    static constexpr std::size_t kBody = 0x034;
    static constexpr std::size_t kBodySkin = 0x035;
    static constexpr std::size_t kMechModel = 0x036;
    static constexpr std::size_t kMechSkin = 0x037;
    static constexpr std::size_t kMapId = 0x038;
    static constexpr std::size_t kMapName = 0x04C;
    static constexpr std::size_t kEquipment = 0x060;
    static constexpr std::size_t kEquipmentCount = 26;
    static constexpr std::size_t kTail = 0x84C;
    static constexpr std::size_t kTextSize = 20;
    static_assert(kEquipment + kEquipmentCount * ItemDataRecord::kSize == kTail);
    static_assert(kTail + 4 == kSize);

    CharacterLookData() { Reset(); }
    explicit CharacterLookData(const CharacterRecord& record) : m_bytes(record) {}

    // Empty texts, id 0, level 1, sex 0, appearance bytes 1, mech model 11, mech skin 1, every
    // equipment entry a blank item, the tail word -1.
    void Reset();

    std::string AccountName() const { return Text(kAccountName); }
    std::string CharacterName() const { return Text(kCharacterName); }
    std::string MapId() const { return Text(kMapId); }
    std::string MapName() const { return Text(kMapName); }
    RHXu32 CharacterId() const;
    RHXu16 Level() const;
    RHXu8 Byte(std::size_t offset) const { return offset < kSize ? m_bytes[offset] : 0; }
    RHXu8 Sex() const { return m_bytes[kSex]; }
    RHXu8 Hair() const { return m_bytes[kHair]; }
    RHXu8 HairSkin() const { return m_bytes[kHairSkin]; }
    RHXu8 Face() const { return m_bytes[kFace]; }
    RHXu8 FaceSkin() const { return m_bytes[kFaceSkin]; }
    RHXu8 Body() const { return m_bytes[kBody]; }
    RHXu8 BodySkin() const { return m_bytes[kBodySkin]; }
    RHXu8 MechModel() const { return m_bytes[kMechModel]; }
    RHXu8 MechSkin() const { return m_bytes[kMechSkin]; }
    RHXi32 Tail() const;

    // Equipment entry i (a blank record for an index out of range).
    ItemDataRecord Equipment(std::size_t index) const;
    // An entry holds an item when either of its first two 32-bit words is not zero.
    bool HasItem(std::size_t index) const;

    const CharacterRecord& Bytes() const { return m_bytes; }
    CharacterRecord& Bytes() { return m_bytes; }

  private:
    std::string Text(std::size_t offset) const;
    RHXu32 Word(std::size_t offset) const;

    CharacterRecord m_bytes{};
};
