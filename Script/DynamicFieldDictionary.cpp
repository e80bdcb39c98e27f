// The dynamic fields of an object: chained entries from a shared chunk allocator and free list.
#include "Script/DynamicFieldDictionary.h"

#include <cstddef>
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

// Value buffers are sized in steps of this many bytes, so a counter that gains a digit or a text
// that changes by a few characters is rewritten in place instead of going back to the heap.
constexpr std::size_t kValueGranule = 16;
// A buffer larger than this is given back when a new text needs under a quarter of it, so one long
// text does not keep its memory for the life of the field.
constexpr std::size_t kShrinkAbove = 256;

// A buffer for a text of size bytes (terminator included); capacity receives its size.
char* NewValueBuffer(std::size_t size, RHXu32& capacity)
{
    const std::size_t rounded = (size + kValueGranule - 1) / kValueGranule * kValueGranule;
    char* buffer = static_cast<char*>(MEM_ALLOC(rounded));
    capacity = buffer ? static_cast<RHXu32>(rounded) : 0;
    return buffer;
}

bool FitsBuffer(std::size_t size, RHXu32 capacity)
{
    return size <= capacity && (capacity <= kShrinkAbove || size * 4 >= capacity);
}

// A new entry holding a copy of value (size bytes with its terminator); null when the heap is
// exhausted.
DynamicFieldDictionary::Entry* NewEntry(const char* name, const char* value, std::size_t size)
{
    RHXu32 capacity = 0;
    char* buffer = NewValueBuffer(size, capacity);
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, value, size);
    DynamicFieldDictionary::Entry* entry = gFreeEntries;
    if (entry)
        gFreeEntries = entry->next;
    else
        entry = static_cast<DynamicFieldDictionary::Entry*>(
            EntryAllocator().Alloc(sizeof(DynamicFieldDictionary::Entry), alignof(DynamicFieldDictionary::Entry)));
    entry->name = name;
    entry->value = buffer;
    entry->next = nullptr;
    entry->capacity = capacity;
    return entry;
}

void FreeEntry(DynamicFieldDictionary::Entry* entry)
{
    MemFree(entry->value);
    entry->value = nullptr;
    entry->capacity = 0;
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

void DynamicFieldDictionary::Set(const char* name, const char* value)
{
    Entry** link = &m_buckets[BucketOf(name)];
    while (*link && (*link)->name != name)
        link = &(*link)->next;
    Entry* entry = *link;
    if (!value || !*value)
    {
        if (entry)
        {
            *link = entry->next;
            FreeEntry(entry);
            --m_count;
        }
        return;
    }
    const std::size_t size = std::strlen(value) + 1;
    if (!entry)
    {
        if ((*link = NewEntry(name, value, size)) != nullptr)
            ++m_count;
        return;
    }
    if (value == entry->value)
        return;
    if (FitsBuffer(size, entry->capacity))
    {
        // memmove: value may be a later part of the entry's own text.
        std::memmove(entry->value, value, size);
        return;
    }
    RHXu32 capacity = 0;
    char* buffer = NewValueBuffer(size, capacity);
    if (!buffer)
        return;
    std::memcpy(buffer, value, size); // before the free: value may be the entry's own text
    MemFree(entry->value);
    entry->value = buffer;
    entry->capacity = capacity;
}

void DynamicFieldDictionary::CopyFrom(const DynamicFieldDictionary& other)
{
    for (const Entry* head : other.m_buckets)
    {
        for (const Entry* entry = head; entry; entry = entry->next)
            Set(entry->name, entry->value);
    }
}
