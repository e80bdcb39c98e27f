// Tag map: numeric ids to interned names and back, with a second text per id and header output.
#pragma once

#include "Common/ChunkAllocator.h"
#include "Common/DynamicArray.h"
#include "Common/Types.h"

class CStream;

class CTagMap
{
  public:
    static constexpr RHXi32 kInitialBuckets = 29;

    CTagMap();
    ~CTagMap();
    CTagMap(const CTagMap&) = delete;
    CTagMap& operator=(const CTagMap&) = delete;

    // False for id 0, an id already present or a name already present. name must be interned.
    bool Insert(RHXi32 id, const char* name, const char* secondText);
    const char* NameById(RHXi32 id) const;
    const char* SecondTextById(RHXi32 id) const;
    // 0 when absent. Names compare by address.
    RHXi32 IdByName(const char* name) const;
    const char* SecondTextByName(const char* name) const;
    // Append the ids strictly between low and high / whose name or second text matches the
    // case-sensitive wildcard pattern ("*", "?"), then sort the whole array ascending.
    void FindIdsInRange(CDynamicArray<RHXi32>& ids, RHXi32 low, RHXi32 high) const;
    void FindIdsByName(CDynamicArray<RHXi32>& ids, const char* pattern) const;
    void FindIdsBySecondText(CDynamicArray<RHXi32>& ids, const char* pattern) const;
    // Writes the map as a C header of "#define name (id)" lines in ascending id order; true when
    // the stream is still ok afterwards.
    bool WriteHeader(CStream& stream) const;

    RHXi32 BucketCount() const { return m_bucketCount; }
    RHXi32 EntryCount() const { return m_entryCount; }

    // The case-sensitive recursive wildcard match of the queries.
    static bool MatchPattern(const char* pattern, const char* text);

  private:
    struct Entry
    {
        RHXi32 id;
        const char* name;
        const char* secondText;
        Entry* nextInList;
        Entry* nextByName;
        Entry* nextById;
    };
    RHXi32 NameBucket(const char* name) const;
    RHXi32 IdBucket(RHXi32 id) const;
    const Entry* FindById(RHXi32 id) const;
    const Entry* FindByName(const char* name) const;
    void Relink();

    Entry** m_nameBuckets = nullptr;
    Entry** m_idBuckets = nullptr;
    Entry* m_entries = nullptr;
    CChunkAllocator m_allocator;
    RHXi32 m_bucketCount = kInitialBuckets;
    RHXi32 m_entryCount = 0;
};

// The process's tag map: constructed empty at start-up; nothing in the client adds to it.
extern CTagMap gTagMap;
