// The closest-point search of convex pairs against closed forms (box-box separation, the
// separating-axis test), its bounds and limits, segment closest points, contact generation from
// feature sets and through the convex queries, and the debug drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "CollisionTestObjects.h"
#include "Graphics/Scene/CollisionContact.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/ObjectDB.h"

namespace
{
// A box convex in its own space and the matrix (with scale) that places it.
struct PlacedBox
{
    CBoxConvex convex;
    CMatrixF matrix;
    CPoint3F scale;
    CPoint3F translation; // before the rotation
};

RHXf32 Uniform(std::mt19937& rng, RHXf32 lo, RHXf32 hi)
{
    return std::uniform_real_distribution<RHXf32>(lo, hi)(rng);
}

CPoint3F RandomAxis(std::mt19937& rng)
{
    for (;;)
    {
        CPoint3F a{Uniform(rng, -1, 1), Uniform(rng, -1, 1), Uniform(rng, -1, 1)};
        const RHXf32 len = a.Magnitude();
        if (len > 0.1f && len <= 1.0f)
            return a * (1.0f / len);
    }
}

// Places the box at rotation . (translation + scale * local point).
void Place(PlacedBox& box, const CMatrixF& rotation, const CPoint3F& translation, const CPoint3F& scale)
{
    box.translation = translation;
    box.scale = scale;
    box.matrix = rotation;
    box.matrix.SetColumn(3, rotation.MulV(translation));
    box.matrix.Scale(scale);
}

void RandomBox(std::mt19937& rng, PlacedBox& box, const CMatrixF& rotation, RHXf32 spread = 6.0f)
{
    box.convex.m_centre = {Uniform(rng, -1, 1), Uniform(rng, -1, 1), Uniform(rng, -1, 1)};
    box.convex.m_halfExtents = {Uniform(rng, 0.1f, 2), Uniform(rng, 0.1f, 2), Uniform(rng, 0.1f, 2)};
    Place(box, rotation, {Uniform(rng, -spread, spread), Uniform(rng, -spread, spread), Uniform(rng, -spread, spread)},
          {Uniform(rng, 0.5f, 2), Uniform(rng, 0.5f, 2), Uniform(rng, 0.5f, 2)});
}

// The box in the frame of its rotation: an axis-aligned box.
CBox3F FrameBox(const PlacedBox& box)
{
    const CPoint3F& c = box.convex.m_centre;
    const CPoint3F& h = box.convex.m_halfExtents;
    const CPoint3F& s = box.scale;
    const CPoint3F mid{box.translation.x + s.x * c.x, box.translation.y + s.y * c.y, box.translation.z + s.z * c.z};
    const CPoint3F reach{s.x * h.x, s.y * h.y, s.z * h.z};
    return {mid - reach, mid + reach};
}

// The separation of two axis-aligned boxes in closed form.
RHXf32 BoxSeparation(const CBox3F& a, const CBox3F& b)
{
    auto gap = [](RHXf32 loA, RHXf32 hiA, RHXf32 loB, RHXf32 hiB) {
        return std::max({0.0f, loB - hiA, loA - hiB});
    };
    const RHXf32 x = gap(a.min.x, a.max.x, b.min.x, b.max.x);
    const RHXf32 y = gap(a.min.y, a.max.y, b.min.y, b.max.y);
    const RHXf32 z = gap(a.min.z, a.max.z, b.min.z, b.max.z);
    return std::sqrt(x * x + y * y + z * z);
}

// The largest separation along the fifteen axes of the separating-axis test (negative: overlap).
RHXf32 SeparatingAxisGap(const PlacedBox& a, const PlacedBox& b)
{
    auto axes = [](const PlacedBox& box, CPoint3F out[3], CPoint3F* centre) {
        const CPoint3F& h = box.convex.m_halfExtents;
        for (int k = 0; k < 3; ++k)
            out[k] = box.matrix.GetColumn(k) * (k == 0 ? h.x : (k == 1 ? h.y : h.z));
        *centre = box.matrix.MulP(box.convex.m_centre);
    };
    CPoint3F ea[3], eb[3], ca, cb;
    axes(a, ea, &ca);
    axes(b, eb, &cb);
    std::vector<CPoint3F> candidates;
    for (int i = 0; i < 3; ++i)
    {
        candidates.push_back(ea[i]);
        candidates.push_back(eb[i]);
        for (int j = 0; j < 3; ++j)
            candidates.push_back(CPoint3F::Cross(ea[i], eb[j]));
    }
    RHXf32 best = -1e30f;
    for (const CPoint3F& axis : candidates)
    {
        const RHXf32 len = axis.Magnitude();
        if (len < 1e-4f)
            continue;
        const CPoint3F n = axis * (1.0f / len);
        RHXf32 reach = 0.0f;
        for (int k = 0; k < 3; ++k)
            reach += std::fabs(CPoint3F::Dot(n, ea[k])) + std::fabs(CPoint3F::Dot(n, eb[k]));
        best = std::max(best, std::fabs(CPoint3F::Dot(n, cb - ca)) - reach);
    }
    return best;
}

// A pair state made as the state list makes it.
std::unique_ptr<CConvexPairState> Pair(PlacedBox& a, PlacedBox& b)
{
    auto state = std::make_unique<CConvexPairState>();
    state->Set(&a.convex, &b.convex, a.matrix, b.matrix);
    return state;
}

// Not a convex: its support point always lies a quarter turn from the direction asked about, far
// out in the z = 0 plane, so each new simplex point neither separates nor encloses the origin and
// the search circles (for some 1600 iterations without a limit) without repeating a point exactly.
class CirclingConvex : public CConvex
{
  public:
    void SupportPoint(CPoint3F* out, const CPoint3F& d) const override
    {
        if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
            *out = {1.0f, 0.0f, 0.0f};
        else
            *out = {1024.0f * d.y, -1024.0f * d.x, 0.0f}; // a power of two keeps v . w exactly 0
    }
};
} // namespace

TEST(ConvexPairState, distanceOfBoxesInRandomPosesMatchesTheirClosedFormSeparation)
{
    std::mt19937 rng(55);
    int separated = 0, overlapping = 0;
    for (int trial = 0; trial < 2000; ++trial)
    {
        // Both boxes share one rotation, so in its frame they are axis-aligned.
        const CMatrixF rotation = Rotation(RandomAxis(rng), Uniform(rng, 0, 6.283f));
        PlacedBox a, b;
        RandomBox(rng, a, rotation, 4.0f);
        RandomBox(rng, b, rotation, 4.0f);
        const RHXf32 expected = BoxSeparation(FrameBox(a), FrameBox(b));
        auto state = Pair(a, b);
        const RHXf32 d = state->Distance(a.matrix, b.matrix);
        ASSERT_NEAR(d, expected, 1e-3f + 1e-4f * expected) << trial;
        ASSERT_LE(CConvexPairState::sIterations, CConvexPairState::kMaxIterations + 1);
        (expected > 0.0f ? separated : overlapping)++;
        // The closest points lie on the boxes and are the distance apart. (A difference set with
        // coplanar corners can end with a flat four-point simplex; Distance then keeps the
        // distance of the face before it, and there are no closest points to compare.)
        if (expected > 0.01f && state->m_bits != 15)
        {
            CPoint3F onA, onB;
            state->ComputeClosestPoints(&onA, &onB);
            EXPECT_NEAR((a.matrix.MulP(onA) - b.matrix.MulP(onB)).Magnitude(), d, 1e-3f + 1e-4f * d)
                << "bits " << state->m_bits << " all " << state->m_allBits << " last " << state->m_last << " v " << state->m_v.Magnitude()
                << " it " << CConvexPairState::sIterations << " fail " << CConvexPairState::sFailures;
        }
    }
    EXPECT_GT(separated, 200);
    EXPECT_GT(overlapping, 200);
}

TEST(ConvexPairState, intersectAgreesWithTheSeparatingAxisTestFromAnyStartingVector)
{
    std::mt19937 rng(8114);
    int agreed = 0;
    for (int trial = 0; trial < 2000; ++trial)
    {
        PlacedBox a, b;
        RandomBox(rng, a, Rotation(RandomAxis(rng), Uniform(rng, 0, 6.283f)));
        RandomBox(rng, b, Rotation(RandomAxis(rng), Uniform(rng, 0, 6.283f)));
        const RHXf32 gap = SeparatingAxisGap(a, b);
        if (std::fabs(gap) < 1e-3f)
            continue; // too close to call in floats
        auto state = Pair(a, b);
        ASSERT_EQ(state->Intersect(a.matrix, b.matrix), gap < 0.0f) << trial << " gap " << gap;
        // Again from the vector the first call left.
        ASSERT_EQ(state->Intersect(a.matrix, b.matrix), gap < 0.0f) << trial;
        ++agreed;
    }
    EXPECT_GT(agreed, 1900);
}

TEST(ConvexPairState, distanceWithinReturnsEarlyExactlyWhenTheBoundIsExceeded)
{
    std::mt19937 rng(7);
    int early = 0;
    for (int trial = 0; trial < 500; ++trial)
    {
        const CMatrixF rotation = Rotation(RandomAxis(rng), Uniform(rng, 0, 6.283f));
        PlacedBox a, b;
        RandomBox(rng, a, rotation);
        RandomBox(rng, b, rotation);
        auto state = Pair(a, b);
        const RHXf32 full = state->Distance(a.matrix, b.matrix);
        const RHXu32 fullIterations = CConvexPairState::sIterations;
        // A bound at or above the distance changes nothing.
        EXPECT_EQ(state->DistanceWithin(a.matrix, b.matrix, full + 0.01f, nullptr, nullptr), full);
        if (full < 0.5f)
            continue;
        // A bound below it: a lower bound above the don't-care distance, found no later.
        CMatrixF inverseA = a.matrix, inverseB = b.matrix;
        inverseA.Inverse();
        inverseB.Inverse();
        const RHXf32 bound = full * 0.5f;
        const RHXf32 within = state->DistanceWithin(a.matrix, b.matrix, bound, &inverseA, &inverseB);
        EXPECT_GT(within, bound);
        EXPECT_LE(within, full + 1e-3f);
        EXPECT_LE(CConvexPairState::sIterations, fullIterations);
        ++early;
    }
    EXPECT_GT(early, 50);
}

TEST(ConvexPairState, degenerateAndCoincidentBoxesEndTheSearch)
{
    PlacedBox a, b;
    const CMatrixF identity = Translation({0, 0, 0});
    // Zero-extent boxes: every support point is the same one.
    Place(a, identity, {0, 0, 0}, {1, 1, 1});
    Place(b, identity, {3, 4, 0}, {1, 1, 1});
    auto points = Pair(a, b);
    EXPECT_FLOAT_EQ(points->Distance(a.matrix, b.matrix), 5.0f);
    EXPECT_FALSE(points->Intersect(a.matrix, b.matrix));
    EXPECT_LE(CConvexPairState::sIterations, 1u);

    // Coincident boxes overlap at distance 0.
    a.convex.m_halfExtents = b.convex.m_halfExtents = {1, 2, 3};
    Place(b, identity, {0, 0, 0}, {1, 1, 1});
    auto same = Pair(a, b);
    EXPECT_EQ(same->Distance(a.matrix, b.matrix), 0.0f);
    EXPECT_TRUE(same->Intersect(a.matrix, b.matrix));

    // Two flat squares in one plane, overlapping: the difference has no volume.
    a.convex.m_halfExtents = b.convex.m_halfExtents = {1, 1, 0};
    Place(b, identity, {0.5f, 0.5f, 0}, {1, 1, 1});
    auto flat = Pair(a, b);
    EXPECT_LE(flat->Distance(a.matrix, b.matrix), CConvexPairState::kStopDistance);
    EXPECT_LE(CConvexPairState::sIterations, CConvexPairState::kMaxIterations + 1);
    flat->Intersect(a.matrix, b.matrix);
    EXPECT_LE(CConvexPairState::sIterations, CConvexPairState::kMaxIterations + 1);
}

TEST(ConvexPairState, intersectStopsAfterOneHundredIterationsWhenTheSearchCircles)
{
    CirclingConvex circling;
    CBoxConvex origin;
    const CMatrixF identity = Translation({0, 0, 0});
    CConvexPairState state;
    state.Set(&circling, &origin, identity, identity);
    const RHXu32 failures = CConvexPairState::sFailures;
    EXPECT_FALSE(state.Intersect(identity, identity));
    EXPECT_EQ(CConvexPairState::sIterations, CConvexPairState::kMaxIterations + 1);
    EXPECT_EQ(CConvexPairState::sFailures, failures + 1);
    // Distance has always had the same limit.
    state.Distance(identity, identity);
    EXPECT_LE(CConvexPairState::sIterations, CConvexPairState::kMaxIterations + 1);
}

TEST(ConvexPairState, swapMakesTheSecondConvexFirstAndComputeContactPointsFromBToA)
{
    PlacedBox a, b;
    const CMatrixF identity = Translation({0, 0, 0});
    a.convex.m_halfExtents = b.convex.m_halfExtents = {1, 1, 1};
    Place(a, identity, {0, 0, 3}, {1, 1, 1});
    Place(b, identity, {0, 0, 0}, {1, 1, 1});
    auto state = Pair(a, b);
    EXPECT_NEAR(state->Distance(a.matrix, b.matrix), 1.0f, 1e-5f);
    CCollisionContact contact;
    state->ComputeContact(a.matrix, &contact);
    EXPECT_NEAR(contact.normal.z, 1.0f, 1e-5f);
    EXPECT_NEAR(contact.point.z, 2.0f, 1e-5f);
    CConvexStateLink* first = state->m_firstLink;
    state->Swap();
    EXPECT_EQ(state->m_a, &b.convex);
    EXPECT_EQ(state->m_secondLink, first);
    EXPECT_NEAR(state->m_v.z, -1.0f, 1e-5f);
}

TEST(ClosestPointsOfSegments, findsThePointsOfCrossingSkewParallelAndDegenerateSegments)
{
    struct Case
    {
        CPoint3F p0, p1, q0, q1;
        RHXf32 squared;
        CPoint3F onFirst; // checked when the answer is unique
        bool unique;
    } cases[] = {
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0.0f, {0, 0, 0}, true},      // crossing
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}, 4.0f, {0, 0, 0}, true},      // skew
        {{0, 0, 0}, {1, 0, 0}, {3, -1, 1}, {3, 1, 1}, 5.0f, {1, 0, 0}, true},       // an end of the first
        {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {3, 1, 0}, 1.0f, {0, 0, 0}, false},       // parallel, overlapping
        {{0, 0, 0}, {1, 0, 0}, {3, 2, 0}, {5, 2, 0}, 8.0f, {1, 0, 0}, true},        // parallel, apart
        {{0, 0, 0}, {0, 0, 0}, {-1, 1, 0}, {1, 1, 0}, 1.0f, {0, 0, 0}, true},       // a point
        {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, 0.0f, {2, 2, 2}, true},        // two points
    };
    for (const Case& c : cases)
    {
        CPoint3F a, b;
        const RHXf32 squared = ClosestPointsOfSegments(c.p0, c.p1, c.q0, c.q1, &a, &b);
        EXPECT_NEAR(squared, c.squared, 1e-5f);
        EXPECT_NEAR((a - b).LenSquared(), c.squared, 1e-5f);
        if (c.unique)
        {
            EXPECT_NEAR(a.x, c.onFirst.x, 1e-5f);
            EXPECT_NEAR(a.y, c.onFirst.y, 1e-5f);
            EXPECT_NEAR(a.z, c.onFirst.z, 1e-5f);
        }
    }
}

namespace
{
// One triangle in the plane z = 0 facing +z (clockwise seen from above, as box faces are).
CConvexFeatureSet Triangle()
{
    CConvexFeatureSet set;
    const RHXu32 a = set.AddVertex({0, 0, 0});
    const RHXu32 b = set.AddVertex({0, 2, 0});
    const RHXu32 c = set.AddVertex({2, 0, 0});
    set.AddFace({0, 0, 1}, a, b, c);
    return set;
}
} // namespace

TEST(ConvexFeatureSet, vertexTestsAcceptPointsOverTheTriangleWithinTheTolerance)
{
    struct Case
    {
        CPoint3F point;
        bool flip;
        bool contact;
    } cases[] = {
        {{0.5f, 0.5f, 0.05f}, false, true},
        {{0.5f, 0.5f, -0.05f}, true, true},
        {{0.5f, 0.5f, 0.2f}, false, false}, // beyond the tolerance
        {{1, 1, 0}, false, true},           // on the long edge
        {{1.1f, 1.1f, 0}, false, false},    // just outside it
        {{-0.01f, 0.5f, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        const CConvexFeatureSet set = Triangle();
        CCollisionContactList list;
        set.TestVertex(c.point, &list, c.flip, 0.1f);
        ASSERT_EQ(list.count, c.contact ? 1u : 0u) << c.point.x << " " << c.point.y << " " << c.point.z;
        if (c.contact)
        {
            EXPECT_FLOAT_EQ(list.contacts[0].normal.z, c.flip ? -1.0f : 1.0f);
            EXPECT_NEAR(list.contacts[0].distance, std::fabs(c.point.z), 1e-6f);
        }
    }
}

TEST(ConvexFeatureSet, edgeContactsSkipParallelEdgesAndFallBackToUpWhenThePointsMeet)
{
    CConvexFeatureSet set;
    set.AddEdge(set.AddVertex({-1, 0, 0}), set.AddVertex({1, 0, 0}));
    CCollisionContactList list;
    set.TestEdge({0, -1, 0}, {0, 1, 0}, &list, 0.1f); // crossing: the points coincide
    ASSERT_EQ(list.count, 1u);
    EXPECT_FLOAT_EQ(list.contacts[0].normal.x, 0.0f);
    EXPECT_FLOAT_EQ(list.contacts[0].normal.z, 1.0f);
    EXPECT_FLOAT_EQ(list.contacts[0].distance, 0.0f);
    set.TestEdge({0, -1, 0.05f}, {0, 1, 0.05f}, &list, 0.1f); // just above: the normal points up
    ASSERT_EQ(list.count, 2u);
    EXPECT_NEAR(list.contacts[1].normal.z, 1.0f, 1e-6f);
    EXPECT_NEAR(list.contacts[1].distance, 0.05f, 1e-6f);
    set.TestEdge({0, -1, -0.05f}, {0, 1, -0.05f}, &list, 0.1f);
    ASSERT_EQ(list.count, 3u);
    EXPECT_NEAR(list.contacts[2].normal.z, -1.0f, 1e-6f);
    set.TestEdge({-1, 0, 0.01f}, {1, 0, 0.01f}, &list, 0.1f); // parallel
    set.TestEdge({0, -1, 0.5f}, {0, 1, 0.5f}, &list, 0.1f);   // too far
    EXPECT_EQ(list.count, 3u);
}

TEST(ConvexFeatureSet, aSixtyFifthContactIsNeverWritten)
{
    CConvexFeatureSet set;
    const RHXu32 a = set.AddVertex({0, 0, 0});
    const RHXu32 b = set.AddVertex({0, 2, 0});
    const RHXu32 c = set.AddVertex({2, 0, 0});
    for (int i = 0; i < 70; ++i)
        set.AddFace({0, 0, 1}, a, b, c);
    CCollisionContactList list;
    list.t = 2.0f;
    set.TestVertex({0.5f, 0.5f, 0}, &list, false, 0.1f);
    EXPECT_EQ(list.count, CCollisionContactList::kMaxContacts);
    set.TestVertex({0.5f, 0.5f, 0}, &list, false, 0.1f);
    set.AddEdge(a, b);
    set.TestEdge({-1, 1, 0}, {1, 1, 0}, &list, 0.1f);
    EXPECT_EQ(list.count, CCollisionContactList::kMaxContacts);
    EXPECT_EQ(list.Add(), nullptr);
    EXPECT_EQ(list.t, 2.0f);
}

namespace
{
// A mover resting on a floor, in a database of their own.
class ContactTest : public ::testing::Test
{
  protected:
    CollidingBox* Add(RHXu32 mask, const CBox3F& box, const CPoint3F& at)
    {
        objects.push_back(std::make_unique<CollidingBox>(mask, box));
        objects.back()->SetPosition(at);
        EXPECT_TRUE(db.AddObject(objects.back().get()));
        return objects.back().get();
    }
    // The mover's query convex over the box, its working list and state list made for a query.
    void Prepare(CollidingBox* mover, CBoxConvex& query)
    {
        query.SetObject(mover);
        const CBox3F& box = mover->GetObjectBox();
        query.m_centre = box.Centre();
        query.m_halfExtents = (box.max - box.min) * 0.5f;
        CBox3F reach = mover->GetWorldBox();
        reach.min -= CPoint3F{1, 1, 1};
        reach.max += CPoint3F{1, 1, 1};
        mover->DisableCollision();
        query.UpdateWorkingList(reach, 2);
        mover->EnableCollision();
    }

    CObjectDB db;
    std::vector<std::unique_ptr<CollidingBox>> objects;
};
} // namespace

TEST_F(ContactTest, aBoxRestingOnALargerBoxTouchesItsTopFaceWithThatFacesNormal)
{
    CollidingBox* floor = Add(2, {{-5, -5, -1}, {5, 5, 0}}, {0, 0, 0});
    // Unscaled, and scaled to twice its size: the contacts lie at the real corners either way.
    for (RHXf32 size : {1.0f, 2.0f})
    {
        CollidingBox* mover = Add(1, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}}, {1, 2, 0.02f});
        mover->SetScale({size, size, size});
        CBoxConvex query;
        Prepare(mover, query);
        CConvexPairState* closest = query.FindClosestState(mover->GetTransform(), mover->GetScale());
        ASSERT_NE(closest, nullptr);
        EXPECT_EQ(closest->m_b->GetObject(), floor);
        EXPECT_NEAR(closest->m_dist, 0.02f, 1e-4f);
        EXPECT_EQ(query.FindClosestStateWithin(mover->GetTransform(), mover->GetScale(), 0.01f), nullptr);
        EXPECT_EQ(query.FindClosestStateWithin(mover->GetTransform(), mover->GetScale(), 0.5f), closest);
        CCollisionContact nearest;
        CMatrixF scaled = mover->GetTransform();
        scaled.Scale(mover->GetScale());
        closest->ComputeContact(scaled, &nearest);
        EXPECT_NEAR(nearest.normal.z, 1.0f, 1e-4f);
        EXPECT_NEAR(nearest.point.z, 0.02f, 1e-4f);

        CCollisionContactList contacts;
        ASSERT_TRUE(query.GetCollisionInfo(mover->GetTransform(), mover->GetScale(), &contacts, 0.1f)) << size;
        bool corner[4] = {false, false, false, false};
        for (RHXu32 i = 0; i < contacts.count; ++i)
        {
            const CCollisionContact& c = contacts.contacts[i];
            EXPECT_EQ(c.object, floor);
            EXPECT_NEAR(c.normal.x, 0.0f, 1e-6f);
            EXPECT_NEAR(c.normal.z, 1.0f, 1e-6f);
            EXPECT_NEAR(c.point.z, 0.02f, 1e-5f);
            EXPECT_NEAR(c.distance, 0.02f, 1e-5f);
            EXPECT_NEAR(std::fabs(c.point.x - 1.0f), 0.5f * size, 1e-5f);
            EXPECT_NEAR(std::fabs(c.point.y - 2.0f), 0.5f * size, 1e-5f);
            corner[(c.point.x > 1.0f ? 1 : 0) + (c.point.y > 2.0f ? 2 : 0)] = true;
        }
        EXPECT_TRUE(corner[0] && corner[1] && corner[2] && corner[3]) << size;

        // A tolerance equal to the pair's distance skips the pair.
        CCollisionContactList none;
        EXPECT_FALSE(query.GetCollisionInfo(mover->GetTransform(), mover->GetScale(), &none, closest->m_dist));
        EXPECT_EQ(none.count, 0u);
        db.RemoveObject(mover);
    }
}

TEST_F(ContactTest, theNearestOfSeveralConvexesIsTheClosestState)
{
    CollidingBox* mover = Add(1, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {0, 0, 0});
    Add(2, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {1.6f, 0, 0});
    CollidingBox* nearer = Add(2, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {0, -1.3f, 0});
    CBoxConvex query;
    Prepare(mover, query);
    CConvexPairState* closest = query.FindClosestState(mover->GetTransform(), mover->GetScale());
    ASSERT_NE(closest, nullptr);
    EXPECT_EQ(closest->m_a, &query);
    EXPECT_EQ(closest->m_b->GetObject(), nearer);
    EXPECT_NEAR(closest->m_dist, 0.3f, 1e-4f);
}

TEST_F(ContactTest, renderStatesDrawsTheSupportPointCrossesAndTheClosestLineInYellow)
{
    CollidingBox* mover = Add(1, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {0, 0, 0});
    Add(2, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {2, 0, 0});
    CBoxConvex query;
    Prepare(mover, query);
    CConvexPairState* closest = query.FindClosestState(mover->GetTransform(), mover->GetScale());
    ASSERT_NE(closest, nullptr);
    RecordingGL gl;
    query.RenderStates();
    const auto& record = RecordingGL::Current();
    RHXu32 slots = 0;
    for (RHXu32 bits = closest->m_allBits; bits; bits >>= 1)
        slots += bits & 1;
    // Two crosses of six vertices per slot, then the line.
    ASSERT_EQ(record.vertices.size(), slots * 12 + 2);
    EXPECT_FLOAT_EQ(record.colour.x, 1.0f);
    EXPECT_FLOAT_EQ(record.colour.y, 1.0f);
    EXPECT_FLOAT_EQ(record.colour.z, 0.0f);
    const CPoint3F& from = record.vertices[record.vertices.size() - 2];
    const CPoint3F& to = record.vertices.back();
    EXPECT_NEAR(to.x - from.x, 1.0f, 1e-4f);
    // A cross spans 0.1 on each side of its point.
    EXPECT_NEAR(record.vertices[1].x - record.vertices[0].x, 0.2f, 1e-6f);
    // The floor's side draws nothing: it is not the first convex of any state.
    RecordingGL::Reset();
    objects[1]->ownConvexes.GetNext()->RenderStates();
    EXPECT_TRUE(RecordingGL::Current().vertices.empty());
}
