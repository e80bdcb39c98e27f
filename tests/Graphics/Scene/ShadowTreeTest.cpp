// The shadow volume tree: lit areas under one, two and overlapping occluders against worked-out
// areas, surfaces inside a volume, coplanar occluders, rollback, the empty tree and 32-point
// polygons whose split halves would not fit.
#include <cmath>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/ShadowTree.h"

namespace
{
// A light shining straight down.
CObjectLightRecord DownLight()
{
    CObjectLightRecord light;
    light.kind = 2;
    light.direction = {0.0f, 0.0f, -1.0f};
    return light;
}

// A rectangle at height z, wound clockwise seen from above so that its side planes face inwards;
// its plane faces down, the side its shadow falls on.
CShadowPoly* Rect(CShadowTree& tree, RHXf32 x0, RHXf32 y0, RHXf32 x1, RHXf32 y1, RHXf32 z)
{
    CShadowPoly* poly = tree.NewPoly();
    poly->pointCount = 4;
    poly->points[0] = {x0, y0, z};
    poly->points[1] = {x0, y1, z};
    poly->points[2] = {x1, y1, z};
    poly->points[3] = {x1, y0, z};
    poly->plane = {0.0f, 0.0f, -1.0f, z};
    return poly;
}

void AddOccluder(CShadowTree& tree, CShadowPoly* poly, CShadowSurfaceRecord* record = nullptr)
{
    poly->surfaceRecord = record;
    tree.MakeVolume(poly, DownLight());
    tree.InsertOccluder(&tree.Root(), poly);
}

struct Square
{
    RHXf32 x0, y0, x1, y1;
};
} // namespace

TEST(ShadowTree, litAreaOfAGroundSquareMatchesTheAreaLeftByTheOccluders)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Square> occluders;
        RHXf64 lit;
    };
    const Case cases[] = {
        {"one", {{2, 2, 6, 6}}, 100.0 - 16.0},
        {"two apart", {{2, 2, 6, 6}, {7, 7, 9, 9}}, 100.0 - 16.0 - 4.0},
        {"overlapping", {{2, 2, 6, 6}, {4, 4, 8, 8}}, 100.0 - 28.0},
        {"one inside another", {{2, 2, 6, 6}, {3, 3, 4, 4}}, 100.0 - 16.0},
        {"hanging over the edge", {{-5, 2, 3, 4}}, 100.0 - 6.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CShadowTree tree;
        RHXf32 z = 1.0f;
        for (const Square& s : c.occluders)
            AddOccluder(tree, Rect(tree, s.x0, s.y0, s.x1, s.y1, z += 0.5f));
        EXPECT_NEAR(tree.LitArea(tree.Root(), Rect(tree, 0, 0, 10, 10, 0.0f)), c.lit, 1e-3);
        // The same answer against the volumes one after the other.
        CDynamicArray<RHXu32> volumes;
        for (RHXu32 i = 0; i < tree.VolumeCount(); ++i)
            volumes.PushBack(i);
        EXPECT_NEAR(tree.LitAreaAgainstVolumes(Rect(tree, 0, 0, 10, 10, 0.0f), volumes), c.lit, 1e-3);
    }
}

TEST(ShadowTree, pointAndPartQueriesFollowTheVolumes)
{
    CShadowTree tree;
    AddOccluder(tree, Rect(tree, 2, 2, 6, 6, 1.0f));
    EXPECT_TRUE(tree.IsPointInShadow(tree.Root(), {4.0f, 4.0f, 0.0f}));
    EXPECT_FALSE(tree.IsPointInShadow(tree.Root(), {8.0f, 4.0f, 0.0f}));
    EXPECT_FALSE(tree.IsPointInShadow(tree.Root(), {4.0f, 4.0f, 2.0f})); // above the occluder
    EXPECT_TRUE(tree.IsAnyPartShadowed(tree.Root(), Rect(tree, 5, 5, 9, 9, 0.0f)));
    EXPECT_FALSE(tree.IsAnyPartShadowed(tree.Root(), Rect(tree, 7, 7, 9, 9, 0.0f)));

    CShadowPoly* out = nullptr;
    tree.ClipShadowedParts(tree.Root(), &out, Rect(tree, 4, 4, 9, 9, 0.0f));
    EXPECT_NEAR(CShadowTree::PolyListArea(out), 4.0, 1e-4);
    tree.FreePolys(out);
}

TEST(ShadowTree, volumesComeOnlyFromDirectionalLightsAndSkipRepeatedPoints)
{
    CShadowTree tree;
    CObjectLightRecord point = DownLight();
    point.kind = 3;
    CShadowPoly* poly = Rect(tree, 0, 0, 1, 1, 1.0f);
    tree.MakeVolume(poly, point);
    EXPECT_EQ(tree.VolumeCount(), 0u);

    // Five points of which two are equal: four side planes and the polygon's own.
    poly->pointCount = 5;
    poly->points[4] = poly->points[3];
    tree.MakeVolume(poly, DownLight());
    ASSERT_EQ(tree.VolumeCount(), 1u);
    EXPECT_EQ(tree.PlaneCount(), 5u);
    tree.InsertOccluder(&tree.Root(), poly);
    EXPECT_NEAR(tree.LitArea(tree.Root(), Rect(tree, 0, 0, 2, 2, 0.0f)), 3.0, 1e-4);
}

TEST(ShadowTree, surfaceInsideAVolumeRecordsItAndACoplanarSurfaceStaysLit)
{
    CShadowTree tree;
    AddOccluder(tree, Rect(tree, 2, 2, 6, 6, 1.0f));
    auto* record = new CShadowSurfaceRecord;
    tree.AddSurfaceRecord(record);
    CShadowPoly* surface = Rect(tree, 3, 3, 4, 4, 0.0f);
    CShadowPoly* query = tree.CopyPoly(surface);
    AddOccluder(tree, surface, record);
    ASSERT_EQ(record->volumeIndexes.Count(), 1u);
    EXPECT_EQ(record->volumeIndexes[0], 0u);
    EXPECT_NEAR(tree.LitArea(tree.Root(), query), 0.0, 1e-6);

    // The occluder itself, clipped as a surface, lies on its own plane and is lit.
    EXPECT_NEAR(tree.LitArea(tree.Root(), Rect(tree, 2, 2, 6, 6, 1.0f)), 16.0, 1e-4);
}

TEST(ShadowTree, rollBackRemovesTheMarkedVolumesAndRestoresTheAreas)
{
    CShadowTree tree;
    AddOccluder(tree, Rect(tree, 2, 2, 6, 6, 1.0f));
    const RHXu32 planes = tree.PlaneCount();
    auto* record = new CShadowSurfaceRecord;
    tree.AddSurfaceRecord(record);
    AddOccluder(tree, Rect(tree, 7, 7, 9, 9, 1.0f), record);
    AddOccluder(tree, Rect(tree, 0, 7, 1, 9, 1.0f));
    ASSERT_NE(tree.FirstMarkedVolume(), nullptr);
    EXPECT_NEAR(tree.LitArea(tree.Root(), Rect(tree, 0, 0, 10, 10, 0.0f)), 100.0 - 16.0 - 4.0 - 2.0, 1e-3);

    tree.RollBackVolumes();
    EXPECT_EQ(tree.VolumeCount(), 1u);
    EXPECT_EQ(tree.PlaneCount(), planes);
    EXPECT_EQ(tree.SurfaceRecordCount(), 0u);
    EXPECT_EQ(tree.FirstMarkedVolume(), nullptr);
    EXPECT_NEAR(tree.LitArea(tree.Root(), Rect(tree, 0, 0, 10, 10, 0.0f)), 100.0 - 16.0, 1e-3);

    // A tree whose root volume is the marked one is emptied.
    CShadowTree marked;
    auto* own = new CShadowSurfaceRecord;
    marked.AddSurfaceRecord(own);
    AddOccluder(marked, Rect(marked, 2, 2, 6, 6, 1.0f), own);
    marked.RollBackVolumes();
    EXPECT_EQ(marked.Root(), nullptr);
    EXPECT_EQ(marked.VolumeCount(), 0u);
}

TEST(ShadowTree, withoutATreeTheWholeSurfaceIsLit)
{
    CShadowTree tree;
    EXPECT_NEAR(tree.LitArea(tree.Root(), Rect(tree, 0, 0, 3, 5, 0.0f)), 15.0, 1e-5);
    CShadowPoly* list = Rect(tree, 0, 0, 2, 2, 0.0f);
    list->next = Rect(tree, 0, 0, 1, 1, 0.0f);
    EXPECT_NEAR(tree.LitAreaAgainstVolumes(list, CDynamicArray<RHXu32>{}), 5.0, 1e-5);
}

TEST(ShadowTree, splitHalvesThatWouldPassThirtyTwoPointsAreNeverStored)
{
    // A 32-gon whose one vertex at (10, 5) pokes into a volume: the lit half would have 33 points.
    constexpr RHXf64 kPi = 3.14159265358979323846;
    constexpr RHXf64 kStep = 2.0 * kPi / 32.0;
    const RHXf32 cut = 9.95f;
    CShadowTree tree;
    AddOccluder(tree, Rect(tree, cut, -10, 20, 20, 1.0f));
    CShadowPoly* gon = tree.NewPoly();
    gon->pointCount = 32;
    for (RHXu32 i = 0; i < 32; ++i)
        gon->points[i] = {RHXf32(5.0 + 5.0 * std::cos(i * kStep)), RHXf32(5.0 + 5.0 * std::sin(i * kStep)), 0.0f};
    gon->plane = {0.0f, 0.0f, 1.0f, 0.0f};

    const RHXf64 whole = 0.5 * 32 * 25.0 * std::sin(kStep);
    const RHXf64 height = 10.0 - cut;
    const RHXf64 halfBase = 5.0 * std::sin(kStep) * height / (5.0 - 5.0 * std::cos(kStep));
    const RHXf64 cap = height * halfBase;

    CShadowPoly* copy = tree.CopyPoly(gon);
    EXPECT_NEAR(tree.LitArea(tree.Root(), gon), whole - cap, 1e-3);

    // The dropped half is counted lit; the shadowed cap is kept.
    CShadowPoly* front = nullptr;
    CShadowPoly* back = nullptr;
    RHXf64 dropped = 0.0;
    tree.SplitPoly(copy, tree.PlaneAt(tree.VolumeAt(0)->planeIndex), &front, &back, &dropped);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->pointCount, 3u);
    EXPECT_EQ(back, nullptr);
    EXPECT_NEAR(dropped, whole - cap, 1e-3);
    tree.FreePolys(front);
    tree.FreePolys(copy);

    // As an occluder, the half that does not fit casts nothing and the tree stays sound.
    CShadowPoly* occluder = tree.NewPoly();
    *occluder = *gon;
    for (RHXu32 i = 0; i < 32; ++i)
        occluder->points[31 - i] = {RHXf32(5.0 + 5.0 * std::cos(i * kStep)), RHXf32(5.0 + 5.0 * std::sin(i * kStep)), 0.5f};
    occluder->plane = {0.0f, 0.0f, -1.0f, 0.5f};
    AddOccluder(tree, occluder);
    EXPECT_GT(tree.LitArea(tree.Root(), Rect(tree, 0, 0, 10, 10, 0.0f)), 100.0 - 16.0 - whole);
}

TEST(ShadowTree, splitThroughTwoPointsGivesBothHalvesThosePoints)
{
    CShadowTree tree;
    CShadowPoly* square = Rect(tree, 0, 0, 2, 2, 0.0f);
    // The diagonal through (0, 0) and (2, 2).
    const RHXf32 s = std::sqrt(0.5f);
    CShadowPoly *front, *back;
    tree.SplitPoly(square, {s, -s, 0.0f, 0.0f}, &front, &back, nullptr);
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->pointCount, 3u);
    EXPECT_EQ(back->pointCount, 3u);
    EXPECT_NEAR(CShadowTree::PolyListArea(front), 2.0, 1e-5);
    EXPECT_NEAR(CShadowTree::PolyListArea(back), 2.0, 1e-5);
    tree.FreePolys(front);
    tree.FreePolys(back);
    tree.FreePolys(square);
}
