// qlTerrainLightMap: the light map over a whole terrain block, lit with the terrain's own normals
// and shadows cast through the block's container.
#pragma once

#include "Graphics/Lighting/LightMap.h"

class CTerrainObject;

// Main thread only.
class qlTerrainLightMap : public qlLightMap
{
  public:
    qlTerrainLightMap(RHXu32 width, RHXu32 height, CTerrainObject* terrain);
    ~qlTerrainLightMap() override = default;

    // Adds the diffuse of one light to the lexels in its range (ambient never reaches terrain maps).
    void light(CLightInfo* light) override;
    // Blurs, then adds every lexel (all four channels) to the colour at the same index.
    void mergeIntoColors(CColorF* colours);

    // The lexel range a light touches: columns [columnStart, columnEnd) and rows [rowStart, rowEnd).
    struct Range
    {
        RHXi32 columnStart, columnEnd, rowStart, rowEnd;
    };
    Range lexelRange(const CLightInfo& light, RHXf32 range) const;

    CTerrainObject* terrain;

  protected:
    // The terrain's height and normal under the world point (x, y); false over an empty square.
    virtual bool sampleTerrain(RHXf32 x, RHXf32 y, RHXf32* height, CPoint3F* normal) const;
};
