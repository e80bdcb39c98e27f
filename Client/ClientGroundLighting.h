// CClientGroundLighting: the client's one ground-colour source, each world library answering its
// part (the terrain block's light map, the interiors' surfaces and vertex colours).
#pragma once

#include "Graphics/Scene/GroundLightingSource.h"

// Registered at start-up with the scene graphs. Main thread only.
class CClientGroundLighting : public IGroundLightingSource
{
  public:
    // Interior instances (CInteriorInstance) and their surfaces of detail level 0.
    bool IsInteriorInstance(CRenderableObject* object) override;
    // A CTerrainObject's 512 x 512 light map, square size and block position.
    bool GetTerrainLightMap(CRenderableObject* terrain, const CGraphicImage** lightMap, RHXf32* squareSize,
                            CPoint3F* position) override;
    bool GetInteriorSurface(CRenderableObject* interior, RHXi32 surface, InteriorSurfaceSample* out) override;
};

CClientGroundLighting& ClientGroundLighting();
