// The file table's index: resource entries by the key of their normalised path, in one flat array.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Platform/ResourceManagerPath.h"

struct CResourceEntry;

// Open addressing with linear probing: a lookup reads one slot (key and entry side by side) in the
// common case, where a node-based map reads a bucket and then a node. Deletion shifts the later
// slots of the run back, so no tombstones build up.
class CResourceKeyTable
{
  public:
    // The entry stored under key, or null.
    CResourceEntry* Find(const ResourceKey& key) const;
    // Stores entry (never null) under key, replacing any entry stored there before.
    void Set(const ResourceKey& key, CResourceEntry* entry);
    // Removes what is stored under key, if it is entry; returns whether it was.
    bool Remove(const ResourceKey& key, const CResourceEntry* entry);
    void Clear();
    RHXu32 Size() const { return m_size; }

  private:
    struct Slot
    {
        ResourceKey key;
        CResourceEntry* entry = nullptr; // null: the slot is free
    };
    RHXu64 Home(const ResourceKey& key) const { return ResourceKeyHash{}(key) & m_mask; }
    void Grow();

    std::vector<Slot> m_slots;
    RHXu64 m_mask = 0;
    RHXu32 m_size = 0;
};
