// NeatenSwapList: the slot swaps that bring a container's items into the sorting order, worked out
// on a copy of the container's slot table.
#pragma once

#include <vector>

#include "Common/Types.h"

class ItemShortcut;

// The sorting order: 29 groups (kinds, or kinds and sub-kinds), within a group the grades 5 down
// to 0, items of equal grade in the order the scan meets them. Items of other kinds or sub-kinds,
// items without a template and grades above 5 are never placed, so they end up, with the empty
// slots, behind the sorted items.
//
// One request carries at most kMaxSwaps swaps (the 255-byte string holds whole pairs only), so the
// list stops there. Applying those swaps and sorting the result again goes on with the rest of
// the same order: the positions already filled then hold exactly the items the sort places there.
class NeatenSwapList
{
  public:
    static constexpr RHXi32 kMaxSwaps = 127;
    static constexpr RHXu8 kEmpty = 0xFF;

    struct Swap
    {
        RHXu8 from;
        RHXu8 to;
    };

    // Sorts a copy of the slots (null for a slot without an item); at most 255 of them are
    // looked at, since a swap names each position in one byte.
    explicit NeatenSwapList(std::vector<const ItemShortcut*> slots);

    const std::vector<Swap>& Swaps() const { return m_swaps; }
    // The working table after the recorded swaps.
    const std::vector<const ItemShortcut*>& Slots() const { return m_slots; }
    // Writes the swaps as byte pairs (from, to) into order, 255 in every byte after them; size
    // bytes are written, the pairs that do not fit are left out whole.
    void WriteOrder(RHXu8* order, RHXu32 size) const;

  private:
    void PlaceGroup(RHXu32 kind, RHXi32 subKind);

    std::vector<const ItemShortcut*> m_slots;
    std::vector<Swap> m_swaps;
    RHXu32 m_next = 0;
};
