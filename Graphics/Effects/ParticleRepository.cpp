// The particle repository: its file reader, the search by name and the time-critical objects'
// lookup slot it fills.
#include "Graphics/Effects/ParticleRepository.h"

#include <cstring>

#include "Common/Stream.h"
#include "Platform/ResourceManager.h"

namespace
{
// The node datablock of the record is what a ghost's datablock name finds.
struct RegisterParticleSource
{
    RegisterParticleSource()
    {
        SetTimeCriticalDataSource(TimeCriticalDataSource::ParticleDataTable,
                                  [](const char* name) -> CTimeCriticalObjectData*
                                  {
                                      ParticleRepositoryRecord* record = ParticleRepository::Find(name);
                                      return record ? &record->nodeData : nullptr;
                                  });
    }
} gRegisterParticleSource;
} // namespace

std::map<std::string, std::unique_ptr<ParticleRepositoryRecord>>& ParticleRepository::Table()
{
    // Its destruction at exit clears what the shutdown did not.
    static std::map<std::string, std::unique_ptr<ParticleRepositoryRecord>> table;
    return table;
}

bool ParticleRepository::Load(const char* path)
{
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
        return false;
    Read(*stream);
    gResourceManager->CloseStream(stream);
    return true;
}

RHXu32 ParticleRepository::Read(CStream& stream)
{
    RHXi32 count = 0;
    if (!stream.ReadExact(sizeof count, &count))
        return 0;
    RHXu32 read = 0;
    for (RHXi32 i = 0; i < count; ++i)
    {
        auto record = std::make_unique<ParticleRepositoryRecord>();
        RHXu8 unused[ParticleRepositoryRecord::kUnusedBytes];
        if (!stream.ReadExact(ParticleRepositoryRecord::kNameBytes, record->name) ||
            !record->emitterData.ReadRecord(stream) || !record->nodeData.ReadRecord(stream) ||
            !stream.ReadExact(sizeof unused, unused))
            break;
        // A name that fills its 32 bytes is taken to 31 characters.
        record->name[ParticleRepositoryRecord::kNameBytes - 1] = 0;
        ++read;
        std::string key = record->name;
        Table().emplace(std::move(key), std::move(record));
    }
    return read;
}

ParticleRepositoryRecord* ParticleRepository::Find(const char* name)
{
    if (!name)
        return nullptr;
    auto& table = Table();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second.get();
}

void ParticleRepository::Clear()
{
    Table().clear();
}

RHXu32 ParticleRepository::Count()
{
    return static_cast<RHXu32>(Table().size());
}
