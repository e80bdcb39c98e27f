// The dynamic lighting caches: per (object, light) pair, the occlusion fraction of the shape
// lighting and the interior renderer's list of what a light lights in an interior instance.
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/LightingHost.h"

class CRenderableObject;

// Both caches key a pair by the CRC-32 (from 0xFFFFFFFF) of the object's address continued over
// the light's. Each entry also keeps the identities of its pair (the object's id and the light's
// serial number): a lookup whose identities differ resets the entry as a miss, so neither a key
// collision nor a new object or light made at a freed address reuses another pair's result.
// Entries stay at a fixed address while held; those of a removed object are dropped by
// dropObject. Main thread only.
RHXu32 ComputeLightingPairKey(const void* object, const void* light);

class qlDTSDynamicLightingCache
{
  public:
    struct Entry
    {
        RHXu8 valid = 0;
        RHXi32 objectKey = 0; // the object's lighting key when computed
        RHXi32 lightKey = 0;  // the light's changeKey when computed
        RHXf32 visibility = 1.0f;
        RHXi32 objectId = 0;
        RHXu32 lightSerial = 0;
        const void* object = nullptr;
    };

    // The pair's entry, created (not valid) when absent or reset when it was another pair's.
    Entry* lookup(const CRenderableObject* object, const CLightInfo* light);
    // The same under a given key (lookup computes it).
    Entry* lookupKey(RHXu32 key, const CRenderableObject* object, const CLightInfo* light);
    // Forgets the entries built for the object.
    void dropObject(const CRenderableObject* object);
    RHXu32 size() const { return RHXu32(m_entries.size()); }
    void clear();

  private:
    std::map<RHXu32, Entry> m_entries;
    std::unordered_map<const void*, std::vector<RHXu32>> m_keysByObject;
};

class qlInteriorDynamicLightingCache
{
  public:
    using Entry = qlInteriorDynamicLightingCacheEntry;
    // The tree keeps a root entry of this key that no pair owns.
    static constexpr RHXu32 kRootKey = 0x7fffffff;

    qlInteriorDynamicLightingCache();

    // The pair's entry; it is first made not valid (detail level and light CRC stored, items
    // emptied) when its detail level or its light's description differs, or it was another
    // pair's.
    Entry* lookup(const CRenderableObject* instance, const void* detail, const CLightInfo* light);
    Entry* lookupKey(RHXu32 key, const CRenderableObject* instance, const void* detail, const CLightInfo* light);
    void dropObject(const CRenderableObject* instance);
    // The entries, the root one included.
    RHXu32 size() const { return RHXu32(m_entries.size()); }
    void clear();

    // CRC-32 (from 0xFFFFFFFF) of every described field of the light, field by field in their
    // order, so that it does not depend on padding; the serial number is not included.
    static RHXu32 computeLightCRC(const CLightInfo& light);

  private:
    std::map<RHXu32, Entry> m_entries;
    std::unordered_map<const void*, std::vector<RHXu32>> m_keysByObject;
};

extern qlDTSDynamicLightingCache gDTSDynamicLightingCache;
extern qlInteriorDynamicLightingCache gInteriorDynamicLightingCache;

// The world objects' removal hook: drops the object's entries from both caches.
void DropDynamicLightingCacheEntries(CRenderableObject* object);
