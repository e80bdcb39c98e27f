// The terrain renderer's start-up and shutdown and the ".ter" loader (not built yet).
#include "Graphics/Landscape/TerrainRenderer.h"

void TerrainRenderer::init() {}

void TerrainRenderer::shutdown() {}

void RegisterTerrainLoader(CResourceManager&) {}
