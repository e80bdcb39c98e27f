// CNetStringTable: ids by text through hash buckets, a free list, a used list and text blocks.
#include "Network/NetStringTable.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Common/Memory.h"
#include "Common/StringUtil.h"

CNetStringTable* gNetStringTable = nullptr;

namespace
{
CNetStringTable::IdTakenHandler gIdTaken = nullptr;
}

void CNetStringTable::SetIdTakenHandler(IdTakenHandler handler)
{
    gIdTaken = handler;
}

CNetStringTable::CNetStringTable()
{
    for (RHXu32 id = 1; id < kMaxEntries; ++id)
        m_entries[id].next = static_cast<RHXu16>(id + 1 < kMaxEntries ? id + 1 : 0);
}

CNetStringTable::~CNetStringTable()
{
    while (m_block)
    {
        char* previous;
        std::memcpy(&previous, m_block, sizeof previous);
        std::free(m_block);
        m_block = previous;
    }
}

RHXu32 CNetStringTable::BucketOf(const char* text)
{
    // Case-insensitive, so texts differing in case share a bucket; the compare inside is exact.
    RHXu32 hash = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        hash = (hash << 5) + hash + static_cast<RHXu32>(std::tolower(*p));
    return hash % kBuckets;
}

const char* CNetStringTable::CopyText(const char* text)
{
    const RHXu32 length = static_cast<RHXu32>(std::strlen(text)) + 1;
    if (!m_block || m_blockUsed + length > m_blockSize)
    {
        // A text longer than a block gets a block of its own size.
        const RHXu32 size = static_cast<RHXu32>(sizeof(char*)) + (length > kBlockSize ? length : kBlockSize);
        char* block = static_cast<char*>(std::malloc(size));
        std::memcpy(block, &m_block, sizeof m_block);
        m_block = block;
        m_blockUsed = sizeof(char*);
        m_blockSize = size;
    }
    char* copy = m_block + m_blockUsed;
    std::memcpy(copy, text, length);
    m_blockUsed += length;
    return copy;
}

RHXu32 CNetStringTable::AddString(const char* text)
{
    if (!text)
        text = "";
    const RHXu32 bucket = BucketOf(text);
    for (RHXu16 id = m_buckets[bucket]; id; id = m_entries[id].next)
        if (std::strcmp(m_entries[id].text, text) == 0)
        {
            ++m_entries[id].refCount;
            return id;
        }
    const RHXu16 id = m_freeHead;
    if (!id)
        return 0;
    Entry& entry = m_entries[id];
    m_freeHead = entry.next;
    entry.refCount = 1;
    entry.text = CopyText(text);
    entry.next = m_buckets[bucket];
    m_buckets[bucket] = id;
    entry.prevUsed = 0;
    entry.nextUsed = m_firstUsed;
    if (m_firstUsed)
        m_entries[m_firstUsed].prevUsed = id;
    m_firstUsed = id;
    if (gIdTaken)
        gIdTaken(id);
    return id;
}

void CNetStringTable::AddRef(RHXu32 id)
{
    if (id && id < kMaxEntries && m_entries[id].refCount)
        ++m_entries[id].refCount;
}

void CNetStringTable::Release(RHXu32 id)
{
    if (!id || id >= kMaxEntries || !m_entries[id].refCount)
        return;
    Entry& entry = m_entries[id];
    if (--entry.refCount)
        return;
    if (entry.prevUsed)
        m_entries[entry.prevUsed].nextUsed = entry.nextUsed;
    else
        m_firstUsed = entry.nextUsed;
    if (entry.nextUsed)
        m_entries[entry.nextUsed].prevUsed = entry.prevUsed;
    RHXu16* link = &m_buckets[BucketOf(entry.text)];
    while (*link && *link != id)
        link = &m_entries[*link].next;
    if (*link)
        *link = entry.next;
    entry = Entry{};
    entry.next = m_freeHead;
    m_freeHead = static_cast<RHXu16>(id);
}

const char* CNetStringTable::GetString(RHXu32 id) const
{
    return id && id < kMaxEntries && m_entries[id].refCount ? m_entries[id].text : nullptr;
}

RHXu32 CNetStringTable::GetRefCount(RHXu32 id) const
{
    return id && id < kMaxEntries ? m_entries[id].refCount : 0;
}

void CNetStringTable::ExpandTaggedString(RHXu32 id, char* buffer, RHXu32 size, RHXi32 argc,
                                         const char* const* argv) const
{
    if (!buffer || size == 0)
        return;
    RHXu32 out = 0;
    const auto put = [&](char c) {
        if (out + 1 < size)
            buffer[out++] = c;
    };
    const auto putText = [&](const char* text) {
        for (; text && *text; ++text)
            put(*text);
    };
    put('\1');
    char number[16];
    FormatString(number, sizeof number, "%u ", id);
    putText(number);
    const char* text = GetString(id);
    if (!text)
        text = kMissingText;
    for (; *text; ++text)
    {
        if (*text != '%')
        {
            put(*text);
            continue;
        }
        const char next = text[1];
        if (!next)
            break;
        ++text;
        if (next >= '1' && next <= '9')
        {
            const RHXi32 n = next - '0';
            if (n > argc || !argv)
                continue;
            const char* argument = argv[n - 1];
            if (argument && argument[0] == '\1')
            {
                const char* space = std::strchr(argument, ' ');
                argument = space ? space + 1 : "";
            }
            putText(argument);
        }
        else
            put(next);
    }
    buffer[out] = '\0';
}

CNetStringTable* CNetStringTable::Create()
{
    if (!gNetStringTable)
    {
        gNetStringTable = new CNetStringTable;
        NetStrings::Register(gNetStringTable);
    }
    return gNetStringTable;
}

void CNetStringTable::Destroy()
{
    if (NetStrings::Registered() == gNetStringTable)
        NetStrings::Register(nullptr);
    delete gNetStringTable;
    gNetStringTable = nullptr;
}
