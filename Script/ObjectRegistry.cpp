// The object registry: id and name dictionaries and lookup by id, name and "/" path.
#include "Script/ObjectRegistry.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Common/Memory.h"
#include "Common/StringTable.h"
#include "Script/GroupBase.h"
#include "Script/ObjectBase.h"
#include "Script/RootSets.h"

namespace
{
ObjectIdDictionary* gIdDictionary = nullptr;
ObjectNameDictionary* gNameDictionary = nullptr;
RHXi32 gNextDynamicId = kFirstDynamicId;

// Bumped by every change of any name dictionary: a remembered name lookup is only valid while it
// has not moved.
RHXu64 gNameGeneration = 0;

// The last plain name LookupObject resolved to an object. Scripts select the same object over and
// over (a loop on "%o.count"), and the text compare is much cheaper than the case-blind string
// table lookup. Names longer than the room are not remembered.
struct NameLookupCache
{
    static constexpr std::size_t kRoom = 64;
    char text[kRoom] = {};
    CObjectBase* object = nullptr;
    const CStringTable* table = nullptr;
    RHXu64 generation = ~static_cast<RHXu64>(0);
};
NameLookupCache gNameCache;

RHXu32 IdBucket(RHXi32 id)
{
    return static_cast<RHXu32>(id) & (ObjectIdDictionary::kBucketCount - 1);
}
} // namespace

// ---- ObjectIdDictionary ----

void ObjectIdDictionary::Insert(CObjectBase* object)
{
    CObjectBase*& head = m_buckets[IdBucket(object->m_id)];
    object->m_idLink = head;
    head = object;
}

void ObjectIdDictionary::Remove(CObjectBase* object)
{
    for (CObjectBase** link = &m_buckets[IdBucket(object->m_id)]; *link; link = &(*link)->m_idLink)
    {
        if (*link == object)
        {
            *link = object->m_idLink;
            object->m_idLink = nullptr;
            return;
        }
    }
}

CObjectBase* ObjectIdDictionary::Find(RHXi32 id) const
{
    for (CObjectBase* object = m_buckets[IdBucket(id)]; object; object = object->m_idLink)
    {
        if (object->m_id == id)
            return object;
    }
    return nullptr;
}

// ---- ObjectNameDictionary ----

ObjectNameDictionary::~ObjectNameDictionary()
{
    ++gNameGeneration;
    if (!m_buckets)
        return;
    // Objects still entered keep no link into freed memory.
    for (RHXu32 i = 0; i < m_bucketCount; ++i)
    {
        for (CObjectBase* object = m_buckets[i]; object;)
        {
            CObjectBase* next = LinkOf(object);
            LinkOf(object) = NotInNameDictionary();
            object = next;
        }
    }
    MemFree(m_buckets);
}

CObjectBase*& ObjectNameDictionary::LinkOf(CObjectBase* object) const
{
    return m_link == Link::Group ? object->m_groupDictionaryLink : object->m_globalDictionaryLink;
}

RHXu32 ObjectNameDictionary::BucketOf(const char* name) const
{
    return static_cast<RHXu32>((reinterpret_cast<std::uintptr_t>(name) / 4) % m_bucketCount);
}

void ObjectNameDictionary::Insert(CObjectBase* object)
{
    ++gNameGeneration;
    if (!object->m_name || LinkOf(object) != NotInNameDictionary())
        return;
    if (!m_buckets)
    {
        m_buckets = static_cast<CObjectBase**>(MEM_ALLOC(sizeof(CObjectBase*) * m_bucketCount));
        std::memset(m_buckets, 0, sizeof(CObjectBase*) * m_bucketCount);
    }
    CObjectBase*& head = m_buckets[BucketOf(object->m_name)];
    LinkOf(object) = head;
    head = object;
    if (++m_entryCount > m_bucketCount)
        Grow();
}

void ObjectNameDictionary::Grow()
{
    const RHXu32 oldCount = m_bucketCount;
    CObjectBase** old = m_buckets;
    m_bucketCount = oldCount * 2 + 1;
    m_buckets = static_cast<CObjectBase**>(MEM_ALLOC(sizeof(CObjectBase*) * m_bucketCount));
    std::memset(m_buckets, 0, sizeof(CObjectBase*) * m_bucketCount);
    // Each old chain is appended in order at the tail of its new bucket: objects of one name share
    // an old bucket, so their newest-first order survives.
    CObjectBase** tails = static_cast<CObjectBase**>(MEM_ALLOC(sizeof(CObjectBase*) * m_bucketCount));
    std::memset(tails, 0, sizeof(CObjectBase*) * m_bucketCount);
    for (RHXu32 i = 0; i < oldCount; ++i)
    {
        for (CObjectBase* object = old[i]; object;)
        {
            CObjectBase* next = LinkOf(object);
            const RHXu32 bucket = BucketOf(object->m_name);
            LinkOf(object) = nullptr;
            if (tails[bucket])
                LinkOf(tails[bucket]) = object;
            else
                m_buckets[bucket] = object;
            tails[bucket] = object;
            object = next;
        }
    }
    MemFree(tails);
    MemFree(old);
}

void ObjectNameDictionary::Remove(CObjectBase* object)
{
    ++gNameGeneration;
    if (LinkOf(object) == NotInNameDictionary())
        return;
    if (m_buckets && object->m_name)
    {
        for (CObjectBase** link = &m_buckets[BucketOf(object->m_name)]; *link; link = &LinkOf(*link))
        {
            if (*link == object)
            {
                *link = LinkOf(object);
                --m_entryCount;
                break;
            }
        }
    }
    LinkOf(object) = NotInNameDictionary();
}

CObjectBase* ObjectNameDictionary::Find(const char* internedName) const
{
    if (!m_buckets || !internedName)
        return nullptr;
    for (CObjectBase* object = m_buckets[BucketOf(internedName)]; object; object = LinkOf(object))
    {
        if (object->m_name == internedName)
            return object;
    }
    return nullptr;
}

// ---- the registry ----

namespace ObjectRegistry
{
void CreateDictionaries()
{
    ++gNameGeneration;
    FreeDictionaries();
    gIdDictionary = new ObjectIdDictionary;
    gNameDictionary = new ObjectNameDictionary(ObjectNameDictionary::Link::Global);
    gNextDynamicId = kFirstDynamicId;
}

void FreeDictionaries()
{
    ++gNameGeneration;
    delete gIdDictionary;
    gIdDictionary = nullptr;
    delete gNameDictionary;
    gNameDictionary = nullptr;
}

ObjectIdDictionary* IdDictionary()
{
    return gIdDictionary;
}

ObjectNameDictionary* NameDictionary()
{
    return gNameDictionary;
}

RHXi32 TakeDynamicId()
{
    return gNextDynamicId++;
}

RHXi32 PeekDynamicId()
{
    return gNextDynamicId;
}
} // namespace ObjectRegistry

CObjectBase* LookupObjectById(RHXi32 id)
{
    return gIdDictionary ? gIdDictionary->Find(id) : nullptr;
}

const char* LookupPathElement(const char* path, std::size_t& length)
{
    const char* slash = std::strchr(path, '/');
    length = slash ? static_cast<std::size_t>(slash - path) : std::strlen(path);
    if (length == 0 || !gStringTable)
        return nullptr;
    if (!slash)
        return gStringTable->Lookup(path);
    if (length <= CStringTable::kMaxNLength)
        return gStringTable->LookupN(path, static_cast<RHXu32>(length));
    // The table's bounded lookup stops at 255 characters; a longer element is looked up whole.
    const std::string element(path, length);
    return gStringTable->Lookup(element.c_str());
}

namespace
{
// The rest of a path after the "/" that ends its first element, resolved below object.
CObjectBase* ResolveRest(CObjectBase* object, const char* text)
{
    const char* slash = std::strchr(text, '/');
    if (!slash)
        return object;
    return object ? object->FindChildByPath(slash + 1) : nullptr;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

CObjectBase* LookupObject(const char* text)
{
    if (!text || !*text)
        return nullptr;
    if (text[0] == '/')
    {
        CObjectBase* root = GetRootGroup();
        return root ? root->FindChildByPath(text + 1) : nullptr;
    }
    if (IsDigit(text[0]))
    {
        // Digits beyond the range of an id cannot name an object; stop accumulating there.
        std::int64_t id = 0;
        for (const char* p = text; IsDigit(*p) && id <= INT32_MAX; ++p)
            id = id * 10 + (*p - '0');
        if (id > INT32_MAX)
            return nullptr;
        return ResolveRest(LookupObjectById(static_cast<RHXi32>(id)), text);
    }
    if (gNameCache.generation == gNameGeneration && gNameCache.table == gStringTable &&
        std::strcmp(gNameCache.text, text) == 0)
        return gNameCache.object;
    std::size_t length = 0;
    const char* name = LookupPathElement(text, length);
    if (!name || !gNameDictionary)
        return nullptr;
    CObjectBase* object = gNameDictionary->Find(name);
    if (object && !text[length] && length < NameLookupCache::kRoom)
    {
        std::memcpy(gNameCache.text, text, length + 1);
        gNameCache.object = object;
        gNameCache.table = gStringTable;
        gNameCache.generation = gNameGeneration;
    }
    return ResolveRest(object, text);
}
