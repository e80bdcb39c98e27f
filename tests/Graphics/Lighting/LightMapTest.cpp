// The light maps on synthetic surfaces: Lambert values of a lit square, inner and outer lexels at
// the edge tolerance, shadows of a static-mesh triangle and of neighbouring surfaces through the
// shadow cache, the quality masks and fill, the blur, the merge into a bitmap that the region only
// partly covers, and the terrain map's lexel range and shadow rays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/PlanarLightMap.h"
#include "Graphics/Lighting/ShadowObjects.h"
#include "Graphics/Lighting/TerrainLightMap.h"
#include "LightingTestObjects.h"
#include "Math/Geometry.h"

namespace
{
using Vertices = CDynamicArray<qlPlanarLightMap::SurfaceVertex>;

// The square (0, 0) .. (size, size) on z = 0 as a four-vertex strip facing +z; reversed gives the
// other winding.
Vertices Square(RHXf32 size, bool reversed = false)
{
    const CPoint3F up{0.0f, 0.0f, 1.0f};
    std::vector<CPoint3F> points = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {size, size, 0}};
    if (reversed)
        points = {{size, 0, 0}, {0, 0, 0}, {size, size, 0}, {0, size, 0}};
    Vertices out;
    for (const CPoint3F& p : points)
        out.PushBack({p, {0, 0, 0}, up});
    return out;
}

// A map of the square with lexel (c, r) at (originX + c, originY + r).
std::unique_ptr<qlPlanarLightMap> SquareMap(RHXu32 w, RHXu32 h, RHXf64 originX, RHXf64 originY, const Vertices& v,
                                            qlLightMapInterior* host = nullptr, const Interior* detail = nullptr,
                                            RHXi32 surface = qlPlanarLightMap::kNoSurface)
{
    auto map = std::make_unique<qlPlanarLightMap>(w, h, host, detail, surface, nullptr, 0.0f, 0.0f, 1.0f, 0.0f, v);
    map->origin = {originX, originY, 0.0};
    map->columnStep = {1.0, 0.0, 0.0};
    map->rowStep = {0.0, 1.0, 0.0};
    map->setup();
    return map;
}

CLightInfo PointLight(const CPoint3F& at, RHXf32 radius)
{
    CLightInfo light;
    light.type = CLightInfo::StaticPointLight;
    light.position = at;
    light.radius = radius;
    light.color = {1.0f, 1.0f, 1.0f, 1.0f};
    light.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    light.lightingModelName = "QL - Inverse Square (Lumivar)";
    light.castsShadows = 0;
    return light;
}

// What the inverse-square model gives a point of the floor facing +z.
RHXf32 Lambert(const CPoint3F& light, RHXf32 radius, const CPoint3F& p)
{
    const CPoint3F L = light - p;
    const RHXf32 d = L.Len();
    const RHXf32 e = 1.0f / (1.0f + d * d / (radius * radius));
    return std::min(1.0f, e * L.z / d);
}

RHXu32 GridLexels(const CDynamicArray<qlPlanarLightMap::Lexel>& list)
{
    RHXu32 n = 0;
    for (const auto& lexel : list)
        n += lexel.extraSample ? 0 : 1;
    return n;
}

class LightMapTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        saved = gLightManagerPreferences;
        gLightManagerPreferences.lightingProfileQuality = 0;
        gLightManagerPreferences.lightingProfileAllowShadows = true;
        CLightManager::resetStatistics();
    }
    void TearDown() override
    {
        gLightManagerPreferences = saved;
        qlShadowObjects::clearMeshInfos();
    }
    CLightManagerPreferences saved;
};
} // namespace

TEST_F(LightMapTest, PointLightGivesLambertValuesOnBothWindings)
{
    const CPoint3F at{2.0f, 2.0f, 3.0f};
    for (bool reversed : {false, true})
    {
        auto map = SquareMap(4, 4, 0.5, 0.5, Square(4.0f, reversed));
        // The strip's first triangle runs counter-clockwise seen along its normals: flipped.
        EXPECT_EQ(map->flipped, reversed ? 0 : 1);
        EXPECT_EQ(GridLexels(map->innerLexels) + GridLexels(map->outerLexels), 16u);
        CLightInfo light = PointLight(at, 10.0f);
        map->light(&light);
        EXPECT_TRUE(map->lit);
        for (RHXu32 r = 0; r < 4; ++r)
            for (RHXu32 c = 0; c < 4; ++c)
            {
                const CColorF& got = map->lexels.at(c, r);
                const RHXf32 expected = Lambert(at, 10.0f, {c + 0.5f, r + 0.5f, 0.0f});
                EXPECT_NEAR(got.r, expected, 1e-5f) << c << "," << r;
                EXPECT_NEAR(got.b, expected, 1e-5f);
            }
        // A light under the floor gives nothing; a light with a NaN position gives nothing either.
        auto dark = SquareMap(4, 4, 0.5, 0.5, Square(4.0f, reversed));
        CLightInfo below = PointLight({2.0f, 2.0f, -3.0f}, 10.0f);
        CLightInfo bad = PointLight({std::numeric_limits<RHXf32>::quiet_NaN(), 2.0f, 3.0f}, 10.0f);
        dark->light(&below);
        dark->light(&bad);
        EXPECT_FALSE(dark->lit);
        EXPECT_EQ(dark->lexels.at(1, 1).r, 0.0f);
    }
}

TEST_F(LightMapTest, LexelsWithinATenthOfAMillimetreOfAnEdgeAreOuter)
{
    struct Case
    {
        RHXf64 x, y;
        bool inner;
    };
    // The edge test weighs the distance by the edge's length (4 on the square's sides): within
    // 0.00025 of a side is outside. The two triangles share the diagonal x + y = 4 (y = x when
    // the strip is reversed), which is outside both.
    const Case cases[] = {{0.0002, 1.0, false}, {0.0004, 1.0, true},  {-0.5, 1.0, false},
                          {1.0, 2.99, true},    {3.9998, 3.0, false}, {1.0, 3.0, false}};
    for (bool reversed : {false, true})
        for (const Case& c : cases)
        {
            const RHXf64 y = reversed && c.x == 1.0 && c.y == 3.0 ? 1.0 : c.y;
            auto map = SquareMap(1, 1, c.x, y, Square(4.0f, reversed));
            EXPECT_EQ(GridLexels(map->innerLexels), c.inner ? 1u : 0u) << c.x << "," << c.y;
            EXPECT_EQ(GridLexels(map->outerLexels), c.inner ? 0u : 1u) << c.x << "," << c.y;
        }
    // Extra samples: a centroid while fewer than five inner entries, each triangle's first vertex,
    // the last triangle's other two.
    auto map = SquareMap(1, 1, -5.0, -5.0, Square(4.0f));
    EXPECT_EQ(map->innerLexels.Count(), 6u);
    for (const auto& lexel : map->innerLexels)
        EXPECT_TRUE(lexel.extraSample);

    // Too few or only collinear vertices: no lexels, nothing lit.
    Vertices line;
    for (RHXf32 x : {0.0f, 1.0f, 2.0f, 3.0f})
        line.PushBack({{x, 0, 0}, {0, 0, 0}, {0, 0, 1}});
    Vertices two;
    two.PushBack(line[0]);
    two.PushBack(line[1]);
    for (const Vertices* v : {&line, &two})
    {
        auto empty = SquareMap(4, 4, 0.5, 0.5, *v);
        EXPECT_EQ(empty->innerLexels.Count() + empty->outerLexels.Count(), 0u);
        CLightInfo light = PointLight({2, 2, 3}, 10.0f);
        empty->light(&light);
        EXPECT_FALSE(empty->lit);
    }
}

TEST_F(LightMapTest, StaticMeshTriangleCastsItsShadow)
{
    // A triangle at z = 1 facing up, over part of the square.
    InteriorStaticMesh* mesh = new InteriorStaticMesh;
    const CPoint3F tri[3] = {{-1.0f, -1.0f, 1.0f}, {4.0f, -1.0f, 1.2f}, {-1.0f, 4.0f, 1.0f}};
    for (RHXu16 i = 0; i < 3; ++i)
    {
        mesh->points.PushBack(tri[i]);
        mesh->normals.PushBack({0, 0, 1});
        mesh->indices.PushBack(i);
    }
    InteriorStaticMesh::Primitive primitive;
    primitive.indexCount = 3;
    mesh->primitives.PushBack(primitive);
    mesh->computeBounds();
    mesh->transform.Identity();
    Interior detail;
    detail.staticMeshes.PushBack(mesh);

    const CPoint3F at{2.0f, 2.0f, 3.0f};
    auto map = SquareMap(4, 4, 0.5, 0.5, Square(4.0f), nullptr, &detail);
    CLightInfo light = PointLight(at, 10.0f);
    light.castsShadows = 1;
    map->light(&light);
    int shadowedCount = 0;
    for (RHXu32 r = 0; r < 4; ++r)
        for (RHXu32 c = 0; c < 4; ++c)
        {
            const CPoint3F p{c + 0.5f, r + 0.5f, 0.0f};
            const CPoint3F d = p - at;
            const bool dark =
                SegmentTriangleTestD({at.x, at.y, at.z}, {d.x, d.y, d.z}, {-1, -1, 1}, {4, -1, 1.2f}, {-1, 4, 1});
            shadowedCount += dark ? 1 : 0;
            EXPECT_NEAR(map->lexels.at(c, r).r, dark ? 0.0f : Lambert(at, 10.0f, p), 1e-5f) << c << "," << r;
        }
    EXPECT_GT(shadowedCount, 0);
    EXPECT_LT(shadowedCount, 16);
    EXPECT_GT(gLightingStatistics.staticMeshSurfaceOccluderCount, 0u);

    // Quality 1 leaves the static-mesh tests out; the preference off casts no ray at all.
    for (int step = 0; step < 2; ++step)
    {
        gLightManagerPreferences.lightingProfileQuality = step == 0 ? 1 : 0;
        gLightManagerPreferences.lightingProfileAllowShadows = step != 0 ? false : true;
        auto open = SquareMap(4, 4, 0.5, 0.5, Square(4.0f), nullptr, &detail);
        open->light(&light);
        EXPECT_NEAR(open->lexels.at(0, 0).r, Lambert(at, 10.0f, {0.5f, 0.5f, 0.0f}), 1e-5f);
    }
    detail.staticMeshes.Clear();
    delete mesh;
}

namespace
{
// An interior whose surfaces 0 (the lit one) and 1 share the given number of points, and whose
// ray cast hits surface 1 for the lexels the test chooses.
class FakeInterior : public qlLightMapInterior
{
  public:
    explicit FakeInterior(RHXu32 shared)
    {
        for (RHXu32 p : {0u, 1u, 2u, 3u})
            detail.windings.PushBack(p);
        const RHXu32 second[4] = {3u, shared >= 2 ? 2u : 10u, 11u, 12u};
        for (RHXu32 p : second)
            detail.windings.PushBack(shared == 0 && p == 3u ? 13u : p);
        Interior::Surface s{};
        s.windingStart = 0;
        s.windingCount = 4;
        detail.surfaces.PushBack(s);
        s.windingStart = 4;
        detail.surfaces.PushBack(s);
    }
    CRenderableObject* getSceneObject() override { return nullptr; }
    void getZones(CDynamicArray<RHXi32>& zones) override { zones.PushBack(3); }
    RHXi32 getSurfaceZone(const Interior*, RHXi32) override { return 4; }
    bool castRay(const Interior*, const CPoint3F&, const CPoint3F& end, RHXi32* surface) override
    {
        *surface = 1;
        return hits.count({end.x, end.y}) != 0;
    }
    Interior detail;
    std::set<std::pair<RHXf32, RHXf32>> hits;
};
} // namespace

// A neighbour sharing one point shadows an outer lexel only after it shadowed an inner one; no
// shared point always shadows; two shared points never do.
TEST_F(LightMapTest, NeighbourSurfacesThroughTheSharedPointRule)
{
    // The lexels (0.5, 3.5), (1.5, 2.5), (2.5, 1.5) and (3.5, 0.5) lie on the strip's diagonal: the
    // outer lexels of the map.
    const std::pair<RHXf32, RHXf32> outer{0.5f, 3.5f}, inner{1.5f, 1.5f};
    struct Case
    {
        RHXu32 shared;
        bool innerHit;
        bool outerDark, innerDark;
    };
    const Case cases[] = {
        {1, false, false, false}, {1, true, true, true}, {0, false, true, false}, {2, true, false, false}};
    for (const Case& c : cases)
    {
        FakeInterior host(c.shared);
        ASSERT_EQ(qlPlanarLightMap::sharedPointCount(&host.detail, 0, 1), c.shared);
        host.hits.insert(outer);
        if (c.innerHit)
            host.hits.insert(inner);
        auto map = SquareMap(4, 4, 0.5, 0.5, Square(4.0f), &host, &host.detail, 0);
        ASSERT_EQ(GridLexels(map->outerLexels), 4u);
        CLightInfo light = PointLight({2.0f, 2.0f, 3.0f}, 10.0f);
        light.castsShadows = 1;
        map->light(&light);
        EXPECT_EQ(map->lexels.at(0, 3).r == 0.0f, c.outerDark) << "shared " << c.shared;
        EXPECT_EQ(map->lexels.at(1, 1).r == 0.0f, c.innerDark) << "shared " << c.shared;
        EXPECT_GT(map->lexels.at(2, 2).r, 0.0f);
    }
    // Zone restriction: the light's zones must meet the interior's or the surface's.
    FakeInterior host(1);
    for (RHXi32 zone : {3, 4, 7})
    {
        auto map = SquareMap(4, 4, 0.5, 0.5, Square(4.0f), &host, &host.detail, 0);
        CLightInfo light = PointLight({2.0f, 2.0f, 3.0f}, 10.0f);
        light.diffuseZoneRestricted = 1;
        light.ambientZoneRestricted = 1;
        light.zones[0] = zone;
        map->light(&light);
        EXPECT_EQ(map->lit != 0, zone != 7) << zone;
    }
}

TEST_F(LightMapTest, QualityMasksFillAndSaturation)
{
    EXPECT_EQ(qlLightMap::qualityMask(0), 0u);
    EXPECT_EQ(qlLightMap::qualityMask(1), 1u);
    EXPECT_EQ(qlLightMap::qualityMask(2), 3u);
    EXPECT_EQ(qlLightMap::qualityMask(5), 0u);
    struct Case
    {
        RHXi32 quality;
        std::set<std::pair<int, int>> computed;
    };
    const Case cases[] = {{1, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}}, {2, {{0, 0}}}};
    for (const Case& c : cases)
    {
        gLightManagerPreferences.lightingProfileQuality = c.quality;
        auto map = SquareMap(4, 4, 0.5, 0.5, Square(4.0f));
        std::set<std::pair<int, int>> got;
        for (const auto* list : {&map->innerLexels, &map->outerLexels})
            for (const auto& lexel : *list)
                if (!lexel.extraSample)
                    got.insert({int(lexel.column), int(lexel.row)});
        EXPECT_EQ(got, c.computed) << "quality " << c.quality;
        for (RHXu32 r = 0; r < 4; ++r)
            for (RHXu32 col = 0; col < 4; ++col)
                map->lexels.at(col, r) = {RHXf32(col), RHXf32(r), 0.0f, 1.0f};
        map->qualityFill();
        const RHXu32 mask = qlLightMap::qualityMask(c.quality);
        for (RHXu32 r = 0; r < 4; ++r)
            for (RHXu32 col = 0; col < 4; ++col)
            {
                EXPECT_EQ(map->lexels.at(col, r).r, RHXf32(col & ~mask));
                EXPECT_EQ(map->lexels.at(col, r).g, RHXf32(r & ~mask));
            }
    }
    // A saturated lexel takes nothing from further lights.
    gLightManagerPreferences.lightingProfileQuality = 0;
    auto map = SquareMap(4, 4, 0.5, 0.5, Square(4.0f));
    map->lexels.at(1, 1) = {1.0f, 1.0f, 1.0f, 1.0f};
    CLightInfo light = PointLight({2.0f, 2.0f, 3.0f}, 10.0f);
    map->light(&light);
    EXPECT_EQ(map->lexels.at(1, 1).r, 1.0f);
    EXPECT_GT(map->lexels.at(2, 1).r, 0.0f);
}

TEST_F(LightMapTest, BlurWeightsAndMergeClippedToTheBitmap)
{
    qlPlanarLightMap map(3, 3, nullptr, nullptr, qlPlanarLightMap::kNoSurface, nullptr, 0, 0, 1, 0, Square(1.0f));
    map.lexels.at(1, 1) = {1.0f, 0.0f, 0.0f, 0.0f};
    map.lexels.at(0, 1) = {0.0f, 1.0f, 0.0f, 0.0f};
    map.lexels.at(0, 0) = {0.0f, 0.0f, 1.0f, 0.0f};
    map.blur();
    EXPECT_FLOAT_EQ(map.lexels.at(1, 1).r, 0.1f);
    EXPECT_FLOAT_EQ(map.lexels.at(1, 1).g, 0.125f);
    EXPECT_FLOAT_EQ(map.lexels.at(1, 1).b, 0.1f);
    EXPECT_FLOAT_EQ(map.lexels.at(1, 1).a, 1.0f);
    EXPECT_FLOAT_EQ(map.lexels.at(0, 1).g, 1.0f) << "the border keeps its values";

    // A uniform 4 x 4 map of 0.5 merged at (2, -1) into a 4 x 4 bitmap: columns 2 and 3, rows 0 to
    // 2 take it; 200 + 127 saturates at 255.
    CGraphicImage bitmap(4, 4, false, GraphicFormat::RGB);
    for (RHXu32 y = 0; y < 4; ++y)
        for (RHXu32 x = 0; x < 4; ++x)
        {
            RHXu8* p = bitmap.getAddress(x, y, 0);
            p[0] = 200;
            p[1] = 10;
            p[2] = 0;
        }
    qlPlanarLightMap uniform(4, 4, nullptr, nullptr, qlPlanarLightMap::kNoSurface, nullptr, 0, 0, 1, 0, Square(1.0f));
    for (RHXu32 i = 0; i < 16; ++i)
        uniform.lexels.lexels[i] = {0.5f, 0.5f, 0.5f, 1.0f};
    uniform.mergeIntoBitmap(&bitmap, 2, -1);
    for (RHXu32 y = 0; y < 4; ++y)
        for (RHXu32 x = 0; x < 4; ++x)
        {
            const bool covered = x >= 2 && y <= 2;
            const RHXu8* p = bitmap.getAddress(x, y, 0);
            EXPECT_EQ(p[0], covered ? 255 : 200) << x << "," << y;
            EXPECT_EQ(p[1], covered ? 137 : 10) << x << "," << y;
        }
    EXPECT_EQ(gLightingStatistics.interiorSurfaceMergeOutsideCount, 0u);
    uniform.mergeIntoBitmap(&bitmap, 100, 0);
    uniform.mergeIntoBitmap(&bitmap, -4, 0);
    EXPECT_EQ(gLightingStatistics.interiorSurfaceMergeOutsideCount, 2u);
    EXPECT_EQ(gLightingStatistics.interiorSurfaceMergeCount, 3u);
}

namespace
{
// A terrain map over flat ground at height 0 (the samples come from here, not a terrain file).
class FlatTerrainMap : public qlTerrainLightMap
{
  public:
    using qlTerrainLightMap::qlTerrainLightMap;
    bool sampleTerrain(RHXf32, RHXf32, RHXf32* height, CPoint3F* normal) const override
    {
        *height = 0.0f;
        *normal = {0.0f, 0.0f, 1.0f};
        return true;
    }
};
} // namespace

TEST_F(LightMapTest, TerrainRangeShadowAndMerge)
{
    CTerrainObject block;
    CObjectDB db;
    db.AddObject(&block);
    // A caster over lexel (10, 10) only, close to the ground.
    LitBox post({{10.2f, 10.2f, 0.2f}, {10.8f, 10.8f, 1.5f}}, CLightManager::kShadowCasterTypeMask);
    db.AddObject(&post);

    FlatTerrainMap map(32, 32, &block);
    map.origin = {0.5, 0.5, 0.0};
    map.columnStep = {1.0, 0.0, 0.0};
    map.rowStep = {0.0, 1.0, 0.0};
    CLightInfo light = PointLight({10.5f, 12.5f, 5.0f}, 8.0f);
    light.lightingModelName = "QL - Original Advanced (Lumivar)"; // its range is the radius
    light.castsShadows = 1;
    const auto range = map.lexelRange(light, 4.0f);
    EXPECT_EQ(range.columnStart, 6);
    EXPECT_EQ(range.columnEnd, 14);
    EXPECT_EQ(range.rowStart, 8);
    EXPECT_EQ(range.rowEnd, 16);
    map.light(&light);
    EXPECT_EQ(map.lexels.at(10, 10).r, 0.0f) << "behind the post";
    EXPECT_GT(map.lexels.at(11, 10).r, 0.0f);
    EXPECT_GT(map.lexels.at(10, 12).r, 0.0f);
    // Its range of radius 8: columns 2 to 17, rows 4 to 19.
    EXPECT_EQ(gLightingStatistics.terrainLexelCount, 256u);

    // A vector light reaches every lexel but the last row and column.
    CLightInfo sun;
    sun.type = CLightInfo::VectorLight;
    sun.direction = {0.0f, 0.0f, -1.0f};
    sun.color = {0.5f, 0.5f, 0.5f, 1.0f};
    sun.castsShadows = 0;
    FlatTerrainMap lit(8, 8, &block);
    lit.light(&sun);
    EXPECT_GT(lit.lexels.at(6, 6).r, 0.0f);
    EXPECT_EQ(lit.lexels.at(7, 3).r, 0.0f);
    EXPECT_EQ(lit.lexels.at(3, 7).r, 0.0f);
    std::vector<CColorF> colours(64, CColorF{0.25f, 0.0f, 0.0f, 0.0f});
    lit.mergeIntoColors(colours.data());
    EXPECT_NEAR(colours[3 * 8 + 3].r, 0.75f, 1e-5f);
    EXPECT_NEAR(colours[0].r, 0.75f, 1e-5f) << "border lexel kept by the blur";
    db.RemoveObject(&post);
    db.RemoveObject(&block);
}
