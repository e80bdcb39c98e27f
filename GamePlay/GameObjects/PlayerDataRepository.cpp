// PlayerDataRepository: reads the player and mech tables into one repository.
#include "GamePlay/GameObjects/PlayerDataRepository.h"

#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
struct PlayerRecord
{
    std::string name;
    std::string shape;
    std::unique_ptr<PlayerData> data;
};

bool ReadPlayer(CDataTableReader& r, PlayerRecord& record)
{
    using namespace DataTableLimits;
    record.data = std::make_unique<PlayerData>();
    if (!r.ReadText(kDataBlockName, record.name) || !r.ReadText(kFileName, record.shape))
        return false;
    for (std::vector<std::string>& list : record.data->m_modelNames)
    {
        RHXu16 count = 0;
        if (!r.ReadU16(count))
            return false;
        for (RHXu16 i = 0; i < count; ++i)
        {
            std::string model;
            if (!r.ReadText(kFileName, model))
                return false;
            list.push_back(std::move(model));
        }
    }
    return true;
}
} // namespace

PlayerDataRepository::PlayerDataRepository() : CDataBlockRepository("PlayerDataRepository")
{
    SetTimeCriticalDataSource(TimeCriticalDataSource::PlayerDataRepository,
                              [](const char* name) -> CTimeCriticalObjectData* { return Instance().Find(name); });
}

PlayerDataRepository& PlayerDataRepository::Instance()
{
    static PlayerDataRepository repository;
    return repository;
}

bool PlayerDataRepository::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    // The tag sits right after the magic; the reader checks both against the one chosen here.
    const char* tag = kPlayerTag;
    if (size >= CDataTableReader::kHeaderSize &&
        std::memcmp(data + CDataTableReader::kMagicLength, kMachineTag, CDataTableReader::kMagicLength) == 0)
        tag = kMachineTag;
    std::vector<PlayerRecord> records;
    std::string error;
    if (!ReadDataTable(data, size, tag, kMinRecordSize, ReadPlayer, records, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (PlayerRecord& record : records)
    {
        record.data->AssignName(record.name.c_str());
        record.data->SetShapeName(record.shape);
        Adopt(std::move(record.data), record.name, source);
    }
    return true;
}
