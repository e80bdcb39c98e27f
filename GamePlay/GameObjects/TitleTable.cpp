// CTitleTable: reads the title names.
#include "GamePlay/GameObjects/TitleTable.h"

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
struct TitleRecord
{
    RHXu32 id = 0;
    std::string name;
};

bool ReadTitle(CDataTableReader& r, TitleRecord& record)
{
    return r.ReadU32(record.id) && r.ReadText(CTitleTable::kNameLength, record.name);
}
} // namespace

CTitleTable& CTitleTable::Instance()
{
    static CTitleTable table;
    return table;
}

bool CTitleTable::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<TitleRecord> records;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kMinRecordSize, ReadTitle, records, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (TitleRecord& record : records)
        if (!m_names.emplace(record.id, record.name).second)
            Report(source,
                   ("the title " + std::to_string(record.id) + " is already in the table; the first record stays")
                       .c_str());
    return true;
}

const char* CTitleTable::GetName(RHXu32 titleId) const
{
    const auto found = m_names.find(titleId);
    return found == m_names.end() ? "" : found->second.c_str();
}
