// What start-up and shutdown call of the effects: the auto-direct, precipitation and particle
// tables and the particle pool (not built yet: the least form, which the effects issues replace),
// and the decal and screen-effect managers.
#pragma once

class CAutoDirectDataTable
{
  public:
    // Loads "Data/AutoDirectData.fed". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

class PrecipitationTable
{
  public:
    // Loads "Data/PrecipitationData.ppd". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

class ParticleRepository
{
  public:
    // Loads "Data/ParticleRepository.dat". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
    // Forgets the records. Not built yet: there are none.
    static void Clear();
};

// Creates and frees the particle emitters' pool. Not built yet: there is none, so nothing happens.
void CreateParticlePool();
void DestroyParticlePool();

// The decal manager and the screen-effect manager that start-up makes.
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/Effects/ScreenFXManager.h"
