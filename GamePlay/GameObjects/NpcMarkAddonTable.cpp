// NpcMarkAddonTable: reads the head-mark addon ids.
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"

#include <string>

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
struct MarkRecord
{
    RHXu32 kind = 0;
    RHXu32 addonId = 0;
};

bool ReadMark(CDataTableReader& r, MarkRecord& record)
{
    return r.ReadU32(record.kind) && r.ReadU32(record.addonId);
}
} // namespace

NpcMarkAddonTable& NpcMarkAddonTable::Instance()
{
    static NpcMarkAddonTable table;
    return table;
}

bool NpcMarkAddonTable::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<MarkRecord> records;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kRecordSize, ReadMark, records, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (const MarkRecord& record : records)
        if (!m_addons.emplace(record.kind, record.addonId).second)
            Report(source,
                   ("the mark kind " + std::to_string(record.kind) + " is already in the table; the first record stays")
                       .c_str());
    return true;
}

RHXu32 NpcMarkAddonTable::Find(RHXu32 kind) const
{
    const auto found = m_addons.find(kind);
    return found == m_addons.end() ? 0 : found->second;
}

std::vector<RHXu32> NpcMarkAddonTable::AddonIds() const
{
    std::vector<RHXu32> ids;
    for (const auto& entry : m_addons)
        ids.push_back(entry.second);
    return ids;
}
