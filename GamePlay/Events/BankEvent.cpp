// The bank event.
#include "GamePlay/Events/BankEvent.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/ItemEntryReader.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(BankEvent, kEventDirectionServerToClient);

namespace
{
ItemEntrySlot BankSlot(Player& player, RHXi32 index)
{
    return {[&player, index] { return player.GetBankSlot(index); },
            [&player, index](OwnedItemShortcut item) { player.SetBankSlot(index, std::move(item)); },
            [&player, index] { player.ClearBankSlot(index); }};
}
} // namespace

void BankEvent::Read(CPacketStream& stream, Player* player, RHXi32& index)
{
    index = stream.ReadSignedInt(kIndexBits);
    if (index >= 0)
    {
        const ItemEntrySlot slot = player ? BankSlot(*player, index) : ItemEntrySlot{};
        ReadItemEntry(stream, player ? &slot : nullptr);
        return;
    }
    const RHXi64 first = static_cast<RHXi64>(kPageSlots) * (-static_cast<RHXi64>(index) - 1);
    for (RHXi32 i = 0; i < kPageSlots; ++i)
    {
        const RHXi64 bankIndex = first + i;
        const bool inRange = bankIndex < Player::kBankSlots;
        const ItemEntrySlot slot =
            player && inRange ? BankSlot(*player, static_cast<RHXi32>(bankIndex)) : ItemEntrySlot{};
        ReadItemEntry(stream, player && inRange ? &slot : nullptr);
    }
}

void BankEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { RHXi32 index = 0; Read(probe, nullptr, index); }))
    {
        SetLastNetError("Invalid packet in BankEvent::Unpack()");
        return;
    }
    // Without a control player the event is read and dropped, so what follows stays in step.
    Read(*stream, GetEventPlayer(connection), m_index);
}
