// ItemDataRecord: reads the packed item record field by field.
#include "GamePlay/Items/ItemDataRecord.h"

#include <cstring>

namespace
{
RHXu16 U16(const RHXu8* p)
{
    return static_cast<RHXu16>(p[0] | (p[1] << 8));
}

RHXu32 U32(const RHXu8* p)
{
    return static_cast<RHXu32>(p[0]) | (static_cast<RHXu32>(p[1]) << 8) | (static_cast<RHXu32>(p[2]) << 16) |
           (static_cast<RHXu32>(p[3]) << 24);
}
} // namespace

ItemDataRecord ItemDataRecord::FromBytes(const RHXu8* bytes)
{
    ItemDataRecord r;
    r.Value0 = U32(bytes + 0);
    r.Value4 = U32(bytes + 4);
    r.ItemId = U32(bytes + 8);
    r.TimeStamp = static_cast<RHXi32>(U32(bytes + 12));
    r.CurrentValue = U16(bytes + 16);
    r.MaxValue = U16(bytes + 18);
    r.Count = bytes[20];
    r.StrengthenLevel = bytes[21];
    r.ExtraValue = bytes[22];
    r.ExtraWord = static_cast<RHXi32>(U32(bytes + 23));
    r.BindState = bytes[27];
    std::memcpy(r.Attributes.data(), bytes + 28, kAttributeBytes);
    return r;
}

ItemDataRecord ItemDataRecord::Blank()
{
    ItemDataRecord r;
    for (int entry = 5; entry <= 14; ++entry)
        r.Attributes[2 * entry] = 254;
    for (int entry = 15; entry <= 22; ++entry)
        r.Attributes[2 * entry] = 255;
    return r;
}
