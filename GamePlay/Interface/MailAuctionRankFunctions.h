// The script functions of the post office's mail list, the selected auction entry and the rank
// lists.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterMailAuctionRankFunctions();
