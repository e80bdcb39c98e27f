// ShortcutPanelText: the texts a shortcut slot's refresh writes into the panels of its window
// (mail, auction, market, weapon bar, crafting and extension windows), in their exact mark-up.
// Texts that come from other players (mail senders, titles and contents, sellers) are escaped so
// that they cannot add mark-up of their own.
#pragma once

#include <string>

#include "Common/Types.h"

class ShortcutPanelText
{
  public:
    // Every '<' (outside two-byte characters) becomes the full-width '<' of the code page, so no
    // tag can start inside the text.
    static std::string Escape(const char* text);

    // ---- Mail list and open mail ----
    static std::string MailListSender(const char* sender, RHXi32 flag);
    // kind 1 or 3: a returned mail.
    static std::string MailListTitle(const char* title, RHXi32 flag, RHXi32 kind);
    static std::string MailDaysLeft(RHXi32 days);
    // The button tip: the attachment's name and a line end (null: a money item or none), then the
    // line for the entry's second byte; at most 255 characters.
    static std::string MailButtonTip(const char* attachmentName, RHXi32 secondByte, RHXi32 points, RHXi32 money);
    static std::string OpenMailSender(const char* sender);
    static std::string OpenMailTitle(const char* title, RHXi32 kind);
    // The mail's text, at most 240 characters (two-byte characters whole), escaped.
    static std::string OpenMailContent(const char* content);
    static std::string MoneyText(RHXi32 money); // "%d E-currency"

    // ---- Auction and market ----
    static std::string AuctionTimeLeft(RHXi32 minutes);
    static std::string AuctionBid(RHXi32 bid, RHXi32 startPrice);
    static std::string AuctionBuyNow(RHXi32 price);
    // A market record's price: times its discount percentage / 100 while the discount flag (bit
    // 3 of the flags) is set.
    static RHXi32 MarketPrice(RHXi32 price, RHXi32 discountPercent, RHXu32 flags);

    // ---- Weapon bar and crafting windows ----
    // The bullet count of a weapon: red below 100, white from 100.
    static std::string Bullets(RHXi32 count);
    static RHXi32 RecycleMaterialCount(RHXi32 count);
    // k stars, coloured by their index.
    static std::string ComposeStars(RHXi32 count);
    // A line of the compose preview: the kind's name and the inlay value x (1 + level x 0.08),
    // truncated (DPS divided by 10), in green.
    static std::string ComposeAttributeLine(RHXi32 kind, RHXi32 inlayValue, RHXi32 level);
    // The compose result's name in its grade colour, then its stars.
    static std::string ComposeName(const char* name, const char* colour, RHXi32 stars);

    // ---- Extension window's bottom labels ----
    // A set name centred in white, or " ??? " without one (null).
    static std::string ExtensionSetName(const char* name);
    // A bonus line in white.
    static std::string ExtensionBonus(const char* text);

    // ---- Extension window ----
    // The attribute kind (0-33) of an attribute code, or -1 for codes the table leaves out.
    static RHXi32 AttributeKind(RHXi32 code);
    static const char* AttributeKindName(RHXi32 kind);
    // The extension icon bitmap of a kind ("data/item/item_05_%dN.png").
    static std::string ExtensionIcon(RHXi32 kind);
    // "%s  +%d\n" with the kind's name (DPS values divided by 10); "Unknown status type" for codes
    // of 66 and above.
    static std::string ExtensionLine(RHXi32 code, RHXi32 value);
};
