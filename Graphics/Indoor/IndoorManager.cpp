// Detail levels of interiors: construction, destruction and the tables built once after reading
// (zone plane lists, BSP subtree zones, surface zones).
#include "Graphics/Indoor/IndoorManager.h"

#include <algorithm>
#include <vector>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Indoor/InteriorSubObject.h"

namespace
{
// Values of the single-zone table: every leaf below is solid (-1), a zone number (>= 0), or mixed.
constexpr RHXi32 kMixedZones = -2;
constexpr RHXi32 kNotComputed = -3;

template <typename T> void DeleteAll(CDynamicArray<T*>& array)
{
    for (T* element : array)
        delete element;
    array.Free();
}

// The single zone of every node reachable from start, filled bottom-up with an explicit stack so
// that deep trees need no deep recursion. The tree must be acyclic (validate checks it first).
void ComputeSingleZones(const Interior& level, RHXu16 start, std::vector<RHXi32>& single)
{
    const auto leafZone = [](RHXu16 child) -> RHXi32
    { return Interior::isSolidLeaf(child) ? -1 : RHXi32(Interior::leafIndex(child)); };
    single.assign(level.bspNodes.Count(), kNotComputed);
    std::vector<RHXu16> stack{start};
    while (!stack.empty())
    {
        const RHXu16 n = stack.back();
        if (single[n] != kNotComputed)
        {
            stack.pop_back();
            continue;
        }
        const Interior::BSPNode& node = level.bspNodes[n];
        bool pending = false;
        for (RHXu16 child : {node.frontChild, node.backChild})
            if (!Interior::isLeaf(child) && single[child] == kNotComputed)
            {
                stack.push_back(child);
                pending = true;
            }
        if (pending)
            continue;
        const RHXi32 front = Interior::isLeaf(node.frontChild) ? leafZone(node.frontChild) : single[node.frontChild];
        const RHXi32 back = Interior::isLeaf(node.backChild) ? leafZone(node.backChild) : single[node.backChild];
        single[n] = (front == back && front != kMixedZones) ? front : kMixedZones;
        stack.pop_back();
    }
}
} // namespace

Interior::Interior() = default;

Interior::~Interior()
{
    delete materialList;
    for (CTextureRef* texture : {whiteTexture, whiteRGBTexture, lightFalloffTexture})
        delete texture;
    if (lightmapSet != -1)
        gInteriorLightmaps.removeSet(lightmapSet);
    DeleteAll(envMaps);
    DeleteAll(secondaryLightmaps);
    DeleteAll(lightmaps);
    DeleteAll(subObjects);
    DeleteAll(staticMeshes);
}

void Interior::buildZonePlaneLists()
{
    zonePlanes.Free();
    std::vector<RHXu16> zonePlaneSet;
    for (Zone& zone : zones)
    {
        zonePlaneSet.clear();
        for (RHXu32 i = 0; i < zone.surfaceCount; ++i)
            zonePlaneSet.push_back(planeIndex(surfaces[zoneSurfaces[zone.surfaceStart + i]].planeRef));
        std::sort(zonePlaneSet.begin(), zonePlaneSet.end());
        zonePlaneSet.erase(std::unique(zonePlaneSet.begin(), zonePlaneSet.end()), zonePlaneSet.end());
        zone.planeListStart = zonePlanes.Count();
        zone.planeListCount = RHXu16(zonePlaneSet.size());
        for (RHXu16 plane : zonePlaneSet)
            zonePlanes.PushBack(plane);
    }
}

bool Interior::subtreeSingleZone(RHXu16 child, RHXi32& zone) const
{
    // Bit 15 marks a leaf in every version: version 14 files are written with the same node layout.
    if (isLeaf(child))
    {
        zone = isSolidLeaf(child) ? -1 : RHXi32(leafIndex(child));
        return true;
    }
    std::vector<RHXi32> single;
    ComputeSingleZones(*this, child, single);
    zone = single[child];
    return zone != kMixedZones;
}

void Interior::markSubtreeZones(RHXu16 start)
{
    // A node is marked when its whole subtree holds one zone (or only solid) and the walk from
    // start reached it without passing a marked node; the walk goes on below unmarked nodes only.
    std::vector<RHXi32> single;
    ComputeSingleZones(*this, start, single);
    std::vector<bool> visited(bspNodes.Count(), false);
    std::vector<RHXu16> stack{start};
    while (!stack.empty())
    {
        const RHXu16 n = stack.back();
        stack.pop_back();
        if (visited[n])
            continue;
        visited[n] = true;
        BSPNode& node = bspNodes[n];
        if (single[n] != kMixedZones)
        {
            node.subtreeZone = single[n] < 0 ? kSubtreeSolid : RHXu16(kSubtreeZoneBit + single[n]);
            continue;
        }
        if (!isLeaf(node.backChild))
            stack.push_back(node.backChild);
        if (!isLeaf(node.frontChild))
            stack.push_back(node.frontChild);
    }
}

void Interior::buildSurfaceZones()
{
    surfaceZones.Resize(surfaces.Count());
    for (RHXi32& zone : surfaceZones)
        zone = -1;
    for (RHXu32 z = 0; z < zones.Count(); ++z)
        for (RHXu32 i = 0; i < zones[z].surfaceCount; ++i)
            surfaceZones[zoneSurfaces[zones[z].surfaceStart + i]] = RHXi32(z) - 1;
}
