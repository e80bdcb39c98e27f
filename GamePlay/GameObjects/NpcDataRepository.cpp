// NpcDataRepository: reads the NPC table with its quest entries.
#include "GamePlay/GameObjects/NpcDataRepository.h"

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
struct NpcRecord
{
    std::string name;
    std::string shape;
    std::unique_ptr<CNpcObjectData> data;
};

bool ReadEntries(CDataTableReader& r, std::vector<CNpcObjectData::QuestEntry>& entries)
{
    RHXu16 count = 0;
    if (!r.ReadU16(count))
        return false;
    for (RHXu16 i = 0; i < count; ++i)
    {
        CNpcObjectData::QuestEntry entry;
        if (!r.ReadU16(entry.questId) || !r.ReadText(DataTableLimits::kConditionText, entry.condition))
            return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

bool ReadNpc(CDataTableReader& r, NpcRecord& record)
{
    using namespace DataTableLimits;
    record.data = std::make_unique<CNpcObjectData>();
    CNpcObjectData& d = *record.data;
    return r.ReadText(kDataBlockName, record.name) && r.ReadText(kDisplayText, d.m_code) &&
           r.ReadText(kDisplayText, d.m_displayName) && r.ReadText(kDisplayText, d.m_title) &&
           r.ReadText(kDisplayText, d.m_faceFile) && r.ReadText(kFileName, record.shape) &&
           ReadEntries(r, d.m_finishEntries) && ReadEntries(r, d.m_acceptEntries);
}
} // namespace

NpcDataRepository::NpcDataRepository() : CDataBlockRepository("NpcDataRepository")
{
    SetTimeCriticalDataSource(TimeCriticalDataSource::NpcDataRepository,
                              [](const char* name) -> CTimeCriticalObjectData* { return Instance().Find(name); });
}

NpcDataRepository& NpcDataRepository::Instance()
{
    static NpcDataRepository repository;
    return repository;
}

bool NpcDataRepository::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<NpcRecord> records;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kMinRecordSize, ReadNpc, records, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (NpcRecord& record : records)
    {
        record.data->AssignName(record.name.c_str());
        record.data->SetShapeName(record.shape);
        Adopt(std::move(record.data), record.name, source);
    }
    return true;
}
