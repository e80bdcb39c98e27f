// The purification slot event.
#include "GamePlay/Events/ItemPurityEvent.h"

#include "GamePlay/Events/CraftingSlotReader.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ItemPurityEvent, kEventDirectionServerToClient);

void ItemPurityEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag() || !IsCraftingEventReadable(*stream, Player::kPuritySlots, "ItemPurityEvent"))
        return;
    const CraftingContainer purity{Player::kPuritySlots, &Player::GetPuritySlot, &Player::SetPuritySlot,
                                   &Player::ClearPuritySlot};
    ReadCraftingSlots(*stream, GetEventPlayer(connection), purity);
}
