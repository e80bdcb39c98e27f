// Resource package layout: the index header, entry records and volume file headers, parsed from bytes.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Every number of the package files is a little-endian u32.
inline RHXu32 ReadPackU32(const RHXu8* bytes)
{
    return static_cast<RHXu32>(bytes[0]) | (static_cast<RHXu32>(bytes[1]) << 8) |
           (static_cast<RHXu32>(bytes[2]) << 16) | (static_cast<RHXu32>(bytes[3]) << 24);
}

inline void WritePackU32(RHXu8* bytes, RHXu32 value)
{
    bytes[0] = static_cast<RHXu8>(value);
    bytes[1] = static_cast<RHXu8>(value >> 8);
    bytes[2] = static_cast<RHXu8>(value >> 16);
    bytes[3] = static_cast<RHXu8>(value >> 24);
}

// The second path hash of the file table: h = h * 31 + byte (bytes unsigned), modulo 2^32.
RHXu32 HashString31(const char* text);

namespace ResPack
{
constexpr RHXu32 kIndexHeaderSize = 32;
// Index records are 40 bytes when flag bit 0 is set, else 296 bytes whose first 40 are the same.
constexpr RHXu32 kShortRecordSize = 40;
constexpr RHXu32 kLongRecordSize = 296;
constexpr RHXu32 kFlagShortRecords = 1;
constexpr RHXu32 kFileHeaderSize = 32;

// Storage methods of a volume file header.
constexpr RHXu32 kMethodStored = 0;
constexpr RHXu32 kMethodZlib = 1;
// Compressed entries of at least this many bytes are a series of blocks; smaller ones one zlib stream.
constexpr RHXu32 kSingleBlockLimit = 0x3000;
// The format's limit for one compressed block (the readers' shared compressed-block buffer).
constexpr RHXu32 kMaxCompressedBlock = 8192;
// deflate expands at most 1032:1, so no valid 8,192-byte block holds more than this; larger block
// sizes in a header can only come from a damaged file.
constexpr RHXu32 kMaxBlockSize = kMaxCompressedBlock * 1032;

// Magic of the index file: "ZEVF" then "PACK".
constexpr char kMagic1[4] = {'Z', 'E', 'V', 'F'};
constexpr char kMagic2[4] = {'P', 'A', 'C', 'K'};

struct IndexHeader
{
    RHXu32 volumeCount = 0;
    RHXu32 directoryOffset = 0;
    RHXu32 entryCount = 0;
    RHXu32 flags = 0;

    RHXu32 RecordSize() const { return (flags & kFlagShortRecords) ? kShortRecordSize : kLongRecordSize; }
};

struct EntryRecord
{
    RHXu32 hash1 = 0;
    RHXu32 hash2 = 0;
    RHXu32 volumeIndex = 0; // 0-based: volume file number volumeIndex + 1
    RHXu32 headerOffset = 0;
    RHXu32 spare = 0; // kept with the entry, never interpreted
    RHXu32 size = 0;
    RHXu32 crc = 0;
};

struct FileHeader
{
    RHXu32 compressedSize = 0; // single-block zlib entries only
    RHXu32 size = 0;
    RHXu32 method = 0;
    RHXu32 blockSize = 0; // multi-block zlib entries only
};

// Parses the 32-byte index header; false when the magic differs.
bool ParseIndexHeader(const RHXu8* bytes, IndexHeader& header);
// Parses the first 40 bytes of an entry record.
void ParseEntryRecord(const RHXu8* bytes, EntryRecord& record);
// Parses a 32-byte volume file header.
void ParseFileHeader(const RHXu8* bytes, FileHeader& header);

// Number of blocks of a multi-block entry: (size - 1) / blockSize + 1. blockSize must not be 0.
inline RHXu32 BlockCount(RHXu32 size, RHXu32 blockSize)
{
    return (size - 1) / blockSize + 1;
}
} // namespace ResPack
