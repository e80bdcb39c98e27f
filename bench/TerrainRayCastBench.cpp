// The terrain block's ray cast for short rays (picks, about 100 units) and long rays (light and
// visibility, about 2,000 units) against a plain walk over every square the segment crosses that
// intersects both triangles of each, and the polygon list of a player-size box.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Platform/ResourceManager.h"

namespace
{
constexpr RHXu32 kRays = 1024;
constexpr RHXf32 kSquareSize = 8.0f;

RHXu16 HillHeight(RHXu32 x, RHXu32 y)
{
    return RHXu16(16000.0 + 8000.0 * std::sin(x * 0.049) * std::cos(y * 0.037) + 3000.0 * std::sin((x + y) * 0.21));
}

struct Segment
{
    CPoint3F start, end;
};

struct Rig
{
    Rig()
    {
        CStringTable::Create();
        ScratchCreate(256 * 1024);
        CreateResourceManager();
        auto* file = new CTerrainFile;
        for (RHXu32 y = 0; y < 256; ++y)
            for (RHXu32 x = 0; x < 256; ++x)
                file->heights[y * 256 + x] = HillHeight(x, y);
        file->buildLevels();
        gResourceManager->AddInstance("bench/rays.ter", file, true);
        block.attachFile(CResourceRef(gResourceManager->Find("bench/rays.ter")));
        this->file = file;
        std::mt19937 random(7);
        std::uniform_real_distribution<RHXf32> coordinate(0.0f, 256.0f * kSquareSize), angle(0.0f, 6.2831853f);
        // Short rays: a pick from 20 units above the ground, sloping steeply onto it. Long light
        // rays: from a sun 30 degrees above the horizon, 2,000 units away, down to a point 2 units
        // above the ground. Long sight lines: from 20 units above the ground to 20 units above the
        // ground 2,000 units away, over the hills between them.
        for (std::vector<Segment>* out : {&shortRays, &lightRays, &sightRays})
            while (out->size() < kRays)
            {
                const RHXf32 length = out == &shortRays ? 100.0f : 2000.0f;
                const CPoint3F start{coordinate(random), coordinate(random), 0.0f};
                RHXf32 ground = 0.0f, far = 0.0f;
                block.getHeight(start.x, start.y, &ground);
                const RHXf32 a = angle(random);
                CPoint3F s{start.x, start.y, ground + 20.0f};
                CPoint3F e{s.x + std::cos(a) * length, s.y + std::sin(a) * length, 0.0f};
                block.getHeight(e.x, e.y, &far);
                if (out == &shortRays)
                    e.z = s.z - length * 0.5f;
                else if (out == &sightRays)
                    e.z = far + 20.0f;
                else
                {
                    e.z = far + 2.0f;
                    s.z = e.z + length * 0.57735f;
                }
                out->push_back({s, e});
            }
    }

    // The segment against both triangles of every square it crosses, in order, first hit wins.
    bool PlainWalk(const Segment& segment, RHXf32* tHit) const
    {
        const double sx = segment.start.x / kSquareSize, sy = segment.start.y / kSquareSize;
        const double dx = (segment.end.x - segment.start.x) / kSquareSize, dy = (segment.end.y - segment.start.y) / kSquareSize;
        const double sz = segment.start.z, dz = double(segment.end.z) - segment.start.z;
        long x = long(std::floor(sx)), y = long(std::floor(sy));
        const long stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
        const double tDeltaX = dx != 0 ? std::fabs(1.0 / dx) : 1e30, tDeltaY = dy != 0 ? std::fabs(1.0 / dy) : 1e30;
        double tMaxX = dx != 0 ? ((dx > 0 ? double(x + 1) : double(x)) - sx) / dx : 1e30;
        double tMaxY = dy != 0 ? ((dy > 0 ? double(y + 1) : double(y)) - sy) / dy : 1e30;
        double t0 = 0.0;
        while (t0 <= 1.0)
        {
            const double t1 = std::min({tMaxX, tMaxY, 1.0});
            const double h00 = file->getHeight(int(x), int(y)) / 32.0, h10 = file->getHeight(int(x + 1), int(y)) / 32.0;
            const double h01 = file->getHeight(int(x), int(y + 1)) / 32.0, h11 = file->getHeight(int(x + 1), int(y + 1)) / 32.0;
            // Both triangles of the square as planes z = a + b u + c v over the square's (u, v).
            const bool split = file->levelEntry(0, int(x), int(y)).flags & TerrainFlags::kSplit;
            double best = 2.0;
            for (int triangle = 0; triangle < 2; ++triangle)
            {
                double a, b, c;
                if (split)
                    triangle == 0 ? (a = h00, b = h11 - h01, c = h01 - h00) : (a = h00, b = h10 - h00, c = h11 - h10);
                else
                    triangle == 0 ? (a = h00, b = h10 - h00, c = h01 - h00) : (a = h10 + h01 - h11, b = h11 - h01, c = h11 - h10);
                const double u0 = sx - double(x), v0 = sy - double(y);
                const double denominator = dz - b * dx - c * dy;
                if (denominator == 0.0)
                    continue;
                const double t = (a + b * u0 + c * v0 - sz) / denominator;
                if (t < t0 || t > t1)
                    continue;
                const double u = u0 + dx * t, v = v0 + dy * t;
                const bool inside = split ? (triangle == 0 ? u <= v : u >= v) : (triangle == 0 ? u + v <= 1.0 : u + v >= 1.0);
                if (inside && t < best)
                    best = t;
            }
            if (best <= 1.0)
            {
                *tHit = RHXf32(best);
                return true;
            }
            if (t1 >= 1.0)
                return false;
            t0 = t1;
            if (tMaxX < tMaxY)
            {
                tMaxX += tDeltaX;
                x += stepX;
            }
            else
            {
                tMaxY += tDeltaY;
                y += stepY;
            }
        }
        return false;
    }

    CTerrainObject block;
    const CTerrainFile* file = nullptr;
    std::vector<Segment> shortRays, lightRays, sightRays;
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

void CastRays(benchmark::State& state, const std::vector<Segment>& rays)
{
    Rig& rig = TheRig();
    RHXu32 i = 0;
    for (auto _ : state)
    {
        const Segment& ray = rays[i++ & (kRays - 1)];
        CRayInfo info;
        benchmark::DoNotOptimize(rig.block.CastRay(ray.start, ray.end, &info));
        benchmark::DoNotOptimize(info.t);
    }
    state.SetItemsProcessed(state.iterations());
}

void WalkRays(benchmark::State& state, const std::vector<Segment>& rays)
{
    Rig& rig = TheRig();
    RHXu32 i = 0;
    for (auto _ : state)
    {
        RHXf32 t = 0.0f;
        benchmark::DoNotOptimize(rig.PlainWalk(rays[i++ & (kRays - 1)], &t));
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CastRayShort(benchmark::State& state)
{
    CastRays(state, TheRig().shortRays);
}
BENCHMARK(BM_CastRayShort);

void BM_PlainWalkShort(benchmark::State& state)
{
    WalkRays(state, TheRig().shortRays);
}
BENCHMARK(BM_PlainWalkShort);

void BM_CastRayLongLight(benchmark::State& state)
{
    CastRays(state, TheRig().lightRays);
}
BENCHMARK(BM_CastRayLongLight);

void BM_PlainWalkLongLight(benchmark::State& state)
{
    WalkRays(state, TheRig().lightRays);
}
BENCHMARK(BM_PlainWalkLongLight);

void BM_CastRayLongSight(benchmark::State& state)
{
    CastRays(state, TheRig().sightRays);
}
BENCHMARK(BM_CastRayLongSight);

void BM_PlainWalkLongSight(benchmark::State& state)
{
    WalkRays(state, TheRig().sightRays);
}
BENCHMARK(BM_PlainWalkLongSight);

// Counts what a polygon list is handed, as cheaply as a list can.
class CountingList : public CAbstractPolygonList
{
  public:
    bool IsEmpty() const override { return polygons == 0; }
    RHXu32 AddPoint(const CPoint3F& point) override
    {
        benchmark::DoNotOptimize(MapPoint(point));
        return points++;
    }
    RHXu32 AddPlane(const CPlaneF&) override { return planes++; }
    void Begin(RHXu32, RHXu32) override { ++polygons; }
    void PlaneByIndex(RHXu32) override {}
    void Plane(const CPlaneF&) override {}
    void PlaneFromPoints(RHXu32, RHXu32, RHXu32) override {}
    void Vertex(RHXu32) override {}
    void End() override {}
    CPlaneF GetPlane(RHXu32) const override { return {0, 0, 1, 0}; }

    RHXu32 points = 0, planes = 0, polygons = 0;
};

// A player's box (about 1 x 1 x 2 units, grown by its motion) standing on the ground.
void BM_BuildPolyListPlayerBox(benchmark::State& state)
{
    Rig& rig = TheRig();
    RHXu32 i = 0;
    for (auto _ : state)
    {
        const Segment& at = rig.shortRays[i++ & (kRays - 1)];
        const CPoint3F feet{at.start.x, at.start.y, at.start.z - 20.0f};
        CountingList list;
        benchmark::DoNotOptimize(rig.block.BuildPolyList(
            &list, {{feet.x - 1.5f, feet.y - 1.5f, feet.z - 1.0f}, {feet.x + 1.5f, feet.y + 1.5f, feet.z + 3.0f}}, {}));
        benchmark::DoNotOptimize(list.polygons);
    }
}
BENCHMARK(BM_BuildPolyListPlayerBox)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
