// The in-process net string table: entries by id, hash chains by text and a free list of ids.
#include "Script/NetStringTable.h"

#include <cstring>

#include "Common/Memory.h"

namespace
{
struct Entry
{
    char* text;
    RHXu32 refCount;
    RHXu32 nextInChain; // 0 ends a chain
    RHXu32 nextFree;    // 0 ends the free list
};

struct Table
{
    Entry entries[CNetStringTable::kMaxEntries] = {};
    RHXu32 chains[CNetStringTable::kHashChains] = {};
    RHXu32 firstFree = 0;
    RHXu32 nextUnused = 1; // ids above this have never been handed out
};

Table& T()
{
    static Table table;
    return table;
}

RHXu32 ChainOf(const char* text)
{
    RHXu32 hash = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        hash = hash * 31 + *p;
    return hash % CNetStringTable::kHashChains;
}
} // namespace

RHXu32 CNetStringTable::AddString(const char* text)
{
    Table& t = T();
    if (!text)
        text = "";
    const RHXu32 chain = ChainOf(text);
    for (RHXu32 id = t.chains[chain]; id; id = t.entries[id].nextInChain)
        if (std::strcmp(t.entries[id].text, text) == 0)
        {
            ++t.entries[id].refCount;
            return id;
        }
    RHXu32 id = t.firstFree;
    if (id)
        t.firstFree = t.entries[id].nextFree;
    else if (t.nextUnused < kMaxEntries)
        id = t.nextUnused++;
    else
        return 0;
    Entry& e = t.entries[id];
    e.text = STR_DUP(text);
    e.refCount = 1;
    e.nextInChain = t.chains[chain];
    e.nextFree = 0;
    t.chains[chain] = id;
    return id;
}

void CNetStringTable::RemoveString(RHXu32 id)
{
    Table& t = T();
    if (id == 0 || id >= kMaxEntries || !t.entries[id].text || --t.entries[id].refCount > 0)
        return;
    RHXu32* link = &t.chains[ChainOf(t.entries[id].text)];
    while (*link && *link != id)
        link = &t.entries[*link].nextInChain;
    if (*link)
        *link = t.entries[id].nextInChain;
    MemFree(t.entries[id].text);
    t.entries[id] = Entry{nullptr, 0, 0, t.firstFree};
    t.firstFree = id;
}

const char* CNetStringTable::LookupString(RHXu32 id)
{
    return id && id < kMaxEntries ? T().entries[id].text : nullptr;
}

RHXu32 CNetStringTable::ReferenceCount(RHXu32 id)
{
    return id && id < kMaxEntries ? T().entries[id].refCount : 0;
}

void CNetStringTable::Clear()
{
    Table& t = T();
    for (Entry& e : t.entries)
        MemFree(e.text);
    t = Table{};
}
