// What start-up and shutdown call of the effects: the auto-direct table, the precipitation table,
// the particle repository and pool, and the decal and screen-effect managers.
#pragma once

#include "Graphics/Effects/AutoDirectDataTable.h"
#include "Graphics/Effects/ParticlePool.h"
#include "Graphics/Effects/ParticleRepository.h"

// PrecipitationTable loads "Data/PrecipitationData.ppd".
#include "Graphics/Effects/Precipitation.h"

// The decal manager and the screen-effect manager that start-up makes.
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/Effects/ScreenFXManager.h"
