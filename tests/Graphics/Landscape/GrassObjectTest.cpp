// Grass objects: the list section's bytes, placement against a stub ground (same seed same field,
// the bounds on retries, counts and attempts), the quadtree and its fallback, the ghost update,
// the culling planes, the fade band and the animation phases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/Landscape/GrassObject.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TerrainFixtures.h"

namespace
{
void PutF32(std::vector<RHXu8>& out, RHXf32 f)
{
    RHXu8 b[4];
    std::memcpy(b, &f, 4);
    out.insert(out.end(), b, b + 4);
}

void PutI32(std::vector<RHXu8>& out, RHXi32 v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(RHXu8(static_cast<RHXu32>(v) >> (8 * i)));
}

// One record worked from the layout: translated to (5, 6, 7), scale 2, texture "grass/a", and the
// defaults except "Seed" 42, "GrassCount" 300, "SwayOn" and "PlacementColour" (255, 0, 51, 255).
std::vector<RHXu8> GoldenSection()
{
    std::vector<RHXu8> out;
    PutI32(out, 1);
    for (RHXf32 f : {1.f, 0.f, 0.f, 5.f, 0.f, 1.f, 0.f, 6.f, 0.f, 0.f, 1.f, 7.f, 0.f, 0.f, 0.f, 1.f})
        PutF32(out, f);
    for (int i = 0; i < 3; ++i)
        PutF32(out, 2.0f);
    out.push_back(0);   // UseDebugInfo
    PutF32(out, 1.0f);  // DebugBoxHeight
    PutI32(out, 42);    // Seed
    PutI32(out, 300);   // GrassCount
    PutI32(out, 100);   // GrassRetries
    out.push_back(7);   // GrassFile
    for (char c : std::string("grass/a"))
        out.push_back(RHXu8(c));
    for (RHXi32 v : {0, 0, 128, 128})
        PutI32(out, v);
    for (RHXf32 f : {1.0f, 3.0f, 1.0f, 5.0f})
        PutF32(out, f);
    out.push_back(1); // FixAspectRatio
    out.push_back(0); // FixSizeToMax
    PutF32(out, 0.0f);
    out.push_back(1); // RandomFlip
    out.push_back(1); // UseCulling
    PutI32(out, 64);
    for (RHXf32 f : {50.0f, 1.0f, 10.0f, 1.0f, 0.2f, 1.0f})
        PutF32(out, f);
    out.push_back(1); // SwayOn
    out.push_back(0);
    for (RHXf32 f : {0.1f, 0.2f, 3.0f, 10.0f})
        PutF32(out, f);
    out.push_back(0);
    out.push_back(0);
    for (RHXf32 f : {0.7f, 1.0f, 5.0f})
        PutF32(out, f);
    for (RHXu8 b : {1, 1, 1, 0, 0})
        out.push_back(b);
    PutI32(out, 90);
    out.push_back(0); // HideGrass
    out.push_back(1); // ShowPlacementArea
    PutI32(out, 25);
    for (RHXu8 c : {255, 0, 51, 255})
        out.push_back(c);
    return out;
}

// A ground at height z everywhere (or nowhere), counting the rays it answers.
class StubGround : public IGrassGround
{
  public:
    StubGround() { m_terrain.SetTypeMaskBits(TypeMasks::TerrainObject); }
    bool CastRay(const CPoint3F& start, const CPoint3F&, RHXu32, CRayInfo* info) override
    {
        ++rays;
        if (!hits)
            return false;
        info->object = &m_terrain;
        info->point = pinned ? pin : CPoint3F{start.x, start.y, height};
        info->normal = {0.0f, 0.0f, 1.0f};
        return true;
    }
    bool hits = true;
    bool pinned = false;
    CPoint3F pin{0.0f, 0.0f, 0.0f};
    RHXf32 height = 0.0f;
    RHXu64 rays = 0;

  private:
    CRenderableObject m_terrain;
};

class GrassTest : public ::testing::Test
{
  protected:
    CGrassObject& Grass()
    {
        if (!m_grass)
        {
            m_grass = std::make_unique<CGrassObject>();
            m_grass->m_settings.grassFile = gStringTable->Intern("grass/a");
        }
        return *m_grass;
    }
    TerrainEnvironment m_env;
    std::unique_ptr<CGrassObject> m_grass;
};

std::vector<CPoint3F> Bases(const CGrassObject& grass)
{
    std::vector<CPoint3F> out;
    for (const GrassItem& item : grass.GetItems())
        out.push_back(item.Base());
    return out;
}

bool Same(const std::vector<CPoint3F>& a, const std::vector<CPoint3F>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
            return false;
    return true;
}
} // namespace

TEST_F(GrassTest, aRecordReadsAndWritesTheGoldenBytesAndShortSectionsStop)
{
    std::vector<RHXu8> bytes = GoldenSection();
    bytes.push_back(0xEE); // the next section's first byte
    CMemoryStream in(RHXu32(bytes.size()), bytes.data(), true, false);
    std::vector<GrassRecord> records;
    ASSERT_TRUE(GrassRecordList::Read(in, records));
    EXPECT_EQ(in.GetPosition(), bytes.size() - 1);
    ASSERT_EQ(records.size(), 1u);
    const GrassRecord& r = records[0];
    EXPECT_EQ(r.transform(1, 3), 6.0f);
    EXPECT_EQ(r.scale.z, 2.0f);
    EXPECT_EQ(r.settings.seed, 42);
    EXPECT_EQ(r.settings.grassCount, 300);
    EXPECT_STREQ(r.settings.grassFile, "grass/a");
    EXPECT_TRUE(r.settings.swayOn);
    EXPECT_FALSE(r.settings.allowOnWater);
    EXPECT_EQ(r.settings.allowedTerrainSlope, 90);
    EXPECT_NEAR(r.settings.placementColour.b, 0.2f, 1e-6f);

    std::vector<RHXu8> written(1024, 0);
    CMemoryStream out(RHXu32(written.size()), written.data(), false, true);
    ASSERT_TRUE(GrassRecordList::Write(out, records));
    written.resize(out.GetPosition());
    bytes.pop_back();
    EXPECT_EQ(written, bytes);

    // Cut inside the second record: the first is kept, the section is bad.
    std::vector<RHXu8> two = GoldenSection();
    two[0] = 2;
    two.insert(two.end(), bytes.begin() + 4, bytes.end() - 10);
    CMemoryStream cut(RHXu32(two.size()), two.data(), true, false);
    std::vector<GrassRecord> kept;
    EXPECT_FALSE(GrassRecordList::Read(cut, kept));
    EXPECT_EQ(kept.size(), 1u);

    // A texture path that climbs out of the resource folders is dropped.
    std::vector<RHXu8> climbing = GoldenSection();
    const std::size_t at = 4 + 76 + 1 + 4 + 12;
    ASSERT_EQ(climbing[at], 7);
    std::memcpy(&climbing[at + 1], "../../a", 7);
    CMemoryStream up(RHXu32(climbing.size()), climbing.data(), true, false);
    std::vector<GrassRecord> refused;
    ASSERT_TRUE(GrassRecordList::Read(up, refused));
    EXPECT_STREQ(refused[0].settings.grassFile, "");
}

TEST_F(GrassTest, theListSectionMakesOneLocalGrassObjectPerRecordInGrassGroup)
{
    CTextureManager::init();
    {
        std::vector<RHXu8> bytes = GoldenSection();
        CMemoryStream in(RHXu32(bytes.size()), bytes.data(), true, false);
        CGrassListSection section;
        ASSERT_TRUE(section.Read(in));
        ClientObjectManager manager;
        section.CreateObjects(manager);
        ASSERT_EQ(manager.GetCreatedIds().size(), 1u);
        auto* grass = dynamic_cast<CGrassObject*>(ObjectRegistry::IdDictionary()->Find(manager.GetCreatedIds()[0]));
        ASSERT_NE(grass, nullptr);
        EXPECT_EQ(grass->m_settings.grassCount, 300);
        EXPECT_EQ(grass->GetWorldPosition().y, 6.0f);
        EXPECT_EQ(grass->GetNetFlags() & CNetObject::Ghostable, 0u);
        EXPECT_TRUE(GetRootSet(RootSet::GrassGroup)->IsMember(grass));
        EXPECT_TRUE(grass->GetItems().empty()) << "adding places nothing";
        grass->DeleteObject();
    }
    CTextureManager::destroy();
}

TEST_F(GrassTest, theSameSeedPlacesTheSameItemsInOrderAndAnotherSeedOthers)
{
    StubGround ground;
    Grass().m_settings.grassCount = 200;
    Grass().ReplicateGrass(ground);
    const std::vector<CPoint3F> first = Bases(Grass());
    ASSERT_EQ(first.size(), 200u);
    Grass().ReplicateGrass(ground);
    EXPECT_TRUE(Same(first, Bases(Grass()))) << "a second replication starts from the seed again";
    CGrassObject other;
    other.m_settings = Grass().m_settings;
    other.ReplicateGrass(ground);
    EXPECT_TRUE(Same(first, Bases(other)));
    other.m_settings.seed = 7;
    other.ReplicateGrass(ground);
    EXPECT_FALSE(Same(first, Bases(other)));
    for (const CPoint3F& p : first)
        EXPECT_LE(p.x * p.x / (128.0f * 128.0f) + p.y * p.y / (128.0f * 128.0f), 1.0001f);
}

TEST_F(GrassTest, retriesZeroEndsAndHugeCountsAndFailingAttemptsStopAtTheirBounds)
{
    StubGround ground;
    ground.hits = false;
    Grass().m_settings.grassRetries = 0;
    Grass().m_settings.grassCount = 5;
    {
        ConsoleCapture console;
        Grass().ReplicateGrass(ground);
        EXPECT_EQ(ground.rays, 5u) << "at least one attempt per item, and only one";
        EXPECT_TRUE(console.Contains("Could not find satisfactory position for Grass!"));
    }

    ground.rays = 0;
    Grass().m_settings.grassRetries = 1000000000;
    Grass().m_settings.grassCount = 1000000000;
    {
        ConsoleCapture console;
        Grass().ReplicateGrass(ground, 5000);
        EXPECT_EQ(ground.rays, 5000u);
        EXPECT_TRUE(Grass().GetItems().empty());
        EXPECT_TRUE(console.Contains("gave up after 5000 attempts"));
    }

    ground.hits = true;
    Grass().m_settings.grassRetries = 100;
    {
        ConsoleCapture console;
        Grass().ReplicateGrass(ground);
        EXPECT_EQ(Grass().GetItems().size(), static_cast<std::size_t>(CGrassObject::kMaxItems));
        EXPECT_TRUE(console.Contains("GrassCount 1000000000 is more than 200000"));
    }
    Grass().m_settings.grassCount = -3;
    Grass().ReplicateGrass(ground);
    EXPECT_TRUE(Grass().GetItems().empty());
}

TEST_F(GrassTest, refusedHitsAndSlopesAndInvalidCullResolutionsPlaceNothing)
{
    struct Case
    {
        const char* what;
        RHXi32 cull;
        RHXi32 outer;
        bool onTerrain;
        bool placed;
    } cases[] = {{"resolution 1", 1, 128, true, false},    {"resolution 2", 2, 128, true, true},
                 {"above half the ring", 129, 128, true, false}, {"zero radii", 2, 0, true, false},
                 {"terrain refused", 64, 128, false, false}};
    for (const Case& c : cases)
    {
        StubGround ground;
        CGrassObject grass;
        grass.m_settings.grassFile = gStringTable->Intern("grass/a");
        grass.m_settings.cullResolution = c.cull;
        grass.m_settings.outerRadiusX = grass.m_settings.outerRadiusY = c.outer;
        grass.m_settings.allowOnTerrain = c.onTerrain;
        grass.m_settings.grassRetries = 3;
        ConsoleCapture console;
        grass.ReplicateGrass(ground);
        EXPECT_EQ(!grass.GetItems().empty(), c.placed) << c.what;
    }
}

TEST_F(GrassTest, aThousandItemsFillTheTwoLevelTreeAndStraddlingItemsAreInBothLeaves)
{
    StubGround ground;
    Grass().m_settings.grassCount = 1000;
    Grass().ReplicateGrass(ground);
    ASSERT_EQ(Grass().GetItems().size(), 1000u);
    EXPECT_EQ(Grass().GetLevels(), 2) << "ceil(log2(256 / 64))";
    EXPECT_EQ(Grass().GetPotentialNodes(), 21u);
    EXPECT_EQ(Grass().GetNodeCount(), 21u) << "a ring of a thousand items meets every cell";
    EXPECT_GT(Grass().GetPlacedObjects(), 1000u) << "items on cell borders are counted in each leaf";
    std::size_t listed = 0;
    std::vector<int> seen(1000, 0);
    const GrassQuadNode* root = Grass().GetRoot();
    ASSERT_NE(root, nullptr);
    for (const GrassQuadNode* child : root->children)
        for (const GrassQuadNode* leaf : child->children)
            for (const GrassItem* item : leaf->items)
            {
                ++listed;
                seen[static_cast<std::size_t>(item - Grass().GetItems().data())] = 1;
            }
    EXPECT_EQ(listed, Grass().GetPlacedObjects());
    for (int s : seen)
        EXPECT_EQ(s, 1);

    // Two boxes across the centre line of x.
    GrassItem a, b;
    a.box = {{-1, 10, 0}, {1, 11, 1}};
    b.box = {{-0.5f, -11, 0}, {0.5f, -10, 1}};
    std::vector<GrassItem*> both{&a, &b}, left, right;
    const CBox3F cell{{-20, -20, 0}, {20, 20, 1}};
    CollectOverlappingItems(both, GrassQuadrantBox(cell, 0), left);
    CollectOverlappingItems(both, GrassQuadrantBox(cell, 1), right);
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(right.size(), 1u);
    EXPECT_EQ(GrassQuadrantBox(cell, 2).max.y, 0.0f);
    EXPECT_EQ(GrassQuadrantBox(cell, 3).min.x, 0.0f);
}

TEST_F(GrassTest, itemsWiderThanTheRingDropTheTreeAndStillDrawEveryItem)
{
    StubGround ground;
    GrassSettings& g = Grass().m_settings;
    // Every cell of the ten levels lists every item: the bound on all the tree's entries ends
    // the build after a few thousand nodes (the node bound alone would test 2000 items in each
    // of a million nodes, which never ends in practice).
    g.grassCount = 2000;
    g.outerRadiusX = g.outerRadiusY = 1024;
    g.cullResolution = 2;
    // Sway widens the boxes across both axes.
    g.swayOn = true;
    g.swayMagSide = g.swayMagFront = 5000.0f;
    g.viewDistance = 1e6f;
    ConsoleCapture console;
    Grass().ReplicateGrass(ground);
    ASSERT_EQ(Grass().GetItems().size(), 2000u);
    EXPECT_EQ(Grass().GetNodeCount(), 0u);
    EXPECT_FALSE(Grass().CullsThisFrame());
    EXPECT_TRUE(console.Contains("drawn without culling"));
    GrassFrameView view;
    view.camera = {0.0f, -100.0f, 10.0f};
    std::vector<GrassQuad> quads;
    Grass().BuildFrame(view, 0.0f, quads);
    EXPECT_EQ(quads.size(), 2000u);
}

TEST(GrassCuller, boxesInsideOutsideAndAcrossThePlanes)
{
    CGrassCuller culler;
    CMatrixF identity;
    identity.Identity();
    const RHXf64 frustum[4] = {-1.0, 1.0, -1.0, 1.0};
    culler.Setup({0.0f, 0.0f, 0.0f}, identity, frustum, 1.0, 100.0f);
    struct Case
    {
        const char* what;
        CBox3F box;
        bool visible;
    } cases[] = {{"inside", {{-1, 9, -1}, {1, 11, 1}}, true},
                 {"behind the camera", {{-1, -11, -1}, {1, -9, 1}}, false},
                 {"left of the view", {{-40, 9, -1}, {-20, 11, 1}}, false},
                 {"across the left plane", {{-20, 9, -1}, {-5, 11, 1}}, true},
                 {"beyond the far plane", {{-1, 120, -1}, {1, 130, 1}}, false},
                 {"across the far plane", {{-1, 95, -1}, {1, 105, 1}}, true},
                 {"above the view", {{-1, 10, 20}, {1, 11, 30}}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(culler.IsBoxVisible(c.box, identity), c.visible) << c.what;
    // A transform moves the box's space.
    CMatrixF moved;
    moved.Identity();
    moved.SetColumn(3, {0.0f, 200.0f, 0.0f});
    EXPECT_TRUE(culler.IsBoxVisible({{-1, 9, -1}, {1, 11, 1}}, identity));
    EXPECT_FALSE(culler.IsBoxVisible({{-1, 150, -1}, {1, 160, 1}}, moved));
}

TEST_F(GrassTest, itemsFadeAcrossTheBandsAndAreNotDrawnOutsideThem)
{
    StubGround ground;
    ground.pinned = true;
    GrassSettings& g = Grass().m_settings;
    g.grassCount = 1;
    g.useCulling = false;
    g.viewClosest = 2.0f;
    g.fadeOutRegion = 1.0f;
    g.viewDistance = 50.0f;
    g.fadeInRegion = 10.0f;
    Grass().ReplicateGrass(ground);
    ASSERT_EQ(Grass().GetItems().size(), 1u);
    struct Case
    {
        RHXf32 distance;
        bool drawn;
        RHXf32 alpha;
    } cases[] = {{0.9f, false, 0}, {1.0f, true, 0.0f}, {1.5f, true, 0.5f}, {20.0f, true, 1.0f},
                 {55.0f, true, 0.5f}, {60.0f, true, 0.0f}, {60.5f, false, 0}};
    std::vector<GrassQuad> quads;
    for (const Case& c : cases)
    {
        GrassFrameView view;
        view.camera = {0.0f, -c.distance, 0.0f};
        Grass().BuildFrame(view, 0.0f, quads);
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.distance;
        if (c.drawn)
        {
            EXPECT_NEAR(quads[0].alpha, c.alpha, 1e-5f) << c.distance;
        }
    }
    // No fade band beyond the view distance: nothing past it is drawn.
    g.fadeInRegion = 0.0f;
    GrassFrameView view;
    view.camera = {0.0f, -50.5f, 0.0f};
    Grass().BuildFrame(view, 0.0f, quads);
    EXPECT_TRUE(quads.empty());
    // "GroundAlpha" below 1 lowers the lower edge only; "HideGrass" draws nothing.
    g.groundAlpha = 0.25f;
    view.camera = {0.0f, -20.0f, 0.0f};
    Grass().BuildFrame(view, 0.0f, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].alpha, 1.0f);
    EXPECT_EQ(quads[0].groundAlpha, 0.25f);
    g.hideGrass = true;
    Grass().BuildFrame(view, 0.0f, quads);
    EXPECT_TRUE(quads.empty());
}

TEST(GrassPhase, stepsAndIndicesStayInTheTableForZeroNegativeAndNonFiniteTimes)
{
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const RHXf32 inf = std::numeric_limits<RHXf32>::infinity();
    EXPECT_EQ(GrassPhase::StepFor(0.0f), 0.0f) << "a zero period stands still";
    EXPECT_EQ(GrassPhase::StepFor(nan), 0.0f);
    EXPECT_NEAR(GrassPhase::StepFor(5.0f), 143.8f, 1e-3f);
    EXPECT_LT(GrassPhase::StepFor(-5.0f), 0.0f);
    struct Case
    {
        RHXf32 phase, step, dt, expected;
    } cases[] = {{0, 100, 1, 100},   {700, 100, 1, 80}, {700, 740, 1, 0},  {0, 0, nan, 0},
                 {10, -100, 1, 630}, {0, inf, 0, 0},     {0, -1e7f, 1, -1}};
    for (const Case& c : cases)
    {
        const RHXf32 next = GrassPhase::Advance(c.phase, c.step, c.dt);
        EXPECT_GE(next, 0.0f) << c.phase << " " << c.step;
        EXPECT_LT(next, 720.0f) << c.phase << " " << c.step;
        if (c.expected >= 0.0f)
        {
            EXPECT_NEAR(next, c.expected, 1e-3f) << c.phase << " " << c.step;
        }
    }
    for (RHXf32 phase : {0.0f, 719.9f, 720.0f, -0.5f, -1e9f, 1e9f, nan, inf, -inf})
    {
        const RHXi32 i = GrassPhase::Index(phase);
        EXPECT_GE(i, 0) << phase;
        EXPECT_LE(i, 719) << phase;
    }
    EXPECT_NEAR(GrassPhase::Cos(360.0f), -1.0f, 1e-6f);
    EXPECT_NEAR(GrassPhase::Sin(180.0f), 1.0f, 1e-6f);
}

TEST_F(GrassTest, swayWithAZeroTimeAndTheGhostUpdateCarryTheSettings)
{
    StubGround ground;
    GrassSettings& g = Grass().m_settings;
    g.grassCount = 20;
    g.swayOn = true;
    g.minSwayTime = g.maxSwayTime = 0.0f;
    g.lightOn = true;
    g.lightTime = -2.0f;
    Grass().ReplicateGrass(ground);
    std::vector<GrassQuad> quads;
    GrassFrameView view;
    view.camera = {0.0f, -10.0f, 2.0f};
    g.viewDistance = 1000.0f;
    for (RHXf32 dt : {0.0f, 0.5f, 1e6f})
    {
        Grass().BuildFrame(view, dt, quads);
        for (const GrassQuad& q : quads)
            EXPECT_TRUE(std::isfinite(q.corners[0].x) && std::isfinite(q.brightness));
    }
    for (const GrassItem& item : Grass().GetItems())
    {
        EXPECT_GE(item.lightPhase, 0.0f);
        EXPECT_LT(item.lightPhase, 720.0f);
        EXPECT_EQ(item.swayStep, 0.0f);
    }

    g.seed = 99;
    g.grassCount = 1000000000;
    g.placementColour = {0.0f, 1.0f, 0.2f, 1.0f};
    std::vector<RHXu8> buffer(1024, 0);
    CPacketStream out(buffer.data(), RHXi32(buffer.size()));
    RHXu32 left2 = 0;
    Grass().PackUpdate(nullptr, CGrassObject::kGrassMask, 0, &out, left2);
    CGrassObject ghost;
    CPacketStream in(buffer.data(), RHXi32(buffer.size()));
    ghost.UnpackUpdate(nullptr, &in);
    EXPECT_FALSE(in.GetError());
    EXPECT_EQ(ghost.m_settings.seed, 99);
    EXPECT_EQ(ghost.m_settings.grassCount, 1000000000);
    EXPECT_STREQ(ghost.m_settings.grassFile, "grass/a");
    EXPECT_TRUE(ghost.m_settings.swayOn && ghost.m_settings.lightOn);
    EXPECT_EQ(ghost.m_settings.lightTime, -2.0f);
    EXPECT_NEAR(ghost.m_settings.placementColour.b, 0.2f, 1e-6f);
    EXPECT_TRUE(ghost.GetItems().empty()) << "nothing is placed before replication is requested";
}
