// SkillCoolTimeEvent: the server's cool-down groups of skills.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client; it reads nothing without a control player. Wire form: flag (nothing more
// when clear); all flag; when set one duration (32) per group in order, otherwise a group index
// (4) and its duration (32). The event keeps the last group index and duration it read.
class SkillCoolTimeEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(SkillCoolTimeEvent);

  public:
    static constexpr RHXi32 kGroupBits = 4;
    static constexpr RHXi32 kDurationBits = 32;
    // In the all form a group restarts only when its stored duration is at most this.
    static constexpr RHXu32 kRestartLimitMs = 1000;

    // The single form restarts its group at now; the all form restarts only the short groups
    // (see kRestartLimitMs), the others keep their start and take the new duration.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_group = 0;
    RHXu32 m_duration = 0;
};
