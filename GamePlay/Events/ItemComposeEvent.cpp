// The compose slot event.
#include "GamePlay/Events/ItemComposeEvent.h"

#include "GamePlay/Events/CraftingSlotReader.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ItemComposeEvent, kEventDirectionServerToClient);

void ItemComposeEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag() || !IsCraftingEventReadable(*stream, Player::kComposeSlots, "ItemComposeEvent"))
        return;
    const CraftingContainer compose{Player::kComposeSlots, &Player::GetComposeSlot, &Player::SetComposeSlot,
                                    &Player::ClearComposeSlot};
    ReadCraftingSlots(*stream, GetEventPlayer(connection), compose,
                      [](bool) { CraftingWindows::ResetComposeWindow(); });
}
