// The NPC shop event.
#include "GamePlay/Events/NpcShopEvent.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

IMPLEMENT_NET_EVENT(NpcShopEvent, kEventDirectionServerToClient);

namespace
{
void OpenWindow(const char* function)
{
    const char* argv[] = {function};
    Con::executeGlobal(1, argv);
}
} // namespace

void NpcShopEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag() || !stream->ReadFlag())
        return;
    const RHXi32 windowKind = static_cast<RHXi32>(stream->ReadInt(kWindowKindBits));
    const RHXi32 shopId = static_cast<RHXi32>(stream->ReadInt(kShopIdBits));
    const RHXi32 npcGhost = static_cast<RHXi32>(stream->ReadInt(kGhostBits));
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in NpcShopEvent::Unpack()");
        return;
    }
    m_windowKind = windowKind;
    m_shopId = shopId;
    m_npcGhost = npcGhost;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    RHXu8 shopKind = 0;
    const RHXi32 count = player->LoadShopGoods(shopId, shopKind);
    auto* npc = dynamic_cast<CNpcObject*>(connection->ResolveGhost(npcGhost));
    const bool reputation = shopKind == 1;
    if (windowKind != 0)
    {
        if (!npc)
            return;
        OpenWindow(reputation ? "OpenGUIWindow96" : "OpenGuiWindow72");
    }
    else
    {
        if (count < 1 || !npc)
            return;
        ClientGameplayState& state = GetClientGameplayState();
        state.SetPageItemNums(Player::kShopPageType, Player::kShopGoodsPerPage);
        state.SetMaxPages(Player::kShopPageType, (count - 1) / Player::kShopGoodsPerPage + 1);
        state.SetCurrentSelectPage(Player::kShopPageType, 1);
        OpenWindow(reputation ? "OpenGUIWindow95" : "OpenGuiWindow70");
    }
    player->SetInteractObject(npc);
}
