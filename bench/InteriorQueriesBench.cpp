// Interior queries on a generated building: 50 box rooms in a row joined by doors (the first also
// to the outside), each with 20 solid blocks (1,000 hulls). zoneAtPoint and zonesOverlappingBox
// walk the tree; the brute-force forms test every empty leaf's region (gathered once by walking
// the tree). The hull search through the grid plus castRay runs against testing every hull box
// plus every solid face. The portal walk runs from the first room looking down the row.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorVisibility.h"
#include "Graphics/Scene/ObjectDB.h"
#include "InteriorDescription.h"

namespace
{
constexpr int kRooms = 50;
constexpr int kBlocksX = 5, kBlocksY = 4;
constexpr int kSamples = 1024;

// An empty leaf's region: the planes of the path to it, each with the side the leaf lies on.
struct LeafRegion
{
    std::vector<CPlaneF> planes; // inside is the front side
    RHXi32 zone;
};

struct Building
{
    Interior level;
    std::vector<LeafRegion> leaves;
    std::vector<CPoint3F> points;
    std::vector<CBox3F> boxes;
    std::vector<std::pair<CPoint3F, CPoint3F>> rays;

    Building()
    {
        CStringTable::Create();
        std::string text = "material wall\nmaterial floor\nlightmap 256 FFFFFF\n";
        for (int r = 0; r < kRooms; ++r)
        {
            const int x = 4 * r;
            text += "room r" + std::to_string(r) + " " + std::to_string(x) + " 0 0 " + std::to_string(x + 4) + " 4 3\n";
        }
        text += "door r0 -x 1.5 0 2.5 2\n";
        for (int r = 0; r + 1 < kRooms; ++r)
            text += "door r" + std::to_string(r) + " +x 1.5 0 2.5 2\n";
        for (int r = 0; r < kRooms; ++r)
            for (int i = 0; i < kBlocksX; ++i)
                for (int j = 0; j < kBlocksY; ++j)
                {
                    const float x0 = 4.0f * r + 0.2f + 0.75f * i, y0 = 0.2f + 0.95f * j;
                    text += "solid r" + std::to_string(r) + " " + std::to_string(x0) + " " + std::to_string(y0) +
                            " 0 " + std::to_string(x0 + 0.4f) + " " + std::to_string(y0 + 0.4f) + " 0.5\n";
                }
        CInteriorContent content;
        std::string error;
        if (!CInteriorDescription::Parse(text, content, error) || !CInteriorDescription::Build(content, level, error))
        {
            std::fprintf(stderr, "building: %s\n", error.c_str());
            std::abort();
        }
        level.markSubtreeZones(0);
        gather(0, {});
        std::mt19937 random(1);
        std::uniform_real_distribution<float> x(0.1f, 4.0f * kRooms - 0.1f), y(0.1f, 3.9f), z(0.1f, 2.9f);
        for (int i = 0; i < kSamples; ++i)
        {
            const CPoint3F p{x(random), y(random), z(random)};
            points.push_back(p);
            // A player-sized box.
            boxes.push_back({{p.x - 0.3f, p.y - 0.3f, p.z - 0.9f}, {p.x + 0.3f, p.y + 0.3f, p.z + 0.9f}});
            rays.push_back({p, {p.x + 2.0f, y(random), 0.25f}});
        }
    }

    void gather(RHXu16 child, std::vector<CPlaneF> path)
    {
        if (Interior::isLeaf(child))
        {
            if (!Interior::isSolidLeaf(child))
                leaves.push_back({path, RHXi32(Interior::leafIndex(child))});
            return;
        }
        const Interior::BSPNode& node = level.bspNodes[child];
        CPlaneF p = level.planes[Interior::planeIndex(node.planeRef)];
        if (node.planeRef & Interior::kPlaneFlipBit)
            p = {-p.x, -p.y, -p.z, -p.d};
        path.push_back(p);
        gather(node.frontChild, path);
        path.back() = {-p.x, -p.y, -p.z, -p.d};
        gather(node.backChild, path);
    }
};

Building& TheBuilding()
{
    static Building building;
    return building;
}

bool BoxInFront(const CPlaneF& p, const CBox3F& b)
{
    const CPoint3F far{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
    return p.DistToPlane(far) >= 0;
}

void ZoneAtPoint(benchmark::State& state)
{
    Building& b = TheBuilding();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.level.zoneAtPoint(b.points[i++ % kSamples]));
}
BENCHMARK(ZoneAtPoint);

void ZoneAtPointBruteForce(benchmark::State& state)
{
    Building& b = TheBuilding();
    size_t i = 0;
    for (auto _ : state)
    {
        const CPoint3F& p = b.points[i++ % kSamples];
        RHXi32 zone = -1;
        for (const LeafRegion& leaf : b.leaves)
        {
            bool inside = true;
            for (const CPlaneF& plane : leaf.planes)
                inside = inside && plane.DistToPlane(p) >= 0;
            if (inside)
            {
                zone = leaf.zone;
                break;
            }
        }
        benchmark::DoNotOptimize(zone);
    }
}
BENCHMARK(ZoneAtPointBruteForce);

void ZonesOverlappingBox(benchmark::State& state)
{
    Building& b = TheBuilding();
    CMatrixF identity;
    identity.Identity();
    std::vector<RHXu16> zones(b.level.zones.Count());
    size_t i = 0;
    for (auto _ : state)
    {
        RHXu32 count = 0;
        benchmark::DoNotOptimize(b.level.zonesOverlappingBox(b.boxes[i++ % kSamples], identity, zones.data(), count));
    }
}
BENCHMARK(ZonesOverlappingBox)->Unit(benchmark::kMicrosecond);

void ZonesOverlappingBoxBruteForce(benchmark::State& state)
{
    Building& b = TheBuilding();
    std::vector<RHXu8> seen(b.level.zones.Count());
    size_t i = 0;
    for (auto _ : state)
    {
        const CBox3F& box = b.boxes[i++ % kSamples];
        std::fill(seen.begin(), seen.end(), 0);
        for (const LeafRegion& leaf : b.leaves)
        {
            bool touches = true;
            for (const CPlaneF& plane : leaf.planes)
                touches = touches && BoxInFront(plane, box);
            if (touches && leaf.zone != Interior::kOutsideZone)
                seen[leaf.zone] = 1;
        }
        benchmark::DoNotOptimize(seen.data());
    }
}
BENCHMARK(ZonesOverlappingBoxBruteForce)->Unit(benchmark::kMicrosecond);

void HullSearchAndRayCast(benchmark::State& state)
{
    Building& b = TheBuilding();
    std::vector<RHXu16> hulls(b.level.hulls.Count());
    size_t i = 0;
    for (auto _ : state)
    {
        const size_t k = i++ % kSamples;
        RHXu32 count = 0;
        b.level.hullsOverlappingBox(b.boxes[k], hulls.data(), count);
        CRayInfo info;
        benchmark::DoNotOptimize(b.level.castRay(b.rays[k].first, b.rays[k].second, info));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(HullSearchAndRayCast)->Unit(benchmark::kMicrosecond);

void HullSearchAndRayCastBruteForce(benchmark::State& state)
{
    Building& b = TheBuilding();
    std::vector<RHXu16> hulls(b.level.hulls.Count());
    size_t i = 0;
    for (auto _ : state)
    {
        const size_t k = i++ % kSamples;
        const CBox3F& box = b.boxes[k];
        RHXu32 count = 0;
        RHXf32 nearest = 2;
        for (RHXu32 h = 0; h < b.level.hulls.Count(); ++h)
        {
            const Interior::Hull& hull = b.level.hulls[h];
            const CBox3F hullBox{{hull.minX, hull.minY, hull.minZ}, {hull.maxX, hull.maxY, hull.maxZ}};
            if (hull.minX <= box.max.x && hull.maxX >= box.min.x && hull.minY <= box.max.y &&
                hull.maxY >= box.min.y && hull.minZ <= box.max.z && hull.maxZ >= box.min.z)
                hulls[count++] = RHXu16(h);
            RHXf32 t = 0;
            CPoint3F normal{0, 0, 0};
            if (hullBox.CollideLine(b.rays[k].first, b.rays[k].second, &t, &normal))
                nearest = std::min(nearest, t);
        }
        benchmark::DoNotOptimize(nearest);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(HullSearchAndRayCastBruteForce)->Unit(benchmark::kMicrosecond);

void PortalWalk(benchmark::State& state)
{
    Building& b = TheBuilding();
    InteriorViewContext& view = gInteriorViewContext;
    // From the first room looking along +x down the row of doors.
    const CPoint3F camera{1, 2, 1};
    view.viewFrustum = {-1, 1, -0.75, 0.75, 1, 1000};
    view.viewViewport = {0, 0, 800, 600};
    view.cameraPos = camera;
    view.cameraMatrix = CMatrixF{{0, 1, 0, camera.x, -1, 0, 0, camera.y, 0, 0, 1, camera.z, 0, 0, 0, 1}};
    const RHXf32 k = 1.0f / 0.75f;
    view.clipMatrix = CMatrixF{{0, -1, 0, camera.y, 0, 0, k, -k * camera.z, 1, 0, 0, -camera.x, 1, 0, 0, -camera.x}};
    view.zoneInfos.Resize(b.level.zones.Count());
    for (auto _ : state)
    {
        b.level.computeZoneVisibility(1, false);
        benchmark::DoNotOptimize(view.zoneInfos.Data());
    }
}
BENCHMARK(PortalWalk)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
