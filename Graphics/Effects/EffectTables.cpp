// The least form of the effect tables and the particle pool that start-up and shutdown call (not
// built yet).
#include "Graphics/Effects/EffectTables.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

bool CAutoDirectDataTable::Load(const char* path)
{
    return LoadPendingDataTable("CAutoDirectDataTable", path);
}

bool PrecipitationTable::Load(const char* path)
{
    return LoadPendingDataTable("PrecipitationTable", path);
}

bool ParticleRepository::Load(const char* path)
{
    return LoadPendingDataTable("ParticleRepository", path);
}

void ParticleRepository::Clear() {}

void CreateParticlePool() {}

void DestroyParticlePool() {}
