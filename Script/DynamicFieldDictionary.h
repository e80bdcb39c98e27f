// The dynamic fields of an object: names that scripts attach to it, each with a text value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Common/Types.h"

class DynamicFieldDictionary
{
  public:
    // Fixed bucket count; the bucket of a name is (name pointer / 4) mod kBucketCount.
    static constexpr RHXu32 kBucketCount = 19;

    struct Entry
    {
        const char* name; // interned
        char* value;      // heap buffer of capacity bytes holding the text, never empty
        Entry* next;
        RHXu32 capacity;
    };

    DynamicFieldDictionary() = default;
    // Frees every value; the entries go back to the shared free list.
    ~DynamicFieldDictionary();
    DynamicFieldDictionary(const DynamicFieldDictionary&) = delete;
    DynamicFieldDictionary& operator=(const DynamicFieldDictionary&) = delete;

    // The value of an interned name, or null. Inline: every field read by name comes here.
    const char* Find(const char* name) const
    {
        for (const Entry* entry = m_buckets[BucketOf(name)]; entry; entry = entry->next)
            if (entry->name == name)
                return entry->value;
        return nullptr;
    }
    // A non-empty value replaces the entry's value or appends a new entry at the end of its chain;
    // an empty (or null) value removes the entry. A replacement reuses the entry's buffer when the
    // text fits (value may point into that buffer). When the heap is exhausted the field keeps its
    // old value (or is not added).
    void Set(const char* name, const char* value);
    // The same for a value of known length (length == strlen(value); 0 for a null value).
    void Set(const char* name, const char* value, std::size_t length);
    // Copies of every entry of other, appended in other's bucket and chain order.
    void CopyFrom(const DynamicFieldDictionary& other);

    // The chain of bucket i (0 to kBucketCount - 1), in chain order.
    const Entry* Bucket(RHXu32 i) const { return m_buckets[i]; }
    RHXu32 Count() const { return m_count; }

  private:
    // Set's removal, new entry and new buffer, at the chain link where name's entry is or would be.
    [[gnu::noinline]] void SetSlowly(Entry** link, const char* name, const char* value, std::size_t length);
    static RHXu32 BucketOf(const char* name)
    {
        return static_cast<RHXu32>((reinterpret_cast<std::uintptr_t>(name) / 4) % kBucketCount);
    }

    Entry* m_buckets[kBucketCount] = {};
    RHXu32 m_count = 0;
};
