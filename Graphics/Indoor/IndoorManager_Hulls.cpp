// Detail levels of interiors: surface outlines and the polygon strings of the collision hulls.
#include <algorithm>
#include <functional>
#include <vector>

#include "Graphics/Indoor/IndoorManager.h"

namespace
{
constexpr RHXu32 kMaxPlaneGroups = 8;
constexpr RHXu32 kMaxHullPlanes = 255, kMaxHullPoints = 65535, kMaxHullPolygons = 255;
constexpr RHXu32 kReservedPolyPlanes = 16384, kReservedPolyPoints = 32768, kReservedPolyBytes = 131072;

struct HullPolygon
{
    std::vector<RHXu32> points;
    RHXu16 planeRef;
};

// The tables of one hull set.
struct HullSet
{
    CDynamicArray<Interior::Hull>& hulls;
    const CDynamicArray<RHXu32>& hullSurfaces;
    CDynamicArray<RHXu16>& polyPlanes;
    CDynamicArray<RHXu32>& polyPoints;
    CDynamicArray<RHXu8>& polyStrings;
    std::function<void(RHXu32 ref, HullPolygon& polygon)> polygonOf;
    std::function<CPoint3F(RHXu16 planeRef)> normalOf;
};

RHXf32 Dot(const CPoint3F& a, const CPoint3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Joins the plane groups, the two least alike first, until at most eight are left.
void MergePlaneGroups(std::vector<std::vector<RHXu16>>& groups, const HullSet& set)
{
    while (groups.size() > kMaxPlaneGroups)
    {
        RHXf32 best = 0;
        size_t bestI = 0, bestJ = 0;
        bool found = false;
        for (size_t i = 0; i < groups.size(); ++i)
            for (size_t j = i + 1; j < groups.size(); ++j)
            {
                RHXf32 similarity = -2;
                if (!groups[i].empty() && !groups[j].empty())
                    for (RHXu16 a : groups[i])
                        for (RHXu16 b : groups[j])
                            similarity = std::max(similarity, Dot(set.normalOf(a), set.normalOf(b)));
                if (!found || similarity < best)
                {
                    best = similarity;
                    bestI = i;
                    bestJ = j;
                    found = true;
                }
            }
        groups[bestI].insert(groups[bestI].end(), groups[bestJ].rbegin(), groups[bestJ].rend());
        groups.erase(groups.begin() + RHXi64(bestJ));
    }
}

bool BuildPolygonStrings(const HullSet& set, const char*& failure)
{
    set.polyPlanes.Resize(kReservedPolyPlanes);
    set.polyPoints.Resize(kReservedPolyPoints);
    set.polyStrings.Resize(kReservedPolyBytes);
    set.polyPlanes.Clear();
    set.polyPoints.Clear();
    set.polyStrings.Clear();
    std::vector<HullPolygon> polygons;
    for (Interior::Hull& hull : set.hulls)
    {
        polygons.assign(hull.surfaceCount, HullPolygon{});
        for (RHXu32 i = 0; i < hull.surfaceCount; ++i)
            set.polygonOf(set.hullSurfaces[hull.surfaceStart + i], polygons[i]);
        std::vector<RHXu16> planeList;
        std::vector<RHXu32> pointList;
        for (const HullPolygon& polygon : polygons)
        {
            if (std::find(planeList.begin(), planeList.end(), polygon.planeRef) == planeList.end())
                planeList.push_back(polygon.planeRef);
            for (RHXu32 p : polygon.points)
                if (std::find(pointList.begin(), pointList.end(), p) == pointList.end())
                    pointList.push_back(p);
        }
        if (planeList.size() > kMaxHullPlanes)
            return failure = "Error, > 256 planes on an interior hull", false;
        if (pointList.size() > kMaxHullPoints)
            return failure = "Error, > 65536 points on an interior hull", false;
        if (polygons.size() > kMaxHullPolygons)
            return failure = "Error, > 256 surfaces on an interior hull", false;

        std::vector<std::vector<RHXu16>> groups;
        for (RHXu16 plane : planeList)
            groups.push_back({plane});
        MergePlaneGroups(groups, set);
        const auto maskOf = [&](RHXu16 planeRef) -> RHXu8
        {
            for (size_t g = 0; g < groups.size(); ++g)
                if (std::find(groups[g].begin(), groups[g].end(), planeRef) != groups[g].end())
                    return RHXu8(1u << g);
            return 0;
        };
        const auto positionOf = [](const auto& list, auto value)
        { return RHXu32(std::find(list.begin(), list.end(), value) - list.begin()); };
        std::vector<RHXu8> pointMasks(pointList.size(), 0);
        for (const HullPolygon& polygon : polygons)
            for (RHXu32 p : polygon.points)
                pointMasks[positionOf(pointList, p)] |= maskOf(polygon.planeRef);

        hull.polyPlaneStart = set.polyPlanes.Count();
        for (RHXu16 plane : planeList)
            set.polyPlanes.PushBack(plane);
        hull.polyPointStart = set.polyPoints.Count();
        for (RHXu32 p : pointList)
            set.polyPoints.PushBack(p);
        hull.polyStringStart = set.polyStrings.Count();
        CDynamicArray<RHXu8>& out = set.polyStrings;
        out.PushBack(RHXu8(planeList.size()));
        for (RHXu16 plane : planeList)
            out.PushBack(maskOf(plane));
        out.PushBack(RHXu8(pointList.size() >> 8));
        out.PushBack(RHXu8(pointList.size()));
        for (RHXu8 mask : pointMasks)
            out.PushBack(mask);
        out.PushBack(RHXu8(polygons.size()));
        for (const HullPolygon& polygon : polygons)
        {
            out.PushBack(RHXu8(polygon.points.size()));
            out.PushBack(maskOf(polygon.planeRef));
            out.PushBack(RHXu8(positionOf(planeList, polygon.planeRef)));
            for (RHXu32 p : polygon.points)
            {
                const RHXu32 position = positionOf(pointList, p);
                out.PushBack(RHXu8(position >> 8));
                out.PushBack(RHXu8(position));
            }
        }
    }
    set.polyPlanes.Resize(set.polyPlanes.Count());
    set.polyPoints.Resize(set.polyPoints.Count());
    set.polyStrings.Resize(set.polyStrings.Count());
    return true;
}
} // namespace

void Interior::getSurfaceOutline(RHXu32 surface, RHXu32* out, RHXu32& count) const
{
    count = 0;
    const Surface& s = surfaces[surface];
    if (s.windingCount == 0)
        return;
    // Order position k of the fan (0, the odd strip positions upwards, then the even ones down)
    // is kept when bit k is set; a u32 mask has no bit past position 31.
    RHXu32 k = 0;
    const auto keep = [&](RHXu32 stripPosition)
    {
        if (k < kMaxOutlinePoints && (s.fanMask & (1u << k)))
            out[count++] = windings[s.windingStart + stripPosition];
        ++k;
    };
    keep(0);
    for (RHXu32 i = 1; i < s.windingCount; i += 2)
        keep(i);
    for (RHXi32 i = RHXi32((s.windingCount - 1u) & ~1u); i >= 2; i -= 2)
        keep(RHXu32(i));
}

bool Interior::buildHullPolygonStrings(const char*& failure)
{
    const HullSet set{hulls, hullSurfaces, polyPlanes, polyPoints, polyStrings,
                      [this](RHXu32 ref, HullPolygon& polygon)
                      {
                          if (ref & kBareSurfaceBit)
                          {
                              const BareSurface& bare = bareSurfaces[ref & ~kBareSurfaceBit];
                              polygon.planeRef = bare.planeRef;
                              for (RHXu32 i = 0; i < bare.windingCount; ++i)
                                  polygon.points.push_back(windings[bare.windingStart + i]);
                              return;
                          }
                          RHXu32 outline[kMaxOutlinePoints], count = 0;
                          getSurfaceOutline(ref, outline, count);
                          polygon.planeRef = surfaces[ref].planeRef;
                          polygon.points.assign(outline, outline + count);
                      },
                      [this](RHXu16 planeRef)
                      {
                          const CPlaneF& p = planes[planeIndex(planeRef)];
                          const RHXf32 sign = (planeRef & kPlaneFlipBit) ? -1.0f : 1.0f;
                          return CPoint3F{sign * p.x, sign * p.y, sign * p.z};
                      }};
    return BuildPolygonStrings(set, failure);
}

bool Interior::buildExtraHullPolygonStrings(const char*& failure)
{
    const HullSet set{extraHulls, extraHullSurfaces, extraPolyPlanes, extraPolyPoints, extraPolyStrings,
                      [this](RHXu32 ref, HullPolygon& polygon)
                      {
                          const BareSurface& surface = extraSurfaces[ref];
                          polygon.planeRef = surface.planeRef;
                          for (RHXu32 i = 0; i < surface.windingCount; ++i)
                              polygon.points.push_back(extraWindings[surface.windingStart + i]);
                      },
                      [this](RHXu16 planeRef) { return extraPlanes[planeRef].Normal(); }};
    return BuildPolygonStrings(set, failure);
}
