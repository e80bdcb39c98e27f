// The least form of the lighting services that start-up calls (not built yet).
#include "Graphics/Lighting/LightingServices.h"

#include "GamePlay/GameObjects/PendingDataTable.h"

void CShadow::setGlobalShadowDetailLevel(float) {}

bool LightObjectDataTable::load(const char* path)
{
    return LoadPendingDataTable("LightObjectDataTable", path);
}
