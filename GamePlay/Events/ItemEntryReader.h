// ItemEntryReader: the container entry that the bank, mail and trade events share.
#pragma once

#include <functional>

#include "GamePlay/GameObjects/ItemShortcutHandle.h"

class CPacketStream;
class ItemShortcut;

// One slot of a container as an event writes it: what it holds, how a new shortcut goes in, how
// it is emptied.
struct ItemEntrySlot
{
    std::function<ItemShortcut*()> get;
    std::function<void(OwnedItemShortcut)> set;
    std::function<void()> clear;
};

// An entry: a present flag; when set, an item shortcut in the wire layout (ItemShortcut::Unpack).
// A clear flag empties the slot; a set one updates the shortcut the slot holds or puts a new one
// in first. Without a slot (a refused index, or a read that applies nothing) and where the slot
// takes no shortcut, the item is read into a scratch shortcut and dropped, so that the stream
// stays in step.
void ReadItemEntry(CPacketStream& stream, const ItemEntrySlot* slot);
