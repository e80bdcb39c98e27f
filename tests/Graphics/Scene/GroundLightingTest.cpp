// Ground-colour sampling: the terrain light map under a ghost (its bytes in reverse order), an
// interior surface's vertex colours, and the easing of the colour over game time.
#include <gtest/gtest.h>

#include <memory>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Scene/GroundLightingSource.h"
#include "Platform/Clock.h"
#include "SceneTestObjects.h"

namespace
{
// A terrain or interior slab under the samples: its kind is the fake source's to say.
class FakeGround : public IGroundLightingSource
{
  public:
    bool IsInteriorInstance(CRenderableObject* object) override { return object == interior; }
    bool GetTerrainLightMap(CRenderableObject* object, const CGraphicImage** map, RHXf32* squareSize,
                            CPoint3F* position) override
    {
        if (object != terrain)
            return false;
        *map = &lightMap;
        *squareSize = 8.0f;
        *position = {0, 0, 0};
        return true;
    }
    bool GetInteriorSurface(CRenderableObject* object, RHXi32 surface, InteriorSurfaceSample* out) override
    {
        if (object != interior || surface != 3)
            return false;
        out->points = quad;
        out->windingEntries = entries;
        out->pointCount = 4;
        out->planeNormal = {0, 0, 1};
        out->vertexColours = colours;
        out->vertexColourCount = 4;
        return true;
    }

    CRenderableObject* terrain = nullptr;
    CRenderableObject* interior = nullptr;
    CGraphicImage lightMap{512, 512, false, RGB5551};
    // A square at z 0 from (0, 0) to (10, 10) as a strip: (0,0) (10,0) (0,10) (10,10).
    CPoint3F quad[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    RHXu32 entries[4] = {0, 1, 2, 3};
    // Red rises along x: 0 at x 0, 255 at x 10; green 255 everywhere; blue 0.
    RHXu8 colours[16] = {0, 255, 0, 255, 255, 255, 0, 255, 0, 255, 0, 255, 255, 255, 0, 255};
};

// Interiors answer a hit with their surface number.
class SurfaceBox : public TestBox
{
  public:
    using TestBox::TestBox;
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        if (!TestBox::CastRay(start, end, info))
            return false;
        info->face = 3;
        return true;
    }
};

class GroundLightingTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetGroundLightingSource(&source); }
    void TearDown() override
    {
        SetGroundLightingSource(nullptr);
        for (auto& object : objects)
            gClientObjectDB.RemoveObject(object.get());
    }
    template <class T> T* Ground(RHXu32 mask, const CBox3F& box)
    {
        auto object = std::make_unique<T>(mask, box);
        T* raw = object.get();
        EXPECT_TRUE(gClientObjectDB.AddObject(raw));
        objects.push_back(std::move(object));
        return raw;
    }
    TestBox* Ghost(const CPoint3F& at)
    {
        auto object = std::make_unique<TestBox>(TypeMasks::PlayerObject, CBox3F{{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2}});
        object->SetNetFlags(CNetObject::IsGhost);
        TestBox* raw = object.get();
        EXPECT_TRUE(gClientObjectDB.AddObject(raw));
        objects.push_back(std::move(object));
        raw->SetPosition(at);
        return raw;
    }
    void FillLightMap(RHXu8 r, RHXu8 g, RHXu8 b)
    {
        for (RHXu32 y = 0; y < 512; ++y)
            for (RHXu32 x = 0; x < 512; ++x)
                source.lightMap.setColor(x, y, {r, g, b, 255});
    }

    FakeGround source;
    std::vector<std::unique_ptr<TestBox>> objects;
};
} // namespace

TEST_F(GroundLightingTest, terrainTexelsAreReadInReverseByteOrderAndTheColourEasesTowardThem)
{
    source.terrain = Ground<TestBox>(TypeMasks::TerrainObject, {{0, 0, -10}, {1000, 1000, 0}});
    FillLightMap(31, 0, 0);
    TestBox* ghost = Ghost({100, 100, 1});
    CColorF colour;
    // The first valid sample is taken as it is.
    ASSERT_TRUE(ghost->SampleGroundLighting(&colour));
    EXPECT_FLOAT_EQ(colour.r, 0.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.0f);
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    EXPECT_TRUE(ghost->IsCollisionEnabled()); // the sample's own disabling is undone

    // Moved onto a bright spot: at most 0.002 per millisecond per component.
    for (RHXu32 y = 0; y < 512; ++y)
        for (RHXu32 x = 0; x < 512; ++x)
            source.lightMap.setColor(x, y, {31, 31, 31, 255});
    ghost->SetPosition({120, 100, 1});
    AdvanceGameTimeMs(100);
    ASSERT_TRUE(ghost->SampleGroundLighting(&colour));
    EXPECT_NEAR(colour.r, 0.2f, 1e-5f);
    EXPECT_NEAR(colour.g, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
    AdvanceGameTimeMs(1000);
    ASSERT_TRUE(ghost->SampleGroundLighting(&colour));
    EXPECT_FLOAT_EQ(colour.r, 1.0f);

    // With ground lighting off the target is black.
    ghost->m_lightFlags[1] = 0;
    AdvanceGameTimeMs(50);
    ASSERT_TRUE(ghost->SampleGroundLighting(&colour));
    EXPECT_NEAR(colour.r, 0.9f, 1e-5f);
}

TEST_F(GroundLightingTest, terrainTexelsAreInterpolatedBetweenTheirCorners)
{
    source.terrain = Ground<TestBox>(TypeMasks::TerrainObject, {{0, 0, -10}, {1000, 1000, 0}});
    FillLightMap(0, 0, 0);
    // Texels are 4 units; column 25 (x 100..104) is full blue-first (its third byte), column 26
    // black: halfway between them gives half.
    for (RHXu32 y = 0; y < 512; ++y)
        source.lightMap.setColor(25, y, {0, 0, 31, 255});
    TestBox* ghost = Ghost({102, 102, 1});
    CColorF colour;
    ghost->SampleGroundLighting(&colour);
    EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(colour.g, 0.0f);
    EXPECT_FLOAT_EQ(colour.b, 0.0f);
}

TEST_F(GroundLightingTest, interiorSurfacesInterpolateTheirVertexColours)
{
    source.interior = Ground<SurfaceBox>(TypeMasks::InteriorObject, {{0, 0, -1}, {10, 10, 0}});
    TestBox* ghost = Ghost({7.5f, 2.5f, 1});
    CColorF colour;
    ghost->SampleGroundLighting(&colour);
    EXPECT_NEAR(colour.r, 0.75f, 1e-4f);
    EXPECT_NEAR(colour.g, 1.0f, 1e-4f);
    EXPECT_NEAR(colour.b, 0.0f, 1e-4f);
    // Second triangle of the strip, (0,10) (10,0) (10,10).
    ghost->SetPosition({8.0f, 9.0f, 1});
    AdvanceGameTimeMs(10000);
    ghost->SampleGroundLighting(&colour);
    EXPECT_NEAR(colour.r, 0.8f, 1e-4f);
}

TEST_F(GroundLightingTest, nothingBelowOrNoGhostKeepsTheLastColour)
{
    TestBox* ghost = Ghost({100, 100, 1});
    CColorF colour{9, 9, 9, 9};
    ghost->SampleGroundLighting(&colour);
    EXPECT_FLOAT_EQ(colour.r, 0.0f);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    EXPECT_FALSE(ghost->m_groundColourValid);

    // A local object is never sampled: its dirty flag is never set.
    source.terrain = Ground<TestBox>(TypeMasks::TerrainObject, {{0, 0, -10}, {1000, 1000, 0}});
    FillLightMap(31, 31, 31);
    auto local = std::make_unique<TestBox>(1, CBox3F{{0, 0, 0}, {1, 1, 1}});
    local->SetPosition({50, 50, 1});
    local->SampleGroundLighting(&colour);
    EXPECT_FLOAT_EQ(colour.r, 0.0f);
    EXPECT_FALSE(local->m_groundColourDirty);
}
