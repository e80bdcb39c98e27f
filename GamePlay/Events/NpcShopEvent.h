// NpcShopEvent: the server opens an NPC shop's buy or sell window.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client. Wire form: flag; goods flag (nothing more when clear); window kind (4; 0 the
// buy window, any other value the sell window); shop id (16); the NPC's ghost index (32). Without
// a control player the event is read and dropped.
class NpcShopEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(NpcShopEvent);

  public:
    static constexpr RHXi32 kWindowKindBits = 4;
    static constexpr RHXi32 kShopIdBits = 16;
    static constexpr RHXi32 kGhostBits = 32;

    // Loads the shop's goods; with the NPC known opens the sell window ("OpenGuiWindow72", or
    // "OpenGUIWindow96" in a reputation shop) or, when there are goods, the buy window
    // ("OpenGuiWindow70" or "OpenGUIWindow95") with page type 1 at 6 goods a page, and makes the
    // NPC the player's interaction object.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_shopId = 0;
    RHXi32 m_npcGhost = 0;
    RHXi32 m_windowKind = 0;
};
