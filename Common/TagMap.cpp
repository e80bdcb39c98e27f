// Tag map: numeric ids to interned names and back, with a second text per id and header output.
#include "Common/TagMap.h"

#include <cstdint>
#include <cstring>

#include "Common/Memory.h"
#include "Common/Stream.h"
#include "Common/StringUtil.h"
#include "Platform/Clock.h"

CTagMap gTagMap;

namespace
{
// "_TD", ten digits, "_H_" and the terminating zero.
constexpr std::size_t kGuardSize = 17;

bool WriteText(CStream& stream, const char* text)
{
    if (!text)
        return true;
    return stream.Write(static_cast<RHXu32>(std::strlen(text)), text);
}

int CompareIds(const void* a, const void* b)
{
    const RHXi32 x = *static_cast<const RHXi32*>(a);
    const RHXi32 y = *static_cast<const RHXi32*>(b);
    return (x > y) - (x < y);
}

void SortIds(CDynamicArray<RHXi32>& ids)
{
    QuickSort(ids.Data(), ids.Count(), sizeof(RHXi32), CompareIds);
}

template <typename T> T** NewBuckets(RHXi32 count)
{
    auto** buckets =
        static_cast<T**>(MemAlloc(sizeof(T*) * static_cast<std::size_t>(count), "Common/TagMap", __LINE__));
    std::memset(buckets, 0, sizeof(T*) * static_cast<std::size_t>(count));
    return buckets;
}
} // namespace

CTagMap::CTagMap()
{
    m_nameBuckets = NewBuckets<Entry>(m_bucketCount);
    m_idBuckets = NewBuckets<Entry>(m_bucketCount);
}

CTagMap::~CTagMap()
{
    MemFree(m_nameBuckets);
    MemFree(m_idBuckets);
}

RHXi32 CTagMap::NameBucket(const char* name) const
{
    const auto shifted = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(name)) >> 2;
    return static_cast<RHXi32>(shifted % m_bucketCount);
}

RHXi32 CTagMap::IdBucket(RHXi32 id) const
{
    return id % m_bucketCount;
}

const CTagMap::Entry* CTagMap::FindById(RHXi32 id) const
{
    const RHXi32 b = IdBucket(id);
    if (b < 0)
        return nullptr;
    for (const Entry* e = m_idBuckets[b]; e; e = e->nextById)
        if (e->id == id)
            return e;
    return nullptr;
}

const CTagMap::Entry* CTagMap::FindByName(const char* name) const
{
    const RHXi32 b = NameBucket(name);
    if (b < 0)
        return nullptr;
    for (const Entry* e = m_nameBuckets[b]; e; e = e->nextByName)
        if (e->name == name)
            return e;
    return nullptr;
}

bool CTagMap::Insert(RHXi32 id, const char* name, const char* secondText)
{
    if (id == 0 || FindById(id) || FindByName(name))
        return false;
    // Ids must land in a bucket; a negative remainder could never be found again.
    if (IdBucket(id) < 0 || NameBucket(name) < 0)
        return false;
    auto* entry = static_cast<Entry*>(m_allocator.Alloc(sizeof(Entry), alignof(Entry)));
    *entry = Entry{id, name, secondText, nullptr, nullptr, nullptr};
    ++m_entryCount;
    if (m_entryCount > m_bucketCount)
    {
        m_bucketCount = m_bucketCount * 2 + 1;
        Relink();
    }
    entry->nextInList = m_entries;
    m_entries = entry;
    Entry*& nameHead = m_nameBuckets[NameBucket(name)];
    entry->nextByName = nameHead;
    nameHead = entry;
    Entry*& idHead = m_idBuckets[IdBucket(id)];
    entry->nextById = idHead;
    idHead = entry;
    return true;
}

void CTagMap::Relink()
{
    MemFree(m_nameBuckets);
    MemFree(m_idBuckets);
    m_nameBuckets = NewBuckets<Entry>(m_bucketCount);
    m_idBuckets = NewBuckets<Entry>(m_bucketCount);
    for (Entry* e = m_entries; e; e = e->nextInList)
    {
        Entry*& nameHead = m_nameBuckets[NameBucket(e->name)];
        e->nextByName = nameHead;
        nameHead = e;
        Entry*& idHead = m_idBuckets[IdBucket(e->id)];
        e->nextById = idHead;
        idHead = e;
    }
}

const char* CTagMap::NameById(RHXi32 id) const
{
    const Entry* e = FindById(id);
    return e ? e->name : nullptr;
}

const char* CTagMap::SecondTextById(RHXi32 id) const
{
    const Entry* e = FindById(id);
    return e ? e->secondText : nullptr;
}

RHXi32 CTagMap::IdByName(const char* name) const
{
    const Entry* e = FindByName(name);
    return e ? e->id : 0;
}

const char* CTagMap::SecondTextByName(const char* name) const
{
    const Entry* e = FindByName(name);
    return e ? e->secondText : nullptr;
}

void CTagMap::FindIdsInRange(CDynamicArray<RHXi32>& ids, RHXi32 low, RHXi32 high) const
{
    for (const Entry* e = m_entries; e; e = e->nextInList)
        if (e->id > low && e->id < high)
            ids.PushBack(e->id);
    SortIds(ids);
}

void CTagMap::FindIdsByName(CDynamicArray<RHXi32>& ids, const char* pattern) const
{
    for (const Entry* e = m_entries; e; e = e->nextInList)
        if (MatchPattern(pattern, e->name))
            ids.PushBack(e->id);
    SortIds(ids);
}

void CTagMap::FindIdsBySecondText(CDynamicArray<RHXi32>& ids, const char* pattern) const
{
    for (const Entry* e = m_entries; e; e = e->nextInList)
        if (e->secondText && MatchPattern(pattern, e->secondText))
            ids.PushBack(e->id);
    SortIds(ids);
}

bool CTagMap::MatchPattern(const char* pattern, const char* text)
{
    for (;;)
    {
        if (*pattern == '\0')
            return *text == '\0';
        if (*pattern == '*')
        {
            // Either the "*" matches nothing more here, or it swallows one more character.
            if (MatchPattern(pattern + 1, text))
                return true;
            if (*text == '\0')
                return false;
            ++text;
            continue;
        }
        if (*text == '\0')
            return false;
        if (*pattern != '?' && *pattern != *text)
            return false;
        ++pattern;
        ++text;
    }
}

bool CTagMap::WriteHeader(CStream& stream) const
{
    CDynamicArray<RHXi32> ids;
    for (const Entry* e = m_entries; e; e = e->nextInList)
        ids.PushBack(e->id);
    SortIds(ids);

    // The guard name changes with the game time, so two headers written in one run rarely clash.
    char guard[kGuardSize];
    FormatString(guard, sizeof(guard), "_TD%10.10u_H_", GetGameTimeMs() >> 2);

    bool ok = WriteText(stream, "// Auto-Generated by CTagMap class");
    ok = WriteText(stream, "\r\n\r\n") && ok;
    ok = WriteText(stream, "#ifndef ") && WriteText(stream, guard) && WriteText(stream, "\r\n") && ok;
    ok = WriteText(stream, "#define ") && WriteText(stream, guard) && WriteText(stream, "\r\n\r\n") && ok;
    for (RHXi32 id : ids)
    {
        char number[16];
        FormatString(number, sizeof(number), " (%d)\r\n", static_cast<int>(id));
        // The name is written on its own: names have no length limit that a format buffer would cut.
        ok = WriteText(stream, "#define ") && WriteText(stream, NameById(id)) && WriteText(stream, number) && ok;
    }
    ok = WriteText(stream, "\r\n#endif // ") && WriteText(stream, guard) && WriteText(stream, "\r\n") && ok;
    return ok && (stream.GetStatus() == CStream::StreamOk || stream.GetStatus() == CStream::StreamEOS);
}
