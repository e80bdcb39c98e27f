// Reader of ZIP archive directories: the entries of a single-disk archive without a comment.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"

class CStream;

struct CZipDirectoryEntry
{
    const char* directory; // interned, "/"-separated; null for files at the top of the archive
    const char* fileName;  // interned
    RHXu32 localHeaderOffset;
    RHXu32 uncompressedSize;
    RHXu32 compressedSize;
    RHXu32 deflated; // 1 for deflate (method 8), 0 for stored (method 0)
};

// Names are interned in gStringTable, which must exist.
class CZipDirectory
{
  public:
    // Size of the end-of-central-directory record; it must be the archive's last bytes.
    static constexpr RHXu32 kEndRecordSize = 22;
    static constexpr RHXu32 kEndSignature = 0x06054B50u;
    static constexpr RHXu32 kCentralSignature = 0x02014B50u;
    static constexpr RHXu32 kLocalSignature = 0x04034B50u;
    static constexpr RHXu32 kLocalHeaderSize = 30;

    CZipDirectory() = default;
    ~CZipDirectory();
    CZipDirectory(const CZipDirectory&) = delete;
    CZipDirectory& operator=(const CZipDirectory&) = delete;

    // Replaces the list with the directory of the archive at path (read through a file stream).
    bool Open(const char* path);
    // Open again with the path of the last Open; false when there was none.
    bool Reopen();

    // Reads the directory of the archive that stream holds. Refuses archives with a comment and
    // archives spread over several disks; drops directory entries and entries of methods other
    // than stored and deflate. On success the stream is left after the central directory; on
    // failure it is back where it was and the list is empty.
    bool ReadDirectory(CStream& stream);
    // Reads the local file header at the stream's position into record (name, sizes, method, its
    // offset). On success the stream is left at the entry's data; on failure (a bad signature, a
    // short read, a method other than stored or deflate) back at the header and false.
    static bool ReadLocalHeader(CStream& stream, CZipDirectoryEntry& record);

    const CDynamicArray<CZipDirectoryEntry>& Entries() const { return m_entries; }

  private:
    char* m_path = nullptr;
    CDynamicArray<CZipDirectoryEntry> m_entries;
};
