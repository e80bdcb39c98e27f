// Haze and fog volumes: the haze curve, the bands around the camera and their walks, fog culling,
// and the 64 x 64 fog texture in its plain and coloured forms, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "SceneGraphTestObjects.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
const CColorF kRed{1, 0, 0, 1};
const CColorF kBlue{0, 0, 1, 1};

std::unique_ptr<CSceneTraversalState> MakeState(RHXf32 cameraZ, RHXf32 fogDistance, RHXf32 visibleDistance,
                                                RHXu32 volumeCount, const CFogVolume* volumes, RHXf32 factor = 1.0f)
{
    const RHXi32 viewport[4] = {0, 0, 64, 64};
    CMatrixF view;
    view.Identity();
    view.SetColumn(3, {0, 0, -cameraZ});
    return std::make_unique<CSceneTraversalState>(nullptr, 1, -1.0, 1.0, -1.0, 1.0, 1.0, 1000.0, viewport,
                                                  CPoint3F{0, 0, cameraZ}, view, fogDistance, visibleDistance,
                                                  CColorF{0, 0, 0, 1}, volumeCount, volumes, CTextureRef(), factor);
}

// Two volumes: 0..10 (factor 1/100, red) and 20..30 (factor 0.5/50, blue).
const CFogVolume kVolumes[2] = {{100.0f, 0.0f, 10.0f, 1.0f, kRed}, {50.0f, 20.0f, 30.0f, 0.5f, kBlue}};

struct BandShape
{
    bool active;
    RHXf32 height;
};

void ExpectBands(const CDynamicArray<CFogBand>& bands, std::vector<BandShape> expected, const char* which)
{
    ASSERT_EQ(bands.Count(), expected.size()) << which;
    for (RHXu32 i = 0; i < bands.Count(); ++i)
    {
        EXPECT_EQ(bands[i].active != 0, expected[i].active) << which << " band " << i;
        EXPECT_FLOAT_EQ(bands[i].height, expected[i].height) << which << " band " << i;
        if (bands[i].active)
        {
            EXPECT_FLOAT_EQ(bands[i].factor, 0.01f) << which << " band " << i;
        }
    }
}
} // namespace

TEST(HazeTest, followsTheCurveBetweenTheFogAndVisibleDistances)
{
    auto state = MakeState(0, 100, 200, 0, nullptr);
    EXPECT_FLOAT_EQ(state->GetFogScale(), 0.01f);
    EXPECT_FLOAT_EQ(state->GetHaze(100), 0.0f);
    EXPECT_FLOAT_EQ(state->GetHaze(150), 0.75f);
    EXPECT_FLOAT_EQ(state->GetHaze(200), 1.0f);
    EXPECT_FLOAT_EQ(state->GetHaze(250), 1.0f);

    auto equal = MakeState(0, 100, 100, 0, nullptr);
    EXPECT_FLOAT_EQ(equal->GetFogScale(), 1000.0f);
    EXPECT_FLOAT_EQ(equal->GetHaze(100.0f), 0.0f);
    EXPECT_FLOAT_EQ(equal->GetHaze(100.01f), 1.0f);
}

TEST(FogBandsTest, areBuiltAboveAndBelowTheCameraWithGapsBetweenVolumes)
{
    struct Case
    {
        RHXf32 cameraZ;
        std::vector<BandShape> upper, lower;
    };
    const Case cases[] = {
        // Inside the lower volume: both lists start with it.
        {5, {{true, 5}, {false, 10}, {true, 10}}, {{true, 5}}},
        // Exactly at its maximum: not above any more, but below.
        {10, {{false, 10}, {true, 10}}, {{true, 10}}},
        // Above everything.
        {40, {}, {{false, 10}, {true, 10}, {false, 10}, {true, 10}}},
        // Below everything.
        {-5, {{false, 5}, {true, 10}, {false, 10}, {true, 10}}, {}},
    };
    for (const Case& c : cases)
    {
        auto state = MakeState(c.cameraZ, 100, 200, 2, kVolumes);
        ExpectBands(state->GetUpperBands(), c.upper, "upper");
        ExpectBands(state->GetLowerBands(), c.lower, "lower");
    }
}

TEST(FogBandsTest, walksTheBandsAlongTheSightLine)
{
    auto state = MakeState(5, 100, 200, 2, kVolumes);
    // Level with the camera only the first band counts: 0.01 x 50.
    EXPECT_FLOAT_EQ(state->GetHazeAndFog(50, 0), 0.5f);
    // 20 up over 100: a quarter of the path in the first band, the gap, then 25 units in the blue.
    EXPECT_FLOAT_EQ(state->GetBandFog(100, 20), 0.5f);
    EXPECT_FLOAT_EQ(state->GetHazeAndFog(100, 20), 0.5f);
    EXPECT_FLOAT_EQ(state->GetSingleBandFog(100, 20, 0), 0.25f);
    EXPECT_FLOAT_EQ(state->GetSingleBandFog(100, 20, 1), 0.0f);
    EXPECT_FLOAT_EQ(state->GetSingleBandFog(100, 20, 2), 0.5f);
    EXPECT_FLOAT_EQ(state->GetSingleBandFog(100, 20, 3), 0.0f);
    // Below: the lower band.
    EXPECT_FLOAT_EQ(state->GetBandFog(40, -2), 0.4f);
    // Haze 0.75 plus 1.5 of fog is capped; the band fog alone is not.
    EXPECT_FLOAT_EQ(state->GetHazeAndFog(150, 0), 1.0f);
    EXPECT_FLOAT_EQ(state->GetBandFog(150, 0), 1.5f);
    // Beyond the visible distance everything is fog.
    auto clear = MakeState(5, 100, 200, 0, nullptr);
    EXPECT_FLOAT_EQ(clear->GetHazeAndFog(201, 0), 1.0f);
    EXPECT_FLOAT_EQ(clear->GetBandFog(150, 3), 0.0f);

    CFogColourEntry entries[CSceneTraversalState::kMaxFogColourEntries];
    RHXu32 count = 99;
    state->CollectBandColours(100, 20, entries, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_FLOAT_EQ(entries[0].red, 1.0f);
    EXPECT_FLOAT_EQ(entries[0].amount, 0.25f);
    EXPECT_FLOAT_EQ(entries[1].blue, 1.0f);
    EXPECT_FLOAT_EQ(entries[1].amount, 0.25f);
}

TEST(FogBandsTest, aVolumeWithoutHeightOrVisibleDistanceGivesNoNaN)
{
    // A flat volume at 8 above a camera at 5: a gap of 3, then a band of no height.
    const CFogVolume flat[2] = {{100.0f, 8.0f, 8.0f, 1.0f, kRed}, {0.0f, 20.0f, 30.0f, 1.0f, kBlue}};
    auto state = MakeState(5, 100, 200, 2, flat);
    const RHXf32 throughFlat = state->GetBandFog(100, 3);
    EXPECT_TRUE(std::isfinite(throughFlat));
    EXPECT_FLOAT_EQ(throughFlat, 0.0f);
    // The volume with no visible distance fogs any path through it completely, finitely.
    const RHXf32 opaque = state->GetHazeAndFog(100, 25);
    EXPECT_FLOAT_EQ(opaque, 1.0f);
    EXPECT_TRUE(std::isfinite(state->GetBandFog(100, 25)));
}

TEST(FogCullingTest, dropsOnlyObjectsTheFogHidesCompletely)
{
    auto state = MakeState(5, 100, 200, 2, kVolumes);
    struct Case
    {
        RHXf32 distance, top, bottom;
        bool visible;
    };
    const Case cases[] = {
        // Above the camera from 12 to 14: the slant through the first band, plus haze 0.75, is fog.
        {150, 14, 12, false},
        {50, 14, 12, true},
        // In the clear gap above the first band: the slant still crosses that band.
        {150, 17, 16, false},
        {50, 17, 16, true},
        // Spanning the camera: the first band alone at 50 is 0.5.
        {50, 6, 4, true},
        // ... and at 190 haze 0.99 plus 1.9 fogs it out (the band is deeper than the object reaches).
        {190, 6, 4, false},
        // Below the camera, in the lower band.
        {50, 3, 1, true},
        {190, 3, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state->IsNotFullyFogged(c.distance, c.top, c.bottom), c.visible)
            << c.distance << " " << c.top << ".." << c.bottom;

    // Without fog volumes an object spanning the camera height is never culled by fog.
    auto clear = MakeState(5, 100, 200, 0, nullptr);
    EXPECT_TRUE(clear->IsNotFullyFogged(190, 6, 4));
}

namespace
{
class FogHost : public TestSceneHost
{
  public:
    bool GetTerrainHeightRange(CRenderableObject*, RHXu16* minHeight, RHXu16* maxHeight) override
    {
        if (!hasRange)
            return false;
        *minHeight = low;
        *maxHeight = high;
        return true;
    }
    bool hasRange = true;
    // 0 to 64 units.
    RHXu16 low = 0, high = 64 * 32;
};

// The scene: visible distance 640 (so 10 units per column, column 0 at 635), fog from 320, a
// terrain from 0 to 64 (one unit per row), a red volume 30..40 of factor 0.001 and the camera at
// 20.5 (so row j looks at dz = j - 20).
class FogTextureTest : public ::testing::Test, public SceneFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CTextureManager::init();
        ISceneGraphHost::Set(&host);
        SetFogTextureDumpPending(false);
        auto terrain = std::make_unique<TestBox>(TypeMasks::TerrainObject, MakeBox(-1000, -1000, 0, 1000, 1000, 64));
        host.terrain = terrain.get();
        terrain->SetGlobalBounds(true);
        gServerObjectDB.AddObject(terrain.get());
        graph->AddObjectToScene(terrain.get());
        objects.push_back(std::move(terrain));
        graph->SetVisibleDistance(640);
        graph->SetFogDistance(320);
        graph->SetFogColor(0.5f, 0.25f, 0.0f, 1.0f);
        graph->SetFogVolumes(1, &m_volume);
        Con::setFloatVariable("$Config::visibleDistanceMod", 1.0f);
    }
    void TearDown() override
    {
        // The graph gives its fog texture back before the texture manager goes.
        objects.clear();
        root.reset();
        graph.reset();
        CTextureManager::destroy();
        ISceneGraphHost::Set(nullptr);
        SetFogTextureDumpPending(true);
        Con::shutdown();
        CStringTable::Destroy();
    }
    std::unique_ptr<CSceneTraversalState> State()
    {
        return MakeState(20.5f, graph->GetFogDistance(), graph->GetVisibleDistance(), graph->GetFogVolumeCount(),
                         graph->GetFogVolumes());
    }
    const RHXu8* Texel(RHXu32 x, RHXu32 y) { return graph->getFogTexture()->bitmap->getAddress(x, y); }
    std::vector<RHXu8> Row(RHXu32 y)
    {
        const RHXu8* p = Texel(0, y);
        return std::vector<RHXu8>(p, p + 64 * 4);
    }
    void ExpectTexel(RHXu32 x, RHXu32 y, RHXu8 r, RHXu8 g, RHXu8 b, RHXu8 a)
    {
        const RHXu8* t = Texel(x, y);
        EXPECT_EQ(t[0], r) << x << "," << y;
        EXPECT_EQ(t[1], g) << x << "," << y;
        EXPECT_EQ(t[2], b) << x << "," << y;
        EXPECT_EQ(t[3], a) << x << "," << y;
    }

    GLTestContext m_gl{16, 16};
    FogHost host;
    CFogVolume m_volume{1000.0f, 30.0f, 40.0f, 1.0f, kRed};
};
} // namespace

TEST_F(FogTextureTest, thePlainTextureHoldsHazeAndBandFogAsAlphaOverTheFogColour)
{
    auto state = State();
    graph->UpdateFogTexture(state.get());
    ASSERT_FALSE(graph->getFogTexture().isNull());
    EXPECT_FALSE(graph->IsFogDirty());
    EXPECT_FLOAT_EQ(graph->GetFogTextureScale(), 1.0f / 640.0f);
    EXPECT_FLOAT_EQ(graph->GetTerrainHeightBase(), 0.0f);
    EXPECT_FLOAT_EQ(graph->GetTerrainHeightScale(), 1.0f / 64.0f);
    // Row 0 (20 below the camera): haze only. Column 0 at 635: 0.99976 x 255; column 31 at 325:
    // 0.031 x 255; column 63 at 5: none. Fog colour (0.5, 0.25, 0) in bytes is (128, 64, 0).
    ExpectTexel(0, 0, 128, 64, 0, 254);
    ExpectTexel(31, 0, 128, 64, 0, 7);
    ExpectTexel(63, 0, 128, 64, 0, 0);
    // Row 25 looks into the clear gap below the volume: haze only.
    ExpectTexel(31, 25, 128, 64, 0, 7);
    // Row 35 ends inside the volume: 0.2328 of fog at 635, carried to column 40 (at 235, no haze)
    // by the distance ratio: 0.0862 x 255.
    ExpectTexel(40, 35, 128, 64, 0, 21);
    ExpectTexel(0, 35, 128, 64, 0, 255);
    // Row 60 is above every band: the whole volume is crossed, 0.15875 at 635, 0.05875 at 235.
    ExpectTexel(40, 60, 128, 64, 0, 14);

    // The value scale multiplies the alpha.
    graph->SetFogTextureValueScale(0.5f);
    graph->UpdateFogTexture(state.get());
    ExpectTexel(0, 0, 128, 64, 0, 127);
}

TEST_F(FogTextureTest, theColouredTextureMixesTheVolumeColourAndMatchesThePlainRowsWithoutBands)
{
    auto state = State();
    graph->UpdateFogTexture(state.get());
    const std::vector<RHXu8> plainRow0 = Row(0), plainRow25 = Row(25);
    graph->UpdateColouredFogTexture(state.get());
    EXPECT_EQ(Row(0), plainRow0);
    EXPECT_EQ(Row(25), plainRow25);
    // One red band, no haze at column 40: red = 255 x a, alpha = 255 x a.
    ExpectTexel(40, 35, 21, 0, 0, 21);
    ExpectTexel(40, 60, 14, 0, 0, 14);
    // Column 0 of row 60: a = 0.15875 and the haze shrinks to 1 - a: red 40.48 + 0.84125 x 127.5,
    // green 0.84125 x 63.75.
    const RHXu8* t = Texel(0, 60);
    EXPECT_EQ(t[0], 147);
    EXPECT_EQ(t[1], 53);
    EXPECT_EQ(t[2], 0);
    EXPECT_GE(t[3], 254);
}

TEST_F(FogTextureTest, aFlatTerrainOrNoVisibleDistanceGivesFiniteTexelsAndNoTerrainKeepsThem)
{
    host.low = host.high = 100 * 32;
    auto state = State();
    graph->UpdateFogTexture(state.get());
    EXPECT_FLOAT_EQ(graph->GetTerrainHeightScale(), 0.0f);
    EXPECT_FLOAT_EQ(graph->GetTerrainHeightBase(), 100.0f);
    EXPECT_EQ(Row(0), Row(63));

    // No visible distance: the texture is fully fogged.
    graph->SetVisibleDistance(0);
    auto blind = MakeState(20.5f, 320, 0, 1, graph->GetFogVolumes());
    graph->UpdateColouredFogTexture(blind.get());
    ExpectTexel(0, 0, 128, 64, 0, 255);
    ExpectTexel(63, 63, 128, 64, 0, 255);

    // Without a terrain range nothing is written.
    RHXu8* texel = graph->getFogTexture()->bitmap->getAddress(5, 5);
    texel[3] = 42;
    host.hasRange = false;
    graph->SetVisibleDistance(640);
    graph->UpdateFogTexture(state.get());
    EXPECT_EQ(Texel(5, 5)[3], 42);
}

TEST_F(FogTextureTest, theImageDumpRunsOnceAndAFileItCannotWriteOnlyClearsTheFlag)
{
    // No resource manager: nothing can be written, and the flag still clears.
    CResourceManager* saved = gResourceManager;
    gResourceManager = nullptr;
    host.hasRange = false;
    SetFogTextureDumpPending(true);
    auto state = State();
    graph->UpdateColouredFogTexture(state.get());
    EXPECT_FALSE(IsFogTextureDumpPending());
    gResourceManager = saved;
}
