// The panel texts of the shortcut slots as golden strings, and the escaping of other players'
// texts.
#include <gtest/gtest.h>

#include <string>

#include "UI/HUD/ShortcutPanelText.h"

using T = ShortcutPanelText;

TEST(ShortcutPanelText, mailTextsAreMarkedUpAndEscaped)
{
    EXPECT_EQ(T::MailListSender("Ann", 0), "<spush><color:FFFF00>Ann<spop>");
    EXPECT_EQ(T::MailListSender("Ann", 1), "<spush><color:FF0000>Ann<spop>");
    EXPECT_EQ(T::MailListTitle("Hi", 0, 0), "<spush><color:FFFF00><just:left>Hi<spop>");
    EXPECT_EQ(T::MailListTitle("Hi", 2, 3), "<spush><color:FF0000><just:left>[Back]Hi <spop>");
    EXPECT_EQ(T::OpenMailSender("Ann"), "<spush><color:FFFFFF>Ann<spop>");
    EXPECT_EQ(T::OpenMailTitle("Hi", 1), "<spush><color:FFFFFF>[Back]Hi <spop>");
    EXPECT_EQ(T::MailDaysLeft(3), "3 d. left.");
    EXPECT_EQ(T::MoneyText(20), "20 E-currency");
    // A crafted sender or title cannot open a tag or a link; two-byte characters stay whole.
    EXPECT_EQ(T::MailListSender("<a:x>Bob</a>", 0), "<spush><color:FFFF00>\xA3\xBC" "a:x>Bob\xA3\xBC/a><spop>");
    EXPECT_EQ(T::Escape("\xB5\xC7<b"), "\xB5\xC7\xA3\xBC" "b");
    EXPECT_EQ(T::OpenMailContent(std::string(300, 'x').c_str()).size(), 240u);
    EXPECT_EQ(T::OpenMailContent("<bitmap:x>"), "\xA3\xBC" "bitmap:x>");
}

TEST(ShortcutPanelText, mailButtonTipsByTheEntrysSecondByte)
{
    EXPECT_EQ(T::MailButtonTip("Potion", 0, 500, 20), "Potion\nInclude500Velmar Point and20EC\n");
    EXPECT_EQ(T::MailButtonTip(nullptr, 1, 500, 0), "Include500Velmar Point\n");
    EXPECT_EQ(T::MailButtonTip(nullptr, 3, 0, 20), "Include 20EC\n");
    EXPECT_EQ(T::MailButtonTip("Potion", 2, 7, 20), "Potion\nNeed pay 20EC\n");
    EXPECT_EQ(T::MailButtonTip(std::string(300, 'n').c_str(), 0, 1, 1).size(), 255u);
}

TEST(ShortcutPanelText, auctionMarketWeaponAndCraftingTexts)
{
    EXPECT_EQ(T::AuctionTimeLeft(59), "59Min");
    EXPECT_EQ(T::AuctionTimeLeft(120), "2Hour");
    EXPECT_EQ(T::AuctionTimeLeft(9), "Right away");
    EXPECT_EQ(T::AuctionBid(0, 300), "300");
    EXPECT_EQ(T::AuctionBid(450, 300), "450");
    EXPECT_EQ(T::AuctionBid(0, 0), "");
    EXPECT_EQ(T::AuctionBuyNow(0), "");
    EXPECT_EQ(T::MarketPrice(200, 75, 0x8), 150);
    EXPECT_EQ(T::MarketPrice(200, 75, 0x4), 200);
    EXPECT_EQ(T::Bullets(99), "<spush><just:center><color:FF0000>99<spop>");
    EXPECT_EQ(T::Bullets(100), "<spush><just:center><color:FFFFFF>100<spop>");
    EXPECT_EQ(T::RecycleMaterialCount(5), 3);
    EXPECT_EQ(T::ComposeStars(3), "\xA1\xEF\xA1\xEF\xA1\xEF");
    EXPECT_EQ(T::ComposeStars(5), "\xA1\xEF\xA1\xEF\xA1\xEF<color:FFFF00>\xA1\xEF<color:FFFF00>\xA1\xEF");
    const std::string twelve = T::ComposeStars(13);
    EXPECT_NE(twelve.find("<color:FF6600>\xA1\xEF<color:F47A02>\xA1\xEF"), std::string::npos);
}

TEST(ShortcutPanelText, extensionLinesByAttributeCode)
{
    EXPECT_EQ(T::ExtensionLine(0, 12), "MaxHP  +12\n");
    EXPECT_EQ(T::ExtensionLine(48, 125), "DPS  +12\n");
    EXPECT_EQ(T::ExtensionLine(65, 4), "Dam. Absorb Prop.  +4\n");
    EXPECT_EQ(T::ExtensionLine(66, 4), "Unknown status type");
    EXPECT_EQ(T::ExtensionLine(2, 4), "") << "codes the table leaves out";
    EXPECT_EQ(T::ExtensionIcon(T::AttributeKind(18)), "data/item/item_05_403N.png");
    EXPECT_EQ(T::ExtensionIcon(T::AttributeKind(50)), "data/item/item_05_404N.png");
    EXPECT_EQ(T::AttributeKind(49), 17);
}
