// CNetStringTable: the one reference-counted table of texts sent on connections as 12-bit ids.
#pragma once

#include "Common/Types.h"
#include "Script/Runtime/NetStringTable.h"

// Texts that travel often (tagged strings of scripts, remote command names) get a local id from
// 1 to 4095; each connection sends a text with its id once (NetStringEvent) and maps the peer's
// ids to its own. Texts are copied into 64 KB blocks that live as long as the table (a released
// text's bytes stay there). Main thread only.
class CNetStringTable final : public INetStringTable
{
  public:
    static constexpr RHXu32 kMaxEntries = 4096; // id 0 means none
    static constexpr RHXu32 kIdBits = 12;
    static constexpr RHXu32 kBuckets = 1287;
    static constexpr RHXu32 kBlockSize = 65536;
    // An id not in use expands to this after its prefix.
    static constexpr const char* kMissingText = "<NULL>";

    CNetStringTable();
    ~CNetStringTable() override;
    CNetStringTable(const CNetStringTable&) = delete;
    CNetStringTable& operator=(const CNetStringTable&) = delete;

    // The id of the entry with exactly this text (case counts), its count raised; otherwise the
    // first free id with a copy of the text and count 1, whose sent bit every connection clears
    // (a reused id must be sent again). 0 when all 4095 ids are in use.
    RHXu32 AddString(const char* text) override;
    void AddRef(RHXu32 id);
    // At count 0 the entry leaves the used list and its bucket and heads the free list. Ids not
    // in use are ignored.
    void Release(RHXu32 id) override;
    // The text, or null when the id is not in use.
    const char* GetString(RHXu32 id) const override;
    RHXu32 GetRefCount(RHXu32 id) const;
    // The newest id in use, 0 when none.
    RHXu32 GetFirstUsed() const { return m_firstUsed; }

    // Writes the byte 1, the id and a space, then the id's text with "%n" (n from 1 to 9) replaced
    // by argument n: a tagged argument ("\1id text") gives the part after its first space, an n
    // beyond the count gives nothing, and "%" before any other character gives that character.
    // An id not in use gives "<NULL>" as its text. Stops at size - 1 bytes; always terminated.
    void ExpandTaggedString(RHXu32 id, char* buffer, RHXu32 size, RHXi32 argc, const char* const* argv) const;

    // Called with every id a new text takes (the connections clear its sent bit). The connection
    // layer installs it, so a program that only runs scripts needs no connection code.
    using IdTakenHandler = void (*)(RHXu32 id);
    static void SetIdTakenHandler(IdTakenHandler handler);

    // The global table: made and registered for the interpreter by the network start-up (or a
    // test or tool that runs scripts); Destroy unregisters and frees it.
    static CNetStringTable* Create();
    static void Destroy();

  private:
    struct Entry
    {
        const char* text = nullptr;
        RHXu16 refCount = 0;
        RHXu16 next = 0; // bucket chain while used, free list while free
        RHXu16 nextUsed = 0;
        RHXu16 prevUsed = 0;
    };

    static RHXu32 BucketOf(const char* text);
    const char* CopyText(const char* text);

    RHXu16 m_freeHead = 1;
    RHXu16 m_firstUsed = 0;
    Entry m_entries[kMaxEntries];
    RHXu16 m_buckets[kBuckets] = {};
    // Text blocks, each starting with the pointer to the previous block.
    char* m_block = nullptr;
    RHXu32 m_blockUsed = 0;
    RHXu32 m_blockSize = 0;
};

// The global table, null outside Create/Destroy.
extern CNetStringTable* gNetStringTable;
