// LuckyStarEvent: the result table of a lucky-star draw, which starts the lucky-star window.
#pragma once

#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag (nothing more when clear); the draw value (32), the final
// slot number (32), 32 slot values (32 each) and 160 entry values (32 each; the client keeps them
// as the 8-bit attribute codes they are). With a control player and the lucky-star data loaded
// they are stored in g_LuckyStarData and "GUIWindow99_StartLuckyStar"(final slot, draw value) is
// called. A final slot outside 0-31 makes no item (LuckyStarData::CreateSlotItem answers none),
// so the window shows nothing for it. A cut event changes nothing.
class LuckyStarEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(LuckyStarEvent);

  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};
