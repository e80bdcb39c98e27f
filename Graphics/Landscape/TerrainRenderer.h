// The terrain renderer's start-up and shutdown and the ".ter" loader. Not built yet: this is the
// least form of what the application shell calls; the terrain issue replaces it.
#pragma once

class CResourceManager;

class TerrainRenderer
{
  public:
    // Binds the renderer's script variables. Not built yet: there are none, so nothing happens.
    static void init();
    // Frees what init made. Not built yet: nothing happens.
    static void shutdown();
};

// Registers the ".ter" terrain loader. Not built yet: nothing is registered, so a terrain file
// cannot be loaded (the resource manager reports it as having no loader).
void RegisterTerrainLoader(CResourceManager& manager);
