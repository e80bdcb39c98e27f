// The occluder tree and the static-mesh shadow rays: the tree against testing every box and every
// triangle, its split and insertion rules, and the mesh infos built once per mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/OccluderTree.h"
#include "Graphics/Lighting/ShadowObjects.h"
#include "Math/Geometry.h"

namespace
{
struct Tri
{
    CPoint3F a, b, c;
    CBox3F Box() const
    {
        return {{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})},
                {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})}};
    }
};

bool HitsD(const CPoint3F& s, const CPoint3F& e, const Tri& t)
{
    const CPoint3F d = e - s;
    return SegmentTriangleTestD({s.x, s.y, s.z}, {d.x, d.y, d.z}, {t.a.x, t.a.y, t.a.z}, {t.b.x, t.b.y, t.b.z},
                                {t.c.x, t.c.y, t.c.z});
}

// Random small triangles in [0, 100)^3 and random segments that start and end anywhere in
// [-20, 120)^3, so some begin or end outside the root box.
std::vector<Tri> RandomTriangles(std::mt19937& rng, int count, RHXf32 size)
{
    std::uniform_real_distribution<RHXf32> where(0.0f, 100.0f);
    std::uniform_real_distribution<RHXf32> offset(-size, size);
    std::vector<Tri> out;
    for (int i = 0; i < count; ++i)
    {
        const CPoint3F p{where(rng), where(rng), where(rng)};
        out.push_back({p, p + CPoint3F{offset(rng), offset(rng), offset(rng)},
                       p + CPoint3F{offset(rng), offset(rng), offset(rng)}});
    }
    return out;
}

std::vector<std::pair<CPoint3F, CPoint3F>> RandomSegments(std::mt19937& rng, int count)
{
    std::uniform_real_distribution<RHXf32> where(-20.0f, 120.0f);
    std::vector<std::pair<CPoint3F, CPoint3F>> out;
    for (int i = 0; i < count; ++i)
        out.push_back({{where(rng), where(rng), where(rng)}, {where(rng), where(rng), where(rng)}});
    return out;
}

const CBox3F kWorld{{0.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 100.0f}};
} // namespace

// Every triangle a segment hits is among the items collected for it, and the tree does not hand
// back everything.
TEST(OccluderTree, CollectsEveryHitTriangle)
{
    std::mt19937 rng(7);
    const std::vector<Tri> tris = RandomTriangles(rng, 2000, 4.0f);
    qlOccluderTree tree;
    CBox3F all = tris[0].Box();
    for (const Tri& t : tris)
    {
        const CBox3F b = t.Box();
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
    }
    tree.init(all, qlOccluderTree::kNoAxis);
    for (const Tri& t : tris)
        tree.insert(t.Box(), const_cast<Tri*>(&t));
    const auto segments = RandomSegments(rng, 1000);
    std::size_t collectedTotal = 0;
    int hitsTotal = 0;
    for (const auto& [s, e] : segments)
    {
        CDynamicArray<void*> list;
        tree.collect(s, e, list);
        collectedTotal += list.Count();
        const std::set<void*> got(list.begin(), list.end());
        EXPECT_EQ(got.size(), list.Count()) << "an item was collected twice";
        for (const Tri& t : tris)
            if (HitsD(s, e, t))
            {
                ++hitsTotal;
                EXPECT_TRUE(got.count(const_cast<Tri*>(&t))) << "hit triangle not collected";
            }
    }
    EXPECT_GT(hitsTotal, 50);
    EXPECT_LT(collectedTotal, segments.size() * tris.size() / 4);
}

TEST(OccluderTree, SplitAndInsertRules)
{
    qlOccluderTree tree;
    // The largest extent wins; an excluded axis is never chosen; no extent leaves the node whole.
    tree.init({{0, 0, 0}, {4, 8, 2}}, qlOccluderTree::kNoAxis);
    EXPECT_EQ(tree.splitAxis, 1);
    EXPECT_FLOAT_EQ(tree.plane.d, -4.0f);
    tree.init({{0, 0, 0}, {4, 8, 2}}, 1);
    EXPECT_EQ(tree.splitAxis, 0);
    tree.init({{0, 0, 0}, {4, 4, 2}}, qlOccluderTree::kNoAxis);
    EXPECT_EQ(tree.splitAxis, 0) << "ties keep the lower axis";
    tree.init({{1, 1, 1}, {1, 1, 1}}, qlOccluderTree::kNoAxis);
    EXPECT_EQ(tree.splitAxis, qlOccluderTree::kNoAxis);

    int item[4];
    tree.init({{0, 0, 0}, {10, 1, 1}}, qlOccluderTree::kNoAxis);
    tree.insert({{4, 0, 0}, {6, 1, 1}}, &item[0]); // straddles x = 5: stays
    tree.insert({{5, 0, 0}, {5, 1, 1}}, &item[1]); // both corners at 0: back
    tree.insert({{6, 0, 0}, {7, 1, 1}}, &item[2]); // front
    ASSERT_EQ(tree.items.Count(), 1u);
    EXPECT_EQ(tree.items[0], &item[0]);
    ASSERT_NE(tree.back, nullptr);
    ASSERT_NE(tree.front, nullptr);
    EXPECT_FLOAT_EQ(tree.back->bounds.max.x, 5.0f);
    EXPECT_FLOAT_EQ(tree.front->bounds.min.x, 5.0f);

    // A segment wholly outside the root collects nothing, not even the root's own items.
    CDynamicArray<void*> list;
    tree.collect({20, 20, 20}, {30, 20, 20}, list);
    EXPECT_EQ(list.Count(), 0u);
}

// Items whose boxes cover a cell without extent, or straddle every split, must not recurse without
// end: the node keeps them and the depth stays bounded.
TEST(OccluderTree, DegenerateItemsStayAtBoundedDepth)
{
    qlOccluderTree tree;
    tree.init({{0, 0, 0}, {1, 1, 1}}, qlOccluderTree::kNoAxis);
    int item = 0;
    for (int i = 0; i < 100; ++i)
        tree.insert({{0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}}, &item);
    const qlOccluderTree* node = &tree;
    RHXu32 depth = 0;
    while (node->items.Count() == 0)
    {
        node = node->front != nullptr ? node->front : node->back;
        ASSERT_NE(node, nullptr);
        ++depth;
    }
    EXPECT_LE(depth, qlOccluderTree::kMaxDepth);
    EXPECT_EQ(node->items.Count(), 100u);
    CDynamicArray<void*> list;
    tree.collect({0.25f, 0.25f, -1.0f}, {0.25f, 0.25f, 2.0f}, list);
    EXPECT_EQ(list.Count(), 100u);
}

namespace
{
// A mesh of separate three-index strips, each wound so that its face normal (b - a) x (c - a) is
// the vertex normal, placed with a rotation, translation and scale.
struct MeshFixture
{
    InteriorStaticMesh mesh;
    std::vector<Tri> world; // the triangles in the space the mesh is placed in

    void Build(const std::vector<Tri>& tris, const CMatrixF& transform, const CPoint3F& scale)
    {
        for (const Tri& t : tris)
        {
            const CPoint3F n = CPoint3F::Cross(t.b - t.a, t.c - t.a);
            for (const CPoint3F& p : {t.a, t.b, t.c})
            {
                mesh.indices.PushBack(static_cast<RHXu16>(mesh.points.Count()));
                mesh.points.PushBack(p);
                mesh.normals.PushBack(n);
            }
            InteriorStaticMesh::Primitive primitive;
            primitive.firstIndex = mesh.indices.Count() - 3;
            primitive.indexCount = 3;
            mesh.primitives.PushBack(primitive);
            const auto place = [&](const CPoint3F& p) {
                return transform.MulP({p.x * scale.x, p.y * scale.y, p.z * scale.z});
            };
            world.push_back({place(t.a), place(t.b), place(t.c)});
        }
        mesh.computeBounds();
        mesh.transform = transform;
        mesh.scale = scale;
    }
};

CMatrixF Placement()
{
    // A quarter turn about z and a translation.
    CMatrixF m;
    m.Identity();
    m(0, 0) = 0.0f;
    m(0, 1) = -1.0f;
    m(1, 0) = 1.0f;
    m(1, 1) = 0.0f;
    m.SetColumn(3, {10.0f, -5.0f, 3.0f});
    return m;
}
} // namespace

// The mesh ray answers what testing every triangle that faces the segment's start answers.
TEST(ShadowObjects, StaticMeshRayMatchesEveryTriangle)
{
    std::mt19937 rng(11);
    MeshFixture fixture;
    fixture.Build(RandomTriangles(rng, 2000, 5.0f), Placement(), {0.5f, 2.0f, 1.0f});
    const RHXu32 meshesBefore = gLightingStatistics.staticMeshCastRayMeshCount;
    // The placed mesh covers about x -190..10, y -5..45, z 3..103.
    std::uniform_real_distribution<RHXf32> wx(-200.0f, 20.0f), wy(-10.0f, 50.0f), wz(-5.0f, 110.0f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const CPoint3F s{wx(rng), wy(rng), wz(rng)};
        const CPoint3F e{wx(rng), wy(rng), wz(rng)};
        bool expected = false;
        for (const Tri& t : fixture.world)
            if (CPoint3F::Dot(CPoint3F::Cross(t.b - t.a, t.c - t.a), e - s) < 0.0f && HitsD(s, e, t))
                expected = true;
        const bool got = qlShadowObjects::castRayStaticMesh(s, e, &fixture.mesh);
        EXPECT_EQ(got, expected) << "segment " << i;
        (got ? hits : misses)++;
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 50);
    EXPECT_EQ(gLightingStatistics.staticMeshCastRayMeshCount - meshesBefore, 1000u);
    qlShadowObjects::clearMeshInfos();
}

TEST(ShadowObjects, BackFacesPassAndInfoIsBuiltOnce)
{
    CMatrixF identity;
    identity.Identity();
    MeshFixture fixture;
    // One triangle in the plane z = 0 facing +z.
    fixture.Build({{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}}, identity, {1, 1, 1});
    qlShadowObjects::clearMeshInfos();
    EXPECT_TRUE(qlShadowObjects::castRayStaticMesh({1, 1, 5}, {1, 1, -5}, &fixture.mesh));
    EXPECT_FALSE(qlShadowObjects::castRayStaticMesh({1, 1, -5}, {1, 1, 5}, &fixture.mesh)) << "faces away";
    EXPECT_FALSE(qlShadowObjects::castRayStaticMesh({3, 3, 5}, {3, 3, -5}, &fixture.mesh));
    EXPECT_EQ(qlShadowObjects::getObjectInfoCount(), 1u);

    // Long triangles that all cross the middle of x: that axis is never split on.
    std::vector<Tri> longOnes;
    for (int i = 0; i < 10; ++i)
    {
        const RHXf32 y = static_cast<RHXf32>(i);
        longOnes.push_back({{0, y, 0}, {10, y, 0}, {5, y + 0.5f, 1}});
    }
    MeshFixture bars;
    bars.Build(longOnes, identity, {1, 1, 1});
    const qlShadowObjects::qlObjectInfo* info = qlShadowObjects::getObjectInfo(&bars.mesh);
    EXPECT_EQ(info->tree.excludedAxis, 0);
    EXPECT_NE(info->tree.splitAxis, 0);
    EXPECT_EQ(info->triangles.Count(), 10u);
    qlShadowObjects::clearMeshInfos();
}
