// MapCompleteFlagEvent: finished maps of the local player.
#pragma once

#include "Network/NetworkEvent.h"

// Server to client, under the same checks. Wire form: update flag; count (16); count map values
// (16), each added to the completed maps; then the controlling bot is enabled.
class MapCompleteFlagEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(MapCompleteFlagEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
