// ItemEmbedEvent: the enhancement window's slots from the server.
#pragma once

#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag (nothing more when clear); an all flag; set, entries for
// embed slots 0-4; clear, a slot index (8) and one entry. In the all form each slot that is
// emptied hides the compose rate and clears the gem count and money texts of window 78; the
// single form first hides the rate and clears the money, success-rate and gem count texts. An
// index beyond 4 is refused (" SetItemEmbedSlot error") and its item read and dropped. A cut event
// changes nothing; without a control player the event is read and dropped.
class ItemEmbedEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ItemEmbedEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
