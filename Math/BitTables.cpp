// Byte tables of bit counts, bit lists and highest bits.
#include "Math/BitTables.h"

namespace
{
constexpr int kByteValues = 256;

bool gBitTablesBuilt = false;
RHXu8 gBitCount[kByteValues];
RHXu8 gHighBit[kByteValues];
RHXu8 gBitList[kByteValues][8];

void EnsureBuilt()
{
    if (!gBitTablesBuilt)
        BuildBitTables();
}
} // namespace

void BuildBitTables()
{
    if (gBitTablesBuilt)
        return;
    for (int v = 0; v < kByteValues; ++v)
    {
        RHXu8 count = 0, high = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1 << bit))
            {
                gBitList[v][count++] = RHXu8(bit);
                high = RHXu8(bit + 1);
            }
        for (int rest = count; rest < 8; ++rest)
            gBitList[v][rest] = 0;
        gBitCount[v] = count;
        gHighBit[v] = high;
    }
    gBitTablesBuilt = true;
}

RHXu32 BitCount8(RHXu8 value)
{
    EnsureBuilt();
    return gBitCount[value];
}

const RHXu8* BitList8(RHXu8 value)
{
    EnsureBuilt();
    return gBitList[value];
}

RHXu32 HighBit8(RHXu8 value)
{
    EnsureBuilt();
    return gHighBit[value];
}

RHXu32 HighBit16(RHXu16 value)
{
    EnsureBuilt();
    if (value >> 8)
        return gHighBit[value >> 8] + 8u;
    return gHighBit[value];
}

RHXu32 HighBit32(RHXu32 value)
{
    EnsureBuilt();
    if (value >> 24)
        return gHighBit[value >> 24] + 24u;
    if (value >> 16)
        return gHighBit[(value >> 16) & 0xFF] + 16u;
    if (value >> 8)
        return gHighBit[(value >> 8) & 0xFF] + 8u;
    return gHighBit[value];
}
