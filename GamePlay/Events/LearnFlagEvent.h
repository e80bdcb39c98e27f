// LearnFlagEvent: the local player's living skill (kind and level) and the set of recipes the
// player has learned.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CPacketStream;

// Server to client. Wire form: update flag (nothing more when clear); silent flag; [flag:
// living-skill kind (16)]; [flag: living-skill level (16)]; recipes flag (nothing more when
// clear); single flag; single: a recipe index (16); otherwise the whole set as 16 words of 32
// bits, word i holding recipes 32i to 32i + 31 (bit 0 the lowest).
// The event is read whole before anything is applied: a cut event changes nothing. A single
// index above 511 is ignored: no flag is set and no message shown.
class LearnFlagEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(LearnFlagEvent);

  public:
    static constexpr RHXi32 kRecipeWords = 16;
    static constexpr RHXi32 kMessageColour = 2;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    bool Silent = false;
};
