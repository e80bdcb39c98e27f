// TradeDataEvent: one side's trade offer from the server.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag; own-side flag; items flag (nothing more when clear); all
// flag; when set 16 entries for trade slots 0-15, otherwise a slot index (8) and one entry; then
// the trade money (32, signed). An entry is a present flag and, when set, an item shortcut.
//
// The partner's side is the trade slots of the player's interaction object when that is a
// player: it is marked locked (trade state 4, "GUIWindow20_ShowLockImage"), its money shown
// ("ShowTradeMoney", sound "GUI_0015"). Partner data without a partner is read and dropped. The
// money goes through the trade money setter (a negative value refused; above 999,999,998 it is
// 999,999,999, below 1 it is 0). When both sides are locked "EnabledTradeButton" runs. A slot
// index above 15 is refused by the slot accessors and its entry read and dropped; a cut event
// changes nothing.
class TradeDataEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(TradeDataEvent);

  public:
    static constexpr RHXi32 kSlotBits = 8;
    static constexpr RHXi32 kMoneyBits = 32;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    bool m_ownSide = false;

  private:
    // Reads the items part into side's trade slots (none: read and dropped); false when the items
    // flag was clear. money is what the stream carried.
    static bool ReadItems(CPacketStream& stream, class Player* side, RHXi32& money);
};
