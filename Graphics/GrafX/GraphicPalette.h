// Colour table of palettised bitmaps: 256 entries of R, G, B, A and a kind word.
#pragma once

#include "Common/Types.h"

class CGraphicPalette
{
  public:
    static constexpr RHXu32 kEntryCount = 256;
    static constexpr RHXu32 kEntryBytes = 4;

    CGraphicPalette() = default;
    virtual ~CGraphicPalette() = default;

    // Address of entry index (0..255): bytes R, G, B, A. Indexes above 255 wrap into the table.
    RHXu8* getEntry(RHXu32 index) { return m_entries[index & (kEntryCount - 1)]; }
    const RHXu8* getEntry(RHXu32 index) const { return m_entries[index & (kEntryCount - 1)]; }

    // 0: the table has no meaningful alpha (uploaded as RGB); any other value: the entries carry alpha.
    RHXu32 m_kind = 0;
    RHXu8 m_entries[kEntryCount][kEntryBytes];
};
