// MailEvent: the outgoing mail attachment slot from the server.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag; first-slot flag; when clear a slot index (8); then one entry
// (present flag and, when set, an item shortcut) for that slot of the attachment slot, whose
// only index is 0. Another index is refused by the slot's setter (" SetMailSlot error!") and its
// entry read and dropped. A cut event changes nothing.
class MailEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(MailEvent);

  public:
    static constexpr RHXi32 kSlotBits = 8;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_slot = 0;

  private:
    static void Read(CPacketStream& stream, class Player* player, RHXi32& slot);
};
