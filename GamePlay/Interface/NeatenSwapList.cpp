// The sorting order of the inventory and the bank as a list of slot swaps.
#include "GamePlay/Interface/NeatenSwapList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemShortcut.h"

namespace
{
// A group without a sub-kind takes every sub-kind of its kind.
constexpr RHXi32 kAnySubKind = -1;
constexpr RHXi32 kTopGrade = 5;
// Positions are bytes, and 255 marks the end of the list.
constexpr RHXu32 kMaxPositions = 255;

struct Group
{
    RHXu32 kind;
    RHXi32 subKind;
};

// The order of the groups: equipment kinds first, then the consumables and the mission items.
constexpr Group kGroups[] = {
    {1, 1},
    {1, 2},
    {1, 3},
    {1, 4},
    {1, 5}, // 1-5
    {2, 1},
    {2, 7},
    {2, 2},
    {2, 3},
    {2, 5},
    {2, 6}, // 6-11
    {4, 1},
    {4, 2},
    {4, 3},
    {4, 4}, // 12-15
    {5, 1},
    {5, 2},
    {5, 3},
    {5, 4},
    {5, 5},
    {5, 6},
    {5, 7}, // 16-22
    {7, 1},
    {7, 2},
    {7, 3},
    {7, 4}, // 23-26
    {9, kAnySubKind},
    {10, kAnySubKind},
    {11, kAnySubKind}, // 27-29
};

const CItem* ItemOf(const ItemShortcut* slot)
{
    return slot && slot->Item && slot->Item->Template ? slot->Item : nullptr;
}
} // namespace

NeatenSwapList::NeatenSwapList(std::vector<const ItemShortcut*> slots) : m_slots(std::move(slots))
{
    if (m_slots.size() > kMaxPositions)
        m_slots.resize(kMaxPositions);
    for (const Group& group : kGroups)
        PlaceGroup(group.kind, group.subKind);
}

void NeatenSwapList::PlaceGroup(RHXu32 kind, RHXi32 subKind)
{
    const RHXu32 count = static_cast<RHXu32>(m_slots.size());
    for (RHXi32 grade = kTopGrade; grade >= 0; --grade)
        for (RHXu32 at = m_next; at < count; ++at)
        {
            const CItem* item = ItemOf(m_slots[at]);
            if (!item || item->GetKind() != kind ||
                (subKind != kAnySubKind && item->GetSubKind() != static_cast<RHXu32>(subKind)))
                continue;
            // The grade is a byte on the wire of the original order; larger values never match.
            if (static_cast<RHXu8>(item->GetGradeValue()) != grade)
                continue;
            if (at != m_next)
            {
                if (m_swaps.size() >= static_cast<std::size_t>(kMaxSwaps))
                {
                    // The rest of the order waits for the next sort of the refreshed slots.
                    m_next = count;
                    return;
                }
                m_swaps.push_back({static_cast<RHXu8>(at), static_cast<RHXu8>(m_next)});
                std::swap(m_slots[at], m_slots[m_next]);
            }
            ++m_next;
        }
}

void NeatenSwapList::WriteOrder(RHXu8* order, RHXu32 size) const
{
    std::memset(order, kEmpty, size);
    const RHXu32 pairs = std::min<RHXu32>(size / 2, static_cast<RHXu32>(m_swaps.size()));
    for (RHXu32 i = 0; i < pairs; ++i)
    {
        order[2 * i] = m_swaps[i].from;
        order[2 * i + 1] = m_swaps[i].to;
    }
}
