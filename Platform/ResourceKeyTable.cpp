// The file table's index: resource entries by the key of their normalised path, in one flat array.
#include "Platform/ResourceKeyTable.h"

CResourceEntry* CResourceKeyTable::Find(const ResourceKey& key) const
{
    if (m_slots.empty())
        return nullptr;
    for (RHXu64 i = Home(key);; i = (i + 1) & m_mask)
    {
        const Slot& slot = m_slots[i];
        if (!slot.entry)
            return nullptr;
        if (slot.key == key)
            return slot.entry;
    }
}

void CResourceKeyTable::Set(const ResourceKey& key, CResourceEntry* entry)
{
    // At most half the slots are used, so every run ends at a free slot soon.
    if (2 * (static_cast<RHXu64>(m_size) + 1) > m_slots.size())
        Grow();
    for (RHXu64 i = Home(key);; i = (i + 1) & m_mask)
    {
        Slot& slot = m_slots[i];
        if (!slot.entry)
        {
            slot = Slot{key, entry};
            ++m_size;
            return;
        }
        if (slot.key == key)
        {
            slot.entry = entry;
            return;
        }
    }
}

bool CResourceKeyTable::Remove(const ResourceKey& key, const CResourceEntry* entry)
{
    if (m_slots.empty())
        return false;
    RHXu64 i = Home(key);
    for (;; i = (i + 1) & m_mask)
    {
        if (!m_slots[i].entry)
            return false;
        if (m_slots[i].key == key)
            break;
    }
    if (m_slots[i].entry != entry)
        return false;
    // Backward shift: each later slot of the run whose home lies cyclically outside (hole, slot]
    // moves into the hole, so every key stays reachable from its home without a gap.
    RHXu64 hole = i;
    for (RHXu64 j = (i + 1) & m_mask; m_slots[j].entry; j = (j + 1) & m_mask)
    {
        const RHXu64 home = Home(m_slots[j].key);
        const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!between)
        {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{};
    --m_size;
    return true;
}

void CResourceKeyTable::Clear()
{
    m_slots.clear();
    m_mask = 0;
    m_size = 0;
}

void CResourceKeyTable::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    const RHXu64 count = old.empty() ? 64 : 2 * old.size();
    m_slots.assign(count, Slot{});
    m_mask = count - 1;
    m_size = 0;
    for (const Slot& slot : old)
        if (slot.entry)
            Set(slot.key, slot.entry);
}
