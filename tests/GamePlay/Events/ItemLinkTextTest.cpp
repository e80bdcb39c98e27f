// Item links: the bytes CItem::BuildLinkText writes, worked by hand, and the display form that
// ExpandItemLinks makes of received texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Items/ItemTestSupport.h"
#include "GamePlay/Events/ItemLinkText.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "UI/Chat/ChatItemLink.h"

namespace
{
std::string Bytes(const std::vector<int>& bytes)
{
    std::string text;
    for (int b : bytes)
        text += static_cast<char>(b);
    return text;
}

class ItemLinkTextTest : public ItemTest
{
  protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        ItemRecordFixture potion = Record(655365, "ITEM65_5_365", 7);
        potion.name = "Potion";
        ItemRecordFixture sword = Record(12003, "ITEM01_2_003", 1);
        sword.name = "Sword";
        sword.maxDurability = 300;
        LoadRecords({potion, sword});
    }
    static CItem Made(const char* code)
    {
        CItem item;
        item.SetTemplateByCode(code);
        return item;
    }
};

TEST_F(ItemLinkTextTest, PlainItemLinkMasksZeroBytes)
{
    // Id bits 16-23 = 10, 8-15 = 0, 0-7 = 5: mask 5 and the bytes 10, 255, 5.
    CItem potion = Made("ITEM65_5_365");
    potion.TimeStamp = 0x01020303;
    std::string link;
    potion.BuildLinkText(link);
    const std::string expected = "{i^" + Bytes({5, 10, 255, 5, 1, 255, 255, 255, 1, 1, 255, 255, 255, 1, 1, 255, 255,
                                                255, 1, 15, 1, 2, 3, 4}) +
                                 "*" + Bytes({1}) + "}";
    EXPECT_EQ(link, expected);
    EXPECT_EQ(link.size(), 30u);
}

TEST_F(ItemLinkTextTest, EquipmentLinkCarriesDurabilityAndFlaggedAttributes)
{
    CItem sword = Made("ITEM01_2_003");
    sword.MaxDurability = 300;     // 301 = 0x012D
    sword.CurrentDurability = 255; // 256 = 0x0100
    sword.StrengthenLevel = 7;
    sword.TimeStamp = 0x7FFFFFFE;
    sword.Attributes[0] = {20, 1};
    sword.Attributes[3] = {255, 1}; // 256 would be a 0 byte: not carried
    sword.Attributes[9] = {30, 5};
    sword.Attributes[24] = {7, 1};
    std::string link;
    sword.BuildLinkText(link);
    // Mask 0x01000201: bytes 3, 1 and 0 are non-zero (flags 8 | 2 | 1), written highest first.
    const std::string expected =
        "{i^" +
        Bytes({3, 255, 0x2E, 0xE3, 3, 255, 255, 1, 0x2D, 2, 255, 255, 1, 255, 1, 255, 255, 255, 8, 15, 0x7F, 0xFF, 0xFF,
               0xFF}) +
        "*" + Bytes({8, 0x0B, 1, 2, 1, 21, 31, 8}) + "}";
    EXPECT_EQ(link, expected);

    // The chat list's reader takes the same bytes back.
    ItemLinkReading reading;
    ASSERT_TRUE(ReadItemLink(link.c_str(), static_cast<RHXi32>(link.size()), 0, reading));
    EXPECT_EQ(reading.id, 12003u);
    EXPECT_EQ(reading.values[LinkMaximum], 300);
    EXPECT_EQ(reading.values[LinkCurrent], 255);
    EXPECT_EQ(reading.values[LinkLevel], 7);
    EXPECT_EQ(reading.attributes.mask, 0x01000201u);
    EXPECT_EQ(reading.length, static_cast<RHXi32>(link.size()));
}

TEST_F(ItemLinkTextTest, UnwritableValuesFallBackToTheBracketedName)
{
    CItem potion = Made("ITEM65_5_365");
    potion.TimeStamp = -1; // + 1 is 0: the group would hold a 0 mask byte
    std::string text = "got ";
    potion.BuildLinkText(text);
    EXPECT_EQ(text, "got [Potion]");

    CItem none; // no template: id 0
    std::string bare;
    none.BuildLinkText(bare);
    EXPECT_EQ(bare, "[]");
}

TEST_F(ItemLinkTextTest, ExpandTurnsLinksIntoNamesAndDropsCodes)
{
    CItem potion = Made("ITEM65_5_365");
    std::string link;
    potion.BuildLinkText(link);
    std::string unknown = link;
    unknown[6] = 6; // id 655366 names no item
    const std::string cut = link.substr(0, link.size() - 1);
    std::string longLink = link;
    longLink[28] = static_cast<char>(200);

    struct Case
    {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"#12#7#60", "0"},
        {"a#50b#49c", "abc"},
        {"#5x", "x"},
        {"x#5", "x"},
        {"#0 #a #", "#0 #a #"},
        {"You got " + link + ".", "You got [Potion]."},
        {link, "[Potion]"},
        {unknown, unknown},
        {"end " + cut, "end " + cut},
        {longLink, longLink},
        {"xT&" + Bytes({5, 3, 1}) + "C@y", "xy"},
        {"xT&" + Bytes({32, 3, 1}) + "C@y", "xT&" + Bytes({32, 3, 1}) + "C@y"},
        {"T&" + Bytes({5, 3, 1}) + "C", "T&" + Bytes({5, 3, 1}) + "C"},
    };
    for (const Case& c : cases)
    {
        std::string shown;
        ExpandItemLinks(c.text.c_str(), shown);
        EXPECT_EQ(shown, c.shown) << c.text;
    }
}

TEST_F(ItemLinkTextTest, ExpandReadsAtMost1023Characters)
{
    const std::string text(1100, 'a');
    std::string shown = "> ";
    ExpandItemLinks(text.c_str(), shown);
    EXPECT_EQ(shown, "> " + std::string(1023, 'a'));
    ExpandItemLinks(nullptr, shown);
    EXPECT_EQ(shown.size(), 1025u);
}
} // namespace
