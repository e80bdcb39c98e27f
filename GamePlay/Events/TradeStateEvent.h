// TradeStateEvent: the server's answer to a point-market purchase.
#pragma once

#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag, nothing more. With a control player it clears the gameplay
// state's purchase-pending mark.
class TradeStateEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(TradeStateEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
