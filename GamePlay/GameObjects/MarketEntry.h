// MarketEntry: one entry of the point market's page or of the player's purchase list, with the
// texts the market table gives its sale id.
#pragma once

#include <array>
#include <string>

#include "Common/Types.h"
#include "GamePlay/Items/ItemShortcut.h"

struct MarketEntry
{
    std::string saleId;
    // The server's values: three on a market page entry, four on a purchase entry.
    std::array<RHXi32, 4> values{};
    // A purchase's recipient and message (a gift when the recipient is another player).
    std::string recipient;
    std::string message;
    // From the market table's record of the sale id.
    RHXu32 flags = 0;
    std::string title;
    std::string caption;
    std::array<std::string, 3> texts;
    // The goods, made from the record's title as item code; none when the code makes no item.
    OwnedItemShortcut item;
};
