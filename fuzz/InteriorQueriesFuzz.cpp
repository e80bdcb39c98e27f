// Runs the zone, surface, collision and scope queries of interior detail levels on whatever the
// resource reader accepts (validation must make every query safe), and the hull string decoders
// on the raw bytes.
#include <cstdint>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/HullStrings.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorConvex.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/ObjectDB.h"

namespace
{
void QueryLevel(Interior& level)
{
    const CBox3F& bounds = level.boundingBox;
    const CPoint3F lo = bounds.min, hi = bounds.max;
    const CPoint3F mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    const CPoint3F samples[] = {lo, hi, mid, {lo.x, hi.y, mid.z}, {hi.x, lo.y, mid.z}};
    CMatrixF identity;
    identity.Identity();
    std::vector<RHXu16> zones(level.zones.Count() + 1);
    std::vector<RHXu8> flags(level.zones.Count() + 1);
    for (const CPoint3F& p : samples)
    {
        const RHXi32 zone = level.zoneAtPoint(p);
        CRayInfo info;
        level.castRay(p, mid, info);
        level.castRay(lo, p, info);
        if (zone >= 0 && RHXu32(zone) < level.zones.Count())
            level.scopeZones(zone, p, flags.data());
    }
    RHXu32 count = 0;
    if (!level.bspNodes.Empty())
    {
        level.zonesOverlappingBox(bounds, identity, zones.data(), count);
        count = 0;
        level.zonesOverlappingOrientedBox(mid, {(hi.x - lo.x) / 2, 0, 0}, {0, (hi.y - lo.y) / 2, 0},
                                          {0, 0, (hi.z - lo.z) / 2}, zones.data(), count);
    }
    CDynamicArray<RHXi32> surfaces;
    level.surfacesTouchingBox(bounds, surfaces);
    std::vector<RHXu16> hulls(level.hulls.Count() + 1);
    count = 0;
    level.hullsOverlappingBox(bounds, hulls.data(), count);
    CConcretePolygonList list;
    level.collectHullPolygons(&list, bounds, identity, {1, 1, 1});
    for (RHXu32 h = 0; h < level.hulls.Count() + level.extraHulls.Count(); ++h)
    {
        const RHXi32 id = h < level.hulls.Count() ? RHXi32(h) : ~RHXi32(h - level.hulls.Count());
        CInteriorConvex convex(&level, id);
        CPoint3F support;
        convex.SupportPoint(&support, {1, 2, 3});
        CConvexFeatureSet features;
        convex.CollectFeatures(identity, {-1, 0.5f, 2}, &features);
        CConcretePolygonList polygons;
        convex.AppendPolygons(&polygons);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = []
    {
        CStringTable::Create();
        return true;
    }();
    (void)started;
    std::vector<std::uint8_t> bytes(data, data + size);
    CHullFeatureString feature;
    if (feature.decode(bytes.data(), RHXu32(bytes.size())))
    {
        CHullFeatureString::Face face{};
        for (RHXu32 f = 0; feature.face(f, face); ++f)
        {
        }
    }
    CHullPolygonString polygon;
    if (polygon.decode(bytes.data(), RHXu32(bytes.size())))
    {
        RHXu32 offset = 0;
        CHullPolygonString::Polygon p{};
        for (RHXu32 s = 0; s < polygon.polygonCount; ++s)
        {
            polygon.polygon(offset, p);
            for (RHXu32 k = 0; k < p.pointCount; ++k)
                (void)p.point(k);
        }
    }
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CInteriorResource resource;
    if (!resource.read(stream))
        return 0;
    for (Interior* level : resource.detailLevels)
        QueryLevel(*level);
    return 0;
}
