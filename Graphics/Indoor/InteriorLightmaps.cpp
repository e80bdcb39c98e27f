// The interiors' lightmap registration and the ".dif" loader (not built yet).
#include "Graphics/Indoor/InteriorLightmaps.h"

void initInteriorLightmaps() {}

void shutdownInteriorLightmaps() {}

void RegisterInteriorLoader(CResourceManager&) {}
