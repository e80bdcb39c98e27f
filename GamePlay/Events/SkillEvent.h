// SkillEvent: the server's news of the player's skills: one removed, the learned ids emptied, or
// the lists of learned and tabbed skills with their cool-downs.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class Player;

// Server to client. Wire form after the leading flag: announce flag; then
//   remove form (flag 1): skill id (16), tab (8);
//   clear-learned form (flag 0, flag 1): nothing more;
//   list form (flag 0, flag 0): clear-skills flag, count (16) and that many entries
//   {present flag; id (16), times flag, remaining (32) and total (32) when set}; clear-tabbed
//   flag, count (16) and that many entries {present flag; id (16), tab (8), times flag and
//   times}.
// Every entry is read whatever the player's list makes of it; an event that runs past the packet
// changes nothing and makes the packet bad. The learn and loss texts go to the chat as notices.
class SkillEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(SkillEvent);

  public:
    static constexpr RHXi32 kIdBits = 16;
    static constexpr RHXi32 kTabBits = 8;
    static constexpr RHXi32 kCountBits = 16;
    static constexpr RHXi32 kTimeBits = 32;
    // Added to every total time the server sends.
    static constexpr RHXi32 kTotalTimeMargin = 100;
    // Skills 26001-27999 are never named in the texts.
    static constexpr RHXi32 kUnnamedFirst = 26001;
    static constexpr RHXi32 kUnnamedLast = 27999;

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

  private:
    // Reads the event after the leading flag; applies it to the player unless it is null.
    static void Read(CPacketStream& stream, Player* player);
};
