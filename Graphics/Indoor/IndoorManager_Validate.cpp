// The validation pass after reading a detail level: every index and range that the interior code
// follows without a test must name an element of its table.
#include <algorithm>
#include <vector>

#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorReader.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"

using InteriorIO::InRange;

namespace
{
// One hull set (the ordinary or the extra one) with the tables it refers to.
struct HullSet
{
    const CDynamicArray<Interior::Hull>& hulls;
    const CDynamicArray<RHXu8>& featureStrings;
    const CDynamicArray<RHXu32>& points;
    const CDynamicArray<RHXu16>& planes;
    const CDynamicArray<RHXu32>& featureOffsets;
    const CDynamicArray<RHXu32>& surfaces;
    const CDynamicArray<RHXu16>& polyPlanes;
    const CDynamicArray<RHXu32>& polyPoints;
    const CDynamicArray<RHXu8>& polyStrings;
    RHXu32 pointTableSize;
    RHXu32 planeTableSize;
};

// Walks count-prefixed parts of a byte string, refusing any that run past its end.
class ByteWalk
{
  public:
    ByteWalk(const CDynamicArray<RHXu8>& bytes, RHXu64 at) : m_bytes(bytes), m_at(at) {}
    bool byte(RHXu32& value)
    {
        if (m_at >= m_bytes.Count())
            return false;
        value = m_bytes[RHXu32(m_at++)];
        return true;
    }
    bool skip(RHXu64 n)
    {
        m_at += n;
        return m_at <= m_bytes.Count();
    }

  private:
    const CDynamicArray<RHXu8>& m_bytes;
    RHXu64 m_at;
};

// A feature string: V and its vertices, E and its pairs, F and its faces (C, plane, C vertices).
bool FeatureStringFits(const CDynamicArray<RHXu8>& bytes, RHXu32 offset)
{
    ByteWalk walk(bytes, offset);
    RHXu32 vertices = 0, edges = 0, faces = 0;
    if (!walk.byte(vertices) || !walk.skip(vertices) || !walk.byte(edges) || !walk.skip(2 * RHXu64(edges)) ||
        !walk.byte(faces))
        return false;
    for (RHXu32 f = 0; f < faces; ++f)
    {
        RHXu32 count = 0, plane = 0;
        if (!walk.byte(count) || !walk.byte(plane) || !walk.skip(count))
            return false;
    }
    return true;
}

// A polygon string: P plane masks, N (two bytes, high first) point masks, S surfaces of
// (C, mask, plane, C two-byte points); its planes and points must lie inside the hull's lists.
bool PolygonStringFits(const HullSet& set, const Interior::Hull& hull)
{
    ByteWalk walk(set.polyStrings, hull.polyStringStart);
    RHXu32 planes = 0, high = 0, low = 0, surfaces = 0;
    if (!walk.byte(planes) || !walk.skip(planes) || !walk.byte(high) || !walk.byte(low))
        return false;
    const RHXu32 points = high * 256 + low;
    if (!walk.skip(points) || !walk.byte(surfaces))
        return false;
    for (RHXu32 s = 0; s < surfaces; ++s)
    {
        RHXu32 count = 0, mask = 0, plane = 0;
        if (!walk.byte(count) || !walk.byte(mask) || !walk.byte(plane) || !walk.skip(2 * RHXu64(count)))
            return false;
    }
    return InRange(hull.polyPlaneStart, planes, set.polyPlanes.Count()) &&
           InRange(hull.polyPointStart, points, set.polyPoints.Count());
}

const char* ValidateHulls(const HullSet& set, RHXu32 surfaceCount, RHXu32 bareSurfaceCount, bool plainSurfaces)
{
    for (RHXu16 ref : set.planes)
        if (Interior::planeIndex(ref) >= set.planeTableSize)
            return "hull plane reference outside the plane table";
    for (RHXu16 ref : set.polyPlanes)
        if (Interior::planeIndex(ref) >= set.planeTableSize)
            return "polygon plane reference outside the plane table";
    for (RHXu32 p : set.points)
        if (p >= set.pointTableSize)
            return "hull point outside the point table";
    for (RHXu32 p : set.polyPoints)
        if (p >= set.pointTableSize)
            return "polygon point outside the point table";
    for (RHXu32 ref : set.surfaces)
    {
        const bool bad = plainSurfaces                       ? ref >= bareSurfaceCount
                         : (ref & Interior::kBareSurfaceBit) ? (ref & ~Interior::kBareSurfaceBit) >= bareSurfaceCount
                                                             : ref >= surfaceCount;
        if (bad)
            return "hull surface reference outside its table";
    }
    for (const Interior::Hull& hull : set.hulls)
    {
        if (!InRange(hull.pointStart, hull.pointCount, set.points.Count()) ||
            !InRange(hull.pointStart, hull.pointCount, set.featureOffsets.Count()))
            return "hull point range";
        if (!InRange(hull.surfaceStart, hull.surfaceCount, set.surfaces.Count()))
            return "hull surface range";
        if (hull.planeStart > set.planes.Count())
            return "hull plane start";
        for (RHXu32 k = 0; k < hull.pointCount; ++k)
            if (!FeatureStringFits(set.featureStrings, set.featureOffsets[hull.pointStart + k]))
                return "hull feature string offset or length";
        if (!PolygonStringFits(set, hull))
            return "hull polygon string offset or length";
    }
    return nullptr;
}
} // namespace

const char* Interior::validate() const
{
    const RHXu32 planeCount = planes.Count();
    const RHXu32 nodeCount = bspNodes.Count();
    const RHXu32 surfaceCount = surfaces.Count();
    const auto badPlane = [&](RHXu16 ref) { return planeIndex(ref) >= planeCount; };
    const auto badSurfaceRef = [&](RHXu32 ref)
    { return (ref & kBareSurfaceBit) ? (ref & ~kBareSurfaceBit) >= bareSurfaces.Count() : ref >= surfaceCount; };

    // The tree: child references, then no cycle (so no walk is deeper than the node count).
    const auto badChild = [&](RHXu16 child)
    {
        if (!isLeaf(child))
            return child >= nodeCount;
        if (isSolidLeaf(child))
            return leafIndex(child) >= bspSolidLeaves.Count();
        return leafIndex(child) != kOutsideZone && leafIndex(child) >= zones.Count();
    };
    for (const BSPNode& node : bspNodes)
    {
        if (badPlane(node.planeRef))
            return "BSP node plane reference outside the plane table";
        if (badChild(node.frontChild) || badChild(node.backChild))
            return "BSP child reference outside its table";
    }
    {
        enum : RHXu8
        {
            kUnseen,
            kOnPath,
            kDone
        };
        std::vector<RHXu8> state(nodeCount, kUnseen);
        std::vector<std::pair<RHXu16, RHXu8>> stack;
        for (RHXu32 root = 0; root < nodeCount; ++root)
        {
            if (state[root] != kUnseen)
                continue;
            stack.push_back({RHXu16(root), 0});
            state[root] = kOnPath;
            while (!stack.empty())
            {
                auto& [n, next] = stack.back();
                if (next == 2)
                {
                    state[n] = kDone;
                    stack.pop_back();
                    continue;
                }
                const RHXu16 child = next++ == 0 ? bspNodes[n].frontChild : bspNodes[n].backChild;
                if (isLeaf(child))
                    continue;
                if (state[child] == kOnPath)
                    return "BSP tree has a cycle";
                if (state[child] == kUnseen)
                {
                    state[child] = kOnPath;
                    stack.push_back({child, 0});
                }
            }
        }
    }
    for (const SolidLeaf& leaf : bspSolidLeaves)
        if (!InRange(leaf.surfaceStart, leaf.surfaceCount, solidLeafSurfaces.Count()))
            return "solid leaf surface range";
    for (RHXu32 ref : solidLeafSurfaces)
        if (badSurfaceRef(ref))
            return "solid leaf surface reference outside its table";

    // Polygons.
    for (RHXu32 point : windings)
        if (point >= points.Count())
            return "winding point outside the point table";
    for (const WindingRange& range : windingRanges)
        if (!InRange(range.start, range.count, windings.Count()))
            return "winding range";
    for (const BareSurface& bare : bareSurfaces)
    {
        if (!InRange(bare.windingStart, bare.windingCount, windings.Count()))
            return "bare surface winding range";
        if (badPlane(bare.planeRef))
            return "bare surface plane reference outside the plane table";
    }

    // Zones and portals.
    for (const Zone& zone : zones)
    {
        if (!InRange(zone.portalStart, zone.portalCount, zonePortals.Count()))
            return "zone portal range";
        if (!InRange(zone.surfaceStart, zone.surfaceCount, zoneSurfaces.Count()))
            return "zone surface range";
        if (!InRange(zone.extraStart, zone.extraCount, zoneExtraList.Count()))
            return "zone extra range";
    }
    for (RHXu16 surface : zoneSurfaces)
        if (surface >= surfaceCount)
            return "zone surface outside the surface table";
    for (RHXu16 portal : zonePortals)
        if (portal >= portals.Count())
            return "zone portal outside the portal table";
    for (const Portal& portal : portals)
    {
        if (badPlane(portal.planeRef))
            return "portal plane reference outside the plane table";
        if (!InRange(portal.windingStart, portal.windingCount, windingRanges.Count()))
            return "portal winding range";
        if (portal.frontZone >= zones.Count() || portal.backZone >= zones.Count())
            return "portal zone outside the zone table";
    }

    // Surfaces, their lightmaps and light slots.
    if (lightmapTexGens.Count() != surfaceCount)
        return "lightmap texgen count";
    if (surfaceNormalLightmap.Count() < surfaceCount || surfaceAlarmLightmap.Count() < surfaceCount)
        return "lightmap index count below the surface count";
    for (RHXu32 i = 0; i < surfaceNormalLightmap.Count(); ++i)
        if (surfaceNormalLightmap[i] >= lightmaps.Count())
            return "normal lightmap index outside the lightmap table";
    for (RHXu32 i = 0; i < surfaceAlarmLightmap.Count(); ++i)
        if (surfaceAlarmLightmap[i] >= lightmaps.Count())
            return "alarm lightmap index outside the lightmap table";
    const RHXu32 materialCount = materialList ? materialList->size() : 0;
    for (RHXu32 i = 0; i < surfaceCount; ++i)
    {
        const Surface& f = surfaces[i];
        if (!InRange(f.windingStart, f.windingCount, windings.Count()))
            return "surface winding range";
        if (badPlane(f.planeRef))
            return "surface plane reference outside the plane table";
        if (f.texGenIndex >= texGenPlanes.Count())
            return "surface texGenIndex outside the texgen table";
        if (f.textureIndex >= materialCount)
            return "surface textureIndex outside the material list";
        if (!InRange(f.slotStart, f.slotCount, lightSlotCount))
            return "surface light slot range";
        for (RHXu8 map : {surfaceNormalLightmap[i], surfaceAlarmLightmap[i]})
        {
            const CGraphicImage* image = lightmaps[map];
            if (!image || RHXu32(f.lightmapX) + f.lightmapWidth > image->getWidth() ||
                RHXu32(f.lightmapY) + f.lightmapHeight > image->getHeight())
                return "surface lightmap rectangle outside its lightmap";
        }
    }

    // Animated lights.
    for (const Light& light : animatedLights)
        if (!InRange(light.stateStart, light.stateCount, lightStates.Count()))
            return "light state range";
    for (const LightState& state : lightStates)
        if (!InRange(state.dataStart, state.dataCount, lightStateData.Count()))
            return "light state data range";
    for (const LightStateData& data : lightStateData)
    {
        if (data.surfaceIndex >= surfaceCount)
            return "light state data surface outside the surface table";
        if (data.slotIndex >= lightSlotCount)
            return "light state data slotIndex outside the light slots";
        const Surface& f = surfaces[data.surfaceIndex];
        if (data.intensityOffset != kNoIntensity &&
            !InRange(data.intensityOffset, RHXu64(f.lightmapWidth) * f.lightmapHeight, intensityBytes.Count()))
            return "light state data intensity map outside the intensity bytes";
    }

    // Hulls and their grid.
    const HullSet set{hulls,      hullFeatureStrings, hullPoints,  hullPlanes,     hullFeatureOffsets, hullSurfaces,
                      polyPlanes, polyPoints,         polyStrings, points.Count(), planeCount};
    if (const char* failed = ValidateHulls(set, surfaceCount, bareSurfaces.Count(), false))
        return failed;
    for (const GridCell& cell : hullGrid)
        if (!InRange(cell.start, cell.count, hullGridIndices.Count()))
            return "hull grid cell range";
    for (RHXu16 hull : hullGridIndices)
        if (hull >= hulls.Count())
            return "hull grid index outside the hull table";

    // Static meshes: each primitive's strip lies in the index array, every index it draws names a
    // vertex of all four parallel arrays, and its material and lightmap exist.
    for (const InteriorStaticMesh* mesh : staticMeshes)
    {
        if (!mesh)
            return "static mesh missing";
        const RHXu32 vertexCount = std::min(
            {mesh->points.Count(), mesh->normals.Count(), mesh->diffuseCoords.Count(), mesh->lightmapCoords.Count()});
        const RHXu32 materialCount = mesh->materialList ? mesh->materialList->size() : 0;
        // Bad indices counted up to each position, so that each strip is checked in one step
        // however many primitives share the indices.
        std::vector<RHXu32> badBefore(mesh->indices.Count() + 1, 0);
        for (RHXu32 i = 0; i < mesh->indices.Count(); ++i)
            badBefore[i + 1] = badBefore[i] + (mesh->indices[i] >= vertexCount ? 1 : 0);
        for (const InteriorStaticMesh::Primitive& p : mesh->primitives)
        {
            if (!InRange(p.firstIndex, p.indexCount, mesh->indices.Count()))
                return "static mesh primitive index range";
            if (badBefore[p.firstIndex + p.indexCount] != badBefore[p.firstIndex])
                return "static mesh index outside the vertex arrays";
            if (mesh->materialList && p.materialIndex >= materialCount)
                return "static mesh material index outside the material list";
            if (p.lightmapIndex >= lightmaps.Count())
                return "static mesh lightmap index outside the lightmap table";
        }
    }
    return nullptr;
}

const char* Interior::validateExtraCollision() const
{
    for (RHXu32 point : extraWindings)
        if (point >= extraPoints.Count())
            return "extra winding point outside the extra point table";
    for (const WindingRange& range : extraWindingRanges)
        if (!InRange(range.start, range.count, extraWindings.Count()))
            return "extra winding range";
    for (const BareSurface& bare : extraSurfaces)
    {
        if (!InRange(bare.windingStart, bare.windingCount, extraWindings.Count()))
            return "extra surface winding range";
        if (planeIndex(bare.planeRef) >= extraPlanes.Count())
            return "extra surface plane reference outside the extra plane table";
    }
    const HullSet set{extraHulls,          extraHullFeatureStrings, extraHullPoints,
                      extraHullPlanes,     extraHullFeatureOffsets, extraHullSurfaces,
                      extraPolyPlanes,     extraPolyPoints,         extraPolyStrings,
                      extraPoints.Count(), extraPlanes.Count()};
    return ValidateHulls(set, 0, extraSurfaces.Count(), true);
}
