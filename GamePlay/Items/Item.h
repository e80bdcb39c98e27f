// CItem: one item instance with its variable state and its 25 attribute entries, and the values
// that tooltips, shops and equipment totals ask of it.
#pragma once

#include <array>
#include <string>

#include "Common/Types.h"
#include "GamePlay/Items/ItemRepository.h"

// The attribute entries {Code, Param}:
//   0-4   extension attributes: Code is the attribute code, Param is non-zero while it is active
//         (set from the extension table);
//   5-14  embedded gems (the "two columns of five" places): Code 254 means no place, 255 an empty
//         place; Param is the gem's value from the embedding table;
//   15-22 bonus entries: Code 255 means none; Param as for gems;
//   23    not used;
//   24    Code 255 raises every queried value by a tenth.
class CItem
{
  public:
    static constexpr RHXi32 kAttributeCount = 25;
    static constexpr RHXi32 kExtensionEntries = 5;
    static constexpr RHXi32 kFirstGemEntry = 5;
    static constexpr RHXi32 kFirstBonusEntry = 15;
    static constexpr RHXi32 kLastBonusEntry = 22;
    static constexpr RHXi32 kRaiseEntry = 24;
    static constexpr RHXu8 kNoPlace = 254;
    static constexpr RHXu8 kNone = 255;
    // The mech body's type code: its enhancement shows as the effect GetEnhanceEffectId names.
    static constexpr RHXu32 kMechBodyType = 11;

    struct Attribute
    {
        RHXu8 Code = 0;
        RHXu8 Param = 0;
        bool operator==(const Attribute&) const = default;
    };

    // The initial values: entries 5-14 Code 254, 15-22 Code 255, the rest 0; TimeStamp now.
    CItem();

    std::array<Attribute, kAttributeCount> Attributes;
    const ItemTemplate* Template = nullptr;
    RHXi32 StackLimit = 0;
    RHXi32 CurrentDurability = 0;
    RHXi32 MaxDurability = 0;
    RHXi32 StrengthenLevel = 0;
    RHXi32 CurrentAmount = 0;
    RHXi32 MaxAmount = 0;
    RHXi32 ExtraValue = 0;
    RHXi32 BindState = 0; // 1: bound
    RHXi32 TimeStamp = 0; // seconds since 1970
    RHXi32 ExtraWord = 0;

    // Sets Template and StackLimit when the repository has the code; otherwise changes nothing.
    bool SetTemplateByCode(const char* code);
    // Template and StackLimit together (null clears both).
    void SetTemplate(const ItemTemplate* record);

    // Template fields, 0 without a template.
    RHXu32 GetKind() const { return Template ? Template->Kind : 0; }
    RHXu32 GetSubKind() const { return Template ? Template->SubKind : 0; }
    RHXu32 GetItemLevel() const { return Template ? Template->ItemLevel : 0; }
    RHXu32 GetItemId() const { return Template ? Template->ItemId : 0; }
    const char* GetCode() const { return Template ? Template->Code : nullptr; }
    // The use time in seconds that an item use shows as a progress (the template's word at 625)
    // and the cool-down length in milliseconds (its value at 643).
    RHXi32 GetUseSeconds() const { return Template ? static_cast<RHXi32>(Template->Word625) : 0; }
    RHXu32 GetCoolDownLength() const { return Template ? Template->Value643 : 0; }

    bool IsEquipment() const; // kind 1, 2, 3, 4 or 6
    bool IsAmmo() const;      // kind 8
    bool IsMissionItem() const { return GetKind() == 10; }
    // The item type code Kind x 10 + SubKind (0 without a template).
    RHXu32 GetTypeCode() const { return Template ? Template->Kind * 10 + Template->SubKind : 0; }
    // The reputation shop's price and sell value of the template (0 without a template).
    RHXu32 GetReputationPrice() const { return Template ? Template->ReputationPrice : 0; }
    RHXu32 GetReputationSellValue() const { return Template ? Template->ReputationSellValue : 0; }
    // Whether the template's UseFlags (HasUseFlag) or UseTargetFlags (TestUseFlags) word has any
    // of the bits.
    bool HasUseFlag(RHXu32 bits) const { return Template && (Template->UseFlags & bits) != 0; }
    bool TestUseFlags(RHXu32 bits) const { return Template && (Template->UseTargetFlags & bits) != 0; }

    // Sets entry index (0-24) to code and looks up its Param (extension table for 0-4, embedding
    // table for 5-24, where a 0 is stored as 255). False for other entries.
    bool SetAttribute(RHXi32 index, RHXu8 code);
    // The item's value of a query type 0-48 (0 for others), from the template, the entries and
    // the strengthening level; a and b feed the scaled pairs of types 2, 17, 22 and 28.
    RHXi32 QueryAttribute(RHXi32 type, RHXi32 a = 0, RHXi32 b = 0) const;
    // Whether the item grants the skill: query types 44 and 45 name the skills it brings along.
    // Never for id 0.
    bool GrantsSkill(RHXi32 skillId) const;
    // Equipment: entries 0-4 with a non-zero Param; others: LevelValue - 1, not below 0.
    RHXi32 GetGradeValue() const;
    // Equipment whose template Number lies strictly between 300 and 700, and the other equipment.
    bool IsMidRangeEquipment() const;
    bool IsOtherEquipment() const;
    // The trade value, and what a shop pays for the item as it is.
    RHXi32 GetBaseValue() const;
    RHXi32 GetSellValue() const;

    // The template row of the item property tables (ItemLevel; 0 without a template).
    RHXi32 GetTableRow() const { return static_cast<RHXi32>(GetItemLevel()); }
    // Whether an entry counts as an extra (extension Param set, gem or bonus Code present).
    bool HasExtras() const;
    // Gem and bonus entries that hold something.
    RHXi32 CountFilledEntries() const;

    // ---- Sameness and enhancement effects ----
    // Entries 0-22 with a non-zero Param: both items have as many, and each of this item's stands
    // with the same Code and Param at the same place in other. Entries 23 and 24 do not count.
    bool HasSameAttributes(const CItem& other) const;
    // Both items have templates, the same template record, equal BindStates (unless ignoreBind)
    // and the same attributes; counts, durability, charges and levels do not matter.
    bool IsSameItem(const CItem& other, bool ignoreBind = false) const;
    // The same item, and combinedCount (what the stack would hold) within the stack limit; a limit
    // of -1 holds any count.
    bool CanStackWith(const CItem& other, RHXi32 combinedCount, bool ignoreBind = false) const;
    // The tier of the enhancement level (StrengthenLevel 1-3: 0, 4-6: 1, 7-9: 2, 10-11: 3, 12: 4);
    // -1 for any other level.
    RHXi32 GetEnhanceTier() const;
    // The effect of an enhanced item: 160000 + tier; 0 when the level has no tier.
    RHXi32 GetEnhanceEffectId() const;
    // The effect of an enhanced weapon: 100000 + 1000 e + 100 d + tier, e from the type code (21: 0,
    // 22: 1, 27: 2, 25: 3, 26: 4) and d from the template's ClassGroup (0: 0, 2: 1, 3: 2); type
    // codes 23 and 24 take e 2 and d 3 whatever the byte says. 0 for any other type code or byte,
    // for a level without tier and without a template.
    RHXi32 GetWeaponEnhanceEffectId() const;
    // The effect slot 1-4 of a type code (23, 27: 1; 21, 22, 24: 2; 25: 3; 26: 4), 0 for others:
    // the wearer keeps the item's effect there, and the slot number is the mount point and the
    // link point the item's model and effect take on the wearer's model.
    static RHXi32 EffectSlotOfType(RHXu32 typeCode);
    RHXi32 GetEffectSlot() const { return EffectSlotOfType(GetTypeCode()); }

    // ---- Item link ----
    // Appends the in-band link of this instance ("{i^" ... "}", at most 60 bytes, never a 0 byte)
    // to output: the low 24 bits of the id, the four values (maximum, current, level, time stamp,
    // each + 1; 1 and 1 for the first two of items that are neither equipment nor ammunition),
    // then the flagged attribute entries. An entry whose Code is 255 is left out (Code + 1 would
    // be a 0 byte). When the id's low 24 bits or a value + 1 are 0 the link cannot be written
    // without a 0 byte: "[name]" is appended instead, as a received link is shown.
    void BuildLinkText(std::string& output) const;
    // The template's name, "" without a template.
    const char* GetName() const { return Template ? Template->Name : ""; }

  private:
    // The query in 64 bits, so that sums of 32-bit file values cannot overflow.
    RHXi64 Query(RHXi32 type, RHXi64 a, RHXi64 b) const;
};
