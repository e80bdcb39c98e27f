// CraftingSlotReader: the slot part that the compose, embed, purity and split events share.
#pragma once

#include <functional>

#include "Common/Types.h"
#include "GamePlay/GameObjects/ItemShortcutHandle.h"

class CPacketStream;
class ItemShortcut;
class Player;

// One crafting container of the player: its size and its getter, setter and clearer.
struct CraftingContainer
{
    RHXi32 slots;
    ItemShortcut* (Player::*get)(RHXi32) const;
    bool (Player::*set)(RHXi32, OwnedItemShortcut);
    void (Player::*clear)(RHXi32);
};

// The form after an event's leading flag: an all flag; set, one entry per slot of the container;
// clear, a slot index (8) and one entry. An entry is a present flag and, when set, the item (a
// clear flag empties the slot). With a player the entries are applied (a refused index prints the
// setter's error and its item is read and dropped); afterSlot(cleared) runs after each slot, and
// beforeSingle before the index of the single form is read. Without a player everything is read
// and nothing runs.
void ReadCraftingSlots(CPacketStream& stream, Player* player, const CraftingContainer& container,
                       const std::function<void(bool cleared)>& afterSlot = {},
                       const std::function<void()>& beforeSingle = {});

// The whole event after its leading flag is in the packet (read on a copy of the stream, applying
// nothing); false, with the packet made bad ("Invalid packet in <eventName>::Unpack()"), when not.
bool IsCraftingEventReadable(const CPacketStream& stream, RHXi32 slots, const char* eventName);
