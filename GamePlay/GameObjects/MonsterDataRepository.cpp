// MonsterDataRepository: reads the monster table and finds monsters by name.
#include "GamePlay/GameObjects/MonsterDataRepository.h"

#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
struct MonsterRecord
{
    std::string name;
    std::string shape;
    std::unique_ptr<CMonsterObjectData> data;
};

bool ReadMonster(CDataTableReader& r, MonsterRecord& record)
{
    using namespace DataTableLimits;
    record.data = std::make_unique<CMonsterObjectData>();
    CMonsterObjectData& d = *record.data;
    return r.ReadText(kDataBlockName, record.name) && r.ReadText(kFileName, record.shape) &&
           r.ReadText(kDisplayText, d.m_displayName) && r.ReadText(kDisplayText, d.m_title) &&
           r.ReadText(kDisplayText, d.m_faceFile) && r.ReadU8(d.m_hostility) && r.ReadU8(d.m_attackMode) &&
           r.ReadU8(d.m_rank) && r.ReadU8(d.m_kind) && r.ReadU32(d.m_composition[0]) && r.ReadU32(d.m_composition[1]) &&
           r.ReadU32(d.m_composition[2]) && r.ReadU32(d.m_passive);
}
} // namespace

MonsterDataRepository::MonsterDataRepository() : CDataBlockRepository("MonsterDataRepository")
{
    SetTimeCriticalDataSource(TimeCriticalDataSource::MonsterDataRepository,
                              [](const char* name) -> CTimeCriticalObjectData* { return Instance().Find(name); });
}

MonsterDataRepository& MonsterDataRepository::Instance()
{
    static MonsterDataRepository repository;
    return repository;
}

bool MonsterDataRepository::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<MonsterRecord> records;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kMinRecordSize, ReadMonster, records, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (MonsterRecord& record : records)
    {
        record.data->AssignName(record.name.c_str());
        record.data->SetShapeName(record.shape);
        Adopt(std::move(record.data), record.name, source);
    }
    return true;
}

CMonsterObjectData* MonsterDataRepository::Find(const char* name) const
{
    if (CMonsterObjectData* found = CDataBlockRepository::Find(name))
        return found;
    constexpr std::size_t kPrefixLength = 3;
    if (!name || std::strlen(name) < kPrefixLength)
        return nullptr;
    const std::string retry = std::string("npc") + (name + kPrefixLength);
    return CDataBlockRepository::Find(retry.c_str());
}
