// AuctionEntry and AuctionQuery: one offer of the auction house as the sale list brings it, and
// the query each auction list was last asked with.
#pragma once

#include "Common/Types.h"
#include "GamePlay/Items/ItemShortcut.h"

struct AuctionEntry
{
    // Text fields, terminated (the wire's strings are cut to them at a character boundary).
    static constexpr RHXi32 kSellerNameSize = 20;
    static constexpr RHXi32 kBidderNameSize = 24;
    static constexpr RHXi32 kNoteSize = 32;
    // The category of an offer of points.
    static constexpr RHXu8 kMoneyCategory = 25;

    RHXi32 offerId = 0;
    RHXi32 sellerId = 0;
    char sellerName[kSellerNameSize] = {};
    RHXi32 bidderId = 0; // 0: nobody has bid
    char bidderName[kBidderNameSize] = {};
    RHXi32 startPrice = 0;  // 0: no bidding
    RHXi32 buyNowPrice = 0; // 0: no buying at once
    RHXi32 currentBid = 0;  // 0: no bid yet
    RHXi32 price4 = 0;      // the fourth price value, kept for the windows
    RHXu8 category = 0;
    RHXu8 extraByte = 0;
    RHXu16 extraValue = 0;
    char note[kNoteSize] = {};
    // The offer's item (for an offer of points an empty shortcut).
    OwnedItemShortcut item;

    // The current bid, or the starting price without one.
    RHXi32 ShownPrice() const { return currentBid != 0 ? currentBid : startPrice; }
};

struct AuctionQuery
{
    RHXu8 category = 0;
    RHXu8 subCategory = 0;
    RHXu32 lowestLevel = 0;
    RHXu32 highestLevel = 0;
    RHXu16 page = 0;
    RHXu16 pageCount = 0;
};
