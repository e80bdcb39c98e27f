// The shape and interior dynamic lighting caches.
#include "Graphics/Lighting/DynamicLightingCache.h"

#include <algorithm>
#include <cstring>

#include "Graphics/Scene/RenderableObject.h"
#include "Math/Crc32.h"

qlDTSDynamicLightingCache gDTSDynamicLightingCache;
qlInteriorDynamicLightingCache gInteriorDynamicLightingCache;

namespace
{
constexpr RHXu32 kCrcStart = 0xFFFFFFFFu;

template <typename T> RHXu32 Hash(RHXu32 crc, const T& value)
{
    return ComputeCRC32(&value, sizeof(value), crc);
}

RHXu32 HashPoint(RHXu32 crc, const CPoint3F& p)
{
    crc = Hash(crc, p.x);
    crc = Hash(crc, p.y);
    return Hash(crc, p.z);
}

RHXu32 HashColour(RHXu32 crc, const CColorF& c)
{
    crc = Hash(crc, c.r);
    crc = Hash(crc, c.g);
    crc = Hash(crc, c.b);
    return Hash(crc, c.a);
}

RHXi32 ObjectId(const CRenderableObject* object)
{
    return object ? object->GetId() : 0;
}

RHXu32 LightSerial(const CLightInfo* light)
{
    return light ? light->GetSerial() : 0;
}

void Remember(std::unordered_map<const void*, std::vector<RHXu32>>& index, const void* object, RHXu32 key)
{
    std::vector<RHXu32>& keys = index[object];
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
}

void Forget(std::unordered_map<const void*, std::vector<RHXu32>>& index, const void* object, RHXu32 key)
{
    auto it = index.find(object);
    if (it == index.end())
        return;
    std::vector<RHXu32>& keys = it->second;
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    if (keys.empty())
        index.erase(it);
}

// Drops the entries an object's index lists that still belong to it (a key another pair took over
// after a collision stays).
template <typename Map>
void DropEntries(Map& entries, std::unordered_map<const void*, std::vector<RHXu32>>& index, const void* object)
{
    auto it = index.find(object);
    if (it == index.end())
        return;
    for (RHXu32 key : it->second)
    {
        auto entry = entries.find(key);
        if (entry != entries.end() && entry->second.object == object)
            entries.erase(entry);
    }
    index.erase(it);
}
} // namespace

RHXu32 ComputeLightingPairKey(const void* object, const void* light)
{
    RHXu32 crc = ComputeCRC32(&object, sizeof(object), kCrcStart);
    return ComputeCRC32(&light, sizeof(light), crc);
}

// ---- Shape cache ----

qlDTSDynamicLightingCache::Entry* qlDTSDynamicLightingCache::lookup(const CRenderableObject* object,
                                                                    const CLightInfo* light)
{
    return lookupKey(ComputeLightingPairKey(object, light), object, light);
}

qlDTSDynamicLightingCache::Entry* qlDTSDynamicLightingCache::lookupKey(RHXu32 key, const CRenderableObject* object,
                                                                       const CLightInfo* light)
{
    auto [it, inserted] = m_entries.try_emplace(key);
    Entry& entry = it->second;
    const RHXi32 id = ObjectId(object);
    const RHXu32 serial = LightSerial(light);
    if (inserted || entry.object != object || entry.objectId != id || entry.lightSerial != serial)
    {
        if (!inserted && entry.object != object)
            Forget(m_keysByObject, entry.object, key);
        entry = Entry{};
        entry.object = object;
        entry.objectId = id;
        entry.lightSerial = serial;
        Remember(m_keysByObject, object, key);
    }
    return &entry;
}

void qlDTSDynamicLightingCache::dropObject(const CRenderableObject* object)
{
    DropEntries(m_entries, m_keysByObject, object);
}

void qlDTSDynamicLightingCache::clear()
{
    m_entries.clear();
    m_keysByObject.clear();
}

// ---- Interior cache ----

qlInteriorDynamicLightingCache::qlInteriorDynamicLightingCache()
{
    m_entries.try_emplace(kRootKey);
}

RHXu32 qlInteriorDynamicLightingCache::computeLightCRC(const CLightInfo& light)
{
    RHXu32 crc = kCrcStart;
    crc = Hash(crc, light.type);
    crc = HashPoint(crc, light.position);
    crc = HashPoint(crc, light.direction);
    crc = HashColour(crc, light.color);
    crc = HashColour(crc, light.ambient);
    crc = Hash(crc, light.radius);
    crc = Hash(crc, light.score);
    crc = Hash(crc, light.spotAngle);
    crc = Hash(crc, light.attachedToObject);
    crc = Hash(crc, light.castsShadows);
    crc = Hash(crc, light.diffuseZoneRestricted);
    crc = Hash(crc, light.ambientZoneRestricted);
    crc = Hash(crc, light.zones[0]);
    crc = Hash(crc, light.zones[1]);
    crc = Hash(crc, light.localAmbientAmount);
    crc = Hash(crc, light.smoothSpot);
    crc = Hash(crc, light.doubleSidedAmbient);
    // The model name is interned: its address names it.
    crc = Hash(crc, light.lightingModelName);
    crc = Hash(crc, light.useNormals);
    for (RHXf32 v : light.lightingTransform.m)
        crc = Hash(crc, v);
    crc = Hash(crc, light.spotPlane.x);
    crc = Hash(crc, light.spotPlane.y);
    crc = Hash(crc, light.spotPlane.z);
    crc = Hash(crc, light.spotPlane.d);
    crc = Hash(crc, light.occlusion);
    crc = Hash(crc, light.changeKey);
    return Hash(crc, light.cacheable);
}

qlInteriorDynamicLightingCache::Entry* qlInteriorDynamicLightingCache::lookup(const CRenderableObject* instance,
                                                                              const void* detail,
                                                                              const CLightInfo* light)
{
    return lookupKey(ComputeLightingPairKey(instance, light), instance, detail, light);
}

qlInteriorDynamicLightingCache::Entry* qlInteriorDynamicLightingCache::lookupKey(RHXu32 key,
                                                                                 const CRenderableObject* instance,
                                                                                 const void* detail,
                                                                                 const CLightInfo* light)
{
    auto [it, inserted] = m_entries.try_emplace(key);
    Entry& entry = it->second;
    const RHXi32 id = ObjectId(instance);
    const RHXu32 serial = LightSerial(light);
    const RHXu32 crc = light ? computeLightCRC(*light) : 0;
    const bool otherPair = entry.object != instance || entry.objectId != id || entry.lightSerial != serial;
    if (inserted || otherPair || entry.detail != detail || entry.lightCRC != crc)
    {
        if (!inserted && entry.object != instance)
            Forget(m_keysByObject, entry.object, key);
        entry.valid = 0;
        entry.detail = detail;
        entry.lightCRC = crc;
        entry.items.Clear();
        if (otherPair || inserted)
        {
            entry.lightKey = 0;
            entry.object = instance;
            entry.objectId = id;
            entry.lightSerial = serial;
            Remember(m_keysByObject, instance, key);
        }
    }
    return &entry;
}

void qlInteriorDynamicLightingCache::dropObject(const CRenderableObject* instance)
{
    DropEntries(m_entries, m_keysByObject, instance);
    m_entries.try_emplace(kRootKey); // a pair that took over the root's key gives it back
}

void qlInteriorDynamicLightingCache::clear()
{
    m_entries.clear();
    m_keysByObject.clear();
    m_entries.try_emplace(kRootKey);
}

void DropDynamicLightingCacheEntries(CRenderableObject* object)
{
    gDTSDynamicLightingCache.dropObject(object);
    gInteriorDynamicLightingCache.dropObject(object);
}
