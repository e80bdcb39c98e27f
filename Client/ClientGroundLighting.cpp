// The client's ground-colour source.
#include "Client/ClientGroundLighting.h"

#include "Graphics/Landscape/TerrainObject.h"

bool CClientGroundLighting::IsInteriorInstance(CRenderableObject*)
{
    return false;
}

bool CClientGroundLighting::GetTerrainLightMap(CRenderableObject* terrain, const CGraphicImage** lightMap,
                                               RHXf32* squareSize, CPoint3F* position)
{
    auto* block = dynamic_cast<CTerrainObject*>(terrain);
    if (!block || !block->GetLightMap())
        return false;
    *lightMap = block->GetLightMap();
    *squareSize = RHXf32(block->GetSquareSize());
    *position = block->GetWorldPosition();
    return true;
}

bool CClientGroundLighting::GetInteriorSurface(CRenderableObject*, RHXi32, InteriorSurfaceSample*)
{
    return false;
}

CClientGroundLighting& ClientGroundLighting()
{
    static CClientGroundLighting source;
    return source;
}
