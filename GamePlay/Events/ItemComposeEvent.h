// ItemComposeEvent: the compose window's slots from the server.
#pragma once

#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag (nothing more when clear); an all flag; set, entries for
// compose slots 0-2; clear, a slot index (8) and one entry. After each slot the compose window's
// result fields are reset (three times in the all form). An index beyond 2 is refused
// ("SetComposeSlot error") and its item read and dropped. A cut event changes nothing; without a
// control player the event is read and dropped.
class ItemComposeEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ItemComposeEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
