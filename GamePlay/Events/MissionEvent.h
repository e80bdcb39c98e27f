// MissionEvent: the local player's accepted quests and their variables, quest timers and
// values, and removal; and the hooks the quest events share.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class Player;

// What the quest events use of the quest view and the quest files; the defaults are the quest
// view's (CUIMissionView) and a quest without a name.
namespace QuestEventHooks
{
// The quest's name from its quest file; empty when it has none.
using NameLookup = std::string (*)(RHXi32 questId);
void SetNameLookup(NameLookup lookup);
std::string GetMissionName(RHXi32 questId);
// Collects the NPCs of the accepted quests again (their head marks).
using NpcRefresher = void (*)();
void SetNpcRefresher(NpcRefresher refresher);
void RefreshNpcs();
} // namespace QuestEventHooks

// Server to client; read only on the game connection with a Player as control object. Wire form:
// update flag (nothing more when clear); kind (4); then the kind's fields (see Unpack).
class MissionEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(MissionEvent);

  public:
    static constexpr RHXi32 kKindBits = 4;
    static constexpr RHXu32 kAcceptAddon = 110003;
    static constexpr RHXu32 kFinishAddon = 110004;
    static constexpr RHXf32 kAddonSeconds = 5.0f;
    static constexpr const char* kAcceptSound = "PLAYER_0010";
    static constexpr const char* kFinishSound = "PLAYER_0011";
    static constexpr const char* kFlashScript = "SetMissionButtonFlash";
    // The quest that raises the help buttons 4 "quest menu" (accepted) and 5 "equipments"
    // (removed once completed).
    static constexpr RHXi32 kHelpQuest = 1510;
    // A removed quest of this id is never announced.
    static constexpr RHXi32 kSilentQuest = 666;

    using Variables = std::vector<std::pair<std::string, std::string>>;

    // Kinds: 0 the whole list of accepted quests; 1 one quest accepted or updated; 2 one quest
    // variable; 3 no quests; 4 a quest removed; 5 a variable removed; 6 one quest timer; 7 all
    // timers; 8 one quest value; 9 all values; 10 open the quest offer window; 11-15 nothing but
    // the NPC refresh. A read that runs past the packet applies nothing.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_kind = -1;
    bool m_quiet = false;
};
