// Resource package layout: field-by-field parsing of the index header, records and file headers.
#include "Platform/ResPackFormat.h"

#include <cstring>

RHXu32 HashString31(const char* text)
{
    RHXu32 h = 0;
    for (const char* p = text; *p; ++p)
        h = h * 31u + static_cast<RHXu8>(*p);
    return h;
}

namespace ResPack
{
bool ParseIndexHeader(const RHXu8* bytes, IndexHeader& header)
{
    if (std::memcmp(bytes, kMagic1, 4) != 0 || std::memcmp(bytes + 4, kMagic2, 4) != 0)
        return false;
    header.volumeCount = ReadPackU32(bytes + 16);
    header.directoryOffset = ReadPackU32(bytes + 20);
    header.entryCount = ReadPackU32(bytes + 24);
    header.flags = ReadPackU32(bytes + 28);
    return true;
}

void ParseEntryRecord(const RHXu8* bytes, EntryRecord& record)
{
    record.hash1 = ReadPackU32(bytes + 0);
    record.hash2 = ReadPackU32(bytes + 4);
    record.volumeIndex = ReadPackU32(bytes + 8);
    record.headerOffset = ReadPackU32(bytes + 12);
    record.spare = ReadPackU32(bytes + 16);
    record.size = ReadPackU32(bytes + 20);
    record.crc = ReadPackU32(bytes + 32);
}

void ParseFileHeader(const RHXu8* bytes, FileHeader& header)
{
    header.compressedSize = ReadPackU32(bytes + 8);
    header.size = ReadPackU32(bytes + 12);
    header.method = ReadPackU32(bytes + 16);
    header.blockSize = ReadPackU32(bytes + 20);
}
} // namespace ResPack
