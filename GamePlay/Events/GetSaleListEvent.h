// GetSaleListEvent: one page of an auction list (search results, watched offers or own offers)
// with the offers' items and, optionally, the page information.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client. Wire form after the update flag (nothing more when it is clear, or when the
// connection's control object is not a Player): entry count (4), clear flag, page flag, list (8),
// the entries, then page and page count (16 each) when the page flag is set. An entry: offer id,
// seller id (32 each), seller name (string), bidder id (32), bidder name (string), starting
// price, buy-now price, current bid, a fourth price (32 each), category (8), a 16-bit value;
// unless the category is 25 (an offer of points) a byte (8), a text (string) and the 78-byte item
// record. The event is read whole before anything is applied; a cut event changes nothing.
class GetSaleListEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(GetSaleListEvent);

  public:
    static constexpr RHXi32 kCountBits = 4;
    static constexpr RHXi32 kListBits = 8;
    static constexpr RHXi32 kPageBits = 16;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
