// The request-body writer: counted strings cut to the field's capacity - 1, the count and cursor
// advanced by 2 + the length, and writes past the buffer's end refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GamePlay/Common/MessageWriter.h"

TEST(MessageWriter, stringsAreWrittenAsASixteenBitCountAndTheirBytesCutToTheCapacity)
{
    struct Case
    {
        std::string text;
        RHXi32 capacity;
        std::vector<RHXu8> bytes;
    };
    const Case cases[] = {
        {"abc", 20, {3, 0, 'a', 'b', 'c'}},
        {"abcdef", 4, {3, 0, 'a', 'b', 'c'}},
        {"", 20, {0, 0}},
        {"abc", 1, {0, 0}},
        {"abc", 0, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.capacity));
        std::vector<RHXu8> buffer(16, 0xEE);
        CMessageWriter writer(buffer.data(), buffer.size());
        ASSERT_TRUE(writer.WriteString(c.text.c_str(), c.capacity));
        EXPECT_EQ(writer.GetCount(), c.bytes.size());
        EXPECT_EQ(writer.Position(), buffer.data() + c.bytes.size());
        EXPECT_EQ(std::vector<RHXu8>(buffer.begin(), buffer.begin() + c.bytes.size()), c.bytes);
        EXPECT_EQ(buffer[c.bytes.size()], 0xEE) << "no terminator";
    }
}

TEST(MessageWriter, thirtyCharactersInACapacityOfTwentyWriteNineteenAndTheNextFieldFollows)
{
    std::vector<RHXu8> buffer(64, 0);
    CMessageWriter writer(buffer.data(), buffer.size());
    const std::string text(30, 'x');
    ASSERT_TRUE(writer.WriteString(text.c_str(), 20));
    ASSERT_TRUE(writer.WriteString("ab", 20));
    EXPECT_EQ(writer.GetCount(), 2u + 19u + 2u + 2u);
    EXPECT_EQ(buffer[0], 19);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(std::string(buffer.begin() + 2, buffer.begin() + 21), std::string(19, 'x'));
    EXPECT_EQ(buffer[21], 2);
    EXPECT_EQ(buffer[23], 'a');
    EXPECT_EQ(buffer[24], 'b');
}

TEST(MessageWriter, aStringThatDoesNotFitIsRefusedAndSoIsEveryLaterOne)
{
    std::vector<RHXu8> buffer(6, 0xEE);
    CMessageWriter writer(buffer.data(), buffer.size());
    ASSERT_TRUE(writer.WriteString("ab", 20));
    EXPECT_FALSE(writer.WriteString("abc", 20)) << "2 + 3 bytes into 2 left";
    EXPECT_TRUE(writer.Failed());
    EXPECT_FALSE(writer.WriteString("", 20)) << "failed for good";
    EXPECT_EQ(writer.GetCount(), 4u);
    EXPECT_EQ(buffer[4], 0xEE);
}
