// The terrain renderer's start-up and shutdown (not built yet) and the ".ter" loader.
#include "Graphics/Landscape/TerrainRenderer.h"

#include "Graphics/Landscape/TerrainFile.h"
#include "Platform/ResourceManager.h"

void TerrainRenderer::init() {}

void TerrainRenderer::shutdown() {}

void TerrainRenderer::flushCache() {}

void TerrainRenderer::invalidateRegion(RHXi32, RHXi32, RHXi32, RHXi32) {}

void RegisterTerrainLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".ter", &CreateTerrainFile);
}
