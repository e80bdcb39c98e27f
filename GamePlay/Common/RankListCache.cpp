// CRankListCache: reading a rank-list page and the entry access.
#include "GamePlay/Common/RankListCache.h"

#include <zlib.h>

#include <cstring>

#include "Network/MessageReader.h"

CRankListCache g_RankLists;

bool CRankListCache::IsPage(RHXi32 list, RHXi32 page)
{
    return list >= 0 && list < kLists && page >= 1 && page <= kPages;
}

void CRankListCache::ClearPage(RHXi32 list, RHXi32 page)
{
    if (IsPage(list, page))
        std::memset(&m_entries[list][(page - 1) * kPageEntries], 0, sizeof(RankEntry) * kPageEntries);
}

void CRankListCache::Clear()
{
    std::memset(m_entries, 0, sizeof(m_entries));
}

bool CRankListCache::ReadEntry(CMessageReader& payload, RankEntry& entry)
{
    RHXu32 id = 0;
    RHXu32 value = 0;
    payload.ReadU32(id);
    payload.ReadU32(value);
    payload.ReadString(entry.playerName, RankEntry::kNameSize);
    payload.ReadString(entry.factionName, RankEntry::kNameSize);
    entry.id = static_cast<RHXi32>(id);
    entry.value = static_cast<RHXi32>(value);
    return !payload.Failed();
}

void CRankListCache::SetPage(CMessageReader& reader, RHXi32 list, RHXi32 page)
{
    if (!IsPage(list, page))
        return;
    ClearPage(list, page);

    RHXu8 compressed = 0;
    RHXu32 rawLength = 0;
    reader.ReadU8(compressed);
    reader.ReadU32(rawLength);
    const auto length = static_cast<RHXi32>(rawLength);
    if (reader.Failed() || length < 0 || static_cast<RHXu32>(length) > reader.Remaining())
        return;
    RHXu8 stored[kMaxPayload];
    const RHXi32 kept = length < kMaxPayload ? length : kMaxPayload;
    reader.ReadBytes(stored, kept);
    reader.Skip(length - kept);

    RHXu8 inflated[kMaxPayload];
    const RHXu8* payloadBytes = stored;
    uLongf payloadLength = static_cast<uLongf>(kept);
    if (compressed)
    {
        payloadLength = sizeof(inflated);
        if (uncompress(inflated, &payloadLength, stored, static_cast<uLong>(kept)) != Z_OK)
            return;
        payloadBytes = inflated;
    }

    CMessageReader payload(payloadBytes, payloadBytes + payloadLength);
    RHXu32 rawCount = 0;
    payload.ReadU32(rawCount);
    const auto count = static_cast<RHXi32>(rawCount);
    RankEntry* const slots = &m_entries[list][(page - 1) * kPageEntries];
    for (RHXi32 i = 0; i < count && i < kPageEntries; ++i)
    {
        RankEntry entry{};
        if (!ReadEntry(payload, entry))
            break;
        slots[i] = entry;
    }
}

const RankEntry* CRankListCache::GetEntry(RHXi32 type, RHXi32 rank) const
{
    if (type < 0 || type >= kLists || rank < 0 || rank >= kSlots)
        return nullptr;
    return &m_entries[type][rank];
}

const char* CRankListCache::GetPlayerName(RHXi32 type, RHXi32 rank) const
{
    const RankEntry* const entry = GetEntry(type, rank);
    return entry ? entry->playerName : "";
}

const char* CRankListCache::GetLegionName(RHXi32 type, RHXi32 rank) const
{
    const RankEntry* const entry = GetEntry(type, rank);
    return entry ? entry->factionName : "";
}

RHXi32 CRankListCache::GetValue(RHXi32 type, RHXi32 rank) const
{
    const RankEntry* const entry = GetEntry(type, rank);
    return entry ? entry->value : 0;
}
