// MissionCompleteFlagEvent: finished quests of the local player.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client, under the same checks. Wire form: update flag; single flag; when set a quest
// id (16): the quest finished; when clear a half flag, then 79 words of the completed-quest bits
// (words 0-78) when set, or 78 words (79-156) when clear, after which the NPCs are refreshed.
class MissionCompleteFlagEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(MissionCompleteFlagEvent);

  public:
    static constexpr RHXu32 kFirstHalfWords = 79;
    static constexpr RHXu32 kSecondHalfWords = 78;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
