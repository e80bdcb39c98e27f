// The slot part of the crafting events.
#include "GamePlay/Events/CraftingSlotReader.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/ItemEntryReader.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
constexpr RHXi32 kIndexBits = 8;

// One entry into slot index of the container; records whether it emptied the slot.
bool ReadEntry(CPacketStream& stream, Player* player, const CraftingContainer& c, RHXi32 index)
{
    bool cleared = false;
    if (!player)
    {
        ReadItemEntry(stream, nullptr);
        return false;
    }
    const ItemEntrySlot slot{[player, &c, index] { return (player->*c.get)(index); },
                             [player, &c, index](OwnedItemShortcut item) { (player->*c.set)(index, std::move(item)); },
                             [player, &c, index, &cleared]
                             {
                                 (player->*c.clear)(index);
                                 cleared = true;
                             }};
    ReadItemEntry(stream, &slot);
    return cleared;
}
} // namespace

void ReadCraftingSlots(CPacketStream& stream, Player* player, const CraftingContainer& container,
                       const std::function<void(bool cleared)>& afterSlot, const std::function<void()>& beforeSingle)
{
    const bool all = stream.ReadFlag();
    if (all)
    {
        for (RHXi32 i = 0; i < container.slots; ++i)
        {
            const bool cleared = ReadEntry(stream, player, container, i);
            if (player && afterSlot)
                afterSlot(cleared);
        }
        return;
    }
    if (player && beforeSingle)
        beforeSingle();
    const auto index = static_cast<RHXi32>(stream.ReadInt(kIndexBits));
    const bool cleared = ReadEntry(stream, player, container, index);
    if (player && afterSlot)
        afterSlot(cleared);
}

bool IsCraftingEventReadable(const CPacketStream& stream, RHXi32 slots, const char* eventName)
{
    const CraftingContainer probe{slots, nullptr, nullptr, nullptr};
    if (IsEventReadable(stream, [&probe](CPacketStream& copy) { ReadCraftingSlots(copy, nullptr, probe); }))
        return true;
    SetLastNetError("Invalid packet in %s::Unpack()", eventName);
    return false;
}
