// The swept-volume test: the box polyhedron, the extruded list's contacts (face, floor, flipped,
// time band, full list, masks beyond 32 planes) and the database's box sweep.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CollisionTestObjects.h"
#include "Graphics/Scene/ExtrudedPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/Polyhedron.h"

namespace
{
CMatrixF Identity()
{
    CMatrixF m;
    m.Identity();
    return m;
}

const CBox3F kUnitBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

// Writes one quadrilateral with an explicit plane, the way objects write their faces.
void WriteQuad(CAbstractPolygonList& list, const CPoint3F (&corners)[4], const CPlaneF& plane,
               RHXu32 material = 7)
{
    RHXu32 index[4];
    for (int i = 0; i < 4; ++i)
        index[i] = list.AddPoint(corners[i]);
    list.Begin(material, 0);
    for (RHXu32 i : index)
        list.Vertex(i);
    list.Plane(plane);
    list.End();
}

// A wall across the x axis at x, two units wide in y and z, facing the given x direction.
void WriteWallX(CAbstractPolygonList& list, RHXf32 x, RHXf32 facing)
{
    const CPoint3F corners[4] = {{x, -2, -2}, {x, 2, -2}, {x, 2, 2}, {x, -2, 2}};
    WriteQuad(list, corners, {facing, 0, 0, -facing * x});
}

// The unit box swept by motion, with a fresh contact list.
struct Sweep
{
    explicit Sweep(const CPoint3F& m) : motion(m)
    {
        body.BuildBox(Identity(), kUnitBox);
        list.Extrude(body, motion);
        list.SetVelocity(motion);
        list.SetContactList(&contacts);
    }
    CPoint3F motion;
    CPolyhedron body;
    CExtrudedPolygonList list;
    CCollisionContactList contacts;
};
} // namespace

TEST(Polyhedron, buildBoxGivesThePointsPlanesAndEdgesInTheirFixedOrder)
{
    CPolyhedron p;
    p.BuildBox(CollisionTest::Translation({10, 0, 0}), CBox3F{{0, 0, 0}, {1, 2, 3}});
    const CPoint3F points[8] = {{10, 0, 0}, {10, 2, 0}, {11, 2, 0}, {11, 0, 0},
                                {10, 0, 3}, {10, 2, 3}, {11, 2, 3}, {11, 0, 3}};
    ASSERT_EQ(p.m_points.Count(), 8u);
    for (RHXu32 i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(p.m_points[i].x, points[i].x) << i;
        EXPECT_FLOAT_EQ(p.m_points[i].y, points[i].y) << i;
        EXPECT_FLOAT_EQ(p.m_points[i].z, points[i].z) << i;
    }
    const CPlaneF planes[6] = {{-1, 0, 0, 10}, {0, 1, 0, -2}, {1, 0, 0, -11},
                               {0, -1, 0, 0},  {0, 0, -1, 0}, {0, 0, 1, -3}};
    ASSERT_EQ(p.m_planes.Count(), 6u);
    for (RHXu32 i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(p.m_planes[i].x, planes[i].x) << i;
        EXPECT_FLOAT_EQ(p.m_planes[i].y, planes[i].y) << i;
        EXPECT_FLOAT_EQ(p.m_planes[i].z, planes[i].z) << i;
        EXPECT_FLOAT_EQ(p.m_planes[i].d, planes[i].d) << i;
    }
    ASSERT_EQ(p.m_edges.Count(), 12u);
    // i = 0: bottom edge 0-1 between faces 0 and 4, top edge 4-5 between 5 and 0, side edge 0-4
    // between 3 and 0; i = 3 wraps to point 0.
    const CPolyhedron::Edge expected[4] = {{{0, 4}, {0, 1}}, {{5, 0}, {4, 5}}, {{3, 0}, {0, 4}}, {{3, 4}, {3, 0}}};
    const RHXu32 at[4] = {0, 1, 2, 9};
    for (int k = 0; k < 4; ++k)
    {
        const CPolyhedron::Edge& e = p.m_edges[at[k]];
        EXPECT_EQ(e.face[0], expected[k].face[0]) << k;
        EXPECT_EQ(e.face[1], expected[k].face[1]) << k;
        EXPECT_EQ(e.vertex[0], expected[k].vertex[0]) << k;
        EXPECT_EQ(e.vertex[1], expected[k].vertex[1]) << k;
    }
    // Every edge's points lie on both of its faces.
    for (RHXu32 i = 0; i < 12; ++i)
        for (RHXu32 f = 0; f < 2; ++f)
            for (RHXu32 v = 0; v < 2; ++v)
                EXPECT_NEAR(p.m_planes[p.m_edges[i].face[f]].DistToPlane(p.m_points[p.m_edges[i].vertex[v]]), 0.0f,
                            1e-5f)
                    << i;
}

TEST(ExtrudedPolygonList, aBoxMovingIntoAWallMeetsItWithItsFrontFace)
{
    Sweep s({2, 0, 0});
    // One active face (+x) and its four edges: 2 + 8 extruded planes.
    EXPECT_EQ(s.list.GetExtrudedPlanes().Count(), 10u);
    WriteWallX(s.list, 1.5f, -1.0f);
    ASSERT_EQ(s.contacts.count, 1u);
    EXPECT_FLOAT_EQ(s.contacts.t, 0.5f); // the face at x = 0.5 travels 1 of 2 units
    const CCollisionContact& c = s.contacts.contacts[0];
    EXPECT_EQ(c.face, 2);
    EXPECT_EQ(c.material, 7u);
    EXPECT_FLOAT_EQ(c.normal.x, -1.0f);
    EXPECT_FLOAT_EQ(c.faceDot, 1.0f);
    EXPECT_FLOAT_EQ(c.point.x, 1.5f);
    EXPECT_FALSE(s.list.IsEmpty());
    s.list.AdjustContactTime();
    // Backed off by the 0.01 band along the face: 0.01 / 2.
    EXPECT_NEAR(s.contacts.t, 0.495f, 1e-6f);
}

TEST(ExtrudedPolygonList, aBoxMovingDownFindsTheFloorAndItsHeight)
{
    Sweep s({0.3f, 0, -2});
    const CPoint3F floor[4] = {{-3, -3, -1.5f}, {3, -3, -1.5f}, {3, 3, -1.5f}, {-3, 3, -1.5f}};
    WriteQuad(s.list, floor, {0, 0, 1, 1.5f});
    ASSERT_EQ(s.contacts.count, 1u);
    EXPECT_EQ(s.contacts.contacts[0].face, 4);
    EXPECT_FLOAT_EQ(s.contacts.contacts[0].normal.z, 1.0f);
    EXPECT_NEAR(s.contacts.t, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(s.contacts.maxHeight, -1.5f);
    s.list.AdjustContactTime();
    EXPECT_GE(s.contacts.t, 0.0f);
    EXPECT_LE(s.contacts.t, 1.0f);
}

TEST(ExtrudedPolygonList, aPolygonMetOnlyEdgeOnGivesAFlippedContact)
{
    Sweep s({1, 0, 0});
    // A horizontal sheet through the box's middle, ahead of it, facing down: no active face
    // looks at it, so the front face meets it with its normal flipped.
    const CPoint3F sheet[4] = {{1, -1, 0}, {3, -1, 0}, {3, 1, 0}, {1, 1, 0}};
    WriteQuad(s.list, sheet, {0, 0, -1, 0});
    ASSERT_EQ(s.contacts.count, 1u);
    EXPECT_FLOAT_EQ(s.contacts.contacts[0].normal.x, -1.0f);
    EXPECT_FLOAT_EQ(s.contacts.contacts[0].normal.z, 0.0f);
    EXPECT_NEAR(s.contacts.t, 0.5f, 1e-6f);
}

TEST(ExtrudedPolygonList, polygonsAlongTheMotionOrOutOfReachAddNothing)
{
    Sweep s({2, 0, 0});
    WriteWallX(s.list, 1.5f, 1.0f);  // faces along the motion
    WriteWallX(s.list, 3.0f, -1.0f); // beyond the motion
    const CPoint3F aside[4] = {{1, 3, -1}, {1, 4, -1}, {1, 4, 1}, {1, 3, 1}};
    WriteQuad(s.list, aside, {-1, 0, 0, 1}); // beside the swept prism
    EXPECT_EQ(s.contacts.count, 0u);
    EXPECT_TRUE(s.list.IsEmpty());
    s.list.AdjustContactTime();
    EXPECT_FLOAT_EQ(s.contacts.t, 2.0f);
}

TEST(ExtrudedPolygonList, contactsWithinTheTimeBandJoinTheSetAndEarlierOnesStartOver)
{
    Sweep s({1, 0, 0});
    WriteWallX(s.list, 1.0f, -1.0f); // t 0.5
    WriteWallX(s.list, 1.00005f, -1.0f); // 0.00005 later: same set
    EXPECT_EQ(s.contacts.count, 2u);
    WriteWallX(s.list, 1.2f, -1.0f); // later: ignored
    EXPECT_EQ(s.contacts.count, 2u);
    WriteWallX(s.list, 0.9f, -1.0f); // earlier: a new set
    EXPECT_EQ(s.contacts.count, 1u);
    EXPECT_NEAR(s.contacts.t, 0.4f, 1e-5f);
}

TEST(ExtrudedPolygonList, aFullListIgnoresEveryFurtherPolygon)
{
    Sweep s({1, 0, 0});
    for (int i = 0; i < 64; ++i)
        WriteWallX(s.list, 1.0f, -1.0f);
    ASSERT_EQ(s.contacts.count, 64u);
    WriteWallX(s.list, 0.7f, -1.0f); // earlier, but the list is full
    EXPECT_EQ(s.contacts.count, 64u);
    EXPECT_FLOAT_EQ(s.contacts.t, 0.5f);
}

TEST(ExtrudedPolygonList, aSlowMotionSwitchesTheInterestNormalOff)
{
    CExtrudedPolygonList list;
    list.SetVelocity({3, 0, 0});
    EXPECT_TRUE(list.HasInterestNormal());
    EXPECT_FLOAT_EQ(list.GetNormalizedVelocity().x, 1.0f);
    list.SetVelocity({0.01f, -0.01f, 0.005f});
    EXPECT_FALSE(list.HasInterestNormal());
    EXPECT_FLOAT_EQ(list.GetNormalizedVelocity().x, 0.0f);
}

TEST(ExtrudedPolygonList, masksHoldPlanesBeyondThe32ndAndTooManyPlanesSweepNothing)
{
    // Seventeen forward faces: the last one's planes are numbers 32 and 33. Only that face can
    // reach the wall.
    CPolyhedron body;
    for (int i = 0; i < 16; ++i)
        body.m_planes.PushBack({1, 0, 0, 100});
    body.m_planes.PushBack({1, 0, 0, -0.5f});
    CCollisionContactList contacts;
    CExtrudedPolygonList list;
    list.Extrude(body, {2, 0, 0});
    list.SetVelocity({2, 0, 0});
    list.SetContactList(&contacts);
    EXPECT_EQ(list.GetExtrudedPlanes().Count(), 34u);
    WriteWallX(list, 1.5f, -1.0f);
    ASSERT_EQ(contacts.count, 1u);
    EXPECT_EQ(contacts.contacts[0].face, 16);
    EXPECT_FLOAT_EQ(contacts.t, 0.5f);

    // 33 forward faces need 66 planes: nothing is swept.
    for (int i = 0; i < 16; ++i)
        body.m_planes.PushBack({1, 0, 0, -0.5f});
    list.Extrude(body, {2, 0, 0});
    list.SetContactList(&contacts);
    EXPECT_TRUE(list.IsOverflowed());
    WriteWallX(list, 1.5f, -1.0f);
    EXPECT_EQ(contacts.count, 0u);
    EXPECT_FLOAT_EQ(contacts.t, 2.0f);
}

TEST(ExtrudedPolygonList, writerIndicesThatNameNothingAreIgnored)
{
    Sweep s({2, 0, 0});
    s.list.AddPoint({1.5f, -2, -2});
    s.list.Begin(0, 0);
    s.list.Vertex(0);
    s.list.Vertex(40);
    s.list.Vertex(41);
    s.list.PlaneByIndex(9);
    s.list.End();
    EXPECT_EQ(s.contacts.count, 0u);
}

namespace
{
class SweepTest : public ::testing::Test
{
  protected:
    CollisionTest::CollidingBox* Add(RHXu32 mask, const CBox3F& box, const CPoint3F& at)
    {
        objects.push_back(std::make_unique<CollisionTest::CollidingBox>(mask, box));
        objects.back()->SetPosition(at);
        EXPECT_TRUE(db.AddObject(objects.back().get()));
        return objects.back().get();
    }
    CObjectDB db;
    std::vector<std::unique_ptr<CollisionTest::CollidingBox>> objects;
};
} // namespace

TEST_F(SweepTest, sweepBoxMeetsTheNearestWallOfTheMaskThroughTheDatabase)
{
    CollisionTest::CollidingBox* wall = Add(2, {{-1, -1, -1}, {1, 1, 1}}, {3, 0, 0});
    Add(4, {{-1, -1, -1}, {1, 1, 1}}, {1.2f, 0, 0}); // nearer, but not of the mask
    CCollisionContactList contacts;
    ASSERT_TRUE(db.SweepBox(kUnitBox, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 2, &contacts));
    ASSERT_EQ(contacts.count, 1u);
    EXPECT_EQ(contacts.contacts[0].object, wall);
    EXPECT_FLOAT_EQ(contacts.contacts[0].normal.x, -1.0f);
    // The +x face at 0.5 travels 1.5 of 4 units, backed off by 0.01 / 4.
    EXPECT_NEAR(contacts.t, 0.375f - 0.0025f, 1e-5f);

    // The same body as a polyhedron, placed at the start.
    CPolyhedron body;
    body.BuildBox(CollisionTest::Translation({0, 0, 0}), kUnitBox);
    CCollisionContactList again;
    ASSERT_TRUE(db.SweepPolyhedron(body, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 2, &again));
    EXPECT_NEAR(again.t, contacts.t, 1e-6f);

    // A box starting elsewhere misses it.
    EXPECT_FALSE(db.SweepBox(kUnitBox, {0, 5, 0}, {4, 5, 0}, {4, 0, 0}, 2, &contacts));
    EXPECT_FLOAT_EQ(contacts.t, 2.0f);
}

TEST_F(SweepTest, noDisplacementLeavesTheContactListUntouched)
{
    Add(2, {{-1, -1, -1}, {1, 1, 1}}, {0.5f, 0, 0});
    CCollisionContactList contacts;
    contacts.count = 3;
    contacts.t = 7.0f;
    EXPECT_FALSE(db.SweepBox(kUnitBox, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 2, &contacts));
    CPolyhedron body;
    body.BuildBox(Identity(), kUnitBox);
    EXPECT_FALSE(db.SweepPolyhedron(body, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 2, &contacts));
    EXPECT_EQ(contacts.count, 3u);
    EXPECT_FLOAT_EQ(contacts.t, 7.0f);
}

TEST(Polyhedron, renderDrawsEveryEdgeAndOneNormalPerPlane)
{
    CollisionTest::RecordingGL gl;
    CPolyhedron p;
    p.BuildBox(Identity(), kUnitBox);
    p.Render();
    // 12 edges and 6 normals, two vertices each.
    EXPECT_EQ(CollisionTest::RecordingGL::Current().vertices.size(), 36u);
    const CPoint3F tip = CollisionTest::RecordingGL::Current().vertices[35];
    EXPECT_NEAR(tip.z, 0.7f, 1e-5f); // the +z face's normal from its centre, 0.2 long
}
