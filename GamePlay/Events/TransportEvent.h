// TransportEvent: a map transport begins or ends.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag (nothing more when clear); state (2): 1 begins ("PushHotKeyMap"),
// 0 ends (the sub-windows shut, the key map popped, the selections and the controlling bot's
// goal and action cleared); 2 and 3 do nothing.
class TransportEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(TransportEvent);

  public:
    static constexpr RHXi32 kStateBits = 2;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_state = 0;
};
