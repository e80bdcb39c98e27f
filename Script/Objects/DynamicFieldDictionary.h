// The dynamic fields of an object: names that scripts attach to it, each with a text value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Common/Types.h"

class DynamicFieldDictionary final
{
  public:
    // Fixed bucket count; the bucket of a name is (name pointer / 4) mod kBucketCount.
    static constexpr RHXu32 kBucketCount = 19;
    // Value buffers are sized in steps of this many bytes, so a counter that gains a digit or a
    // text that changes by a few characters is rewritten in place instead of going back to the heap.
    static constexpr std::size_t kValueGranule = 16;
    // A buffer larger than this is given back when a new text needs under a quarter of it, so one
    // long text does not keep its memory for the life of the field.
    static constexpr std::size_t kShrinkAbove = 256;

    struct Entry
    {
        const char* name; // interned
        char* value;      // heap buffer of capacity bytes holding the text, never empty
        Entry* next;
        RHXu32 capacity;
        // The interpreter's float reading of the value, when numberKnown: worked out by the first
        // read of the value as a number, or given with a text stored from a number. Every other
        // store of a value forgets it; the text alone is what every other reader sees.
        bool numberKnown;
        // When not 0, the value is the decimal text of number, a whole number from 0 to 999999,
        // of this many characters, as the interpreter's counting step stored it (see
        // CountDecimalUp); every other store of a value sets it back to 0.
        RHXu8 decimalLength;
        RHXf64 number;
    };

    // Bumped whenever an entry leaves any dictionary (a removal, a dictionary freed) and when the
    // class records' field lists are made: an entry that a field name was found at stays that
    // name's entry while the generation has not moved (see CObjectBase::FindDynamicEntry).
    static RHXu64 sEntryGeneration;

    DynamicFieldDictionary() = default;
    // Frees every value; the entries go back to the shared free list.
    ~DynamicFieldDictionary();
    DynamicFieldDictionary(const DynamicFieldDictionary&) = delete;
    DynamicFieldDictionary& operator=(const DynamicFieldDictionary&) = delete;
    // Dictionaries come from a free list of their own: an object that gets a field and is deleted
    // again (the common life of a script object) does not go to the heap for its dictionary.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;

    // The value of an interned name, or null. Inline: every field read by name comes here.
    const char* Find(const char* name) const
    {
        const Entry* entry = FindEntry(name);
        return entry ? entry->value : nullptr;
    }
    Entry* FindEntry(const char* name) const
    {
        for (Entry* entry = m_buckets[BucketOf(name)]; entry; entry = entry->next)
            if (entry->name == name)
                return entry;
        return nullptr;
    }
    // A non-empty value replaces the entry's value or appends a new entry at the end of its chain;
    // an empty (or null) value removes the entry. A replacement reuses the entry's buffer when the
    // text fits (value may point into that buffer). When the heap is exhausted the field keeps its
    // old value (or is not added). Returns the entry that holds the value, or null when there is none.
    Entry* Set(const char* name, const char* value);
    // The same for a value of known length (length == strlen(value); 0 for a null value).
    Entry* Set(const char* name, const char* value, std::size_t length);
    // Set of a non-empty value (length == strlen(value), not 0) into a dictionary that holds no
    // entry yet: an object's first field.
    Entry* AddToEmpty(const char* name, const char* value, std::size_t length);
    // Replaces the value of an entry of this dictionary with a non-empty text of known length (as
    // Set does), together with its float reading when numberKnown.
    void SetEntry(Entry* entry, const char* value, std::size_t length, bool numberKnown, RHXf64 number)
    {
        if (value != entry->value)
        {
            const std::size_t size = length + 1;
            if (!FitsBuffer(size, entry->capacity))
            {
                ReplaceBuffer(entry, value, size);
                return;
            }
            CopyOverlapping(entry->value, value, size);
        }
        entry->numberKnown = numberKnown;
        entry->decimalLength = 0;
        entry->number = number;
    }
    // SetEntry for a text that lies at the start of at least kValueGranule readable bytes outside
    // the entry (a number's text in its formatting room): a text shorter than that is copied as
    // one block, the bytes after its terminator landing after the entry's own.
    void SetEntryFromRoom(Entry* entry, const char* room, std::size_t length, bool numberKnown, RHXf64 number)
    {
        if (length >= kValueGranule || entry->capacity > kShrinkAbove)
        {
            SetEntry(entry, room, length, numberKnown, number);
            return;
        }
        std::memcpy(entry->value, room, kValueGranule);
        entry->numberKnown = numberKnown;
        entry->decimalLength = 0;
        entry->number = number;
    }
    // The decimal text of an entry's number plus one, made from its value when decimalLength says
    // the value is the number's decimal text and the number is below 999999: the digits are
    // counted up (a counter's step, without formatting the number again). The kValueGranule bytes
    // of to receive the text and its terminator; returns its length. The entry is not changed.
    static RHXu32 CountDecimalUp(const Entry* entry, char* to)
    {
        std::memcpy(to, entry->value, kValueGranule);
        RHXu32 length = entry->decimalLength;
        RHXu32 i = length;
        while (i != 0 && to[i - 1] == '9')
            to[--i] = '0';
        if (i != 0)
            ++to[i - 1];
        else
        {
            // All nines: a one and as many zeros.
            to[0] = '1';
            to[length] = '0';
            to[++length] = 0;
        }
        return length;
    }
    // memmove, with the short texts that most fields hold (counters, flags, names: up to 16 bytes
    // with the terminator) copied inline in two overlapping moves that read before they write.
    static void CopyOverlapping(char* to, const char* from, std::size_t size)
    {
        if (size <= 16 && size >= 8)
        {
            RHXu64 head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + size - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + size - 8, &tail, 8);
        }
        else if (size < 8 && size >= 4)
        {
            RHXu32 head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + size - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + size - 4, &tail, 4);
        }
        else if (size < 4 && size >= 2)
        {
            RHXu16 head, tail;
            std::memcpy(&head, from, 2);
            std::memcpy(&tail, from + size - 2, 2);
            std::memcpy(to, &head, 2);
            std::memcpy(to + size - 2, &tail, 2);
        }
        else
        {
            std::memmove(to, from, size);
        }
    }
    // Copies of every entry of other, appended in other's bucket and chain order.
    void CopyFrom(const DynamicFieldDictionary& other);

    // The chain of bucket i (0 to kBucketCount - 1), in chain order.
    const Entry* Bucket(RHXu32 i) const { return m_buckets[i]; }
    RHXu32 Count() const { return m_count; }

  private:
    static bool FitsBuffer(std::size_t size, RHXu32 capacity)
    {
        return size <= capacity && (capacity <= kShrinkAbove || size * 4 >= capacity);
    }
    // Set's removal, new entry and new buffer, at the chain link where name's entry is or would be.
    [[gnu::noinline]] Entry* SetSlowly(Entry** link, const char* name, const char* value, std::size_t length);
    // A new buffer for the entry's value (size bytes with the terminator); the old value stays when
    // the heap is exhausted. The float reading is forgotten either way.
    [[gnu::noinline]] static void ReplaceBuffer(Entry* entry, const char* value, std::size_t size);
    static RHXu32 BucketOf(const char* name)
    {
        return static_cast<RHXu32>((reinterpret_cast<std::uintptr_t>(name) / 4) % kBucketCount);
    }

    Entry* m_buckets[kBucketCount] = {};
    RHXu32 m_count = 0;
    // Bit i set while bucket i holds an entry: the destructor visits only those buckets.
    RHXu32 m_usedBuckets = 0;
    static_assert(kBucketCount <= 32);
};
