// Colour table of palettised bitmaps: 256 entries of R, G, B, A and a kind word.
#pragma once

#include "Common/Types.h"

class CStream;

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

    // Stream form (inside ".dbm" and ".bm8" files): u32 1, u32 kind, the 1024 entry bytes. The read
    // skips the first word whatever it holds; the read is true when the stream status is OK afterwards, the write when every write succeeded.
    bool read(CStream& stream);
    bool write(CStream& stream) const;

    // RIFF palette file: "RIFF", size, "PAL ", "data", chunk size, version and count, 256 entries
    // (a bare "PAL " header is read too). Reading clears every entry's fourth byte and the kind.
    bool readRIFF(CStream& stream);
    bool writeRIFF(CStream& stream) const;

    // RIFF palette file by path: load reads it through the resource manager, save writes a disk
    // file through it (only where the program may write). False when either is not possible.
    bool load(const char* path);
    bool save(const char* path) const;

    // 0: the table has no meaningful alpha (uploaded as RGB); any other value: the entries carry alpha.
    RHXu32 m_kind = 0;
    RHXu8 m_entries[kEntryCount][kEntryBytes];
};
