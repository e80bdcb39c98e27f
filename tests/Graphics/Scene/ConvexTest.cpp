// The collision convexes: the box kinds' support points, features and polygons, the working and
// state lists kept before each query, and the link pools.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CollisionTestObjects.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/ObjectDB.h"

namespace
{
RHXu32 CountStates(CConvex& convex)
{
    RHXu32 n = 0;
    for (CConvexStateLink* link = convex.StateListHead()->next; link != convex.StateListHead(); link = link->next)
        ++n;
    return n;
}

std::vector<CConvex*> WorkingConvexes(CConvex& convex)
{
    std::vector<CConvex*> out;
    for (CConvexWorkingLink* link = convex.WorkingListHead()->workingNext; link != convex.WorkingListHead();
         link = link->workingNext)
        out.push_back(link->convex);
    return out;
}

// A mover and boxes in a database of their own; the mover's query convex is its own box.
class ConvexListTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mover = Add(1, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {0, 0, 0});
        query.SetObject(mover);
        query.m_halfExtents = {0.5f, 0.5f, 0.5f};
    }
    CollidingBox* Add(RHXu32 mask, const CBox3F& box, const CPoint3F& at)
    {
        objects.push_back(std::make_unique<CollidingBox>(mask, box));
        objects.back()->SetPosition(at);
        EXPECT_TRUE(db.AddObject(objects.back().get()));
        return objects.back().get();
    }
    // What a mover does before it collides: its own box takes no part.
    void UpdateWorkingList(const CBox3F& box, RHXu32 mask = 2)
    {
        mover->DisableCollision();
        query.UpdateWorkingList(box, mask);
        mover->EnableCollision();
    }

    CObjectDB db;
    std::vector<std::unique_ptr<CollidingBox>> objects;
    CollidingBox* mover = nullptr;
    CBoxConvex query;
};
} // namespace

TEST(BoxConvex, supportPointTakesTheHalfExtentOnTheDirectionsSideWithZeroPositive)
{
    CBoxConvex box;
    box.m_centre = {1, 2, 3};
    box.m_halfExtents = {0.5f, 1, 2};
    struct Case
    {
        CPoint3F direction, expected;
    } cases[] = {
        {{1, 1, 1}, {1.5f, 3, 5}},  {{-1, -1, -1}, {0.5f, 1, 1}}, {{0, 0, 0}, {1.5f, 3, 5}},
        {{-0.0f, 2, -3}, {1.5f, 3, 1}}, {{-1e-30f, 0, 0}, {0.5f, 3, 5}},
    };
    for (const Case& c : cases)
    {
        CPoint3F p;
        box.SupportPoint(&p, c.direction);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
        EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
    CConvex base;
    CPoint3F origin{9, 9, 9};
    base.SupportPoint(&origin, {1, 1, 1});
    EXPECT_EQ(origin.x + origin.y + origin.z, 0.0f);
}

TEST(BoxConvex, collectFeaturesGivesTheVertexEdgeOrFaceNearTheSupportPlane)
{
    struct Case
    {
        CPoint3F half, direction;
        RHXu32 vertices, edges, faces;
    } cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 1, 0, 0},          // a corner
        {{1, 1, 1}, {1, 1, 0.01f}, 2, 1, 0},      // the upright edge at (+x, +y)
        {{1, 1, 1}, {0, 0, 1}, 4, 4, 2},          // the top face
        {{1, 1, 1}, {-0.01f, 0.01f, -1}, 4, 4, 2}, // the bottom face
        {{0.01f, 0.01f, 0.01f}, {1, 1, 1}, 0, 0, 0}, // every neighbour in the band: nothing
    };
    CMatrixF m = Translation({10, 0, 0});
    for (const Case& c : cases)
    {
        CBoxConvex box;
        box.m_halfExtents = c.half;
        CConvexFeatureSet set;
        box.CollectFeatures(m, c.direction, &set);
        EXPECT_EQ(set.m_vertices.Count(), c.vertices);
        EXPECT_EQ(set.m_edges.Count(), c.edges);
        EXPECT_EQ(set.m_faces.Count(), c.faces);
        for (const CPoint3F& v : set.m_vertices)
            EXPECT_NEAR(v.x, 10.0f, 1.0f + 1e-5f); // through the matrix
    }
    // The edge is the support corner and its z neighbour; the faces carry the face's axis.
    CBoxConvex box;
    box.m_halfExtents = {1, 1, 1};
    CConvexFeatureSet edge;
    box.CollectFeatures(m, {1, 1, 0.01f}, &edge);
    EXPECT_FLOAT_EQ(edge.m_vertices[0].z, 1.0f);
    EXPECT_FLOAT_EQ(edge.m_vertices[1].z, -1.0f);
    EXPECT_FLOAT_EQ(edge.m_vertices[1].y, 1.0f);
    CConvexFeatureSet bottom;
    const CMatrixF turned = Rotation({1, 0, 0}, 1.5707963f); // z goes to -y
    box.CollectFeatures(turned, {0, 0, -1}, &bottom);
    ASSERT_EQ(bottom.m_faces.Count(), 2u);
    EXPECT_NEAR(bottom.m_faces[0].normal.y, 1.0f, 1e-6f);
    EXPECT_EQ(bottom.m_faces[1].vertex[0], 0u);
    EXPECT_EQ(bottom.m_faces[1].vertex[2], 3u);
}

TEST(BoxConvex, appendPolygonsWritesSixOutwardFacesThroughTheOwnersTransform)
{
    CollidingBox owner(1, {{-1, -2, -3}, {1, 2, 3}});
    owner.SetPosition({5, 0, 0});
    CBoxConvex box;
    box.SetObject(&owner);
    box.m_halfExtents = {1, 2, 3};
    CConcretePolygonList list;
    box.AppendPolygons(&list);
    ASSERT_EQ(list.m_points.Count(), 8u);
    ASSERT_EQ(list.m_polygons.Count(), 6u);
    EXPECT_FLOAT_EQ(list.m_points[0].x, 4.0f); // corner 0 is (-, -, -)
    EXPECT_FLOAT_EQ(list.m_points[7].z, 3.0f);
    for (RHXu32 f = 0; f < 6; ++f)
    {
        const CPolygonRecord& polygon = list.m_polygons[f];
        EXPECT_EQ(polygon.object, &owner);
        EXPECT_EQ(polygon.surfaceKey, f);
        CPoint3F centre{0, 0, 0};
        for (RHXu32 k = 0; k < 4; ++k)
            centre += list.m_points[list.m_indices[polygon.vertexStart + k]] * 0.25f;
        EXPECT_GT(CPoint3F::Dot(polygon.plane.Normal(), centre - CPoint3F{5, 0, 0}), 0.0f) << f;
        for (const CPoint3F& p : list.m_points)
            EXPECT_LE(polygon.plane.DistToPlane(p), 1e-5f);
    }
}

TEST(BoxConvex, anOrthoBoxFollowsItsOwnersTranslationButNotItsRotation)
{
    CollidingBox owner(1, {{-1, -1, -1}, {1, 1, 1}});
    owner.ApplyTransform(Rotation({0, 0, 1}, 0.7f, {3, 4, 5}));
    COrthoBoxConvex ortho;
    ortho.SetObject(&owner);
    const CMatrixF& m = ortho.ObjectTransform();
    EXPECT_FLOAT_EQ(m(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(m(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(m(0, 3), 3.0f);
    EXPECT_FLOAT_EQ(m(2, 3), 5.0f);
    EXPECT_EQ(ortho.GetType(), static_cast<RHXu32>(kConvexTypeBox));
}

TEST_F(ConvexListTest, anObjectAskedTwiceAddsOneBoxConvexForTheQueryConvex)
{
    CollidingBox* wall = Add(2, {{-1, -1, -1}, {1, 1, 1}}, {2, 0, 0});
    const CBox3F box{{-1, -1, -1}, {1.5f, 1, 1}};
    UpdateWorkingList(box);
    UpdateWorkingList(box);
    EXPECT_EQ(wall->buildConvexCalls, 2);
    EXPECT_EQ(wall->CountOwnConvexes(), 1u);
    ASSERT_EQ(WorkingConvexes(query).size(), 1u);
    CConvex* added = WorkingConvexes(query)[0];
    EXPECT_EQ(added->GetObject(), wall);
    EXPECT_EQ(added->GetType(), static_cast<RHXu32>(kConvexTypeBox));
    EXPECT_FLOAT_EQ(static_cast<CBoxConvex*>(added)->m_halfExtents.x, 1.0f);
    // A query box that misses the object box adds nothing.
    CBoxConvex other;
    other.SetObject(mover);
    mover->DisableCollision();
    other.UpdateWorkingList({{-1, 5, -1}, {5, 6, 1}}, 2);
    mover->EnableCollision();
    EXPECT_TRUE(WorkingConvexes(other).empty());
}

TEST_F(ConvexListTest, aWorkingConvexWhoseBoxTouchesTheQueryBoxStaysAndOneThatLeftGoes)
{
    CollidingBox* wall = Add(2, {{-1, -1, -1}, {1, 1, 1}}, {2, 0, 0});
    UpdateWorkingList({{-1, -1, -1}, {1.5f, 1, 1}});
    ASSERT_EQ(WorkingConvexes(query).size(), 1u);
    // The wall's box starts at x = 1, where the query box ends.
    wall->SetPosition({2, 0, 0});
    query.UpdateWorkingList({{-1, -1, -1}, {1, 1, 1}}, 0);
    EXPECT_EQ(WorkingConvexes(query).size(), 1u);
    query.UpdateWorkingList({{-1, -1, -1}, {0.999f, 1, 1}}, 0);
    EXPECT_TRUE(WorkingConvexes(query).empty());
    // The wall's own convex is no longer referred to: its next build purges it.
    EXPECT_EQ(wall->CountOwnConvexes(), 1u);
    UpdateWorkingList({{-1, -1, -1}, {1.5f, 1, 1}});
    EXPECT_EQ(wall->CountOwnConvexes(), 1u);
    EXPECT_EQ(WorkingConvexes(query).size(), 1u);
}

TEST_F(ConvexListTest, onePairStatePerPairAndStatesLeaveWithTheirConvex)
{
    CollidingBox* near = Add(2, {{-1, -1, -1}, {1, 1, 1}}, {2.5f, 0, 0});
    Add(2, {{-1, -1, -1}, {1, 1, 1}}, {-2.5f, 0, 0});
    Add(2, {{-1, -1, -1}, {1, 1, 1}}, {0, 30, 0}); // outside the working box
    UpdateWorkingList({{-4, -4, -4}, {4, 4, 4}});
    ASSERT_EQ(WorkingConvexes(query).size(), 2u);
    const CMatrixF at = mover->GetTransform();
    query.UpdateStateList(at, {1, 1, 1}, nullptr);
    query.UpdateStateList(at, {1, 1, 1}, nullptr);
    EXPECT_EQ(CountStates(query), 2u);
    CConvex* nearConvex = near->ownConvexes.GetNext();
    EXPECT_EQ(CountStates(*nearConvex), 1u);
    EXPECT_EQ(nearConvex->StateListHead()->next->state->m_a, &query);

    // Out of reach (the reach is the box grown by 1): the state goes; a displacement brings it back.
    near->SetPosition({4, 0, 0});
    query.UpdateStateList(at, {1, 1, 1}, nullptr);
    EXPECT_EQ(CountStates(query), 1u);
    const CPoint3F move{2, 0, 0};
    query.UpdateStateList(at, {1, 1, 1}, &move);
    EXPECT_EQ(CountStates(query), 2u);

    // The owner deletes its convexes: they leave the query's working and state lists.
    near->ownConvexes.DeleteAll();
    EXPECT_EQ(WorkingConvexes(query).size(), 1u);
    EXPECT_EQ(CountStates(query), 1u);
}

TEST_F(ConvexListTest, deletingTheQueryConvexReturnsEveryLinkToThePools)
{
    Add(2, {{-1, -1, -1}, {1, 1, 1}}, {2.5f, 0, 0});
    Add(2, {{-1, -1, -1}, {1, 1, 1}}, {-2.5f, 0, 0});
    const CConvexLinkPoolCounts before = GetConvexLinkPoolCounts();
    {
        CBoxConvex probe;
        probe.SetObject(mover);
        mover->DisableCollision();
        probe.UpdateWorkingList({{-4, -4, -4}, {4, 4, 4}}, 2);
        mover->EnableCollision();
        probe.UpdateStateList(mover->GetTransform(), {1, 1, 1}, nullptr);
        EXPECT_EQ(CountStates(probe), 2u);
        const CConvexLinkPoolCounts during = GetConvexLinkPoolCounts();
        EXPECT_EQ(during.stateLinksCarved - during.stateLinksFree, before.stateLinksCarved - before.stateLinksFree + 4);
        EXPECT_EQ(during.workingLinksCarved - during.workingLinksFree,
                  before.workingLinksCarved - before.workingLinksFree + 2);
    }
    const CConvexLinkPoolCounts after = GetConvexLinkPoolCounts();
    EXPECT_EQ(after.stateLinksCarved - after.stateLinksFree, before.stateLinksCarved - before.stateLinksFree);
    EXPECT_EQ(after.workingLinksCarved - after.workingLinksFree,
              before.workingLinksCarved - before.workingLinksFree);
    // The convexes it referred to stay in their owners' lists until purged; records are reused.
    for (auto& object : objects)
        if (object.get() != mover)
        {
            EXPECT_EQ(object->CountOwnConvexes(), 1u);
            EXPECT_FALSE(object->ownConvexes.GetNext()->HasReferences());
        }
    UpdateWorkingList({{-4, -4, -4}, {4, 4, 4}});
    EXPECT_EQ(GetConvexLinkPoolCounts().workingLinksCarved, after.workingLinksCarved);
}

TEST_F(ConvexListTest, aListHeadDeletesItsMembersWhenItGoes)
{
    auto head = std::make_unique<CConvex>();
    CBoxConvex* member = new CBoxConvex;
    head->LinkConvex(member);
    query.AddToWorkingList(member);
    EXPECT_EQ(WorkingConvexes(query).size(), 1u);
    head.reset();
    EXPECT_TRUE(WorkingConvexes(query).empty());
}
