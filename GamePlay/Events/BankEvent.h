// BankEvent: bank slots from the server.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag; an index, signed 10 bits (sign flag, 9 bits of magnitude):
// 0 or above one entry for that bank slot, -p ten entries for slots 10(p - 1) to 10p - 1. Each
// entry is a present flag and, when set, an item shortcut. A single slot beyond 149 is refused
// by the bank's setter ("SetBankItem error!"); page slots beyond 149 are left alone; refused
// entries are read and dropped. A cut event changes nothing.
class BankEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(BankEvent);

  public:
    static constexpr RHXi32 kIndexBits = 10;
    static constexpr RHXi32 kPageSlots = 10;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_index = 0;

  private:
    static void Read(CPacketStream& stream, class Player* player, RHXi32& index);
};
