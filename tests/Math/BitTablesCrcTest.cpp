#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "Math/BitTables.h"
#include "Math/Crc32.h"

TEST(BitTables, countsListsAndHighBitsOfEveryByte)
{
    BuildBitTables();
    BuildBitTables(); // a second build is skipped and changes nothing
    for (int v = 0; v < 256; ++v)
    {
        const RHXu8 b = RHXu8(v);
        ASSERT_EQ(BitCount8(b), RHXu32(std::popcount(unsigned(v)))) << v;
        ASSERT_EQ(HighBit8(b), RHXu32(std::bit_width(unsigned(v)))) << v;
        const RHXu8* list = BitList8(b);
        int previous = -1, rebuilt = 0;
        for (RHXu32 i = 0; i < BitCount8(b); ++i)
        {
            ASSERT_GT(int(list[i]), previous) << v; // ascending
            previous = list[i];
            rebuilt |= 1 << list[i];
        }
        ASSERT_EQ(rebuilt, v);
    }
}

TEST(BitTables, highBitOfWiderValues)
{
    struct Case
    {
        RHXu32 value, high;
    };
    const Case cases32[] = {{0, 0},           {1, 1},           {0x80, 8},        {0x100, 9},
                            {0x00010000, 17}, {0x00FFFFFF, 24}, {0x01000000, 25}, {0x80000000u, 32}};
    for (const Case& c : cases32)
        EXPECT_EQ(HighBit32(c.value), c.high) << std::hex << c.value;
    EXPECT_EQ(HighBit16(0), 0u);
    EXPECT_EQ(HighBit16(0xFF), 8u);
    EXPECT_EQ(HighBit16(0x0100), 9u);
    EXPECT_EQ(HighBit16(0x8001), 16u);
    EXPECT_EQ(HighBit8(0), 0u);
}

TEST(ComputeCRC32, matchesTheStandardCheckValueAndContinues)
{
    const char* text = "123456789";
    EXPECT_EQ(ComputeCRC32(text, 9, 0), 0xCBF43926u);
    // In two pieces, the second continuing from the first.
    EXPECT_EQ(ComputeCRC32(text + 4, 5, ComputeCRC32(text, 4, 0)), 0xCBF43926u);
    EXPECT_EQ(ComputeCRC32(text, 0, 0x1234u), 0x1234u);
    EXPECT_EQ(ComputeCRC32(nullptr, 10, 0xFFFFFFFFu), 0u);
    // The lighting cache's start value 0xFFFFFFFF over one zero byte, worked out from the
    // reflected polynomial 0xEDB88320 (zlib inverts the value on the way in and out).
    const RHXu8 zero = 0;
    RHXu32 crc = ~0xFFFFFFFFu;
    crc ^= zero;
    for (int k = 0; k < 8; ++k)
        crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    EXPECT_EQ(ComputeCRC32(&zero, 1, 0xFFFFFFFFu), ~crc);
}
