// The growable bit array: its byte size rule, growing only when the buffer is too small, freeing
// at size 0, and bits on byte i / 8, bit i mod 8.
#include <gtest/gtest.h>

#include "Common/BitVector.h"

TEST(CBitVector, byteSizeIsWholeWords)
{
    const struct
    {
        RHXu32 bits, bytes;
    } cases[] = {{0, 0}, {1, 4}, {32, 4}, {33, 8}, {64, 8}, {65, 12}, {0xFFFFFFFFu, 0x20000000u}};
    for (const auto& c : cases)
        EXPECT_EQ(CBitVector::byteSize(c.bits), c.bytes) << c.bits;
}

TEST(CBitVector, setSizeGrowsOnlyWhenTooSmallAndZeroFrees)
{
    CBitVector v;
    v.setSize(33);
    EXPECT_EQ(v.getCapacity(), 8u);
    EXPECT_EQ(v.getSize(), 33u);
    const RHXu8* buffer = v.getBytes();
    v.setSize(60); // still 8 bytes: the buffer stays
    EXPECT_EQ(v.getBytes(), buffer);
    EXPECT_EQ(v.getSize(), 60u);
    v.setSize(65);
    EXPECT_EQ(v.getCapacity(), 12u);
    v.setSize(1); // smaller: kept
    EXPECT_EQ(v.getCapacity(), 12u);
    v.setSize(0);
    EXPECT_EQ(v.getBytes(), nullptr);
    EXPECT_EQ(v.getCapacity(), 0u);
    EXPECT_EQ(v.getSize(), 0u);
}

TEST(CBitVector, bitsLiveOnByteIOver8)
{
    CBitVector v(40);
    v.zero();
    v.set(0);
    v.set(9);
    v.set(39);
    EXPECT_EQ(v.getBytes()[0], 0x01);
    EXPECT_EQ(v.getBytes()[1], 0x02);
    EXPECT_EQ(v.getBytes()[4], 0x80);
    EXPECT_TRUE(v.test(9));
    EXPECT_FALSE(v.test(8));
    v.clear(9);
    EXPECT_FALSE(v.test(9));
    EXPECT_TRUE(v.test(39));
    v.clear();
    EXPECT_EQ(v.getSize(), 0u);
    EXPECT_EQ(v.getBytes(), nullptr);
}
