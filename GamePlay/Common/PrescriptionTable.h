// PrescriptionTable: the crafting, splitting and purification recipes of "Data/Prescripiton.dat"
// in one fixed table of 5120 records, with the recipe ids sorted into lists by the kind of their
// product; PrescriptionData is one record.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "Common/Types.h"

class Player;
struct ItemTemplate;

// One recipe: the file's 500 bytes kept as they are, read through the named fields below
// (little-endian). Every text field is terminated inside its size when the record is loaded.
struct PrescriptionData
{
    static constexpr std::size_t kRecordSize = 500;
    static constexpr std::size_t kNameAt = 8, kNameSize = 32;
    static constexpr std::size_t kProductAt = 40, kProductSize = 13;
    static constexpr std::size_t kMakeValueAt = 72;
    static constexpr std::size_t kInUseAt = 76;
    static constexpr std::size_t kDescriptionAt = 77, kDescriptionSize = 129;
    static constexpr std::size_t kMaterialsAt = 206, kMaterialSize = 36, kMaterialCodeSize = 32;
    static constexpr RHXi32 kMaxMaterials = 6;
    static constexpr std::size_t kGradeAt = 494, kSuccessRateAt = 496, kCostAt = 498;

    // Empty texts, in use 1, everything else zero.
    PrescriptionData();

    RHXu16 Id() const { return U16(0); }
    const char* Name() const { return Text(kNameAt); }
    const char* Product() const { return Text(kProductAt); }
    RHXu32 MakeValue() const;
    const char* Description() const { return Text(kDescriptionAt); }
    // Material i (0-5): its item code text and how many are needed; "" and 0 outside 0-5.
    const char* MaterialCode(RHXi32 i) const;
    RHXu16 MaterialAmount(RHXi32 i) const;
    RHXu16 Grade() const { return U16(kGradeAt); }
    RHXu16 SuccessRate() const { return U16(kSuccessRateAt); }
    RHXu16 Cost() const { return U16(kCostAt); }

    // The materials in use: entries from the first up to the first with an empty code, at most 6.
    RHXi32 GetMaterialCount() const;
    // At least one material, and the player holds at least the amount of each (counted as the
    // same item as a fresh one of the code).
    bool HasMaterials(const Player& player) const;
    // False without a local player, with split-window slot 0 empty, with less money than the cost
    // or without materials; otherwise whether the make value is not 0.
    bool CanMake() const;
    // The purification test. The server's rule is not known to the client, so every recipe
    // answers false and the purity window refuses it.
    bool CanPurity() const { return false; }

    // Terminates every text field inside its size (after raw bytes were copied in).
    void TerminateTexts();

    std::array<RHXu8, kRecordSize> Bytes = {};

  private:
    RHXu16 U16(std::size_t at) const { return static_cast<RHXu16>(Bytes[at] | (Bytes[at + 1] << 8)); }
    const char* Text(std::size_t at) const { return reinterpret_cast<const char*>(Bytes.data() + at); }
};

// The one recipe table (g_PrescriptionTable), for the program's life. Recipes are addressed by
// index 0-5119. Main thread only.
class PrescriptionTable
{
  public:
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr RHXi32 kRecordCount = 5120;
    static constexpr std::size_t kTableBytes = kRecordCount * PrescriptionData::kRecordSize; // 2,560,000
    static constexpr RHXi32 kWeaponLists = 30, kKind2Lists = 120, kKind5Lists = 4;
    static constexpr RHXi32 kMinGrade = 1, kMaxGrade = 5;

    PrescriptionTable();

    // Loads the file into g_PrescriptionTable (the start-up passes "Data/Prescripiton.dat", the
    // data folder's own spelling).
    static bool Load(const char* path);

    // Reads the file through the resource manager; false when it cannot be opened.
    bool LoadFile(const char* path);
    // The 16-byte header (its last field the number of record bytes that follow), then that many
    // bytes into the start of the record array: never more than the array's 2,560,000 bytes, nor
    // more than the data holds. Records the data does not fill stay as constructed. Then the kind
    // lists are built. False only for data shorter than the header (the table then stays as it
    // was constructed). Replaces what was loaded before.
    bool LoadBytes(const RHXu8* data, std::size_t size, const char* source);
    // Every record as constructed, every kind list empty.
    void Reset();

    // The record at index 0-5119; null for any other index, which callers treat as no recipe.
    const PrescriptionData* GetRecord(RHXi32 index) const;
    // The first record (lowest index) whose product code equals the text and whose grade equals
    // the number; null when none.
    const PrescriptionData* FindByProduct(const char* product, RHXi32 grade) const;
    // The index of the first record whose name equals the text; -1 when none.
    RHXi32 FindIndexByName(const char* name) const;
    // The purification recipe of that name. The client is not told which recipes purify (the
    // server keeps that rule), so there is none for any name and the purity window stays closed.
    const PrescriptionData* FindPurityRecipe(const char* name) const
    {
        (void)name;
        return nullptr;
    }

    // The kind lists of recipe ids, in record order; an index outside a group gives an empty list.
    // Weapons (product type code 11, weapon class below 3): weapon class x 5 + grade.
    const std::vector<RHXi32>& GetWeaponList(RHXi32 index) const;
    // Kind 2: group x 15 + class group x 5 + grade (group 2 for type code 22, 3 for 25, 1 for 27,
    // else 0; class group 1 for the template's class group byte 2, 2 for 3, else 0).
    const std::vector<RHXi32>& GetKind2List(RHXi32 index) const;
    // Type codes 52, 53, 55 and 56 as lists 0-3.
    const std::vector<RHXi32>& GetKind5List(RHXi32 index) const;
    // Kind 9.
    const std::vector<RHXi32>& GetKind9List() const { return m_kind9; }

  private:
    void BuildKindLists();

    std::vector<PrescriptionData> m_records;
    std::array<std::vector<RHXi32>, kWeaponLists> m_weapons;
    std::array<std::vector<RHXi32>, kKind2Lists> m_kind2;
    std::array<std::vector<RHXi32>, kKind5Lists> m_kind5;
    std::vector<RHXi32> m_kind9;
};

extern PrescriptionTable g_PrescriptionTable;

// The number of the local player's inventory items that are this item (counted as the same item
// as a fresh one of the template's code); 0 without a local player or template.
RHXi32 CountOwnedItems(const ItemTemplate* item);
