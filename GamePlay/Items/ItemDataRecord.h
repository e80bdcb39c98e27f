// ItemDataRecord: the 78-byte little-endian record in which server blobs and lists carry a whole
// item.
#pragma once

#include <array>
#include <cstddef>

#include "Common/Types.h"

struct ItemDataRecord
{
    static constexpr std::size_t kSize = 78;
    static constexpr std::size_t kBits = kSize * 8;
    static constexpr std::size_t kAttributeBytes = 50;

    RHXu32 Value0 = 0; // offsets 0 and 4: not read by the client
    RHXu32 Value4 = 0;
    RHXu32 ItemId = 0;
    RHXi32 TimeStamp = 0;
    RHXu16 CurrentValue = 0; // durability of equipment, charges of ammunition
    RHXu16 MaxValue = 0;
    RHXu8 Count = 0;
    RHXu8 StrengthenLevel = 0;
    RHXu8 ExtraValue = 0;
    RHXi32 ExtraWord = 0; // offset 23, unaligned
    RHXu8 BindState = 0;
    std::array<RHXu8, kAttributeBytes> Attributes = {}; // 25 x {Code, Param}

    // Reads the record field by field from kSize bytes.
    static ItemDataRecord FromBytes(const RHXu8* bytes);
    // All zero but the Codes of entries 5-14 (254) and 15-22 (255): a placeholder item.
    static ItemDataRecord Blank();
};
