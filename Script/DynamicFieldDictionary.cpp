// The dynamic fields of an object: chained entries from a shared chunk allocator and free list.
#include "Script/DynamicFieldDictionary.h"

#include <cstdint>
#include <cstring>

#include "Common/ChunkAllocator.h"
#include "Common/Memory.h"

namespace
{
// Entries of every dictionary come from one allocator and return to one free list, so deleting
// and re-creating objects does not go back to the heap for them.
constexpr RHXi32 kEntryBlockSize = 16376;

CChunkAllocator& EntryAllocator()
{
    static CChunkAllocator allocator(kEntryBlockSize);
    return allocator;
}

DynamicFieldDictionary::Entry* gFreeEntries = nullptr;

DynamicFieldDictionary::Entry* NewEntry(const char* name, const char* value)
{
    DynamicFieldDictionary::Entry* entry = gFreeEntries;
    if (entry)
        gFreeEntries = entry->next;
    else
        entry = static_cast<DynamicFieldDictionary::Entry*>(
            EntryAllocator().Alloc(sizeof(DynamicFieldDictionary::Entry), alignof(DynamicFieldDictionary::Entry)));
    entry->name = name;
    entry->value = STR_DUP(value);
    entry->next = nullptr;
    return entry;
}

void FreeEntry(DynamicFieldDictionary::Entry* entry)
{
    MemFree(entry->value);
    entry->value = nullptr;
    entry->name = nullptr;
    entry->next = gFreeEntries;
    gFreeEntries = entry;
}
} // namespace

DynamicFieldDictionary::~DynamicFieldDictionary()
{
    for (Entry*& head : m_buckets)
    {
        while (head)
        {
            Entry* next = head->next;
            FreeEntry(head);
            head = next;
        }
    }
}

RHXu32 DynamicFieldDictionary::BucketOf(const char* name)
{
    return static_cast<RHXu32>((reinterpret_cast<std::uintptr_t>(name) / 4) % kBucketCount);
}

const char* DynamicFieldDictionary::Find(const char* name) const
{
    for (const Entry* entry = m_buckets[BucketOf(name)]; entry; entry = entry->next)
    {
        if (entry->name == name)
            return entry->value;
    }
    return nullptr;
}

void DynamicFieldDictionary::Set(const char* name, const char* value)
{
    Entry** link = &m_buckets[BucketOf(name)];
    while (*link && (*link)->name != name)
        link = &(*link)->next;
    const bool empty = !value || !*value;
    if (*link)
    {
        Entry* entry = *link;
        if (empty)
        {
            *link = entry->next;
            FreeEntry(entry);
            --m_count;
        }
        else if (std::strcmp(entry->value, value) != 0)
        {
            char* copy = STR_DUP(value); // value may be the entry's own text
            MemFree(entry->value);
            entry->value = copy;
        }
        return;
    }
    if (empty)
        return;
    *link = NewEntry(name, value);
    ++m_count;
}

void DynamicFieldDictionary::CopyFrom(const DynamicFieldDictionary& other)
{
    for (const Entry* head : other.m_buckets)
    {
        for (const Entry* entry = head; entry; entry = entry->next)
            Set(entry->name, entry->value);
    }
}
