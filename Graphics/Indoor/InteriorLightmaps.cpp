// The interiors' lightmap registration (not built yet) and the ".dif" loader registration.
#include "Graphics/Indoor/InteriorLightmaps.h"

#include "Graphics/Indoor/BuildingGeometry.h"
#include "Platform/ResourceManager.h"

void initInteriorLightmaps() {}

void shutdownInteriorLightmaps() {}

void RegisterInteriorLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".dif", &CInteriorResource::load);
}
