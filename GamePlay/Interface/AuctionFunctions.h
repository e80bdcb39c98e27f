// The script functions of the auction windows and the point market.
#pragma once

// The sale-room and point-market functions of the "Gameplay" namespace (RegisterGameplayNamespace
// registers them with the rest of the namespace).
void RegisterSaleRoomAndMarketFunctions();
// The other auction and market functions (with the other gameplay script functions, once the
// console runs).
void RegisterAuctionFunctions();
