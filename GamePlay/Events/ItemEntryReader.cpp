// The container entry of the bank, mail and trade events.
#include "GamePlay/Events/ItemEntryReader.h"

#include "GamePlay/Items/ItemShortcut.h"
#include "Network/PacketStream.h"

void ReadItemEntry(CPacketStream& stream, const ItemEntrySlot* slot)
{
    const bool present = stream.ReadFlag();
    if (!slot)
    {
        if (present)
        {
            ItemShortcut scratch;
            scratch.Unpack(nullptr, &stream);
        }
        return;
    }
    if (!present)
    {
        slot->clear();
        return;
    }
    ItemShortcut* held = slot->get();
    if (!held)
    {
        slot->set(OwnItemShortcut(new ItemShortcut()));
        held = slot->get();
    }
    if (held)
    {
        held->Unpack(nullptr, &stream);
        return;
    }
    ItemShortcut scratch;
    scratch.Unpack(nullptr, &stream);
}
