// The terrain and interior data that ground-colour sampling reads, through an interface that the
// terrain and interior layers (above this one) register.
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

class CGraphicImage;
class CRenderableObject;

// One surface of detail level 0 of an interior instance, in the instance's object space.
struct InteriorSurfaceSample
{
    const CPoint3F* points = nullptr;       // the winding's points, in winding order
    const RHXu32* windingEntries = nullptr; // per winding point: its index into the vertex colours
    RHXu32 pointCount = 0;
    CPoint3F planeNormal{0.0f, 0.0f, 1.0f};
    const RHXu8* vertexColours = nullptr; // four bytes per entry (r, g, b, a), or null
    RHXu32 vertexColourCount = 0;
};

class IGroundLightingSource
{
  public:
    virtual ~IGroundLightingSource() = default;
    // True when the object is an interior instance (CInteriorInstance).
    virtual bool IsInteriorInstance(CRenderableObject* object) = 0;
    // The terrain's light map (5551, two texels per square), its square size and position; false
    // when the object has none.
    virtual bool GetTerrainLightMap(CRenderableObject* terrain, const CGraphicImage** lightMap, RHXf32* squareSize,
                                    CPoint3F* position) = 0;
    // Surface number `surface` of detail level 0 (CInteriorInstance::getDetailLevel(0)); false when
    // there is no such surface.
    virtual bool GetInteriorSurface(CRenderableObject* interior, RHXi32 surface, InteriorSurfaceSample* out) = 0;
};

// Null until the terrain and interior layers register theirs: a hit then samples nothing.
void SetGroundLightingSource(IGroundLightingSource* source);
IGroundLightingSource* GetGroundLightingSource();
