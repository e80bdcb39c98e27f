// String table (keeps one shared copy of every name, so names compare by address).
#pragma once

#include "Common/ChunkAllocator.h"
#include "Common/Types.h"

// The engine's name hash: h = h * 2 XOR letter[b], where letter folds A-Z to lower case first, so
// every case variant of a text hashes alike. Other tables (network names, shape names) key names
// with it; the string table itself chooses its buckets from a hash that weighs every character.
RHXu32 StringTableHash(const char* text);
// The same over at most length characters, stopping early at a zero byte.
RHXu32 StringTableHashN(const char* text, RHXu32 length);
// A quick name hash for tables keyed by interned names: 0xdeadbeef plus the signed bytes taken
// every (length / 16 + 1) characters, so a long name costs at most about 16 additions.
RHXu32 HashNameSampled(const char* text);

class CStringTable
{
  public:
    static constexpr RHXu32 kInitialBuckets = 29;
    // Texts of InternN and LookupN are at most this long; longer lengths are cut to it.
    static constexpr RHXu32 kMaxNLength = 255;

    CStringTable();
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    // Makes and frees the one global table (gStringTable).
    static void Create();
    static void Destroy();

    // Returns the stored copy of text, storing it when no entry matches. Without caseSensitive
    // the letter case of A-Z is ignored and the variant stored first is returned.
    const char* Intern(const char* text, bool caseSensitive = false);
    // Interns the first length characters of text (at most 255).
    const char* InternN(const char* text, RHXu32 length, bool caseSensitive = false);
    // The stored copy or null; never inserts.
    const char* Lookup(const char* text, bool caseSensitive = false) const;
    // The stored copy of exactly the first length characters of text, or null; never inserts.
    const char* LookupN(const char* text, RHXu32 length, bool caseSensitive = false) const;

    RHXu32 BucketCount() const { return m_bucketCount; }
    RHXu32 EntryCount() const { return m_entryCount; }
    // A number no other table of this run has (never 0): memos of interned texts remember it, since
    // a later table may be made at the same address.
    RHXu64 Serial() const { return m_serial; }

  private:
    struct Entry
    {
        const char* text;
        Entry* next;
        RHXu32 hash;   // the text's bucket hash: most chain neighbours are told apart without comparing
        RHXu32 length; // compared before the characters

    };
    const char* Find(const char* text, RHXu32 length, RHXu32 hash, bool caseSensitive) const;
    const char* Store(const char* text, RHXu32 length, RHXu32 hash);
    const char* FindOrStore(const char* text, RHXu32 length, RHXu32 hash, bool caseSensitive);
    void Rehash(RHXu32 newCount);

    Entry** m_buckets = nullptr;
    RHXu64 m_serial;
    RHXu32 m_bucketCount = kInitialBuckets;
    RHXu32 m_entryCount = 0;
    CChunkAllocator m_allocator;
};

// The global table: created by the application's init step, destroyed near the end of shutdown.
extern CStringTable* gStringTable;
// The global table's Serial(), 0 while there is none: a memo made under the global table checks it
// with one read.
extern RHXu64 gStringTableSerial;
