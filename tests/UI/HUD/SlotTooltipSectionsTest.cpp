// The item tooltip's sections as golden mark-up texts over item doubles (the fields the sections
// read, set by the test), the bounded section buffer and the attribute names.
#include <gtest/gtest.h>

#include <string>

#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlBase.h"
#include "UI/HUD/ItemAttributeNames.h"
#include "UI/HUD/ItemTooltipSource.h"
#include "UI/HUD/TooltipSection.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UITestSupport.h"

// The GBK texts, byte for byte: the SimSun font's name, the filled and the hollow star.
#define SONG "\xCB\xCE\xCC\xE5"
#define STAR "\xA1\xEF"
#define HOLLOW "\xA1\xEE"

namespace
{
constexpr RHXi64 kNow = 1000000;
RHXi64 FixedClock()
{
    return kNow;
}

ItemTooltipSource Item(const char* code, RHXi32 kind, const char* name = "N")
{
    ItemTooltipSource item;
    item.code = code;
    item.kind = kind;
    item.name = name;
    return item;
}

std::string Title(const ItemTooltipSource& item)
{
    TooltipSection out;
    UIShortcutSlot::BuildTitleSection(item, out, 1, 0, 0);
    return out.Text();
}
std::string Stats(const ItemTooltipSource& item)
{
    TooltipSection out;
    UIShortcutSlot::BuildStatsSection(item, out, 1, 0, 0);
    return out.Text();
}
std::string Description(const ItemTooltipSource& item, const ItemTooltipViewer& viewer = {})
{
    TooltipSection out;
    UIShortcutSlot::BuildDescriptionSection(item, viewer, out, 1, 0, 0);
    return out.Text();
}
std::string Expansion(const ItemTooltipSource& item, RHXi32 slotType)
{
    TooltipSection out;
    UIShortcutSlot::BuildExpansionSection(item, out, slotType, 0, 0);
    return out.Text();
}

class SlotTooltipSectionsTest : public UITest::ConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::ConsoleTest::SetUp();
        UIShortcutSlot::SetWallClock(FixedClock);
    }
    void TearDown() override
    {
        UIShortcutSlot::SetWallClock(nullptr);
        DeleteRootSets();
        UITest::ConsoleTest::TearDown();
    }
};
} // namespace

TEST(ItemAttributeNames, namesByCodeAndNothingOutsideTheTable)
{
    const struct
    {
        RHXi32 code;
        const char* name;
    } names[] = {{0, "MaxHP"},        {2, ""},           {21, "Attack Speed"},   {32, "Weapon Heat-res. Upper Limit"},
                 {48, "DPS"},         {49, "DPS"},       {63, "EM. Res."},       {64, "Abs. Dam. Rate"},
                 {65, "Abs. Dam."},   {66, ""},          {-1, ""},               {255, ""}};
    for (const auto& n : names)
        EXPECT_STREQ(ItemAttributeNames::Get(n.code), n.name) << n.code;
}

TEST(TooltipSection, appendsAreBoundedAndCutOnAWholeCharacter)
{
    // Two plain bytes, then two-byte characters: the section's last room (4095 bytes) ends in the
    // middle of a character, which is left out whole.
    std::string text = "xy";
    while (text.size() < 5000)
        text += STAR;
    TooltipSection section;
    section.Append(text.c_str());
    ASSERT_EQ(section.Length(), 4094u);
    EXPECT_TRUE(section.Full());
    EXPECT_EQ(std::string(section.Text(), 4), "xy" STAR);
    EXPECT_EQ(std::string(section.Text() + 4092), STAR);
    // A full section stops growing, even for text that would fit the byte left.
    section.Append("z");
    EXPECT_EQ(section.Length(), 4094u);
    EXPECT_EQ(section.Text()[4094], '\0');

    // A formatted line is cut at its 1024-byte buffer on a whole character as well.
    TooltipSection line;
    line.Appendf("a%s", text.c_str());
    EXPECT_EQ(line.Length(), 1023u);
    EXPECT_EQ(std::string(line.Text() + 1021), STAR);
    // A lead byte without its second byte at the end of a cut goes too.
    EXPECT_EQ(TooltipSection::WholeCharacters("ab\xA1", 3, 3), 2u);
    EXPECT_EQ(TooltipSection::WholeCharacters("ab\xA1\xEF", 4, 3), 2u);
}

TEST_F(SlotTooltipSectionsTest, titlesByClassAndGradeOrQuality)
{
    const struct
    {
        const char* code;
        RHXi32 kind, grade, quality;
        const char* expected;
    } cases[] = {
        {"ITEM01_1_001", 1, 0, 0, "<lmargin:8><spush><font:" SONG ":14><color:FFFFFF><just:center>N<spop>"},
        {"item02_3_001", 2, 3, 0, "<lmargin:8><spush><font:" SONG ":14><color:9D38E0><just:center>N<spop>"},
        {"ITEM03_1_001", 3, 0, 0, "<lmargin:8><spush><font:" SONG ":14><color:898989><just:center>N<spop>"},
        {"ITEM04_2_001", 4, 5, 0, "<lmargin:8><spush><font:" SONG ":14><color:E5CC80><just:center>N<spop>"},
        {"ITEM05_1_001", 5, 0, 2, "<lmargin:8><spush><font:" SONG ":14><color:29EF01><just:left>N<spop>"},
        {"ITEM06_1_001", 6, 0, 1, "<lmargin:8><spush><font:" SONG ":14><color:FFFFFF><just:left>N<spop>"},
        {"ITEM07_1_001", 7, 0, 6, "<lmargin:8><spush><font:" SONG ":14><color:E5CC80><just:left>N<spop>"},
        {"ITEM08_2_001", 8, 0, 7, "<lmargin:8><spush><font:" SONG ":14><color:FFFFFF><just:left>N<spop>"},
        {"ITEM09_1_001", 9, 0, 4, "<lmargin:8><spush><font:" SONG ":14><color:9D38E0><just:left>N<spop>"},
        {"ITEM10_1_001", 10, 0, 0, "<lmargin:8><spush><font:" SONG ":14><color:898989><just:left>N<spop>"},
        {"ITEM11_1_001", 11, 0, 5, "<lmargin:8><spush><font:" SONG ":14><color:F47A02><just:left>N<spop>"},
        {"ITEM12_1_001", 12, 0, 0, ""},
        {"BAD", 1, 0, 0, ""},
    };
    for (const auto& c : cases)
    {
        ItemTooltipSource item = Item(c.code, c.kind);
        item.gradeValue = c.grade;
        item.quality = c.quality;
        EXPECT_EQ(Title(item), c.expected) << c.code;
    }
    // No name: white, whatever the grade.
    ItemTooltipSource unnamed = Item("ITEM10_1_001", 10, "");
    EXPECT_EQ(Title(unnamed), "<lmargin:8><spush><font:" SONG ":14><color:FFFFFF><just:left><spop>");
}

TEST_F(SlotTooltipSectionsTest, enhancementStarsByLevel)
{
    const std::string head = "<lmargin:8><spush><font:" SONG ":14><color:FFFFFF><just:center>N<spop>";
    const std::string starsOpen = "\n<spush><color:FFFFFF><font:" SONG ":12><just:center>";
    const std::string twelve = STAR STAR STAR "<color:FFFF00>" STAR "<color:FFFF00>" STAR "<color:FFFF00>" STAR
                               "<color:FFCC00>" STAR "<color:FFCC00>" STAR "<color:FFCC00>" STAR
                               "<color:FF9900>" STAR "<color:FF9900>" STAR "<color:FF3300>" STAR;
    const struct
    {
        RHXi32 level;
        std::string expected;
    } cases[] = {
        {0, head},
        {3, head + starsOpen + STAR STAR STAR "<spop>"},
        {12, head + starsOpen + twelve + "<spop>"},
        {15, head + starsOpen + twelve + "<spop>"},
    };
    for (const auto& c : cases)
    {
        ItemTooltipSource item = Item("ITEM02_1_001", 2);
        item.enhanceLevel = c.level;
        EXPECT_EQ(Title(item), c.expected) << c.level;
    }
}

TEST_F(SlotTooltipSectionsTest, statsWithBonusesShieldRatesAndGems)
{
    // Mech body: HP with its bonus, then the (empty) gem lines.
    ItemTooltipSource body = Item("ITEM01_1_001", 1);
    body.base[0] = 100;
    body.total[0] = 120;
    EXPECT_EQ(Stats(body), "<lmargin:8><spush><color:FFFFFF><just:left>HP <spop>: <spush><color:29EF01>100<spop>"
                           "<spop>:<spush><color:29EF01>(+20)<spop>\n<spop>");

    // A gem of code 48 with the value 50 at enhancement 5: 1.4 x 50 = 70, a tenth of it shown.
    ItemTooltipSource engine = Item("ITEM01_2_001", 1);
    engine.enhanceLevel = 5;
    engine.sockets[1] = {48, true};
    engine.socketValue[1] = 50;
    engine.sockets[2] = {21, false};
    engine.socketValue[2] = 9;
    engine.sockets[3] = {16, true};
    engine.socketValue[3] = 10;
    EXPECT_EQ(Stats(engine), "<lmargin:8><spush><color:29EF01>DPS +7\n<spush><color:29EF01>Bullet Res. +14\n<spop>");
    // Record types 0-2 carry no gem lines.
    engine.recordType = 2;
    EXPECT_EQ(Stats(engine), "<lmargin:8>");

    // A shield: absorption rate 12.50 per cent with a 2.50 per cent bonus; an unchanged ES.
    ItemTooltipSource shield = Item("ITEM02_3_001", 2);
    shield.base[1] = 30;
    shield.total[1] = 30;
    shield.base[36] = 1250;
    shield.total[36] = 1500;
    shield.base[38] = 200;
    shield.total[38] = 250;
    EXPECT_EQ(Stats(shield), "<lmargin:8><spush><color:FFFFFF>ES<spop>: <spush><color:29EF01>30<spop>\n"
                             "<spush><color:FFFFFF>Dam. abs. rate.<spop>: <spush><color:29EF01>12.50%<spop>"
                             "<spop>:<spush><color:29EF01>(2.50%)<spop>\n"
                             "<spush><color:FFFFFF>Dam. transfer rate.<spop>: <spush><color:29EF01>2.00%<spop>"
                             "<spop>:<spush><color:29EF01>+(0.50%)<spop>\n<spop>");

    // A weapon whose attack total equals its maximum ends the line bare; range and firing rate.
    ItemTooltipSource gun = Item("ITEM02_1_001", 2);
    gun.minAttack = 30;
    gun.maxAttack = 40;
    gun.total[31] = 40;
    gun.total[25] = 18;
    gun.total[21] = 15;
    EXPECT_EQ(Stats(gun), "<lmargin:8><spush><color:FFFFFF>Attack<spop>: <spush><color:29EF01>30-40<spop>\n"
                          "<spush><color:FFFFFF>Attack Range<spop>: <spush><color:29EF01>18<spop>\n"
                          "<spush><color:FFFFFF>Firing Rate<spop>: <spush><color:29EF01>1.50<spop>\n<spop>");
    gun.noMinimum = true;
    gun.total[31] = 45;
    EXPECT_NE(Stats(gun).find("0-40<spop><spop>:<spush><color:29EF01>(+5)<spop>\n"), std::string::npos);

    // Plates: the three resistances; other classes have no stats.
    ItemTooltipSource plate = Item("ITEM04_1_001", 4);
    plate.base[15] = 4;
    plate.total[15] = 6;
    EXPECT_EQ(Stats(plate), "<lmargin:8><spush><color:FFFFFF>EM.Res.<spop>: <spush><color:29EF01>4<spop>"
                            "<spop>:<spush><color:29EF01>(+2)<spop>\n<spop>");
    EXPECT_EQ(Stats(Item("ITEM07_1_001", 7)), "");
}

TEST_F(SlotTooltipSectionsTest, descriptionsByClass)
{
    const std::string quest = "<lmargin:8><spush><color:FFFFFF>Bound\n<spop><lmargin:8><font:" SONG
                              ":12><spush><color:29EF01><just:left>Quest Item<spop>\n\n"
                              "<lmargin:8><spush><color:FFFFFF><just:left>"
                              "<lmargin:8><spush><color:FFFFFF>Sell Price:\tCan't sell<spop>\n";
    ItemTooltipSource questItem = Item("ITEM10_1_001", 10);
    questItem.bindState = 1;
    EXPECT_EQ(Description(questItem), quest);

    // A plate: requirements, durability, price with its description text, enhancement rate.
    ItemTooltipSource plate = Item("ITEM04_2_001", 4);
    plate.bindingByte = 0xFF;
    plate.minLevel = 10;
    plate.durability = plate.maxDurability = plate.templateMaxDurability = 50;
    plate.sellPrice = 120;
    plate.description = "Old.";
    plate.enhanceRate = 35;
    ItemTooltipViewer viewer;
    viewer.level = 12;
    EXPECT_EQ(Description(plate, viewer),
              "<lmargin:8><spush><color:FFFFFF>Synchronize bounded\n<spop><lmargin:8><font:" SONG
              ":12><spush><color:29EF01><just:left>Chest Plate<spop>\n\n"
              "<lmargin:8><spush><color:FFFFFF><just:left><spush><color:FFFFFF>"
              "<spush><color:FFFFFF>Require lv<spop>:\t<spush><color:FFFFFF> 10<spop>\n"
              "<spush><color:FFFFFF>Durability<spop>:\t<spush><color:29EF01>50/50<spop>\n"
              "<lmargin:8><spush><color:FFFFFF>Selling Price: \t120 EC<spop>\n"
              "<lmargin:8><spush><color:29EF01>Old.<spop>\n"
              "<spush><color:FFFF00>Enhance. Succ. Rate<spop>:\t<spush><color:29EF01>35.0%<spop>\n");

    // Weapons name their attack type and ammunition; a back weapon (sub-class 8) does not.
    ItemTooltipSource gun = Item("ITEM02_1_001", 2);
    gun.attackType = 2;
    gun.ammoKind = 2;
    const std::string gunText = Description(gun);
    EXPECT_NE(gunText.find("Main-hand Weapon<spop>\n\n<lmargin:8><spush><color:FFFFFF><just:left>"
                           "<spush><color:FFFFFF>Attack Type <spop>:\t<spush><color:29EF01>Laser Attack<spop>\n"
                           "<spush><color:FFFFFF>ammo.<spop>:\t<spush><color:29EF01>Bullet<spop>\n"),
              std::string::npos);
    const std::string back = Description(Item("ITEM02_8_001", 2));
    EXPECT_NE(back.find("Back Weapon"), std::string::npos);
    EXPECT_EQ(back.find("Attack Type"), std::string::npos);
    EXPECT_EQ(back.find("ammo."), std::string::npos);

    // Ammunition: DPS a tenth of the attack, heat and stock; an unnamed sub-class has no type line.
    ItemTooltipSource ammo = Item("ITEM08_3_001", 8);
    ammo.maxAttack = 125;
    ammo.heatProductivity = 4;
    ammo.amount = 300;
    EXPECT_NE(Description(ammo).find("Capacitor<spop>\n\n<lmargin:8><spush><color:FFFFFF><just:left>"
                                     "<spush><color:FFFFFF>DPS<spop>:\t<spush><color:29EF01>12<spop>\n"
                                     "<spush><color:FFFFFF>Heat Productivity<spop>:\t<spush><color:29EF01>4<spop>\n"
                                     "<spush><color:FFFFFF>Stocking<spop>:\t<spush><color:29EF01>300<spop>\n"),
              std::string::npos);
    EXPECT_EQ(Description(Item("ITEM09_4_001", 9)),
              "<lmargin:8><spush><color:FFFFFF>Unbound\n<spop><lmargin:8><lmargin:8><spush><color:FFFFFF><just:left>"
              "<lmargin:8><spush><color:FFFFFF>Sell Price:\tCan't sell<spop>\n");
    // Expendables show their cool time in seconds.
    ItemTooltipSource potion = Item("ITEM07_1_001", 7);
    potion.coolTime = 15000;
    EXPECT_NE(Description(potion).find(
                  "<lmargin:8><spush><color:FFFFFF>Cooling Time<spop>:\t<spush><color:29EF01>15 s <spop>\n"),
              std::string::npos);
}

TEST_F(SlotTooltipSectionsTest, levelRangesColourTheUnmetEnd)
{
    const std::string open = "<spush><color:FFFFFF><spush><color:FFFFFF>Require lv<spop>:\t";
    const struct
    {
        RHXi32 level;
        std::string expected;
    } cases[] = {
        {9, open + "<spush><color:FF0000> 10<spop><spush><color:FFFFFF> -  20<spop>\n"},
        {10, open + "<spush><color:FFFFFF> 10<spop><spush><color:FF0000> -  20<spop>\n"},
        {15, open + "<spush><color:FFFFFF> 10 -  20<spop>\n"},
        {20, open + "<spush><color:FFFFFF> 10<spop><spush><color:FF0000> -  20<spop>\n"},
    };
    ItemTooltipSource item = Item("ITEM01_2_001", 1);
    item.minLevel = 10;
    item.maxLevel = 20;
    for (const auto& c : cases)
    {
        ItemTooltipViewer viewer;
        viewer.level = c.level;
        TooltipSection out;
        UIShortcutSlot::AppendRequirements(item, viewer, out);
        EXPECT_EQ(out.Text(), c.expected) << c.level;
    }
    // A minimum of 1 without maximum adds no level line; demands compare with the viewer.
    item.minLevel = 1;
    item.maxLevel = 0;
    item.demandPower = 7;
    item.demandStamina = 30;
    item.demandHonour = 5;
    item.mechType = 2;
    ItemTooltipViewer viewer;
    viewer.stamina = 29;
    viewer.honour = 5;
    viewer.wornMechBody = 1;
    TooltipSection out;
    UIShortcutSlot::AppendRequirements(item, viewer, out);
    EXPECT_EQ(std::string(out.Text()),
              "<spush><color:FFFFFF><spush><color:FFFFFF>Mech<spop>:\t<spush><color:29EF01>Commander Mech<spop>\n"
              "<spush><color:FFFFFF>Demand Power<spop>:\t<spush><color:29EF01>7<spop>\n"
              "<spush><color:FFFFFF>Demand Stamina<spop>:\t<spush><color:FF0000>30<spop>\n"
              "<spush><color:FFFFFF>Honor Require.<spop>:\t<spush><color:29EF01>5<spop>\n");
    // Nothing worn at the mech position: the mech line is red.
    viewer.wornMechBody = -1;
    out.Clear();
    UIShortcutSlot::AppendRequirements(item, viewer, out);
    EXPECT_NE(std::string(out.Text()).find("<color:FF0000>Commander Mech"), std::string::npos);
}

TEST_F(SlotTooltipSectionsTest, durabilityColoursByRatio)
{
    const struct
    {
        RHXi32 current, maximum, templateMaximum;
        const char* expected;
    } cases[] = {
        {10, 100, 100, "<spush><color:FFFFFF>Durability<spop>:\t<spush><color:FF0000>10<spop>/100\n"},
        {11, 100, 100, "<spush><color:FFFFFF>Durability<spop>:\t<spush><color:FFFF00>11/100<spop>\n"},
        {30, 100, 100, "<spush><color:FFFFFF>Durability<spop>:\t<spush><color:29EF01>30/100<spop>\n"},
        {30, 100, 120, "<spush><color:FFFFFF>Durability<spop>:\t<spush><color:FF8787>30/100<spop>\n"},
        {0, 0, 0, "<spush><color:FFFFFF>Durability<spop>:\t<spush><color:FF0000>0<spop>/0\n"},
    };
    for (const auto& c : cases)
    {
        ItemTooltipSource item = Item("ITEM01_2_001", 1);
        item.durability = c.current;
        item.maxDurability = c.maximum;
        item.templateMaxDurability = c.templateMaximum;
        TooltipSection out;
        UIShortcutSlot::AppendDurability(item, out);
        EXPECT_EQ(std::string(out.Text()), c.expected) << c.current << "/" << c.maximum;
    }
}

TEST_F(SlotTooltipSectionsTest, paintingAndLimitTimes)
{
    const std::string sell = "<lmargin:8><spush><color:FFFFFF>Sell Price:\tCan't sell<spop>\n";
    const struct
    {
        RHXi64 left;
        const char* line;
    } paintings[] = {
        {30, "<lmargin:8><spush><color:FFFF00>Painting remain time: 30Sec<spop>\n"},
        {90, "<lmargin:8><spush><color:FFFF00>Painting remain time: 1Min<spop>\n"},
        {7200, "<lmargin:8><spush><color:FFFF00>Painting remain time: 2Hour<spop>\n"},
        {3 * 86400 + 5, "<lmargin:8><spush><color:FFFF00>Painting remain time: 3Day<spop>\n"},
        {0, ""},
        {-50, ""},
    };
    for (const auto& p : paintings)
    {
        ItemTooltipSource item = Item("ITEM01_2_001", 1);
        item.paintingExpiry = kNow + p.left;
        TooltipSection out;
        UIShortcutSlot::AppendPriceAndTime(item, out);
        EXPECT_EQ(std::string(out.Text()), sell + p.line) << p.left;
    }
    const struct
    {
        RHXi64 start;
        RHXi32 minutes;
        const char* line;
    } limits[] = {
        {kNow - 601, 10, "<lmargin:8><spush><color:FF0000>Timed out.<spop>\n"},
        {0, 10, "<lmargin:8><spush><color:FF0000>Timed out.<spop>\n"},
        {kNow - 570, 10, "<lmargin:8><spush><color:29EF01>Remain time: 30Sec<spop>\n"},
        {kNow, 10, "<lmargin:8><spush><color:29EF01>Remain time: 10Min<spop>\n"},
        {kNow, 180, "<lmargin:8><spush><color:29EF01>Remain time: 3Hour<spop>\n"},
        // A start far ahead of the clock keeps the whole limit and more, shown in days.
        {kNow + 86400LL * 400, 1, "<lmargin:8><spush><color:29EF01>Remain time: 400Day<spop>\n"},
    };
    for (const auto& l : limits)
    {
        ItemTooltipSource item = Item("ITEM07_1_001", 7);
        item.limitStart = l.start;
        item.timeLimit = l.minutes;
        TooltipSection out;
        UIShortcutSlot::AppendPriceAndTime(item, out);
        EXPECT_EQ(std::string(out.Text()), sell + l.line) << l.start;
    }
}

TEST_F(SlotTooltipSectionsTest, expansionTableRowsStarsAndTheHint)
{
    ItemTooltipSource gun = Item("ITEM02_1_001", 2);
    gun.expansion = {21, 255, 16, 254, 254, 254, 254, 254, 254, 254};
    gun.expansionValue[0] = 12;
    gun.expansionValue[2] = 7;
    const std::string rows = "<lmargin:0><color:E5CC80>" STAR "\tAttack Speed +12 <lmargin:145>\n"
                             "<lmargin:0><color:E5CC80>" HOLLOW "\t without pluggin attribute.<lmargin:145>\n"
                             "<lmargin:0><color:E5CC80>" STAR "\tBullet Res. +7 <lmargin:145>\n"
                             "<lmargin:0><lmargin:145><spop>";
    const std::string hint = "<spush><color:29EF01>Shift + left-click to open Expansion Interface.\n";
    const std::string tail = "<lmargin:8><spush><color:FFFFFF><just:left><spush><color:FFFFFF>";
    EXPECT_EQ(Expansion(gun, 1), hint + rows + tail);
    // Not on the shortcut bar, nor while an auction window is open.
    EXPECT_EQ(Expansion(gun, 0), rows + tail);
    Eval("new CUIControlBase(guiwindow71_Auction) {};");
    EXPECT_EQ(Expansion(gun, 1), rows + tail);
    auto* auction = CUIControlBase::AsControl(LookupObject("guiwindow71_Auction"));
    ASSERT_NE(auction, nullptr);
    auction->Hide();
    EXPECT_EQ(Expansion(gun, 1), hint + rows + tail);

    // DPS values show a tenth; a right column that goes on keeps the rows going.
    ItemTooltipSource body = Item("ITEM01_1_001", 1);
    body.expansion = {48, 254, 254, 254, 254, 255, 255, 254, 254, 254};
    body.expansionValue[0] = 95;
    EXPECT_EQ(Expansion(body, 0), "<lmargin:0><color:E5CC80>" STAR "\tDPS +9 <lmargin:145><color:E5CC80>" HOLLOW
                                  "\t without pluggin attribute.\n"
                                  "<lmargin:0><lmargin:145><color:E5CC80>" HOLLOW "\t without pluggin attribute.\n"
                                  "<lmargin:0><lmargin:145><spop>");
    // The table replaces what the section held; record types 0-2 leave it alone.
    TooltipSection out;
    out.Append("old");
    body.recordType = 1;
    UIShortcutSlot::BuildExpansionTable(body, out, 0, 0, 0);
    EXPECT_STREQ(out.Text(), "old");
    // Other mech parts without additional skills, and other classes, have no expansion section.
    EXPECT_EQ(Expansion(Item("ITEM01_2_001", 1), 1), "");
    EXPECT_EQ(Expansion(Item("ITEM05_1_001", 5), 1), "");
}
