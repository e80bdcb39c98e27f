// The terrain lighting proxy on a client block: the texel packing, the vector sweep at levels 0
// and 1 (its clamping, a light straight down), a box caster's shadow squares and shadow on a ramp,
// the baked point lights at half colour added once, and the light map's round trip through the
// cache chunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../Landscape/TerrainBlockFixture.h"
#include "Common/MemoryStream.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/SceneLightingTerrainProxy.h"
#include "Graphics/Lighting/TerrainLightMap.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/LightInfo.h"

namespace
{
using Proxy = CSceneLighting::TerrainProxy;

// A box standing on the terrain that gives its six faces as polygons.
class BoxCaster : public CRenderableObject
{
  public:
    BoxCaster(const CPoint3F& low, const CPoint3F& high)
    {
        m_typeMask = TypeMasks::ShadowCasterObject;
        SetObjectBox({low, high});
        ResetWorldBox();
    }
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F&, const CPoint4F&) override
    {
        list->SetTransform(GetTransform(), GetScale());
        list->SetCurrentObject(this);
        list->AddBox(GetObjectBox());
        return true;
    }
};

CLightInfo Sun(const CPoint3F& direction)
{
    CLightInfo sun;
    sun.type = CLightInfo::VectorLight;
    const RHXf32 length = direction.Len();
    sun.direction = direction * (1.0f / length);
    sun.color = {0.8f, 0.6f, 0.4f, 1.0f};
    sun.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    return sun;
}

class TerrainLightingProxyTest : public TerrainBlockTest
{
  protected:
    void SetUp() override
    {
        TerrainBlockTest::SetUp();
        savedPreferences = gLightManagerPreferences;
        gLightManagerPreferences = CLightManagerPreferences{};
        block = Ghost();
        ASSERT_NE(block, nullptr);
        proxy = std::make_unique<Proxy>(block);
        proxy->validationWord = proxy->getValidationWord();
        proxy->beginLighting();
    }
    void TearDown() override
    {
        proxy.reset();
        gLightManagerPreferences = savedPreferences;
        Con::setIntVariable("$Config::sceneLighting::terrainGenerateLevel", 1);
        TerrainBlockTest::TearDown();
    }
    const CColorF& texel(RHXu32 x, RHXu32 y) const { return proxy->getVectorBuffer()[y * Proxy::kTexels + x]; }
    CPoint3F origin() const { return block->GetTransform().GetColumn(3); }

    CTerrainObject* block = nullptr;
    std::unique_ptr<Proxy> proxy;
    CLightManagerPreferences savedPreferences;
};
} // namespace

TEST(TerrainLightingTexel, PacksFiveBitsPerChannelAboveTheSetBitRounded)
{
    EXPECT_EQ(Proxy::packTexel({1.0f, 0.0f, 0.0f, 1.0f}), 0x003Fu);
    EXPECT_EQ(Proxy::packTexel({0.0f, 1.0f, 0.5f, 1.0f}), 0x87C1u);
    EXPECT_EQ(Proxy::packTexel({0.2f, 0.4f, 2.0f, 1.0f}), 0xFB0Du);
}

TEST_F(TerrainLightingProxyTest, FlatGroundTakesAmbientAndLambertAtEveryLevelAndNothingFromStraightDown)
{
    SetHeights(*block, [](RHXi32, RHXi32) { return 10.0f; });
    const CLightInfo sun = Sun({1.0f, 0.5f, -2.0f});
    const RHXf32 lambert = -sun.direction.z;
    // Level 5 is taken as 4 would be too slow here; -3 is taken as 0.
    for (RHXi32 level : {0, 1, -3})
    {
        proxy->beginLighting();
        Con::setIntVariable("$Config::sceneLighting::terrainGenerateLevel", level);
        CLightInfo light = sun;
        proxy->lightTerrainVector(&light);
        for (RHXu32 at : {0u, 77u, 300u, 511u})
        {
            EXPECT_NEAR(texel(at, 511 - at).r, 0.1f + 0.4f * lambert, 1e-4f) << level;
            EXPECT_NEAR(texel(at, 511 - at).b, 0.1f + 0.2f * lambert, 1e-4f) << level;
        }
    }
    proxy->beginLighting();
    CLightInfo down = Sun({0.0f, 0.0f, -1.0f});
    proxy->lightTerrainVector(&down);
    EXPECT_EQ(texel(100, 100).r, 0.0f);
    EXPECT_EQ(texel(100, 100).a, 0.0f);
}

TEST_F(TerrainLightingProxyTest, TheTerrainShadowsItselfBehindARidge)
{
    // A wall of 40 units across x = 100: the light comes low along +x.
    SetHeights(*block, [](RHXi32 x, RHXi32) { return x == 100 ? 40.0f : 0.0f; });
    Con::setIntVariable("$Config::sceneLighting::terrainGenerateLevel", 0);
    CLightInfo sun = Sun({1.0f, 0.0f, -0.5f});
    proxy->lightTerrainVector(&sun);
    // The highest lexel beside the ridge stands 30 units high (a quarter square from its top):
    // its shadow falls 60 units (15 lexels) beyond it, ambient alone; beyond and before the ground
    // is lit.
    EXPECT_NEAR(texel(204, 50).r, 0.1f, 1e-4f);
    EXPECT_NEAR(texel(213, 50).r, 0.1f, 1e-4f);
    EXPECT_GT(texel(216, 50).r, 0.2f);
    EXPECT_GT(texel(240, 50).r, 0.2f);
    EXPECT_GT(texel(150, 50).r, 0.2f);
}

TEST_F(TerrainLightingProxyTest, ABoxCasterShadowsItsSquaresOnARampAtLevelsZeroAndOne)
{
    // A ramp falling gently along +x, lit along +x from 45 degrees above.
    SetHeights(*block, [](RHXi32 x, RHXi32) { return RHXf32(255 - x) * 0.25f; });
    const CPoint3F o = origin();
    const RHXf32 groundAt100 = RHXf32(255 - 100) * 0.25f;
    // Two squares wide and deep at squares 100..101, 60..61, 16 units high.
    BoxCaster box({o.x + 100 * kS, o.y + 60 * kS, o.z + groundAt100 - 1.0f},
                  {o.x + 102 * kS, o.y + 62 * kS, o.z + groundAt100 + 16.0f});
    CLightInfo sun = Sun({1.0f, 0.0f, -1.0f});
    ASSERT_TRUE(proxy->markShapeShadowSquares(box.GetObjectBox(), box.GetTransform(), box.GetScale(), sun.direction));
    const Proxy::SquareSet& set = proxy->getShadowedSquares();
    const auto marked = [&](RHXu32 x, RHXu32 y) { return set.test(x + 256 * y); };
    EXPECT_TRUE(marked(101, 60));
    EXPECT_TRUE(marked(104, 61)) << "the shadow falls along +x";
    EXPECT_FALSE(marked(98, 60)) << "nothing before the box";
    EXPECT_FALSE(marked(103, 64)) << "nothing beside it";
    EXPECT_FALSE(marked(130, 60)) << "nothing far beyond its shadow";

    for (RHXi32 level : {0, 1})
    {
        proxy->beginLighting();
        Con::setIntVariable("$Config::sceneLighting::terrainGenerateLevel", level);
        proxy->lightVector(&sun, {&box});
        // The shadow of the 17 units above the ground reaches 17 units beyond the box: the second
        // texel of square (102, 60) is in it, square (102, 70) is beside it.
        const RHXf32 shaded = texel(2 * 102 + 1, 2 * 60 + 1).r, open = texel(2 * 102 + 1, 2 * 70).r;
        EXPECT_NEAR(shaded, 0.1f, 0.02f) << level;
        EXPECT_GT(open, 0.3f) << level;
        EXPECT_NEAR(texel(2 * 90, 2 * 60).r, open, 1e-4f) << level << ": before the box";
    }
    // Lexel splits switch the casters' shadows off; the lighting profile can too.
    Con::setBoolVariable("$Config::sceneLighting::terrainAllowLexelSplits", true);
    proxy->beginLighting();
    proxy->lightVector(&sun, {&box});
    EXPECT_GT(texel(2 * 102 + 1, 2 * 60 + 1).r, 0.3f);
    Con::setBoolVariable("$Config::sceneLighting::terrainAllowLexelSplits", false);
    gLightManagerPreferences.lightingProfileAllowShadows = false;
    proxy->beginLighting();
    proxy->lightVector(&sun, {&box});
    EXPECT_GT(texel(2 * 102 + 1, 2 * 60 + 1).r, 0.3f);
}

TEST_F(TerrainLightingProxyTest, BakedLightsAreAddedOnceAtHalfTheirColour)
{
    SetHeights(*block, [](RHXi32, RHXi32) { return 0.0f; });
    const CPoint3F o = origin();
    CLightInfo lamps[2];
    for (int i = 0; i < 2; ++i)
    {
        lamps[i].type = i == 0 ? CLightInfo::StaticPointLight : CLightInfo::StaticSpotLight;
        lamps[i].position = {o.x + 400.0f + 30.0f * RHXf32(i), o.y + 400.0f, o.z + 6.0f};
        lamps[i].direction = {0.0f, 0.0f, -1.0f};
        lamps[i].radius = 30.0f;
        lamps[i].color = {1.0f, 0.5f, 0.25f, 1.0f};
        lamps[i].castsShadows = 0;
        ASSERT_TRUE(proxy->acceptLight(&lamps[i]));
    }
    CLightInfo other = lamps[0];
    other.type = CLightInfo::PointLight;
    EXPECT_FALSE(proxy->acceptLight(&other));
    proxy->applyLight(&lamps[0]);
    EXPECT_EQ(lamps[0].color.g, 0.5f) << "the colour is restored";

    // What a terrain light map of the same lamps at half colour gives.
    std::vector<CColorF> expected(Proxy::kTexels * Proxy::kTexels, CColorF{0, 0, 0, 0});
    {
        const RHXf64 s = block->GetSquareSize();
        qlTerrainLightMap map(512, 512, block);
        map.origin = {-128.0 * s, -128.0 * s, 0.0};
        map.columnStep = {s / 2, 0.0, 0.0};
        map.rowStep = {0.0, s / 2, 0.0};
        map.setup();
        for (CLightInfo& lamp : lamps)
        {
            CLightInfo half = lamp;
            half.color = {0.5f, 0.25f, 0.125f, 0.5f};
            map.light(&half);
        }
        map.mergeIntoColors(expected.data());
    }
    RHXu32 litTexels = 0;
    for (RHXu32 i = 0; i < expected.size(); ++i)
    {
        ASSERT_EQ(proxy->getPointBuffer()[i].r, expected[i].r) << i;
        ASSERT_EQ(proxy->getPointBuffer()[i].b, expected[i].b) << i;
        litTexels += expected[i].r > 0.01f;
    }
    EXPECT_GT(litTexels, 10u);
    // The second baked light adds nothing more.
    proxy->applyLight(&lamps[1]);
    for (RHXu32 i = 0; i < expected.size(); i += 97)
        ASSERT_EQ(proxy->getPointBuffer()[i].r, expected[i].r);
}

TEST_F(TerrainLightingProxyTest, TheLitMapRoundTripsThroughTheChunk)
{
    SetHeights(*block, [](RHXi32 x, RHXi32 y) { return RHXf32((x * 7 + y * 3) % 23); });
    CLightInfo sun = Sun({0.3f, 1.0f, -0.8f});
    proxy->lightTerrainVector(&sun);
    proxy->finishLighting(true);
    auto* texels = reinterpret_cast<RHXu16*>(block->GetLightMap()->getBits(0));
    const std::vector<RHXu16> lit(texels, texels + 512 * 512);
    EXPECT_EQ(lit[1000], Proxy::packTexel(proxy->getVectorBuffer()[1000]));

    PersistInfo::TerrainChunk stored;
    ASSERT_TRUE(proxy->storeToChunk(&stored));
    std::vector<RHXu8> buffer(2u << 20);
    CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(stored.write(out));
    PersistInfo::TerrainChunk read;
    CMemoryStream in(out.GetPosition(), buffer.data(), true, false);
    ASSERT_TRUE(read.read(in));
    std::fill(texels, texels + 512 * 512, RHXu16(0));
    ASSERT_TRUE(proxy->restoreFromChunk(&read));
    EXPECT_TRUE(std::equal(lit.begin(), lit.end(), texels));
    read.validationWord ^= 1;
    EXPECT_FALSE(proxy->restoreFromChunk(&read));
}
