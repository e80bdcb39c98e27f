// Shadow benchmark: CShadow::prepare per frame for 50 crates standing on a floor of one-unit
// terrain squares (two triangles each), lit by a slanting sun, seen from a camera beside the
// group; each shadow has drawn its mask once beforehand, so the frames measure the shadow space,
// the receivers gathered from the object database, their clipping and their colours (polygons and
// vertices per frame in the counters). Quality 0 draws every crate's own mask, quality 6 the blob.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchGLWindow.h"
#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/Shadow.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "ShapeDescription.h"

namespace
{
constexpr int kWidth = 640, kHeight = 480;
constexpr int kCrates = 50;

// A terrain floor at z = 0 from -halfSide to halfSide, listed as the one-unit squares (two
// triangles each, facing up) that meet the query box, as a height field lists its squares.
class TiledFloor : public CRenderableObject
{
  public:
    explicit TiledFloor(RHXf32 halfSide)
    {
        m_typeMask = TypeMasks::TerrainObject;
        SetObjectBox({{-halfSide, -halfSide, -1.0f}, {halfSide, halfSide, 0.0f}});
        CMatrixF m;
        m.Identity();
        ApplyTransform(m);
    }
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F&) override
    {
        list->SetTransform(GetTransform(), GetScale());
        list->SetCurrentObject(this);
        const CBox3F& own = GetObjectBox();
        if (box.min.z > 0.0f || box.max.z < 0.0f)
            return false;
        const int x0 = static_cast<int>(std::floor(std::max(box.min.x, own.min.x)));
        const int x1 = static_cast<int>(std::ceil(std::min(box.max.x, own.max.x)));
        const int y0 = static_cast<int>(std::floor(std::max(box.min.y, own.min.y)));
        const int y1 = static_cast<int>(std::ceil(std::min(box.max.y, own.max.y)));
        bool any = false;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const RHXf32 fx = static_cast<RHXf32>(x), fy = static_cast<RHXf32>(y);
                const RHXu32 a = list->AddPoint({fx, fy, 0.0f});
                const RHXu32 b = list->AddPoint({fx + 1.0f, fy, 0.0f});
                const RHXu32 c = list->AddPoint({fx + 1.0f, fy + 1.0f, 0.0f});
                const RHXu32 d = list->AddPoint({fx, fy + 1.0f, 0.0f});
                // Wound as a box's top face, so the planes face up.
                const RHXu32 triangles[2][3] = {{c, b, a}, {a, d, c}};
                for (const auto& t : triangles)
                {
                    list->Begin(0, 0);
                    for (RHXu32 v : t)
                        list->Vertex(v);
                    list->PlaneFromPoints(t[0], t[1], t[2]);
                    list->End();
                }
                any = true;
            }
        return any;
    }
};

// A crate one unit across standing on the floor.
const char* kCrate = "node Root - 0 0 0.5\n"
                     "material wood wood\n"
                     "box Body Root wood 0 0 0 0.5 0.5 0.5\n"
                     "detail High 8 Body\n";

CPoint3F Normalised(const CPoint3F& v)
{
    const RHXf32 l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return v * (1.0f / l);
}

void BM_ShadowPrepareFrame(benchmark::State& state)
{
    ScopedBenchGLWindow window(kWidth, kHeight);
    if (!window.Ok())
    {
        state.SkipWithError("no GL window");
        return;
    }
    CStringTable::Create();
    CTextureManager::init();
    {
        CRectI rect;
        rect.Set(0, 0, kWidth, kHeight);
        GSurface::setViewport(rect);
        GSurface::setFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 1000.0);
        CShadow::setGlobalShadowDetailLevel(1.0f);
        const RHXi32 quality = gLightManagerPreferences.dynamicShadowQuality;
        gLightManagerPreferences.dynamicShadowQuality = static_cast<RHXi32>(state.range(0));

        CActorGeometry geometry;
        std::string error;
        if (!CShapeDescription::Compile(kCrate, geometry, error))
        {
            state.SkipWithError(error.c_str());
            gLightManagerPreferences.dynamicShadowQuality = quality;
            CTextureManager::destroy();
            CStringTable::Destroy();
            return;
        }
        CActorHandler crate(&geometry, true, nullptr);
        crate.SetCurrentDetail(0);
        crate.Animate();

        TiledFloor floor(64.0f);
        gClientObjectDB.AddObject(&floor);

        // Ten by five crates 3 units apart, the camera 12 units in front of the rows and 6 up.
        const CPoint3F camera{0.0f, -12.0f, 6.0f};
        const CPoint3F sun = Normalised({0.4f, 0.3f, -1.0f});
        const CBox3F& bounds = geometry.GetBounds();
        const CPoint3F half = (bounds.max - bounds.min) * 0.5f;
        const RHXf32 radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
        const RHXf32 length = geometry.GetRadius() * 10.0f;
        struct Crate
        {
            CMatrixF transform;
            CPoint3F centre;
            RHXf32 distance;
            std::unique_ptr<CShadow> shadow;
        };
        std::vector<Crate> crates(kCrates);
        for (int i = 0; i < kCrates; ++i)
        {
            Crate& c = crates[i];
            const CPoint3F at{static_cast<RHXf32>(i % 10) * 3.0f - 13.5f, static_cast<RHXf32>(i / 10) * 3.0f, 0.0f};
            c.transform.Identity();
            c.transform.SetColumn(3, at);
            c.centre = c.transform.MulP(bounds.Centre());
            const CPoint3F d = c.centre - camera;
            c.distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            c.shadow = std::make_unique<CShadow>();
            c.shadow->radius = radius;
            c.shadow->intensity = 1.0f;
            if (c.shadow->prepare(c.centre, sun, length, 1.0f, c.distance, 0.0f, crate) && c.shadow->NeedsRender())
                c.shadow->renderShape(crate, c.transform, {1.0f, 1.0f, 1.0f});
        }

        RHXu64 shadows = 0, polygons = 0, vertices = 0;
        for (auto _ : state)
            for (Crate& c : crates)
                if (c.shadow->prepare(c.centre, sun, length, 1.0f, c.distance, 0.0f, crate))
                {
                    ++shadows;
                    polygons += c.shadow->GetPolygons().size();
                    vertices += c.shadow->GetVertices().size();
                    benchmark::DoNotOptimize(c.shadow->GetColours().data());
                }
        if (shadows != static_cast<RHXu64>(kCrates) * static_cast<RHXu64>(state.iterations()))
            state.SkipWithError("not every crate had a shadow");
        state.counters["shadows/frame"] =
            benchmark::Counter(static_cast<double>(shadows), benchmark::Counter::kAvgIterations);
        state.counters["polygons/frame"] =
            benchmark::Counter(static_cast<double>(polygons), benchmark::Counter::kAvgIterations);
        state.counters["vertices/frame"] =
            benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
        state.counters["shadows/s"] = benchmark::Counter(static_cast<double>(shadows), benchmark::Counter::kIsRate);

        crates.clear();
        gClientObjectDB.RemoveObject(&floor);
        gLightManagerPreferences.dynamicShadowQuality = quality;
    }
    CTextureManager::destroy();
    CStringTable::Destroy();
}
} // namespace

BENCHMARK(BM_ShadowPrepareFrame)->ArgName("quality")->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
