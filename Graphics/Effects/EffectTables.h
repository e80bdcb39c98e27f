// What start-up and shutdown call of the effects: the auto-direct and precipitation tables (not
// built yet: the least form, which the effects issues replace), the particle repository and pool,
// and the decal and screen-effect managers.
#pragma once

#include "Graphics/Effects/AutoDirectDataTable.h"
#include "Graphics/Effects/ParticlePool.h"
#include "Graphics/Effects/ParticleRepository.h"

class PrecipitationTable
{
  public:
    // Loads "Data/PrecipitationData.ppd". Not built yet: opened and not read, so false.
    static bool Load(const char* path);
};

// The decal manager and the screen-effect manager that start-up makes.
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/Effects/ScreenFXManager.h"
