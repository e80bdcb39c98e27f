// The interiors' lightmap registry and the ".dif" loader registration.
#include "Graphics/Indoor/InteriorLightmaps.h"

#include "Graphics/Indoor/BuildingGeometry.h"
#include "Platform/ResourceManager.h"

InteriorLightmapManager gInteriorLightmaps;

CTextureRef* InteriorLightmapManager::getLightmap(RHXi32, RHXi32, RHXu32) const
{
    return nullptr;
}

void initInteriorLightmaps() {}

void shutdownInteriorLightmaps() {}

void RegisterInteriorLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".dif", &CInteriorResource::load);
}
