// The polygon lists: point and plane mapping, the box writer, the interest normal, each kind's
// emptiness, the clip (whole accept and reject, plane by plane, removal), the early-out and the
// plane extractor, the debug drawing, and ContainerBoxEmpty on the server database.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CollisionTestObjects.h"
#include "Common/StringTable.h"
#include "Graphics/Scene/ClippedPolygonList.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "Graphics/Scene/EarlyOutPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/PlaneExtractorPolygonList.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

namespace
{
CPlaneF PlaneThrough(const CPoint3F& point, const CPoint3F& normal)
{
    CPlaneF plane;
    plane.Set(point, normal);
    return plane;
}

void ExpectPoint(const CPoint3F& got, const CPoint3F& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

void ExpectPlane(const CPlaneF& got, const CPlaneF& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
    EXPECT_NEAR(got.d, want.d, 1e-4f);
}

// Writes one polygon of the given points (in order) with the plane through its first three.
template <typename List> void WritePolygon(List& list, const std::vector<CPoint3F>& corners, RHXu32 key = 0)
{
    std::vector<RHXu32> indices;
    for (const CPoint3F& p : corners)
        indices.push_back(list.AddPoint(p));
    list.Begin(7, key);
    for (RHXu32 i : indices)
        list.Vertex(i);
    list.PlaneFromPoints(indices[0], indices[1], indices[2]);
    list.End();
}

// The area of the polygon's ring (the corners lie in the plane z = const).
RHXf32 RingArea(const CClippedPolygonList& list, const CClippedPolygonList::Polygon& polygon)
{
    RHXf32 twice = 0.0f;
    const RHXu32 n = polygon.record.vertexCount;
    for (RHXu32 i = 0; i < n; ++i)
    {
        const CPoint3F& a = list.m_vertices[list.m_indices[polygon.record.vertexStart + i]].point;
        const CPoint3F& b = list.m_vertices[list.m_indices[polygon.record.vertexStart + (i + 1) % n]].point;
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// Clip planes x <= 1 and y <= 1 (outer sides positive).
void ClipToQuadrant(CClippingPolygonList& list)
{
    list.AddClipPlane(PlaneThrough({1, 0, 0}, {1, 0, 0}));
    list.AddClipPlane(PlaneThrough({0, 1, 0}, {0, 1, 0}));
}
} // namespace

TEST(PolygonListMapping, pointsAndPlanesAreMappedThroughBaseTransformAndScale)
{
    CConcretePolygonList list;
    // Base: up by 5; writer: a quarter turn about z, then scaled by (1, 1, 2).
    list.SetBaseMatrix(Translation({0, 0, 5}));
    list.SetTransform(Rotation({0, 0, 1}, 1.5707963f), {1, 1, 2});
    const RHXu32 p = list.AddPoint({1, 0, 1});
    ExpectPoint(list.m_points[p], {0, 1, 7});
    // z = 1 maps to z = 7; x = 1 maps to y = 1.
    ExpectPlane(list.GetPlane(list.AddPlane({0, 0, 1, -1})), {0, 0, 1, -7});
    ExpectPlane(list.GetPlane(list.AddPlane({1, 0, 0, -1})), {0, 1, 0, -1});
    EXPECT_EQ(list.AddPlane({0, 0, 1, 0}), 2u); // consecutive indices
}

TEST(PolygonListMapping, addBoxWritesSixOutwardQuadrilateralsInItsOrder)
{
    CConcretePolygonList list;
    list.AddBox({{0, 0, 0}, {1, 2, 3}});
    ASSERT_EQ(list.m_points.Count(), 8u);
    const CPoint3F corners[8] = {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0},
                                 {1, 0, 3}, {0, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    for (RHXu32 i = 0; i < 8; ++i)
        ExpectPoint(list.m_points[i], corners[i]);
    const CPlaneF planes[6] = {{0, 0, -1, 0}, {0, 0, 1, -3}, {0, -1, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, -2}, {1, 0, 0, -1}};
    ASSERT_EQ(list.m_polygons.Count(), 6u);
    for (RHXu32 f = 0; f < 6; ++f)
    {
        const CPolygonRecord& polygon = list.m_polygons[f];
        EXPECT_EQ(polygon.surfaceKey, f);
        EXPECT_EQ(polygon.material, 0u);
        EXPECT_EQ(polygon.vertexCount, 4u);
        ExpectPlane(polygon.plane, planes[f]);
        for (RHXu32 k = 0; k < 4; ++k)
            EXPECT_NEAR(polygon.plane.DistToPlane(list.m_points[list.m_indices[polygon.vertexStart + k]]), 0.0f, 1e-5f);
    }
}

TEST(PolygonListInterest, planesFacingAlongTheInterestNormalAreRefusedOnlyWhileItIsOn)
{
    CConcretePolygonList list;
    const CPlaneF up{0, 0, 1, 0}, down{0, 0, -1, 0}, side{1, 0, 0, 0};
    const RHXu32 iUp = list.AddPlane(up), iDown = list.AddPlane(down), iSide = list.AddPlane(side);
    for (const CPlaneF& plane : {up, down, side})
        EXPECT_TRUE(list.AcceptsPlane(plane));
    list.SetInterestNormal({0, 0, 1});
    EXPECT_FALSE(list.AcceptsPlane(up));
    EXPECT_TRUE(list.AcceptsPlane(down));
    EXPECT_FALSE(list.AcceptsPlane(side)); // a dot product of 0 counts as facing along
    EXPECT_FALSE(list.AcceptsPlaneIndex(iUp));
    EXPECT_TRUE(list.AcceptsPlaneIndex(iDown));
    EXPECT_FALSE(list.AcceptsPlaneIndex(iSide));
    list.ClearInterestNormal();
    EXPECT_TRUE(list.AcceptsPlaneIndex(iUp));
}

TEST(PolygonListKinds, eachKindReportsEmptinessItsOwnWay)
{
    CDynamicArray<CPlaneF> planes;
    CConcretePolygonList concrete;
    CClippedPolygonList clipped;
    CEarlyOutPolygonList earlyOut;
    CPlaneExtractorPolygonList extractor;
    extractor.SetOutput(&planes);
    ClipToQuadrant(clipped);
    ClipToQuadrant(earlyOut);
    EXPECT_FALSE(concrete.IsEmpty());
    EXPECT_TRUE(clipped.IsEmpty());
    EXPECT_TRUE(earlyOut.IsEmpty());
    EXPECT_TRUE(extractor.IsEmpty());
    for (CAbstractPolygonList* list : std::initializer_list<CAbstractPolygonList*>{&concrete, &clipped, &earlyOut, &extractor})
        list->AddBox({{-3, -3, -3}, {0, 0, 0}});
    EXPECT_FALSE(concrete.IsEmpty());
    EXPECT_FALSE(clipped.IsEmpty());
    EXPECT_FALSE(earlyOut.IsEmpty());
    EXPECT_TRUE(extractor.IsEmpty());
    EXPECT_EQ(planes.Count(), 6u);
    EXPECT_FALSE(concrete.GetMapping(nullptr, nullptr));
}

TEST(ClippedPolygonList, wholePolygonsAreAcceptedOrRejectedWithoutClipping)
{
    CClippedPolygonList list;
    ClipToQuadrant(list);
    // Inside both planes: kept as it is.
    WritePolygon(list, {{-1, -1, 0}, {0, -1, 0}, {0, 0, 0}});
    ASSERT_EQ(list.m_polygons.Count(), 1u);
    EXPECT_EQ(list.m_polygons[0].record.vertexCount, 3u);
    EXPECT_EQ(list.m_polygons[0].flags, 1u);
    EXPECT_EQ(list.m_polygons[0].record.material, 7u);
    // Every corner beyond x = 1, though one is also beyond y = 1: removed, no corner made.
    WritePolygon(list, {{2, 0, 0}, {3, 0, 0}, {3, 5, 0}});
    EXPECT_EQ(list.m_polygons.Count(), 1u);
    EXPECT_EQ(list.m_vertices.Count(), 6u);
    EXPECT_EQ(list.m_indices.Count(), 3u);
}

TEST(ClippedPolygonList, aPolygonStraddlingTwoPlanesIsClippedPlaneByPlane)
{
    CClippedPolygonList list;
    ClipToQuadrant(list);
    // One corner beyond x = 1, one beyond y = 1; what lies inside both is the square (-1..1)^2.
    WritePolygon(list, {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}});
    ASSERT_EQ(list.m_polygons.Count(), 1u);
    const CClippedPolygonList::Polygon& polygon = list.m_polygons[0];
    EXPECT_EQ(polygon.record.vertexStart, 0u);
    EXPECT_EQ(list.m_indices.Count(), polygon.record.vertexCount);
    EXPECT_NEAR(RingArea(list, polygon), 4.0f, 1e-4f);
    for (RHXu32 i = 0; i < polygon.record.vertexCount; ++i)
    {
        const CPoint3F& p = list.m_vertices[list.m_indices[i]].point;
        EXPECT_LE(p.x, 1.0f + 1e-5f);
        EXPECT_LE(p.y, 1.0f + 1e-5f);
    }
}

TEST(ClippedPolygonList, aPolygonClippedBelowThreeCornersIsRemoved)
{
    CClippedPolygonList list;
    list.AddClipPlane(PlaneThrough({0, 0, 0}, {1, 0, 0}));
    list.AddClipPlane(PlaneThrough({0, 0, 0}, {0, 1, 0}));
    // Corners beyond x = 0 and beyond y = 0, none beyond both alone, and nothing inside both.
    WritePolygon(list, {{1, -0.5f, 0}, {-0.5f, 1, 0}, {2, 2, 0}});
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.m_indices.Count(), 0u);
}

TEST(ClippedPolygonList, theCullNormalDropsPolygonsFacingAlongItOnly)
{
    struct Case
    {
        CPoint3F cull;
        bool kept;
    } cases[] = {{{0, 0, 0}, true}, {{0, 0, 1}, false}, {{0, 0, -1}, true}, {{1, 0, 0}, true}};
    CClippedPolygonList facing;
    WritePolygon(facing, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ExpectPlane(facing.m_polygons[0].record.plane, {0, 0, 1, 0});
    for (const Case& c : cases)
    {
        CClippedPolygonList list;
        list.SetCullNormal(c.cull);
        // Its plane faces +z.
        WritePolygon(list, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        EXPECT_EQ(!list.IsEmpty(), c.kept) << c.cull.x << " " << c.cull.y << " " << c.cull.z;
    }
}

TEST(ClippedPolygonList, aThirtyThirdClipPlaneIsRefused)
{
    CClippedPolygonList list;
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(list.AddClipPlane(PlaneThrough({static_cast<RHXf32>(i), 0, 0}, {1, 0, 0})));
#ifdef NDEBUG
    EXPECT_FALSE(list.AddClipPlane(PlaneThrough({0, 0, 0}, {1, 0, 0})));
#else
    EXPECT_DEATH(list.AddClipPlane(PlaneThrough({0, 0, 0}, {1, 0, 0})), "32 clip planes");
#endif
    EXPECT_EQ(list.GetClipPlaneCount(), 32u);
    // The last plane's bit is used: a point beyond x = 31 has every bit set.
    EXPECT_EQ(list.m_vertices[list.AddPoint({40, 0, 0})].outsideMask, 0xFFFFFFFFu);
    EXPECT_EQ(list.m_vertices[list.AddPoint({30.5f, 0, 0})].outsideMask, 0x7FFFFFFFu);
}

TEST(EarlyOutPolygonList, theFirstPointInsideIsAHitAndLaterWorkIsIgnored)
{
    CEarlyOutPolygonList list;
    ClipToQuadrant(list);
    list.AddPoint({5, 5, 0});
    EXPECT_TRUE(list.IsEmpty());
    list.AddPoint({0, 0, 0});
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.AddPoint({-1, -1, 0}), 0u);
    EXPECT_EQ(list.m_vertices.Count(), 2u);
    list.Begin(0, 0);
    list.Vertex(0);
    list.End();
    EXPECT_TRUE(list.m_polygons.Empty());
    EXPECT_EQ(list.AddPlane({0, 0, 1, 0}), 0u); // planes are still stored

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetClipPlaneCount(), 2u);
    // A polygon whose corners all lie outside but which crosses the inside is a hit too.
    WritePolygon(list, {{-5, 3, 0}, {3, -5, 0}, {3, 3, 0}});
    EXPECT_FALSE(list.IsEmpty());
}

TEST(PlaneExtractorPolygonList, keepsPlanesThatDifferEnoughInDistanceOrDirection)
{
    struct Case
    {
        CPlaneF second;
        bool kept;
    } cases[] = {
        {{0, 0, 1, -99.0f}, false},
        {{0, 0, 1, -100.0f}, true},
        {{0, 0, 1, 100.0f}, true},
        {{0, std::sin(0.2618f), std::cos(0.2618f), 0}, false}, // 15 degrees
        {{0, std::sin(0.4363f), std::cos(0.4363f), 0}, true},  // 25 degrees
    };
    for (const Case& c : cases)
    {
        CDynamicArray<CPlaneF> planes;
        CPlaneExtractorPolygonList list;
        list.SetOutput(&planes);
        for (const CPlaneF& plane : {CPlaneF{0, 0, 1, 0}, c.second})
        {
            list.Begin(0, 0);
            list.Plane(plane);
            list.End();
        }
        EXPECT_EQ(planes.Count(), c.kept ? 2u : 1u) << c.second.d;
    }
}

TEST(PolygonListDrawing, fillsEveryPolygonTranslucentRedThenOutlinesItGrey)
{
    RecordingGL gl;
    CConcretePolygonList concrete;
    WritePolygon(concrete, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const RHXu32 a = concrete.AddPoint({0, 0, 1});
    concrete.Begin(0xFFFFFFFFu, 0);
    concrete.Vertex(a);
    concrete.Vertex(a);
    concrete.Vertex(a);
    concrete.Vertex(a);
    concrete.End();
    // A polygon with a corner that names no point is not drawn at all.
    concrete.Begin(0, 0);
    concrete.Vertex(0);
    concrete.Vertex(1);
    concrete.Vertex(99);
    concrete.End();
    concrete.Render();
    const auto& draws = RecordingGL::Current().draws;
    ASSERT_EQ(draws.size(), 3u); // the material -1 polygon is outlined only
    EXPECT_EQ(draws[0].mode, static_cast<GLenum>(GL_POLYGON));
    EXPECT_EQ(draws[0].count, 3);
    EXPECT_TRUE(draws[0].blending);
    EXPECT_FLOAT_EQ(draws[0].colour.x, 1.0f);
    EXPECT_FLOAT_EQ(draws[0].colour.w, 0.25f);
    for (int i : {1, 2})
    {
        EXPECT_EQ(draws[i].mode, static_cast<GLenum>(GL_LINE_LOOP));
        EXPECT_FALSE(draws[i].blending);
        EXPECT_FLOAT_EQ(draws[i].colour.y, 0.6f);
    }
    EXPECT_EQ(draws[2].count, 4);

    RecordingGL::Reset();
    CClippedPolygonList clipped;
    ClipToQuadrant(clipped);
    WritePolygon(clipped, {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}});
    clipped.Render();
    ASSERT_EQ(RecordingGL::Current().draws.size(), 2u);
    EXPECT_EQ(RecordingGL::Current().draws[0].count, static_cast<GLsizei>(clipped.m_polygons[0].record.vertexCount));
}

namespace
{
class ContainerBoxEmptyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
    }
    void TearDown() override
    {
        objects.clear();
        Con::shutdown();
        CStringTable::Destroy();
    }
    CollidingBox* Add(RHXu32 mask, const CBox3F& box, const CPoint3F& at)
    {
        objects.push_back(std::make_unique<CollidingBox>(mask, box));
        objects.back()->SetPosition(at);
        EXPECT_TRUE(gServerObjectDB.AddObject(objects.back().get()));
        return objects.back().get();
    }
    std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }

    std::vector<std::unique_ptr<CollidingBox>> objects;
};
} // namespace

TEST_F(ContainerBoxEmptyTest, isTrueOnlyWhereNoPolygonReachesIntoTheBox)
{
    // A wall 0.2 thick at x = 10 .. 10.2, spanning y and z from -5 to 5.
    Add(8, {{0, -5, -5}, {0.2f, 5, 5}}, {10, 0, 0});
    struct Case
    {
        const char* call;
        const char* result;
    } cases[] = {
        {"ContainerBoxEmpty(8, \"0 0 0\", 1)", "1"},           // far from the wall
        {"ContainerBoxEmpty(8, \"10.1 0 0\", 1)", "0"},        // across the wall
        {"ContainerBoxEmpty(8, \"8.5 0 0\", 1)", "1"},         // 0.5 short of it
        {"ContainerBoxEmpty(8, \"8.5 0 0\", 1, 1, 1)", "1"},
        {"ContainerBoxEmpty(8, \"8.5 0 0\", 2, 1, 1)", "0"},   // the x radius reaches it
        {"ContainerBoxEmpty(8, \"8.5 0 0\", 1, 3, 3)", "1"},
        {"ContainerBoxEmpty(1, \"10.1 0 0\", 1)", "1"},        // another mask
        {"ContainerBoxEmpty(8, \"10.1 20 0\", 1)", "1"},       // beside the wall
        {"ContainerBoxEmpty(8, \"10.1 5.5 0\", 1)", "0"},      // the wall's edge pokes in
        {"ContainerBoxEmpty(8, \"\", 1)", "1"},                // no centre: the origin
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(std::string("return ") + c.call + ";"), c.result) << c.call;
    // The z radius defaults to the x radius, not to the y radius: a box 1 wide in x and y but
    // 12 tall would reach a wall lying above it.
    Add(8, {{-5, -5, 0}, {5, 5, 0.2f}}, {0, 0, 6});
    EXPECT_TRUE(ContainerBoxEmpty(8, {0, 0, 0}, {1, 12, 1}));
    EXPECT_EQ(Eval("return ContainerBoxEmpty(8, \"0 0 0\", 1, 12);"), "1");
    EXPECT_EQ(Eval("return ContainerBoxEmpty(8, \"0 0 0\", 1, 1, 12);"), "0");
}
