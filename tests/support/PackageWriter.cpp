// Test package writer: lays out resource package indexes and numbered volumes from entries given in code.
#include "PackageWriter.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

#include "Common/StringUtil.h"
#include "Platform/ResPackFormat.h"
#include "Platform/ResourceManagerPath.h"
#include "TempDir.h"

void AppendU32(std::string& bytes, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PatchU32(std::string& bytes, std::size_t offset, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string PackageWriter::Compress(const std::string& bytes)
{
    uLongf length = compressBound(bytes.size());
    std::string out(length, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                 bytes.size()) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(length);
    return out;
}

void PackageWriter::Add(const std::string& path, const std::string& bytes, Storage storage, RHXu32 volume,
                        RHXu32 blockSize)
{
    m_pending.push_back(Pending{path, bytes, storage, volume, blockSize, false, 0, 0, 0, 0});
}

void PackageWriter::AddRawRecord(RHXu32 hash1, RHXu32 hash2, RHXu32 volume, RHXu32 headerOffset, RHXu32 size)
{
    m_pending.push_back(Pending{"", "", Storage::Stored, volume, 0, true, hash1, hash2, headerOffset, size});
}

void PackageWriter::Build()
{
    RHXu32 highest = 0;
    for (const Pending& p : m_pending)
        if (!p.raw)
            highest = std::max(highest, p.volume + 1);
    m_volumes.assign(highest, std::string());
    m_placed.clear();

    const RHXu32 recordSize = m_shortRecords ? ResPack::kShortRecordSize : ResPack::kLongRecordSize;
    std::string records;
    for (const Pending& p : m_pending)
    {
        Placed placed;
        placed.path = p.path;
        placed.volume = p.volume;
        placed.recordOffset = ResPack::kIndexHeaderSize + static_cast<RHXu32>(records.size());
        RHXu32 hash1 = p.hash1, hash2 = p.hash2, size = p.size, crc = 0;
        if (p.raw)
            placed.headerOffset = p.headerOffset;
        else
        {
            std::string& volume = m_volumes[p.volume];
            // A few bytes of padding so that entries never start at 0 of their volume.
            volume.append("pad!");
            placed.headerOffset = static_cast<RHXu32>(volume.size());
            size = static_cast<RHXu32>(p.bytes.size());
            std::string body;
            RHXu32 compressedSize = 0, method = ResPack::kMethodStored, blockSize = 0;
            if (p.storage == Storage::Stored)
                body = p.bytes;
            else if (size < ResPack::kSingleBlockLimit)
            {
                method = ResPack::kMethodZlib;
                body = Compress(p.bytes);
                compressedSize = static_cast<RHXu32>(body.size());
            }
            else
            {
                method = ResPack::kMethodZlib;
                blockSize = p.blockSize;
                const RHXu32 n = ResPack::BlockCount(size, blockSize);
                std::string blocks;
                std::string table;
                for (RHXu32 i = 0; i < n; ++i)
                {
                    AppendU32(table, static_cast<RHXu32>(blocks.size()));
                    const std::string block = Compress(p.bytes.substr(static_cast<std::size_t>(i) * blockSize, blockSize));
                    if (block.size() > ResPack::kMaxCompressedBlock)
                        throw std::runtime_error("test data does not compress into 8,192-byte blocks");
                    blocks += block;
                }
                AppendU32(table, static_cast<RHXu32>(blocks.size()));
                body = table + blocks;
            }
            AppendU32(volume, 0x11111111); // reserved
            AppendU32(volume, 0x22222222); // reserved
            AppendU32(volume, compressedSize);
            AppendU32(volume, size);
            AppendU32(volume, method);
            AppendU32(volume, blockSize);
            AppendU32(volume, 0);
            AppendU32(volume, 0);
            placed.dataStart = static_cast<RHXu32>(volume.size());
            volume += body;

            std::string key = p.path;
            NormalizeResourcePath(key.data());
            key.resize(std::char_traits<char>::length(key.c_str()));
            hash1 = HashString(key.c_str());
            hash2 = HashString31(key.c_str());
            crc = static_cast<RHXu32>(crc32(0, reinterpret_cast<const Bytef*>(p.bytes.data()), p.bytes.size()));
        }
        std::string record;
        AppendU32(record, hash1);
        AppendU32(record, hash2);
        AppendU32(record, p.volume);
        AppendU32(record, placed.headerOffset);
        AppendU32(record, size); // spare: the writer stores the size again
        AppendU32(record, size);
        AppendU32(record, 0);
        AppendU32(record, 0);
        AppendU32(record, crc);
        AppendU32(record, 0);
        record.resize(recordSize, '\x5A');
        records += record;
        m_placed.push_back(placed);
    }

    m_index.assign("ZEVFPACK");
    AppendU32(m_index, 0);
    AppendU32(m_index, 0);
    AppendU32(m_index, m_volumeCount == ~0u ? highest : m_volumeCount);
    AppendU32(m_index, ResPack::kIndexHeaderSize);
    AppendU32(m_index, static_cast<RHXu32>(m_pending.size()));
    AppendU32(m_index, m_shortRecords ? ResPack::kFlagShortRecords : 0);
    m_index += records;
}

void PackageWriter::WriteFiles(const TempDir& dir, const std::string& base) const
{
    dir.WriteFile(base + ".zevpi", m_index);
    for (std::size_t i = 0; i < m_volumes.size(); ++i)
        dir.WriteFile(base + std::to_string(i + 1) + ".zevpf", m_volumes[i]);
}
