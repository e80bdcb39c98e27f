// The polytope (box, cut by partition trees, deepest point, face extrusion) and the collision test
// harness over a database of its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CollisionTestObjects.h"
#include "Common/StringTable.h"
#include "Graphics/Scene/CollisionTest.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/Polytope.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

namespace
{
CMatrixF Identity()
{
    CMatrixF m;
    m.Identity();
    return m;
}

const CBox3F kCube{{-1, -1, -1}, {1, 1, 1}};

std::vector<CPoint3F> VolumePoints(const CPolytope& p, RHXu32 volume, RHXu32* edgeCount)
{
    std::vector<CPoint3F> out;
    *edgeCount = 0;
    for (RHXi32 e = p.m_volumes[volume].firstEdge; e != CPolytope::kNoEdge; e = p.m_edges[e].next)
    {
        ++*edgeCount;
        for (RHXu32 v : p.m_edges[e].vertex)
            out.push_back(p.m_vertices[v].point);
    }
    return out;
}
} // namespace

TEST(Polytope, aBoxCutByALeafRootGainsOneVolumeEqualToTheBox)
{
    CPolytope p;
    p.BuildBox(Identity(), kCube);
    ASSERT_EQ(p.m_vertices.Count(), 8u);
    ASSERT_EQ(p.m_faces.Count(), 6u);
    ASSERT_EQ(p.m_volumes.Count(), 1u);
    CPolytope::Result result;
    EXPECT_FALSE(p.FindDeepestPoint({0, 0, 1}, &result)); // never intersected

    CPolytopeNode leaf;
    leaf.leafValue = 5;
    int marker = 0;
    p.Intersect(reinterpret_cast<CRenderableObject*>(&marker), &leaf);
    ASSERT_EQ(p.m_volumes.Count(), 2u);
    EXPECT_EQ(p.m_volumes[1].leafValue, 5);
    RHXu32 boxEdges = 0, volumeEdges = 0;
    const std::vector<CPoint3F> copy = VolumePoints(p, 1, &volumeEdges);
    const std::vector<CPoint3F> box = VolumePoints(p, 0, &boxEdges);
    ASSERT_EQ(copy.size(), box.size());
    for (size_t i = 0; i < box.size(); ++i)
        EXPECT_TRUE(copy[i].x == box[i].x && copy[i].y == box[i].y && copy[i].z == box[i].z) << i;
    EXPECT_EQ(volumeEdges, 12u);
    // Every edge of the copy lies between two box faces: no deepest point qualifies.
    EXPECT_FALSE(p.FindDeepestPoint({0, 0, 1}, &result));
}

TEST(Polytope, aSplitKeepsTheFrontHalfClosedAndFindsItsDeepestCutVertex)
{
    CPolytope p;
    p.BuildBox(Identity(), kCube);
    CPolytopeNode leaf;
    leaf.leafValue = 7;
    CPolytopeNode root;
    root.plane = {1, 0, 0, 0}; // x = 0
    root.front = &leaf;
    p.Intersect(nullptr, &root);
    ASSERT_EQ(p.m_volumes.Count(), 2u); // the back half has no child and is dropped
    RHXu32 edges = 0;
    const std::vector<CPoint3F> points = VolumePoints(p, 1, &edges);
    EXPECT_EQ(edges, 12u); // still a box: 4 halves, 4 untouched, 4 along the cut
    int onCut = 0;
    for (const CPoint3F& v : points)
    {
        EXPECT_GE(v.x, -1e-6f);
        onCut += v.x == 0.0f;
    }
    EXPECT_EQ(onCut, 4 * 2 + 4); // both ends of each edge along the cut, one end of each half
    for (const CPoint3F dir : {CPoint3F{1, 0, 0}, CPoint3F{-1, 0, 0}})
    {
        // Only vertices of edges that touch the cut face count; the far corners lie on box
        // edges alone.
        CPolytope::Result result;
        ASSERT_TRUE(p.FindDeepestPoint(dir, &result));
        EXPECT_FLOAT_EQ(result.point.x, 0.0f);
        EXPECT_EQ(result.leafValue, 7);
        EXPECT_FLOAT_EQ(result.dot, 0.0f);
    }
    CPolytope::Result bounded;
    int marker = 0;
    bounded.object = reinterpret_cast<CRenderableObject*>(&marker);
    bounded.dot = -0.5f; // nothing beats this bound
    EXPECT_FALSE(p.FindDeepestPoint({1, 0, 0}, &bounded));
}

TEST(Polytope, extrudeFaceMakesTheFacesPrism)
{
    CPolytope p;
    p.BuildBox(Identity(), kCube);
    CPolytope prism;
    p.ExtrudeFace(2, {2, 0, 0}, &prism); // the +x face
    ASSERT_EQ(prism.m_volumes.Count(), 1u);
    EXPECT_EQ(prism.m_faces.Count(), 6u);
    EXPECT_EQ(prism.m_vertices.Count(), 8u);
    RHXu32 edges = 0;
    const std::vector<CPoint3F> points = VolumePoints(prism, 0, &edges);
    EXPECT_EQ(edges, 12u);
    for (const CPoint3F& v : points)
        EXPECT_TRUE(v.x == 1.0f || v.x == 3.0f) << v.x;
}

namespace
{
// A box that counts its polygon requests and answers the polytope test with a leaf.
class CountingBox : public CollisionTest::CollidingBox
{
  public:
    using CollidingBox::CollidingBox;
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F& sphere) override
    {
        ++polyListCalls;
        return CollidingBox::BuildPolyList(list, box, sphere);
    }
    void* QueryTerrainSquares(void* allocator, const CBox3F&, void*) override
    {
        auto* node = static_cast<CPolytopeNode*>(static_cast<CChunkAllocator*>(allocator)->Alloc(
            sizeof(CPolytopeNode), alignof(CPolytopeNode)));
        *node = CPolytopeNode{};
        node->leafValue = 3;
        return node;
    }
    int polyListCalls = 0;
};

class HarnessTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gCollisionTestSettings = CCollisionTestSettings{};
        wall = std::make_unique<CountingBox>(2, kCube);
        wall->SetPosition({0, 4, 0});
        ASSERT_TRUE(db.AddObject(wall.get()));
        harness = std::make_unique<CCollisionTest>();
        harness->SetDatabase(&db);
    }
    void TearDown() override { gCollisionTestSettings = CCollisionTestSettings{}; }

    CObjectDB db;
    std::unique_ptr<CountingBox> wall;
    std::unique_ptr<CCollisionTest> harness;
};
} // namespace

TEST_F(HarnessTest, withEverySwitchOffNothingIsVisitedOrDrawn)
{
    CollisionTest::RecordingGL gl;
    harness->Update(Identity());
    harness->Render();
    EXPECT_EQ(wall->polyListCalls, 0);
    EXPECT_TRUE(CollisionTest::RecordingGL::Current().vertices.empty());
    EXPECT_TRUE(CollisionTest::RecordingGL::Current().draws.empty());
}

TEST_F(HarnessTest, eachSwitchRunsItsTestOverTheWorld)
{
    gCollisionTestSettings.testExtrudedPolyList = true;
    gCollisionTestSettings.testClippedPolyList = true;
    gCollisionTestSettings.testPolytope = true;
    // A slab inside the test box for the clipped list; it lies beside the sweep.
    CollisionTest::CollidingBox slab(2, {{-1, -1, -1.5f}, {1, 1, -1}});
    ASSERT_TRUE(db.AddObject(&slab));
    harness->Update(Identity()); // box +-2 at the origin, sweeping 3 along +y
    EXPECT_EQ(wall->polyListCalls, 2);
    // The +y face at 2 meets the wall's face at 3 after a third of the motion, backed off 0.01/3.
    ASSERT_GT(harness->GetContacts().count, 0u);
    EXPECT_NEAR(harness->GetContacts().t, 1.0f / 3.0f - 0.01f / 3.0f, 1e-5f);
    EXPECT_EQ(harness->GetClippedList().m_polygons.Count(), 6u); // the slab; the wall lies outside
    ASSERT_EQ(harness->GetPolytope().m_volumes.Count(), 2u);
    EXPECT_EQ(harness->GetPolytope().m_volumes[1].leafValue, 3);

    CollisionTest::RecordingGL gl;
    harness->Render();
    const auto& record = CollisionTest::RecordingGL::Current();
    EXPECT_FALSE(record.draws.empty()); // the clipped polygons
    // Polytope (2 volumes x 24), contacts, extrusion and the wire box (24) all drew lines.
    EXPECT_GT(record.vertices.size(), 48u + 24u);
}

TEST_F(HarnessTest, theDepthListTakesTheViewBoxAheadOfTheTransform)
{
    gCollisionTestSettings.testDepthSortList = true;
    gCollisionTestSettings.depthSort = true;
    harness->Update(Identity());
    EXPECT_EQ(wall->polyListCalls, 1);
    // The wall's face towards the viewer (-y) is kept; it lies 3 ahead.
    ASSERT_EQ(harness->GetDepthList().GetSorted().Count(), 1u);
    EXPECT_FLOAT_EQ(harness->GetDepthList().GetExtents()[harness->GetDepthList().GetSorted()[0]].minY, 3.0f);
}

TEST(CollisionHarnessScripts, theSwitchesAreScriptVariablesAndScriptsPlaceTheTest)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    gCollisionTestSettings = CCollisionTestSettings{};
    CCollisionTest::RegisterVariables();
    EXPECT_STREQ(Con::evaluate("return $Collision::boxSize;"), "2");
    Con::evaluate("$Collision::boxSize = 3; $Collision::renderAlways = 1;");
    EXPECT_FLOAT_EQ(gCollisionTestSettings.boxSize, 3.0f);
    EXPECT_TRUE(gCollisionTestSettings.renderAlways);
    EXPECT_FALSE(gCollisionTestSettings.testPolytope);

    Con::evaluate("collisionTestUpdate(\"10 0 0\");");
    // The box 10 +- 3, grown by the sweep of 3 along +y and by 3 on every side.
    const CBox3F& box = gCollisionTest.GetTestBox();
    EXPECT_FLOAT_EQ(box.min.x, 4.0f);
    EXPECT_FLOAT_EQ(box.max.x, 16.0f);
    EXPECT_FLOAT_EQ(box.max.y, 9.0f);
    gCollisionTestSettings = CCollisionTestSettings{};
    Con::shutdown();
    CStringTable::Destroy();
}
