// The interiors' lightmap registration and the ".dif" loader registration.
#pragma once

class CResourceManager;

// Registers the interior lightmaps for the texture manager's events. Not built yet: there are no
// lightmaps, so nothing is registered.
void initInteriorLightmaps();
// Withdraws that registration. Not built yet: nothing happens.
void shutdownInteriorLightmaps();

// Registers the ".dif" interior loader (CInteriorResource::load) with the resource manager.
void RegisterInteriorLoader(CResourceManager& manager);
