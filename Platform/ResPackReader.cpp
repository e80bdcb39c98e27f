// Readers of the file-system layer: loose files, and stored, zlib and block-zlib package entries.
#include "Platform/ResPackReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <zlib.h>

#include "Common/FilePath.h"

namespace NS_FileSystem
{
namespace
{
// Reads exactly n bytes at position of a volume, holding its lock; false when they are not all there.
bool ReadVolumeAt(FileReader& volume, RHXu32 position, void* buffer, RHXu32 n)
{
    std::lock_guard<std::mutex> guard(volume.Lock());
    if (position > volume.Size() || n > volume.Size() - position)
        return false;
    if (!volume.SeekTo(position))
        return false;
    return volume.Read(buffer, 1, n) == n;
}

// Decompresses one zlib stream into exactly expected bytes; anything else is damage.
bool Inflate(const RHXu8* source, RHXu32 sourceLength, RHXu8* target, RHXu32 expected)
{
    uLongf produced = expected;
    if (uncompress(target, &produced, source, sourceLength) != Z_OK)
        return false;
    return produced == expected;
}
} // namespace

bool FileReader::ComputeTarget(RHXi32 offset, RHXi32 origin, RHXu32 current, RHXu32& target) const
{
    RHXi64 t = 0;
    switch (origin)
    {
    case 0:
        t = offset;
        break;
    case 1:
        t = static_cast<RHXi64>(current) + offset;
        break;
    case 2:
        if (offset > 0)
            return false;
        t = static_cast<RHXi64>(m_size) + offset;
        break;
    default:
        return false;
    }
    if (t < 0 || t > static_cast<RHXi64>(m_size))
        return false;
    target = static_cast<RHXu32>(t);
    return true;
}

bool FileReader::Seek(RHXi32 offset, RHXi32 origin)
{
    RHXu32 target = 0;
    if (!ComputeTarget(offset, origin, Tell(), target))
        return false;
    m_position = target;
    return true;
}

bool FileReader::SeekTo(RHXu32 position)
{
    if (position > m_size)
        return false;
    m_position = position;
    return true;
}

RHXu32 FileReader::FitCount(RHXu32 elementSize, RHXu32 count) const
{
    if (elementSize == 0)
        return 0;
    const RHXu64 left = m_size - Tell();
    if (static_cast<RHXu64>(elementSize) * count > left)
        count = static_cast<RHXu32>(left / elementSize);
    return count;
}

NFileReader* NFileReader::Open(const char* path)
{
    std::FILE* file = std::fopen(ResolveFilePath(path).c_str(), "rb");
    if (!file)
        return nullptr;
    if (fseeko(file, 0, SEEK_END) != 0)
    {
        std::fclose(file);
        return nullptr;
    }
    const off_t length = ftello(file);
    if (length < 0)
    {
        std::fclose(file);
        return nullptr;
    }
    auto* reader = new NFileReader(file);
    // Positions are 32-bit; a longer file is read as its first 4 GB.
    reader->m_size = static_cast<RHXu32>(std::min<RHXu64>(static_cast<RHXu64>(length),
                                                          std::numeric_limits<RHXu32>::max()));
    return reader;
}

NFileReader::~NFileReader()
{
    std::fclose(m_file);
}

RHXu32 NFileReader::Read(void* buffer, RHXu32 elementSize, RHXu32 count)
{
    count = FitCount(elementSize, count);
    if (count == 0)
        return 0;
    if (fseeko(m_file, static_cast<off_t>(m_position), SEEK_SET) != 0)
    {
        m_error = true;
        return 0;
    }
    const std::size_t read = std::fread(buffer, elementSize, count, m_file);
    if (read < count)
        m_error = true; // the file shrank or the disk failed
    m_position += static_cast<RHXu32>(read) * elementSize;
    return static_cast<RHXu32>(read);
}

PFileReader::PFileReader(const SharedPtr& volume, RHXu32 start, RHXu32 size) : m_volume(volume), m_start(start)
{
    m_size = size;
}

PFileReader* PFileReader::Create(const SharedPtr& volume, RHXu32 start, RHXu32 size)
{
    if (!volume || start > volume->Size() || size > volume->Size() - start)
        return nullptr;
    return new PFileReader(volume, start, size);
}

RHXu32 PFileReader::Read(void* buffer, RHXu32 elementSize, RHXu32 count)
{
    count = FitCount(elementSize, count);
    if (count == 0)
        return 0;
    FileReader& volume = *m_volume.Get();
    std::lock_guard<std::mutex> guard(volume.Lock());
    if (!volume.SeekTo(m_start + m_position))
    {
        m_error = true;
        return 0;
    }
    const RHXu32 read = volume.Read(buffer, elementSize, count);
    if (read < count)
        m_error = true;
    m_position += read * elementSize;
    return read;
}

PZipSReader* PZipSReader::Create(const SharedPtr& volume, RHXu32 dataStart, RHXu32 compressedSize, RHXu32 size)
{
    if (!volume || dataStart > volume->Size() || compressedSize > volume->Size() - dataStart)
        return nullptr;
    std::vector<RHXu8> compressed(compressedSize);
    if (!ReadVolumeAt(*volume.Get(), dataStart, compressed.data(), compressedSize))
        return nullptr;
    auto* reader = new PZipSReader();
    reader->m_data.resize(size);
    reader->m_size = size;
    if (size > 0 && !Inflate(compressed.data(), compressedSize, reader->m_data.data(), size))
    {
        delete reader;
        return nullptr;
    }
    return reader;
}

RHXu32 PZipSReader::Read(void* buffer, RHXu32 elementSize, RHXu32 count)
{
    count = FitCount(elementSize, count);
    if (count == 0)
        return 0;
    const RHXu32 bytes = count * elementSize;
    std::memcpy(buffer, m_data.data() + m_position, bytes);
    m_position += bytes;
    return count;
}

PZipMReader* PZipMReader::Create(const SharedPtr& volume, RHXu32 dataStart, RHXu32 size, RHXu32 blockSize)
{
    if (!volume || blockSize == 0 || blockSize > ResPack::kMaxBlockSize || size == 0)
        return nullptr;
    const RHXu32 blockCount = ResPack::BlockCount(size, blockSize);
    const RHXu64 tableBytes = (static_cast<RHXu64>(blockCount) + 1) * 4;
    const RHXu32 volumeSize = volume->Size();
    if (dataStart > volumeSize || tableBytes > volumeSize - dataStart)
        return nullptr;

    std::vector<RHXu8> table(static_cast<std::size_t>(tableBytes));
    if (!ReadVolumeAt(*volume.Get(), dataStart, table.data(), static_cast<RHXu32>(tableBytes)))
        return nullptr;
    const RHXu32 base = dataStart + static_cast<RHXu32>(tableBytes);

    auto* reader = new PZipMReader();
    reader->m_volume = volume;
    reader->m_size = size;
    reader->m_blockSize = blockSize;
    reader->m_blockCount = blockCount;
    reader->m_offsets.resize(blockCount + 1);
    for (RHXu32 i = 0; i <= blockCount; ++i)
    {
        const RHXu64 absolute = static_cast<RHXu64>(base) + ReadPackU32(table.data() + 4 * i);
        const bool pastVolume = absolute > volumeSize;
        const bool badStep = i > 0 && (absolute <= reader->m_offsets[i - 1] ||
                                       absolute - reader->m_offsets[i - 1] > ResPack::kMaxCompressedBlock);
        if (pastVolume || badStep)
        {
            delete reader;
            return nullptr;
        }
        reader->m_offsets[i] = static_cast<RHXu32>(absolute);
    }
    reader->m_block.resize(std::min(blockSize, size));
    if (!reader->FetchBlock(0))
    {
        delete reader;
        return nullptr;
    }
    return reader;
}

RHXu32 PZipMReader::BlockLength(RHXu32 block) const
{
    return block + 1 < m_blockCount ? m_blockSize : m_size - block * m_blockSize;
}

bool PZipMReader::InflateBlock(RHXu32 block, RHXu8* target)
{
    // One compressed-block buffer per thread: filled and consumed within this fetch.
    thread_local RHXu8 compressed[ResPack::kMaxCompressedBlock];
    const RHXu32 length = m_offsets[block + 1] - m_offsets[block];
    ++m_fetchCount;
    if (!ReadVolumeAt(*m_volume.Get(), m_offsets[block], compressed, length) ||
        !Inflate(compressed, length, target, BlockLength(block)))
    {
        m_error = true;
        return false;
    }
    return true;
}

bool PZipMReader::FetchBlock(RHXu32 block)
{
    m_loadedBlock = -1;
    if (!InflateBlock(block, m_block.data()))
        return false;
    m_loadedBlock = block;
    return true;
}

RHXu32 PZipMReader::Read(void* buffer, RHXu32 elementSize, RHXu32 count)
{
    count = FitCount(elementSize, count);
    if (count == 0)
        return 0;
    const RHXu32 want = count * elementSize;
    auto* out = static_cast<RHXu8*>(buffer);
    RHXu32 copied = 0;
    while (copied < want)
    {
        const RHXu32 block = m_position / m_blockSize;
        const RHXu32 inBlock = m_position - block * m_blockSize;
        const RHXu32 blockLength = BlockLength(block);
        if (m_loadedBlock != static_cast<RHXi64>(block) && inBlock == 0 && want - copied >= blockLength)
        {
            // A whole block wanted: decompress it straight into the caller's buffer.
            if (!InflateBlock(block, out + copied))
                break;
            copied += blockLength;
            m_position += blockLength;
            continue;
        }
        if (m_loadedBlock != static_cast<RHXi64>(block) && !FetchBlock(block))
            break;
        const RHXu32 n = std::min(want - copied, blockLength - inBlock);
        std::memcpy(out + copied, m_block.data() + inBlock, n);
        copied += n;
        m_position += n;
    }
    return copied / elementSize;
}

SharedPtr OpenPackageEntry(const SharedPtr& volume, RHXu32 headerOffset)
{
    if (!volume)
        return SharedPtr();
    RHXu8 bytes[ResPack::kFileHeaderSize];
    RHXu32 dataStart = 0;
    {
        FileReader& v = *volume.Get();
        std::lock_guard<std::mutex> guard(v.Lock());
        if (headerOffset > v.Size() || ResPack::kFileHeaderSize > v.Size() - headerOffset ||
            !v.SeekTo(headerOffset) || v.Read(bytes, ResPack::kFileHeaderSize, 1) != 1)
            return SharedPtr();
        dataStart = v.Tell();
    }
    ResPack::FileHeader header;
    ResPack::ParseFileHeader(bytes, header);
    FileReader* reader = nullptr;
    if (header.method == ResPack::kMethodStored)
        reader = PFileReader::Create(volume, dataStart, header.size);
    else if (header.method == ResPack::kMethodZlib && header.size < ResPack::kSingleBlockLimit)
        reader = PZipSReader::Create(volume, dataStart, header.compressedSize, header.size);
    else if (header.method == ResPack::kMethodZlib)
        reader = PZipMReader::Create(volume, dataStart, header.size, header.blockSize);
    return SharedPtr(reader);
}
} // namespace NS_FileSystem
