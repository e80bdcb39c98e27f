// The dynamic fields of an object: chained entries from a shared chunk allocator and free list.
#include "Script/Objects/DynamicFieldDictionary.h"

#include <bit>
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

// Value buffers of the smallest size (most values: counters, flags, short names) and freed
// dictionaries are kept on free lists of their own instead of going back to the heap; each free
// block holds the link to the next one in its first bytes.
struct FreeBlock
{
    FreeBlock* next;
};
FreeBlock* gFreeSmallBuffers = nullptr;
FreeBlock* gFreeDictionaries = nullptr;
static_assert(DynamicFieldDictionary::kValueGranule >= sizeof(FreeBlock));

void* TakeFree(FreeBlock*& list)
{
    FreeBlock* block = list;
    list = block->next;
    return block;
}

void GiveFree(FreeBlock*& list, void* memory)
{
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = list;
    list = block;
}

// A buffer for a text of size bytes (terminator included); capacity receives its size.
char* NewValueBuffer(std::size_t size, RHXu32& capacity)
{
    const std::size_t rounded = (size + DynamicFieldDictionary::kValueGranule - 1) /
                                DynamicFieldDictionary::kValueGranule * DynamicFieldDictionary::kValueGranule;
    char* buffer = rounded == DynamicFieldDictionary::kValueGranule && gFreeSmallBuffers
                       ? static_cast<char*>(TakeFree(gFreeSmallBuffers))
                       : static_cast<char*>(MEM_ALLOC(rounded));
    capacity = buffer ? static_cast<RHXu32>(rounded) : 0;
    return buffer;
}

void FreeValueBuffer(char* buffer, RHXu32 capacity)
{
    if (buffer && capacity == DynamicFieldDictionary::kValueGranule)
        GiveFree(gFreeSmallBuffers, buffer);
    else
        MemFree(buffer);
}

// A new entry holding a copy of value (size bytes with its terminator); null when the heap is
// exhausted.
DynamicFieldDictionary::Entry* NewEntry(const char* name, const char* value, std::size_t size)
{
    RHXu32 capacity = 0;
    char* buffer = NewValueBuffer(size, capacity);
    if (!buffer)
        return nullptr;
    DynamicFieldDictionary::CopyOverlapping(buffer, value, size);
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
    entry->numberKnown = false;
    entry->decimalLength = 0;
    entry->number = 0.0;
    return entry;
}

void FreeEntry(DynamicFieldDictionary::Entry* entry)
{
    FreeValueBuffer(entry->value, entry->capacity);
    entry->value = nullptr;
    entry->capacity = 0;
    entry->name = nullptr;
    entry->next = gFreeEntries;
    gFreeEntries = entry;
}
} // namespace

RHXu64 DynamicFieldDictionary::sEntryGeneration = 0;

void* DynamicFieldDictionary::operator new(std::size_t size)
{
    static_assert(sizeof(DynamicFieldDictionary) >= sizeof(FreeBlock));
    if (size == sizeof(DynamicFieldDictionary) && gFreeDictionaries)
        return TakeFree(gFreeDictionaries);
    return ::operator new(size);
}

void DynamicFieldDictionary::operator delete(void* memory) noexcept
{
    if (memory)
        GiveFree(gFreeDictionaries, memory);
}

DynamicFieldDictionary::~DynamicFieldDictionary()
{
    ++sEntryGeneration;
    // Only the buckets that hold entries are visited (most objects have a field or two).
    for (RHXu32 used = m_usedBuckets; used != 0; used &= used - 1)
    {
        Entry*& head = m_buckets[std::countr_zero(used)];
        while (head)
        {
            Entry* next = head->next;
            FreeEntry(head);
            head = next;
        }
    }
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::Set(const char* name, const char* value)
{
    return Set(name, value, value ? std::strlen(value) : 0);
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::Set(const char* name, const char* value, std::size_t length)
{
    Entry** link = &m_buckets[BucketOf(name)];
    while (*link && (*link)->name != name)
        link = &(*link)->next;
    Entry* entry = *link;
    // The common write, a new text for a field that exists and fits its buffer, stays here; the
    // rest (removal, a new entry, a bigger buffer) is out of line.
    if (entry && value && length != 0)
    {
        if (value == entry->value)
            return entry;
        const std::size_t size = length + 1;
        if (FitsBuffer(size, entry->capacity))
        {
            // Value may be a later part of the entry's own text: both copies read before they write.
            CopyOverlapping(entry->value, value, size);
            entry->numberKnown = false;
            entry->decimalLength = 0;
            return entry;
        }
    }
    return SetSlowly(link, name, value, length);
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::AddToEmpty(const char* name, const char* value,
                                                                  std::size_t length)
{
    // What Set does when the name's chain is empty: a new entry at its head.
    Entry* entry = NewEntry(name, value, length + 1);
    if (entry)
    {
        const RHXu32 bucket = BucketOf(name);
        m_buckets[bucket] = entry;
        ++m_count;
        m_usedBuckets |= 1u << bucket;
    }
    return entry;
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::SetSlowly(Entry** link, const char* name, const char* value,
                                                                 std::size_t length)
{
    Entry* entry = *link;
    if (!value || length == 0)
    {
        if (entry)
        {
            *link = entry->next;
            FreeEntry(entry);
            --m_count;
            ++sEntryGeneration;
            const RHXu32 bucket = BucketOf(name);
            if (!m_buckets[bucket])
                m_usedBuckets &= ~(1u << bucket);
        }
        return nullptr;
    }
    const std::size_t size = length + 1;
    if (!entry)
    {
        if ((*link = NewEntry(name, value, size)) != nullptr)
        {
            ++m_count;
            m_usedBuckets |= 1u << BucketOf(name);
        }
        return *link;
    }
    ReplaceBuffer(entry, value, size);
    return entry;
}

void DynamicFieldDictionary::ReplaceBuffer(Entry* entry, const char* value, std::size_t size)
{
    entry->numberKnown = false;
    entry->decimalLength = 0;
    RHXu32 capacity = 0;
    char* buffer = NewValueBuffer(size, capacity);
    if (!buffer)
        return;
    std::memcpy(buffer, value, size); // before the free: value may be the entry's own text
    FreeValueBuffer(entry->value, entry->capacity);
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
