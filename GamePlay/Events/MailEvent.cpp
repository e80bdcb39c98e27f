// The mail attachment event.
#include "GamePlay/Events/MailEvent.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/ItemEntryReader.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(MailEvent, kEventDirectionServerToClient);

void MailEvent::Read(CPacketStream& stream, Player* player, RHXi32& slot)
{
    slot = stream.ReadFlag() ? 0 : static_cast<RHXi32>(stream.ReadInt(kSlotBits));
    if (!player)
    {
        ReadItemEntry(stream, nullptr);
        return;
    }
    const RHXi32 index = slot;
    const ItemEntrySlot entry{[player, index] { return player->GetMailSlot(index); },
                              [player, index](OwnedItemShortcut item) { player->SetMailSlot(index, item); },
                              [player, index] { player->ClearMailSlot(index); }};
    ReadItemEntry(stream, &entry);
}

void MailEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { RHXi32 slot = 0; Read(probe, nullptr, slot); }))
    {
        SetLastNetError("Invalid packet in MailEvent::Unpack()");
        return;
    }
    Read(*stream, GetEventPlayer(connection), m_slot);
}
