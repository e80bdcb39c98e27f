// ItemCoolTimeEvent: the server's cool-down groups of items.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client; it reads nothing without a control player. Wire form: flag (nothing more
// when clear); all flag; when set one duration (32) per group in order, otherwise a group index
// (4) and its duration (32). The event keeps the last group index and duration it read.
class ItemCoolTimeEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ItemCoolTimeEvent);

  public:
    static constexpr RHXi32 kGroupBits = 4;
    static constexpr RHXi32 kDurationBits = 32;

    // Every group read restarts at now; a group index beyond the 11 groups is read and ignored.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_group = 0;
    RHXu32 m_duration = 0;
};
