// The terrain renderer's start-up, shutdown and texture cache calls, and the ".ter" loader's
// registration. The renderer itself is not built yet: its calls here are its least form.
#pragma once

#include "Common/Types.h"

class CResourceManager;

class TerrainRenderer
{
  public:
    // Binds the renderer's script variables. Not built yet: there are none, so nothing happens.
    static void init();
    // Frees what init made. Not built yet: nothing happens.
    static void shutdown();
    // Drops every cached blended texture (after materials or light map changed). Not built yet:
    // the renderer caches nothing, so there is nothing to drop.
    static void flushCache();
    // Marks the cached textures of the squares x, y .. x + width - 1, y + height - 1 stale. Not
    // built yet: nothing is cached.
    static void invalidateRegion(RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height);
};

// Registers CTerrainFile's loader for ".ter".
void RegisterTerrainLoader(CResourceManager& manager);
