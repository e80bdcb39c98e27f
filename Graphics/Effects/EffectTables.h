// What start-up and shutdown call of the effects: the auto-direct table (not built yet: the least
// form), the precipitation table, the particle repository and pool, and the decal and
// screen-effect managers.
#pragma once

#include "Graphics/Effects/ParticlePool.h"
#include "Graphics/Effects/ParticleRepository.h"

class CAutoDirectDataTable
{
  public:
    // Loads "Data/AutoDirectData.fed". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

// PrecipitationTable loads "Data/PrecipitationData.ppd".
#include "Graphics/Effects/Precipitation.h"

// The decal manager and the screen-effect manager that start-up makes.
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/Effects/ScreenFXManager.h"
