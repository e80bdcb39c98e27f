// Test package writer: builds resource package indexes and volumes in memory (damage is patched in by tests).
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

class TempDir;

class PackageWriter
{
  public:
    enum class Storage
    {
        Stored,    // method 0: the bytes as they are
        Compressed // method 1: one zlib stream below 12,288 bytes, else blocks of blockSize
    };

    // Where one entry landed, so that tests can damage it.
    struct Placed
    {
        std::string path;
        RHXu32 volume = 0;       // 0-based volume index
        RHXu32 headerOffset = 0; // of the 32-byte file header in its volume
        RHXu32 dataStart = 0;    // first byte after the file header
        RHXu32 recordOffset = 0; // of its record in the index
    };

    // Adds an entry under a path as data and scripts write it (keyed like the file table).
    // blockSize is the uncompressed bytes per block of a multi-block entry.
    void Add(const std::string& path, const std::string& bytes, Storage storage, RHXu32 volume = 0,
             RHXu32 blockSize = 8192);
    // Adds a record whose fields are given as they are (for records that no writer would make).
    void AddRawRecord(RHXu32 hash1, RHXu32 hash2, RHXu32 volume, RHXu32 headerOffset, RHXu32 size);

    // Flag bit 0: 40-byte records (default); clear, 296-byte records.
    void SetShortRecords(bool shortRecords) { m_shortRecords = shortRecords; }
    // Volume count written in the header; by default one more than the highest volume index used.
    void SetVolumeCount(RHXu32 count) { m_volumeCount = count; }

    // Lays out the volumes and the index. Valid after Build: Index(), Volume(i), Entries().
    void Build();
    const std::string& Index() const { return m_index; }
    std::string& Index() { return m_index; }
    std::string& Volume(RHXu32 i) { return m_volumes.at(i); }
    RHXu32 VolumeFileCount() const { return static_cast<RHXu32>(m_volumes.size()); }
    const std::vector<Placed>& Entries() const { return m_placed; }

    // Writes <base>.zevpi and <base>1.zevpf, <base>2.zevpf ... under the folder (base e.g. "Packs/ResPack").
    void WriteFiles(const TempDir& dir, const std::string& base) const;

    // zlib's compress of the bytes (one RFC 1950 stream).
    static std::string Compress(const std::string& bytes);

  private:
    struct Pending
    {
        std::string path;
        std::string bytes;
        Storage storage;
        RHXu32 volume;
        RHXu32 blockSize;
        bool raw;
        RHXu32 hash1, hash2, headerOffset, size;
    };

    std::vector<Pending> m_pending;
    bool m_shortRecords = true;
    RHXu32 m_volumeCount = ~0u;
    std::string m_index;
    std::vector<std::string> m_volumes;
    std::vector<Placed> m_placed;
};

// Appends a little-endian u32.
void AppendU32(std::string& bytes, RHXu32 value);
// Overwrites a little-endian u32 at offset.
void PatchU32(std::string& bytes, std::size_t offset, RHXu32 value);
