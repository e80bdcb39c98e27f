// BeSummonedEvent: a summon to another map is offered to the local player.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client; read only with a control player. Wire form: flag (nothing more when clear);
// the map id (32). The confirmation names the map; its yes script is "OnYesToSummon();".
class BeSummonedEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(BeSummonedEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_mapId = 0;
};
