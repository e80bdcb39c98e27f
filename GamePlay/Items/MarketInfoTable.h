// MarketInfoTable: the point market's goods texts of "Data/MarketInfo.dat", looked up by the sale
// id the server names an entry by.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "Common/Types.h"

struct MarketInfoRecord
{
    // Bit of Flags: the price is discounted.
    static constexpr RHXu32 kDiscounted = 0x8;
    // The record's size in the file.
    static constexpr std::size_t kFileSize = 528;

    std::string Key;                 // 32-byte field
    std::string Title;               // 32-byte field: the item code of the goods
    std::string Caption;             // 64-byte field
    std::array<std::string, 3> Text; // 128-byte fields
    RHXi32 Price = 0;
    RHXi32 DiscountPercent = 0;
    RHXu32 Flags = 0;
    RHXu32 Extra = 0;

    // Price x DiscountPercent / 100 (truncated towards zero, worked out wide and kept within int)
    // with the discount bit set, else Price.
    RHXi32 GetEffectivePrice() const;
};

// The file, little-endian: record count N (signed; 0 or less: none); N records of 528 bytes in the
// field order Flags (4), Key (32), Caption (64), Title (32), Extra (4), Price (4), DiscountPercent
// (4), Text1-3 (128 each), each text zero-terminated within its field; then eight lists, each a
// count C (signed; 0 or less: empty) and C unsigned 32-bit numbers. The lists are kept; nothing
// reads them. Main thread only.
class MarketInfoTable
{
  public:
    static constexpr std::size_t kListCount = 8;

    static MarketInfoTable& Instance();
    // Loads the file into the one table (the start-up passes "Data/MarketInfo.dat"); false when it
    // cannot be opened through the resource manager.
    static bool Load(const char* path);

    // Appends the records and replaces the lists. A file that ends early keeps the whole records
    // and lists read before the end; counts are capped by what the bytes can hold.
    void LoadBytes(const RHXu8* data, std::size_t size, const char* source);
    void Clear();

    // The first record in file order whose key equals key exactly; null when none.
    const MarketInfoRecord* Find(const char* key) const;
    const std::vector<MarketInfoRecord>& Records() const { return m_records; }
    const std::vector<RHXu32>& List(std::size_t index) const { return m_lists[index]; }

  private:
    std::vector<MarketInfoRecord> m_records;
    std::array<std::vector<RHXu32>, kListCount> m_lists;
};
