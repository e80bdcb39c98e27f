// SaleItemEvent: the item the player puts up for auction, from the server.
#pragma once

#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag; item flag; when set an item shortcut. The player's auction
// item becomes that item, or none with the flag clear. A cut event changes nothing.
class SaleItemEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(SaleItemEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
