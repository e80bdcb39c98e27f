// The chat item-link and player-code byte forms: golden bytes worked out by hand, random round
// trips, the refused encodings and the malformed links that must stay text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "UI/Chat/ChatItemLink.h"

namespace
{
// id 1234 (0x0004D2), maximum 99, current 50, level 0, time 299, attribute 0 = 5, attribute 9 = 0.
const std::string kGolden("{i^"
                          "\x03\xFF\x04\xD2"     // id flags (top byte absent), 00 04 D2
                          "\x01\xFF\xFF\xFF\x64" // maximum + 1 = 100
                          "\x01\xFF\xFF\xFF\x33" // current + 1 = 51
                          "\x01\xFF\xFF\xFF\x01" // level + 1 = 1
                          "\x03\xFF\xFF\x01\x2C" // time + 1 = 300
                          "*"
                          "\x06"     // d = 2 + n 2 + k 2
                          "\x03"     // mask bytes 1 and 0 present
                          "\x02\x01" // mask 0x201: attributes 0 and 9
                          "\x06\x01" // values + 1
                          "}",
                          35);

ItemLinkContent GoldenContent()
{
    ItemLinkContent c;
    c.id = 1234;
    c.values[LinkMaximum] = 99;
    c.values[LinkCurrent] = 50;
    c.values[LinkLevel] = 0;
    c.values[LinkTime] = 299;
    c.attributes[0] = 6;
    c.attributes[9] = 1;
    return c;
}

bool Read(const std::string& bytes, ItemLinkReading& link)
{
    return ReadItemLink(bytes.data(), static_cast<RHXi32>(bytes.size()), 0, link);
}
} // namespace

TEST(ChatItemLinkTest, theWriterGivesTheHandWorkedBytesAndTheReaderGivesThemBack)
{
    char out[64];
    ASSERT_EQ(WriteItemLink(GoldenContent(), out, sizeof out), 35);
    EXPECT_EQ(std::string(out, 35), kGolden);
    ItemLinkReading link;
    ASSERT_TRUE(Read(kGolden, link));
    EXPECT_EQ(link.length, 35);
    EXPECT_EQ(link.id, 1234u);
    EXPECT_EQ(link.values[LinkMaximum], 99);
    EXPECT_EQ(link.values[LinkCurrent], 50);
    EXPECT_EQ(link.values[LinkLevel], 0);
    EXPECT_EQ(link.values[LinkTime], 299);
    EXPECT_EQ(link.attributes.mask, 0x201u);
    EXPECT_EQ(link.attributes.values[0], 5);
    EXPECT_EQ(link.attributes.values[9], 0);

    // Without attributes the form is 30 bytes and d = 1.
    ItemLinkContent plain = GoldenContent();
    plain.attributes[0] = plain.attributes[9] = 0;
    ASSERT_EQ(WriteItemLink(plain, out, sizeof out), 30);
    EXPECT_EQ(std::string(out, 30), kGolden.substr(0, 28) + "\x01}");
}

TEST(ChatItemLinkTest, randomLinksRoundTrip)
{
    std::mt19937 random(68);
    for (int round = 0; round < 500; ++round)
    {
        ItemLinkContent c;
        c.id = 1 + random() % 0xFFFFFFu;
        for (RHXi32& v : c.values)
            do
                v = static_cast<RHXi32>(random());
            while (v == -1);
        for (RHXu8& a : c.attributes)
            a = random() % 3 == 0 ? static_cast<RHXu8>(1 + random() % 255) : 0;
        char out[64];
        const RHXi32 n = WriteItemLink(c, out, sizeof out);
        ASSERT_GT(n, 0);
        ASSERT_EQ(std::string(out).size(), static_cast<size_t>(n)) << "no 0 byte inside";
        ItemLinkReading link;
        ASSERT_TRUE(Read(std::string(out, static_cast<size_t>(n)), link));
        EXPECT_EQ(link.length, n);
        EXPECT_EQ(link.id, c.id);
        for (int v = 0; v < kItemLinkValueCount; ++v)
            EXPECT_EQ(link.values[v], c.values[v]);
        for (RHXu32 i = 0; i < kItemLinkAttributeCount; ++i)
        {
            EXPECT_EQ((link.attributes.mask >> i) & 1, c.attributes[i] ? 1u : 0u);
            if (c.attributes[i])
            {
                EXPECT_EQ(link.attributes.values[i], c.attributes[i] - 1);
            }
        }
    }
}

TEST(ChatItemLinkTest, encodingsThatWouldHoldAZeroByteOrDoNotFitAreRefused)
{
    char out[64] = "untouched";
    ItemLinkContent c = GoldenContent();
    c.id = 0;
    EXPECT_EQ(WriteItemLink(c, out, sizeof out), 0);
    c = GoldenContent();
    c.values[LinkLevel] = -1;
    EXPECT_EQ(WriteItemLink(c, out, sizeof out), 0);
    c = GoldenContent();
    c.id = 0x1000000; // wider than the link's 24 bits
    EXPECT_EQ(WriteItemLink(c, out, sizeof out), 0);
    EXPECT_EQ(WriteItemLink(GoldenContent(), out, 35), 0) << "no room for the terminator";
    EXPECT_STREQ(out, "untouched");
}

TEST(ChatItemLinkTest, malformedLinksAreNotLinks)
{
    ItemLinkReading link;
    for (size_t cut = 0; cut < kGolden.size(); ++cut)
        EXPECT_FALSE(Read(kGolden.substr(0, cut), link)) << cut;
    struct Case
    {
        const char* what;
        size_t at;
        char byte;
    };
    const Case cases[] = {
        {"d of 255", 28, '\xFF'},  {"d pointing past the brace", 28, '\x07'}, {"d of 0", 28, '\0'},
        {"no star", 27, '+'},      {"not i^", 2, '~'},                      {"mask byte count above d", 29, '\x1F'},
        {"n + k != d", 31, '\x03'}, // mask 0x203 names three attributes, d says two
    };
    for (const Case& c : cases)
    {
        std::string bad = kGolden;
        bad[c.at] = c.byte;
        EXPECT_FALSE(Read(bad, link)) << c.what;
    }
    std::string upper = kGolden;
    upper[1] = 'I';
    EXPECT_TRUE(Read(upper, link));
    EXPECT_TRUE(ReadItemLink(("ab" + kGolden).c_str(), 37, 2, link));
    EXPECT_FALSE(ReadItemLink(kGolden.c_str(), 35, -1, link));
}

TEST(ChatItemLinkTest, playerCodesAndItemCodes)
{
    char code[8];
    WritePlayerCode(code, 1, 123, true);
    EXPECT_EQ(std::string(code), std::string("T&\x0D\x04\x02" "C@"));
    RHXi32 flag = -1, number = -1;
    ASSERT_TRUE(ReadPlayerCode(code, 7, 0, flag, number));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(number, 123);
    WritePlayerCode(code, 0, 0, false);
    EXPECT_EQ(std::string(code), std::string("T&\x01\x01\x01" "C@"));
    EXPECT_FALSE(ReadPlayerCode("T&\x20\x01\x01" "C@", 7, 0, flag, number)) << "a = 32";
    EXPECT_FALSE(ReadPlayerCode("T&\x01\x0B\x01" "C@", 7, 0, flag, number)) << "b = 11";
    EXPECT_FALSE(ReadPlayerCode("T&\x01\x01\x03" "C@", 7, 0, flag, number)) << "c = 3";
    EXPECT_FALSE(ReadPlayerCode("T&\x01\x01\x01" "C", 6, 0, flag, number)) << "cut short";

    RHXu32 id = 0;
    EXPECT_TRUE(ItemIdFromCode("ITEM2-3-456", id));
    EXPECT_EQ(id, 23456u);
    EXPECT_FALSE(ItemIdFromCode("ITEM2-3", id));
    EXPECT_FALSE(ItemIdFromCode("IT", id));
    EXPECT_FALSE(ItemIdFromCode("ITEMx-1-2", id));
}
