// The script functions of the auction windows and the point market.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterAuctionFunctions();
