// The interiors' lightmap registry and the ".dif" loader registration.
#pragma once

#include "Common/Types.h"

class CResourceManager;
class CTextureRef;

// The one registry of interior lightmap textures: per detail level a set of the shared textures
// and of each instance's own copies. The registry's sets are not kept yet: every lookup answers no
// texture, so interiors draw without lightmaps. Main thread only.
class InteriorLightmapManager
{
  public:
    // The lightmap handle of an instance slot of a set (the slot's own copy, else the shared one);
    // null when there is none.
    CTextureRef* getLightmap(RHXi32 set, RHXi32 slot, RHXu32 lightmap) const;
};

extern InteriorLightmapManager gInteriorLightmaps;

// Registers the interior lightmaps for the texture manager's events. Nothing is registered while
// the registry keeps no sets.
void initInteriorLightmaps();
// Withdraws that registration.
void shutdownInteriorLightmaps();

// Registers the ".dif" interior loader (CInteriorResource::load) with the resource manager.
void RegisterInteriorLoader(CResourceManager& manager);
