// The auction item event.
#include "GamePlay/Events/SaleItemEvent.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(SaleItemEvent, kEventDirectionServerToClient);

void SaleItemEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    OwnedItemShortcut item;
    if (stream->ReadFlag())
    {
        item = OwnItemShortcut(new ItemShortcut());
        item->Unpack(nullptr, stream);
    }
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in SaleItemEvent::Unpack()");
        return;
    }
    if (Player* player = GetEventPlayer(connection))
        player->SetAuctionItem(std::move(item));
}
