// CMessageReader: little-endian reads, counted strings cut to their buffer, and the end of the body.
#include <gtest/gtest.h>

#include "ChatFrameWriter.h"
#include "Network/MessageReader.h"

namespace
{
CMessageReader Over(const Bytes& bytes)
{
    return CMessageReader(bytes.data(), bytes.data() + bytes.size());
}
} // namespace

TEST(MessageReader, readsLittleEndianFieldsAndCountsWhatItConsumed)
{
    const Bytes body = {0x81, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xFE, 0xFF};
    CMessageReader reader = Over(body);
    RHXu8 u8;
    RHXu16 u16;
    RHXu32 u32;
    RHXu8 pair[2];
    RHXi16 i16;
    EXPECT_TRUE(reader.ReadU8(u8));
    EXPECT_TRUE(reader.ReadU16(u16));
    EXPECT_TRUE(reader.ReadU32(u32));
    EXPECT_TRUE(reader.ReadBytes(pair, 2));
    EXPECT_TRUE(reader.ReadBytes(nullptr, 0));
    EXPECT_TRUE(reader.ReadI16(i16));
    EXPECT_EQ(u8, 0x81);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(pair[0], 0xAA);
    EXPECT_EQ(pair[1], 0xBB);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(reader.Consumed(), body.size());
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_FALSE(reader.Failed());
}

TEST(MessageReader, aStringIsCutToItsBufferAndTheCursorLandsOnTheNextField)
{
    const Bytes body = ChatBodyWriter().String("abcdefghij").U8(0x5A).String("").U8(0x5B).Data();
    CMessageReader reader = Over(body);
    char text[5];
    RHXu8 after;
    EXPECT_TRUE(reader.ReadString(text, sizeof(text)));
    EXPECT_STREQ(text, "abcd");
    EXPECT_TRUE(reader.ReadU8(after));
    EXPECT_EQ(after, 0x5A);
    EXPECT_TRUE(reader.ReadString(text, sizeof(text)));
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(reader.ReadU8(after));
    EXPECT_EQ(after, 0x5B);
}

TEST(MessageReader, aReadPastTheEndFailsAndEveryLaterReadFailsToo)
{
    const Bytes shortBody = {1, 2, 3};
    CMessageReader reader = Over(shortBody);
    RHXu32 value = 7;
    EXPECT_FALSE(reader.ReadU32(value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(reader.Consumed(), 0u);
    RHXu8 byte = 9;
    EXPECT_FALSE(reader.ReadU8(byte));
    EXPECT_EQ(byte, 0);
}

TEST(MessageReader, aStringWithABadCountFailsAndLeavesAnEmptyText)
{
    const Bytes bodies[] = {
        ChatBodyWriter().CountedBytes(-1, "abc").Data(),
        ChatBodyWriter().CountedBytes(4, "abc").Data(),
        {3},
    };
    for (const Bytes& body : bodies)
    {
        CMessageReader reader = Over(body);
        char text[8] = "x";
        EXPECT_FALSE(reader.ReadString(text, sizeof(text)));
        EXPECT_STREQ(text, "");
        EXPECT_TRUE(reader.Failed());
        RHXu8 byte = 9;
        EXPECT_FALSE(reader.ReadU8(byte));
    }
}
