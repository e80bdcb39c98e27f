// CRankListCache: the pages of the server's two ranking lists, as the ranking window shows them.
#pragma once

#include "Common/Types.h"

class CMessageReader;

// One ranked character.
struct RankEntry
{
    static constexpr RHXi32 kNameSize = 20;

    RHXi32 id;
    // 0 marks an empty slot.
    RHXi32 value;
    // Zero-terminated, at most 19 characters.
    char playerName[kNameSize];
    // The character's legion, the same.
    char factionName[kNameSize];
};

// Two lists (types 0 and 1) of 510 slots each; page p (1-50) holds slots 10(p - 1) to
// 10(p - 1) + 9, and the last ten slots are never filled. A page arrives in a server notice's
// blob: a compressed flag (1 byte), the payload length L (signed 32-bit), and L payload bytes,
// zlib-compressed when the flag is set. The payload, decompressed, holds the entry count (signed
// 32-bit; above 10 counts as 10) and per entry the id, the value (4 bytes each) and the player's
// and the legion's names (each a 16-bit length and its bytes). All little-endian.
class CRankListCache
{
  public:
    static constexpr RHXi32 kLists = 2;
    static constexpr RHXi32 kSlots = 510;
    static constexpr RHXi32 kPageEntries = 10;
    static constexpr RHXi32 kPages = 50;
    // What a payload may take, compressed or not (a full page is 504 bytes).
    static constexpr RHXi32 kMaxPayload = 570;

    CRankListCache() { Clear(); }

    // Stores the page read from the reader (the blob of a rank-list notice) after emptying the
    // page's slots, so that a shorter page leaves nothing stale. A list or page out of range
    // changes nothing. At most 570 payload bytes are kept, but the reader always moves past all
    // L; a negative L, one beyond the blob, or a payload that does not decompress leaves the page
    // empty. Entries read whole before the payload ends stay.
    void SetPage(CMessageReader& reader, RHXi32 list, RHXi32 page);
    // Empties the ten slots of a page (nothing for a list or page out of range).
    void ClearPage(RHXi32 list, RHXi32 page);
    // Empties both lists.
    void Clear();

    // The entry of a list type (0, 1) at a 0-based rank (0-509); null outside.
    const RankEntry* GetEntry(RHXi32 type, RHXi32 rank) const;
    // Its names (empty outside) and value (0 outside).
    const char* GetPlayerName(RHXi32 type, RHXi32 rank) const;
    const char* GetLegionName(RHXi32 type, RHXi32 rank) const;
    RHXi32 GetValue(RHXi32 type, RHXi32 rank) const;

  private:
    static bool IsPage(RHXi32 list, RHXi32 page);
    static bool ReadEntry(CMessageReader& payload, RankEntry& entry);

    RankEntry m_entries[kLists][kSlots];
};

// The client's one cache.
extern CRankListCache g_RankLists;
