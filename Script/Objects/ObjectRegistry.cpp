// The object registry: id and name dictionaries and lookup by id, name and "/" path.
#include "Script/Objects/ObjectRegistry.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Common/Memory.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/RootSets.h"

RHXu64 ObjectRegistry::gLookupGeneration = 0;
ObjectRegistry::RememberedText ObjectRegistry::gRememberedTexts[ObjectRegistry::kRememberedTexts];

namespace
{
ObjectIdDictionary* gIdDictionary = nullptr;
ObjectNameDictionary* gNameDictionary = nullptr;
RHXi32 gNextDynamicId = kFirstDynamicId;

// A remembered name lookup is only valid while the registry's generation has not moved.
using ObjectRegistry::gLookupGeneration;


// The plain names LookupObject resolved to objects lately. Scripts select the same few objects
// over and over (a loop on "%o.count", or "%a.x = %b.x"), and comparing the text with a
// remembered one is much cheaper than the case-blind string table lookup. The entries are valid
// only while no name dictionary has changed and the string table is the same one; names longer
// than the room are not remembered. A remembered text is never empty, so an emptied entry
// (length 0, text "") matches nothing: LookupObject never asks for the empty text.
struct NameLookupCache
{
    static constexpr RHXu32 kEntries = 4;
    static constexpr std::size_t kRoom = 64;
    struct Entry
    {
        char text[kRoom];
        std::size_t length;
        CObjectBase* object;
    };
    Entry entries[kEntries] = {};
    // The string table the names were interned in, by its serial: a table created later at the
    // same address is another one.
    RHXu64 tableSerial = 0;
    RHXu64 generation = ~static_cast<RHXu64>(0);
    RHXu32 last = 0; // the entry that matched or was filled last: compared first
    RHXu32 next = 0; // the entry that the next fill replaces

    bool Valid() const
    {
        return generation == gLookupGeneration && gStringTable && gStringTable->Serial() == tableSerial;
    }

    // The entry that matched last, when it holds text: the inline test of every lookup.
    CObjectBase* FindLast(const char* text) const
    {
        return std::strcmp(entries[last].text, text) == 0 ? entries[last].object : nullptr;
    }
    // The same for a text of 1 to kShortText characters: a length test and a few word compares.
    static constexpr std::size_t kShortText = 16;
    CObjectBase* FindLastShort(const char* text, std::size_t length) const
    {
        const Entry& entry = entries[last];
        return entry.length == length && SameShortBytes(entry.text, text, length) ? entry.object : nullptr;
    }

    // The other entries, tried after FindLast missed.
    CObjectBase* FindOther(const char* text)
    {
        for (RHXu32 i = 0; i < kEntries; ++i)
            if (i != last && std::strcmp(entries[i].text, text) == 0)
            {
                last = i;
                return entries[i].object;
            }
        return nullptr;
    }

    // Remembers a name of length characters (less than the room) and its object.
    void Fill(const char* text, std::size_t length, CObjectBase* object)
    {
        if (!Valid())
        {
            for (Entry& entry : entries)
            {
                entry.text[0] = '\0';
                entry.length = 0;
                entry.object = nullptr;
            }
            generation = gLookupGeneration;
            tableSerial = gStringTable ? gStringTable->Serial() : 0;
        }
        Entry& entry = entries[next];
        std::memcpy(entry.text, text, length + 1);
        entry.length = length;
        entry.object = object;
        last = next;
        next = (next + 1) % kEntries;
    }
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
    ++gLookupGeneration;
    CObjectBase*& head = m_buckets[IdBucket(object->m_id)];
    object->m_idLink = head;
    head = object;
}

void ObjectIdDictionary::Remove(CObjectBase* object)
{
    ++gLookupGeneration;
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
    ++gLookupGeneration;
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
    ++gLookupGeneration;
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
    ++gLookupGeneration;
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
    ++gLookupGeneration;
    FreeDictionaries();
    gIdDictionary = new ObjectIdDictionary;
    gNameDictionary = new ObjectNameDictionary(ObjectNameDictionary::Link::Global);
    gNextDynamicId = kFirstDynamicId;
}

void FreeDictionaries()
{
    ++gLookupGeneration;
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

namespace
{
// A text that begins with a digit: an id, and perhaps a path below the object of that id. Out of
// line, like LookupNameText, so that LookupObject's own test saves no registers.
[[gnu::noinline]] CObjectBase* LookupIdText(const char* text)
{
    // Digits beyond the range of an id cannot name an object; stop accumulating there.
    std::int64_t id = 0;
    const char* p = text;
    for (; IsDigit(*p) && id <= INT32_MAX; ++p)
        id = id * 10 + (*p - '0');
    if (id > INT32_MAX)
        return nullptr;
    CObjectBase* object = LookupObjectById(static_cast<RHXi32>(id));
    // An id alone (the common case) has no rest to look for a "/" in.
    return *p ? ResolveRest(object, p) : object;
}

// LookupObject for a path from RootGroup or a name that is not the last one remembered. Kept out
// of line so that the remembered-name test stays a small function without the rest's register
// saves.
[[gnu::noinline]] CObjectBase* LookupNameText(const char* text)
{
    if (text[0] == '/')
    {
        CObjectBase* root = GetRootGroup();
        return root ? root->FindChildByPath(text + 1) : nullptr;
    }
    if (gNameCache.Valid())
        if (CObjectBase* object = gNameCache.FindOther(text))
            return object;
    std::size_t length = 0;
    const char* name = LookupPathElement(text, length);
    if (!name || !gNameDictionary)
        return nullptr;
    CObjectBase* object = gNameDictionary->Find(name);
    if (object && !text[length] && length < NameLookupCache::kRoom)
        gNameCache.Fill(text, length, object);
    return ResolveRest(object, text);
}
} // namespace

CObjectBase* LookupObject(const char* text)
{
    if (!text || !*text)
        return nullptr;
    if (IsDigit(text[0]))
        return LookupIdText(text);
    // Only plain names are remembered (never a path, never an id).
    if (gNameCache.Valid())
        if (CObjectBase* object = gNameCache.FindLast(text))
            return object;
    return LookupNameText(text);
}

namespace
{
// Nine decimal digits always fit an id: such texts are read without an overflow test.
constexpr std::size_t kShortIdDigits = 9;

// An id text of known length: an id alone of up to kShortIdDigits digits (every id a script holds)
// is read here, any other (a path "12/Child", or "12abc") takes the general reading.
[[gnu::noinline]] CObjectBase* LookupIdText(const char* text, std::size_t length)
{
    if (length > kShortIdDigits)
        return LookupIdText(text);
    RHXu32 id = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const RHXu32 digit = static_cast<RHXu32>(static_cast<unsigned char>(text[i])) - '0';
        if (digit > 9)
            return LookupIdText(text);
        id = id * 10 + digit;
    }
    return LookupObjectById(static_cast<RHXi32>(id));
}

// LookupObject of a name of known length that the cache did not answer: kept out of line so that
// the cache test saves no registers.
[[gnu::noinline]] CObjectBase* LookupOtherText(const char* text)
{
    return LookupObject(text);
}
} // namespace

CObjectBase* LookupObject(const char* text, std::size_t length)
{
    if (!text || length == 0)
        return nullptr;
    if (IsDigit(text[0]))
        return LookupIdText(text, length);
    // An empty cache entry has length 0 and matches nothing here.
    if (length <= NameLookupCache::kShortText && gNameCache.Valid())
        if (CObjectBase* object = gNameCache.FindLastShort(text, length))
            return object;
    return LookupOtherText(text);
}

void RememberObject(const CVariableEntry& variable, CObjectBase* object, const char* text, std::size_t length)
{
    if (!object || variable.m_type != kVariableString || !gStringTable || length == 0 ||
        std::strncmp(variable.m_stringValue, text, length) != 0 || variable.m_stringValue[length] != '\0' ||
        std::memchr(text, '/', length))
        return;
    RememberTextObject(variable, object);
}

CObjectBase* LookupAndRememberObject(const CVariableEntry* variable, const char* text, std::size_t length)
{
    CObjectBase* object = LookupObject(text, length);
    if (variable && object)
        RememberObject(*variable, object, text, length);
    return object;
}
