// LuckyStarData: the lucky-star draw that the server sends and the lucky file
// "data/iteminfo/LuckyFileData.lky" with its entries.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "Common/Types.h"

class ItemShortcut;

class LuckyStarData
{
  public:
    static constexpr RHXi32 kSlots = 32;
    static constexpr RHXi32 kCodesPerSlot = 5;
    static constexpr RHXi32 kSections = 5;
    static constexpr RHXi32 kSectionRows = 13;
    static constexpr RHXi32 kRowValues = 6;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kTextSize = 128;
    // Every entry holds eight tab-terminated fields, so a file of n bytes holds at most n / 8.
    static constexpr std::size_t kMinEntryBytes = 8;

    struct Section
    {
        std::array<bool, kSectionRows> flags = {};
        std::array<std::array<RHXi32, kRowValues>, kSectionRows> rows = {};
    };
    struct Entry
    {
        char name[kNameSize] = {};
        char text[kTextSize] = {};
        RHXi32 number = 0;
        std::array<RHXi32, 5> values = {};
    };

    // The start-up loader: creates g_LuckyStarData afresh and reads the file. A missing file shows
    // the "Error" box "LuckyFileData not find!" and gives false.
    static bool Load(const char* path);
    // Deletes g_LuckyStarData (shutdown).
    static void Clear();

    // Reads the file's text character by character: five sections, an entry count, the entries.
    // A text that ends early keeps the complete entries and logs the fact.
    void ReadText(const char* text, std::size_t size, const char* source);

    // The draw, as the lucky-star event stores it.
    void SetDraw(RHXi32 drawValue, const std::array<RHXi32, kSlots>& slots, RHXi32 finalSlot,
                 const std::array<RHXu8, kSlots * kCodesPerSlot>& codes);
    RHXi32 GetDrawValue() const { return m_drawValue; }
    RHXi32 GetFinalSlotNum() const { return m_finalSlot; }
    // A new shortcut of one item of the slot's id (0-31); equipment of kind 1, 2 or 4 gets the
    // slot's non-zero attribute codes in its extension entries. Null for another slot or an id
    // without template; the caller owns the result.
    ItemShortcut* CreateSlotItem(RHXi32 slot) const;

    const Section& GetSection(RHXi32 index) const { return m_sections[index]; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

  private:
    RHXi32 m_drawValue = 0;
    std::array<RHXi32, kSlots> m_slots = {};
    RHXi32 m_finalSlot = 0;
    std::array<RHXu8, kSlots* kCodesPerSlot> m_codes = {};
    std::array<Section, kSections> m_sections = {};
    std::vector<Entry> m_entries;
};

// Null before the start-up load and after shutdown.
extern LuckyStarData* g_LuckyStarData;
