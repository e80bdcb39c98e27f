// Readers of the file-system layer: a loose disk file, and stored, zlib and block-zlib package entries.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "Common/Types.h"
#include "Platform/ResPackFormat.h"

namespace NS_FileSystem
{
// A random-access byte source. Readers are used from the main thread; a volume reader shared by
// many entries is guarded by its own lock, which every borrower holds across its seek-then-read.
class FileReader
{
  public:
    FileReader() = default;
    virtual ~FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Copies up to count whole elements (fewer when the data ends first) and returns how many were
    // copied; the position advances by the bytes copied.
    virtual RHXu32 Read(void* buffer, RHXu32 elementSize, RHXu32 count) = 0;
    // origin 0 from the start, 1 from the position, 2 from the end. False (position unchanged)
    // when the target lies outside 0..size or the origin is unknown.
    virtual bool Seek(RHXi32 offset, RHXi32 origin);
    virtual RHXu32 Tell() const { return m_position; }
    virtual RHXu32 Size() const { return m_size; }
    // Moves to an absolute position (volumes may be larger than an i32 reaches); false beyond the size.
    bool SeekTo(RHXu32 position);

    // True once a read met damaged or unreadable data (a disk error, a zlib error, a block that
    // decompressed to the wrong length). The bytes of such a read are never delivered as data.
    bool HasError() const { return m_error; }

    std::mutex& Lock() { return m_lock; }

  protected:
    // Shared seek rule: the new position for (offset, origin) against base and size, or false.
    bool ComputeTarget(RHXi32 offset, RHXi32 origin, RHXu32 current, RHXu32& target) const;
    // Cuts count so that count * elementSize bytes fit in what is left; 0 when none does.
    RHXu32 FitCount(RHXu32 elementSize, RHXu32 count) const;

    RHXu32 m_position = 0;
    RHXu32 m_size = 0;
    bool m_error = false;

  private:
    std::mutex m_lock;
};

// Holder of one reader, shared by copying; the last holder deletes the reader.
class SharedPtr
{
  public:
    SharedPtr() = default;
    explicit SharedPtr(FileReader* reader) : m_reader(reader) {}

    FileReader* Get() const { return m_reader.get(); }
    FileReader* operator->() const { return m_reader.get(); }
    explicit operator bool() const { return m_reader != nullptr; }
    void Reset() { m_reader.reset(); }
    long UseCount() const { return m_reader.use_count(); }

  private:
    std::shared_ptr<FileReader> m_reader;
};

// A loose disk file read as raw bytes through buffered input.
class NFileReader : public FileReader
{
  public:
    // Opens the path read-only ("\" or "/", any letter case). Null when it cannot be opened.
    static NFileReader* Open(const char* path);
    ~NFileReader() override;

    RHXu32 Read(void* buffer, RHXu32 elementSize, RHXu32 count) override;

  private:
    explicit NFileReader(std::FILE* file) : m_file(file) {}
    std::FILE* m_file;
};

// A stored range of a volume.
class PFileReader : public virtual FileReader
{
  public:
    // Null when the range does not lie inside the volume.
    static PFileReader* Create(const SharedPtr& volume, RHXu32 start, RHXu32 size);
    RHXu32 Read(void* buffer, RHXu32 elementSize, RHXu32 count) override;

  private:
    PFileReader(const SharedPtr& volume, RHXu32 start, RHXu32 size);
    SharedPtr m_volume;
    RHXu32 m_start;
};

// An entry compressed as one zlib stream, decompressed whole when it is opened.
class PZipSReader : public FileReader
{
  public:
    // Null when the compressed bytes lie outside the volume or do not decompress to exactly size bytes.
    static PZipSReader* Create(const SharedPtr& volume, RHXu32 dataStart, RHXu32 compressedSize, RHXu32 size);
    RHXu32 Read(void* buffer, RHXu32 elementSize, RHXu32 count) override;

  private:
    PZipSReader() = default;
    std::vector<RHXu8> m_data;
};

// An entry compressed as a series of zlib blocks behind an offset table; one block is held
// decompressed at a time, so a seek costs at most one block.
class PZipMReader : public FileReader
{
  public:
    // Null when the block size is 0 or impossible, when the offset table decreases, runs past the
    // volume or gives a block larger than the compressed-block limit, or when the first block is damaged.
    static PZipMReader* Create(const SharedPtr& volume, RHXu32 dataStart, RHXu32 size, RHXu32 blockSize);

    // Seeking only moves the position: the block under it is fetched by the first read there, so a
    // seek costs at most one block and a seek to the end, or within the loaded block, costs none.
    RHXu32 Read(void* buffer, RHXu32 elementSize, RHXu32 count) override;

    // Blocks decompressed so far (for measurements and tests).
    RHXu32 BlockFetchCount() const { return m_fetchCount; }

  private:
    PZipMReader() = default;
    // Decompresses block i into target (BlockLength bytes); false (and the error flag) when it is damaged.
    bool InflateBlock(RHXu32 block, RHXu8* target);
    // Decompresses block i into the block buffer.
    bool FetchBlock(RHXu32 block);
    RHXu32 BlockLength(RHXu32 block) const;

    SharedPtr m_volume;
    RHXu32 m_blockSize = 0;
    RHXu32 m_blockCount = 0;
    std::vector<RHXu32> m_offsets; // blockCount + 1 absolute volume positions
    std::vector<RHXu8> m_block;
    RHXi64 m_loadedBlock = -1;
    RHXu32 m_fetchCount = 0;
};

// Opens the reader of one package entry whose 32-byte file header lies at headerOffset of the
// volume. Empty for an unknown method, a header outside the volume or damaged data.
SharedPtr OpenPackageEntry(const SharedPtr& volume, RHXu32 headerOffset);
} // namespace NS_FileSystem
