// The client's ground-colour source.
#include "Client/ClientGroundLighting.h"

#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Landscape/TerrainObject.h"

bool CClientGroundLighting::IsInteriorInstance(CRenderableObject* object)
{
    return dynamic_cast<CInteriorInstance*>(object) != nullptr;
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

bool CClientGroundLighting::GetInteriorSurface(CRenderableObject* object, RHXi32 surface, InteriorSurfaceSample* out)
{
    auto* instance = dynamic_cast<CInteriorInstance*>(object);
    if (!instance || !instance->getResource() || instance->getNumDetailLevels() == 0 || surface < 0)
        return false;
    const Interior& level = *instance->getDetailLevel(0);
    if (RHXu32(surface) >= level.surfaces.Count())
        return false;
    const Interior::Surface& s = level.surfaces[RHXu32(surface)];
    if (RHXu64(s.windingStart) + s.windingCount > level.windings.Count() || s.windingCount == 0)
        return false;
    if (instance->getVertexColors(0, false).Count() != level.windings.Count())
        instance->rebuildVertexColors();
    // The winding's points gathered in order; the entries index the vertex colours.
    static CDynamicArray<CPoint3F> points;
    static CDynamicArray<RHXu32> entries;
    points.Clear();
    entries.Clear();
    for (RHXu32 j = s.windingStart; j < s.windingStart + s.windingCount; ++j)
    {
        const RHXu32 index = level.windings[j];
        points.PushBack(index < level.points.Count() ? level.points[index] : CPoint3F{0.0f, 0.0f, 0.0f});
        entries.PushBack(j);
    }
    const RHXu16 planeRef = s.planeRef;
    const RHXu32 planeIndex = Interior::planeIndex(planeRef);
    CPoint3F normal{0.0f, 0.0f, 1.0f};
    if (planeIndex < level.planes.Count())
    {
        const CPlaneF& plane = level.planes[planeIndex];
        normal = {plane.x, plane.y, plane.z};
        if (planeRef & Interior::kPlaneFlipBit)
            normal = -normal;
    }
    const CDynamicArray<RHXu32>& colours = instance->getVertexColors(0, false);
    out->points = points.Data();
    out->windingEntries = entries.Data();
    out->pointCount = points.Count();
    out->planeNormal = normal;
    out->vertexColours = colours.Count() ? reinterpret_cast<const RHXu8*>(colours.Data()) : nullptr;
    out->vertexColourCount = colours.Count();
    return true;
}

CClientGroundLighting& ClientGroundLighting()
{
    static CClientGroundLighting source;
    return source;
}
