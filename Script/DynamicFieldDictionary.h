// The dynamic fields of an object: names that scripts attach to it, each with a text value.
#pragma once

#include "Common/Types.h"

class DynamicFieldDictionary
{
  public:
    // Fixed bucket count; the bucket of a name is (name pointer / 4) mod kBucketCount.
    static constexpr RHXu32 kBucketCount = 19;

    struct Entry
    {
        const char* name; // interned
        char* value;      // heap copy, never empty
        Entry* next;
    };

    DynamicFieldDictionary() = default;
    // Frees every value; the entries go back to the shared free list.
    ~DynamicFieldDictionary();
    DynamicFieldDictionary(const DynamicFieldDictionary&) = delete;
    DynamicFieldDictionary& operator=(const DynamicFieldDictionary&) = delete;

    // The value of an interned name, or null.
    const char* Find(const char* name) const;
    // A non-empty value replaces the entry's value or appends a new entry at the end of its chain;
    // an empty (or null) value removes the entry.
    void Set(const char* name, const char* value);
    // Copies of every entry of other, appended in other's bucket and chain order.
    void CopyFrom(const DynamicFieldDictionary& other);

    // The chain of bucket i (0 to kBucketCount - 1), in chain order.
    const Entry* Bucket(RHXu32 i) const { return m_buckets[i]; }
    RHXu32 Count() const { return m_count; }

  private:
    static RHXu32 BucketOf(const char* name);

    Entry* m_buckets[kBucketCount] = {};
    RHXu32 m_count = 0;
};
