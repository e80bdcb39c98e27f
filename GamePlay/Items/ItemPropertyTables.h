// ItemPropertyTables: the item-information text tables under "data/iteminfo" (extension and
// embedding values, strengthening bonuses, gem combinations, rewards) and the attribute code table.
#pragma once

#include <array>
#include <cstddef>
#include <map>

#include "Common/Types.h"

class CItem;

// Every table starts zeroed; rows of the three 300-row tables are addressed 1-300 by a template's
// ItemLevel, and any other row reads as zeros. Main thread only.
class ItemPropertyTables
{
  public:
    static constexpr RHXi32 kRows = 300;
    static constexpr RHXi32 kPairs = 17;
    static constexpr RHXi32 kColumns = 2 * kPairs;
    static constexpr RHXi32 kCombinations = 60;
    static constexpr RHXi32 kStrengthenLines = 1280;
    // Strengthening levels above this add no bonus.
    static constexpr RHXi32 kMaxStrengthenLevel = 12;
    static constexpr std::size_t kNameSize = 128;
    // Tokens keep at most this many characters; the item codes of the strengthening file fewer.
    static constexpr std::size_t kTokenLength = 31;
    static constexpr std::size_t kCodeTokenLength = 15;
    // Codes of an attribute entry that holds nothing.
    static constexpr RHXu8 kNoPlace = 254;
    static constexpr RHXu8 kNone = 255;

    // The six files in their reading order; InlayCodeInfoList is read twice.
    enum class File
    {
        InlayValues,      // "InlayPropertyValue.txt"
        ExtValues,        // "ExtPropertyValue.txt"
        StrengthenList,   // "EmbPropertyValue.txt"
        CombinationList,  // "InlayCodeList.txt"
        CombinationInfo,  // "InlayCodeInfoList.txt", first reading: numbers
        CombinationNames, // "InlayCodeInfoList.txt", second reading: names
        RewardValues,     // "InlayRewardList.txt"
    };

    struct CombinationName
    {
        RHXi32 number = 0;
        char name[kNameSize] = {};
    };

    // The start-up loader: creates g_ItemPropertyTables afresh and reads the files of
    // "data/iteminfo". A missing file stops the load with an "Error" box ("... not find!"); the
    // tables keep what was read and the result is false.
    static bool Load();
    // Deletes g_ItemPropertyTables (shutdown).
    static void Clear();

    // Reads the six files below folder in their order; false at the first missing one.
    bool LoadFolder(const char* folder);
    // Parses one file's text into its table (bounded tokens, stops at the end of the text).
    void ReadText(File file, const char* text, std::size_t size);

    // The attribute code table: 17 pairs of a base and a variant code; column 2k and 2k + 1.
    static RHXu8 GetAttributeCode(RHXi32 column); // 255 outside 0-33
    static RHXi32 GetAttributeColumn(RHXu8 code); // 0 for codes outside the table
    static RHXu8 GetBaseCode(RHXu8 code);         // 0 for codes outside the table
    static bool IsAttributeCode(RHXu8 code);
    static RHXi32 GetPairIndex(RHXu8 code); // -1 for codes outside the table

    RHXi32 GetExtValue(RHXi32 row, RHXu8 code) const;
    RHXi32 GetInlayValue(RHXi32 row, RHXu8 code) const;
    RHXi32 GetRewardValue(RHXi32 row, RHXi32 column) const;
    // The bonus of one strengthening level of the item whose id the code's digits give.
    RHXi32 GetStrengthenBonus(const char* itemCode, RHXi32 level) const;
    // The bonuses of levels 1 to level added up (the row is found once).
    RHXi64 GetStrengthenSum(const char* itemCode, RHXi32 level) const;
    // The combination number of the gems in entries first and first + 1 (5 or 10), 0 for none.
    RHXi32 FindInlayCombination(const CItem& item, RHXi32 first) const;
    // Copies the combination's 128-byte name into buffer (kNameSize bytes); unchanged for none.
    void GetInlayCodeName(RHXi32 number, char* buffer) const;

    const std::array<RHXi32, 6>& GetCombination(RHXi32 index) const { return m_combinations[index]; }
    const std::array<RHXi32, 5>& GetCombinationInfo(RHXi32 index) const { return m_combinationInfo[index]; }
    const CombinationName& GetCombinationName(RHXi32 index) const { return m_combinationNames[index]; }
    const std::array<RHXi32, 6>* FindStrengthenRow(RHXu32 itemId) const;

  private:
    static bool IsRow(RHXi32 row) { return row >= 1 && row <= kRows; }

    std::array<std::array<RHXi32, kPairs>, kRows> m_extValues = {};
    std::map<RHXu32, std::array<RHXi32, 6>> m_strengthen;
    std::array<std::array<RHXi32, kColumns>, kRows> m_inlayValues = {};
    std::array<std::array<RHXi32, 6>, kCombinations> m_combinations = {};
    std::array<std::array<RHXi32, 5>, kCombinations> m_combinationInfo = {};
    std::array<CombinationName, kCombinations> m_combinationNames = {};
    std::array<std::array<RHXi32, kColumns>, kRows> m_rewardValues = {};
};

// Null before the start-up load and after shutdown.
extern ItemPropertyTables* g_ItemPropertyTables;

// The item id that a code's characters 5, 6, 8, 10, 11 and 12 (1-based) spell: ITEM12_3_456 is
// 123456. The number ends at the first of them that is not a digit; a code shorter than 12
// characters gives 0.
RHXu32 ItemIdFromCodeDigits(const char* itemCode);
