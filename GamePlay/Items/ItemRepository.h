// ItemRepository: the read-only item templates of "Data/ItemRepository.dat", found by item code.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"

// One template record. The file keeps 1068 bytes at fixed offsets, then three counted texts and a
// tail; every field is read one by one (little-endian, unaligned), so the in-memory layout is free.
// Texts are interned in the string table (never null; "" when empty). Fields that no rule of the
// items reads are kept under the name of their file offset.
struct ItemTemplate
{
    static constexpr std::size_t kFixedSize = 1068;
    static constexpr std::size_t kAttributeValues = 23;
    static constexpr std::size_t kAttributeFlags = 21;
    static constexpr std::size_t kWideAttributes = 12;
    static constexpr std::size_t kStrengthenSlots = 13;
    // Durability is a 16-bit value on the wire: larger file values are stored as this.
    static constexpr RHXu32 kMaxDurabilityLimit = 32767;

    RHXu32 ItemId = 0;
    const char* Code = "";
    RHXu32 Kind = 0; // 1, 2, 3, 4 and 6 equipment, 8 ammunition, 10 mission item
    RHXu32 SubKind = 0;
    RHXu32 Number = 0;
    std::array<const char*, 4> ModelPath = {"", "", "", ""}; // "Data/Item/Weapon/<trimmed text>"
    const char* IconName = "";
    const char* Name = "";
    const char* DisplayName = "";
    RHXu32 Price = 0;
    RHXi32 StackLimit = 0; // -1: no limit
    RHXu32 MaxDurability = 0;
    const char* Description = "";
    RHXu32 LevelValue = 0;
    RHXu32 Value598 = 0;
    RHXu32 Value602 = 0;
    RHXu32 ReputationPrice = 0;
    RHXu8 Byte610 = 0;
    RHXu16 TypeValue = 0;
    RHXu32 BasePrice = 0;
    RHXu32 Value617 = 0;
    RHXu32 ReputationSellValue = 0;
    RHXu16 Word625 = 0;
    RHXu32 UseFlags = 0;  // 0x1 may be banked, 0x2 wears, 0x8 may be used
    RHXu32 ItemLevel = 0; // lowest player level, and the 1-based row of the item property tables
    RHXu32 Value635 = 0;
    RHXu32 CooldownGroup = 0;
    RHXu32 Value643 = 0;
    RHXu32 UseTargetFlags = 0;
    std::array<std::array<RHXu8, 50>, 4> Block651 = {};
    RHXu32 Value851 = 0;
    RHXu32 RequiredSpirit = 0;
    RHXu32 RequiredPhysical = 0;
    RHXu32 RequiredOperation = 0;
    RHXu8 DefaultBindState = 0;
    bool NotInBattle = false;
    RHXu8 RequiredPartnerKind = 0;    // kind - 1
    RHXu8 RequiredPartnerSubKind = 0; // sub-kind - 1
    RHXu32 RequiredPartnerLevel = 0;
    RHXu8 AllowedWeaponClasses = 0;
    std::array<RHXi16, kAttributeValues> AttributeValue = {}; // [14] divided by 100 when loaded
    std::array<RHXi32, kWideAttributes> WideAttribute = {};
    bool QuestFlag = false;
    RHXu8 AmmoClass = 0;
    // Byte 968: the class group of the recipes and the digit of the weapon enhancement effect.
    RHXu8 ClassGroup = 0;
    bool Flag973 = false;
    RHXu8 WeaponClass = 0;
    RHXu32 ChargeCapacity = 0;
    std::array<bool, kAttributeFlags> AttributeFlag = {};
    std::array<bool, kStrengthenSlots> StrengthenFlag = {};
    std::array<RHXi32, kStrengthenSlots> StrengthenAmount = {};
    RHXu8 HasEffect = 0;
    RHXu8 EffectGrade = 0;
    RHXu8 Byte1067 = 0;
    // The tail after the fixed part.
    std::array<const char*, 3> CountedText = {"", "", ""};
    RHXu8 TailByte = 0;
    RHXu32 TailValue1 = 0;
    RHXu32 MaxLevel = 0; // 0: no limit
    RHXu32 TailValue2 = 0;
    bool TailFlag = false;
    RHXu16 TailWord = 0;
};

// Reads one template from bytes (the fixed part, the three counted texts, the tail). False, with
// record untouched, when size is too short for the whole record; used then tells how many bytes it
// took. Needs the string table.
bool ReadItemTemplate(const RHXu8* bytes, std::size_t size, ItemTemplate& record, std::size_t& used);

// The item templates by code. Filled once at start-up, read-only afterwards; main thread only. Its
// keys and texts are the string table's: clear the repository before the table is destroyed.
class ItemRepository
{
  public:
    // The smallest record: the fixed part, three empty counted texts and the 16-byte tail.
    static constexpr std::size_t kMinRecordSize = ItemTemplate::kFixedSize + 3 + 16;
    static constexpr std::size_t kCodeLength = 12;

    // The start-up loader: g_ItemRepository.LoadFile(path).
    static bool Load(const char* path);

    // Reads the file through the resource manager. False when it cannot be opened; nothing is added
    // then, not even the built-in records.
    bool LoadFile(const char* path);
    // The records of a whole file image, then the three built-in records; the first record of a
    // code wins. A file shorter than its count promises keeps the complete records and logs the
    // fact. True unless the data cannot even hold the count.
    bool LoadBytes(const RHXu8* data, std::size_t size, const char* source);

    // Trims blanks (space, tab, CR, LF), needs exactly 12 characters, upper-cases them and looks
    // them up; null otherwise. Stored codes with lower-case letters are never found.
    const ItemTemplate* FindByCode(const char* code) const;
    // FindByCode(ItemIdToCode(id)).
    const ItemTemplate* FindById(RHXu32 itemId) const;
    void Clear();
    std::size_t Size() const { return m_index.size(); }

  private:
    void Insert(const ItemTemplate& record);
    void AddBuiltIns();
    // Makes room for count more records in the last block.
    void ReserveRecords(std::size_t count);

    // The records, in blocks that never grow past their first capacity, so that the pointers
    // FindByCode gives stay valid until Clear.
    std::vector<std::vector<ItemTemplate>> m_blocks;
    // A record's interned Code to the record.
    std::unordered_map<std::string_view, const ItemTemplate*> m_index;
};

extern ItemRepository g_ItemRepository;
