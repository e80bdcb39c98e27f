// The status table: the records of "Data/Status.dat" and the derived record 99998.
#include "GamePlay/Common/StatusRepository.h"

#include <algorithm>
#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "Platform/ConsoleOutput.h"

StatusRepository g_StatusData;

void StatusData::SetI32(std::size_t at, RHXi32 value)
{
    const auto bits = static_cast<RHXu32>(value);
    for (std::size_t i = 0; i < 4; ++i)
        Bytes[at + i] = static_cast<RHXu8>(bits >> (8 * i));
}

namespace
{
RHXu32 HeaderU32(const RHXu8* data, std::size_t at)
{
    return static_cast<RHXu32>(data[at]) | (static_cast<RHXu32>(data[at + 1]) << 8) |
           (static_cast<RHXu32>(data[at + 2]) << 16) | (static_cast<RHXu32>(data[at + 3]) << 24);
}

// The record 99998 made from its source: the stat modifiers of the bonus status at fixed amounts.
StatusData MakeDerived(const StatusData& source)
{
    StatusData derived = source;
    derived.SetI32(32, StatusRepository::kDerivedId);
    derived.Bytes[46] = 1;
    for (const std::size_t percentFlag : {136, 144, 152, 240, 248, 264, 272})
        derived.Bytes[percentFlag] = 0;
    for (const std::size_t value : {140, 148, 244, 252, 268, 276})
        derived.SetI32(value, 10000);
    derived.SetI32(156, 20000);
    derived.SetI32(464, 0x20000);
    derived.SetI32(712, 10000000);
    derived.SetI32(772, 100);
    return derived;
}
} // namespace

bool StatusRepository::Load(const char* path)
{
    return g_StatusData.LoadFile(path);
}

void StatusRepository::Clear()
{
    m_index.clear();
    m_records.clear();
}

bool StatusRepository::LoadFile(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Clear();
        Con::warn("StatusRepository: cannot open %s.", path ? path : "(none)");
        return false;
    }
    return LoadBytes(bytes.data(), bytes.size(), path);
}

bool StatusRepository::LoadBytes(const RHXu8* data, std::size_t size, const char* source)
{
    Clear();
    source = source ? source : "(memory)";
    if (!data || size < kHeaderSize)
    {
        Con::warn("StatusRepository: %s is shorter than its header; no status is read.", source);
        return false;
    }
    const RHXu32 version = HeaderU32(data, 8);
    if (version != kVersion)
    {
        Con::warn("StatusRepository: %s has version 0x%x, not 0x%x; no status is read.", source, version, kVersion);
        return false;
    }
    const RHXu32 count = HeaderU32(data, 12);
    const std::size_t read = std::min<std::size_t>(count, (size - kHeaderSize) / StatusData::kRecordSize);
    if (read < count)
        Con::warn("StatusRepository: %s holds %u of its %u records; the rest are missing.", source,
                  static_cast<RHXu32>(read), count);
    if (read == 0)
        return true;
    // One block for the file's records and the derived one: the index points into it.
    m_records.resize(read + 1);
    std::size_t sourceIndex = 0;
    for (std::size_t i = 0; i < read; ++i)
    {
        StatusData& record = m_records[i];
        std::memcpy(record.Bytes.data(), data + kHeaderSize + i * StatusData::kRecordSize, StatusData::kRecordSize);
        record.Bytes[StatusData::kNameAt + StatusData::kNameSize - 1] = 0;
        record.Bytes[StatusData::kDescriptionAt + StatusData::kDescriptionSize - 1] = 0;
        if (record.Id() == kSourceId)
            sourceIndex = i; // the last such record
    }
    m_records[read] = MakeDerived(m_records[sourceIndex]);
    m_index.reserve(read + 1);
    for (const StatusData& record : m_records)
        m_index.emplace(record.Id(), &record); // an id already present keeps its first record
    return true;
}
