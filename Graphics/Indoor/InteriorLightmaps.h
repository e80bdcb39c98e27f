// The interiors' lightmap registration and the ".dif" loader. Not built yet: this is the least
// form of what the application shell calls; the interior issue replaces it.
#pragma once

class CResourceManager;

// Registers the interior lightmaps for the texture manager's events. Not built yet: there are no
// lightmaps, so nothing is registered.
void initInteriorLightmaps();
// Withdraws that registration. Not built yet: nothing happens.
void shutdownInteriorLightmaps();

// Registers the ".dif" interior loader. Not built yet: nothing is registered, so an interior
// file cannot be loaded (the resource manager reports it as having no loader).
void RegisterInteriorLoader(CResourceManager& manager);
