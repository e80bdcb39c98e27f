// YuanBaoMarkEvent: the point market's page and the player's purchase list.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client. Wire form after the update flag (nothing more when it is clear, or when the
// connection's control object is not a Player): a kind (16), then
//   kind 0, the market page: has-entries (16), sale type (32); with entries: count (4), page (5),
//     page count (5) and the entries, each a present flag and, when set, the sale id (string) and
//     three values (32 each). At most 12 are kept; the rest are read and dropped. "ShowPageNo"
//     gets the count ("0" without entries).
//   kind 1, the purchase list: has-entries (16); with entries: count (4), page (5), page count
//     (5), total (32) and the entries, each a present flag and, when set, the sale id (string),
//     four values (32 each), recipient and message (strings). Only entries the market table knows
//     are listed. "SetPaymentNumber" gets the total and "UpdatePaymentWndBtn" the count.
//   kind 2, both: has-entries (16), sale type (32); with entries: count (4), page (5), page count
//     (5, kept plus 1) and the market entries, each a present flag and three values; then the
//     purchase count (16) and its entries, each a present flag and, when set, the sale id, a
//     second text (strings), four values, recipient and message. Every present entry is listed;
//     "SetPaymentNumber" gets the list's running total of third values after each entry.
// Entries the market table knows take its record's flags and texts and an item of its title's code.
// The event is read whole before anything is applied; a cut event changes nothing. Other kinds
// do nothing.
class YuanBaoMarkEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(YuanBaoMarkEvent);

  public:
    static constexpr RHXi32 kKindBits = 16;
    static constexpr RHXi32 kCountBits = 4;
    static constexpr RHXi32 kPageBits = 5;
    static constexpr RHXi32 kPurchaseCountBits = 16;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_kind = -1;
    RHXi32 m_saleType = 0;
};
