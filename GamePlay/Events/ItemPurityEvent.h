// ItemPurityEvent: the purification window's slots from the server.
#pragma once

#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag (nothing more when clear); an all flag; set, entries for
// purity slots 0-2; clear, a slot index (8) and one entry. No window is reset. An index beyond 2
// is refused (" SetPuritySlot error") and its item read and dropped. A cut event changes nothing;
// without a control player the event is read and dropped.
class ItemPurityEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ItemPurityEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
