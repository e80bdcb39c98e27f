// The directional relight of a block's light map: a low sun over a ramp and a wall, along each
// main axis, with the shadow behind the wall, the lit ground and the ramp facing the sun worked
// out from the shading for single pixels; directions without a horizontal part change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics/GrafX/GraphicImage.h"
#include "TerrainBlockFixture.h"

namespace
{
// Heights along the sweep: flat to vertex 80, a ramp of 10 units per square to 200 at vertex
// 100, a flat top to vertex 103, and flat ground again from vertex 104.
RHXf32 Profile(RHXi32 v)
{
    if (v <= 80)
        return 0.0f;
    if (v <= 100)
        return 10.0f * RHXf32(v - 80);
    if (v <= 103)
        return 200.0f;
    return 0.0f;
}

struct Fields
{
    int r, g, b;
};
Fields Unpack(RHXu16 texel)
{
    return {(texel >> 1) & 31, (texel >> 6) & 31, (texel >> 11) & 31};
}

void ExpectTexel(RHXu16 got, const CPoint3F& colour, const char* what)
{
    const Fields a = Unpack(got), b = Unpack(terrainPackColor(colour.x, colour.y, colour.z));
    EXPECT_EQ(got & 1, 1) << what;
    EXPECT_NEAR(a.r, b.r, 1) << what;
    EXPECT_NEAR(a.g, b.g, 1) << what;
    EXPECT_NEAR(a.b, b.b, 1) << what;
}
} // namespace

TEST_F(TerrainBlockTest, aLowSunLightsTheSlopesFacingItAndLeavesTheGroundBehindTheWallInShadow)
{
    CTerrainObject* block = Ghost();
    ASSERT_NE(block, nullptr) << CNetConn::GetLastErrorBuffer();
    ASSERT_NE(block->GetLightMap(), nullptr);
    const CColorF light{0.9f, 0.6f, 0.3f, 1.0f}, ambient{0.1f, 0.15f, 0.2f, 1.0f};
    const CPoint3F lightRgb{light.r, light.g, light.b}, ambientRgb{ambient.r, ambient.g, ambient.b};
    const auto* texels = reinterpret_cast<const RHXu16*>(block->GetLightMap()->getBits());

    // Along +x over the profile in x, and along -y over the profile mirrored in y (f-square q is
    // square 254 - q there).
    for (bool alongX : {true, false})
    {
        SCOPED_TRACE(alongX ? "light along +x" : "light along -y");
        if (alongX)
            SetHeights(*block, [](RHXi32 x, RHXi32) { return Profile(x); });
        else
            SetHeights(*block, [](RHXi32, RHXi32 y) { return Profile(255 - y); });
        CPoint3F direction = alongX ? CPoint3F{1.0f, 0.0f, -0.25f} : CPoint3F{0.0f, -1.0f, -0.25f};
        direction.Normalize();
        TerrainRenderer::relightLightmap(block, light, ambient, direction);

        // The pixel of f-square q (pixels 2q and 2q + 1 along the sweep), in the middle across it.
        auto pixel = [&](RHXi32 q) {
            const RHXi32 along = alongX ? 2 * q : 2 * (254 - q);
            return alongX ? texels[200 * 512 + along] : texels[along * 512 + 200];
        };
        // Flat ground before the ramp faces up: d = direction.z.
        ExpectTexel(pixel(40), ambientRgb + lightRgb * -direction.z, "lit ground");
        // The ramp: every vertex normal is (-10, 0, 8) (or (0, 10, 8) mirrored), normalised.
        CPoint3F ramp = alongX ? CPoint3F{-10.0f, 0.0f, 8.0f} : CPoint3F{0.0f, 10.0f, 8.0f};
        ramp.Normalize();
        ExpectTexel(pixel(90), ambientRgb + lightRgb * -CPoint3F::Dot(ramp, direction), "ramp facing the sun");
        // Behind the wall the shadow falls 2 units per square from 200: still above the ground
        // 50 squares on.
        ExpectTexel(pixel(150), ambientRgb, "shadow behind the wall");
        // Far beyond the shadow's end the ground is lit again.
        ExpectTexel(pixel(240), ambientRgb + lightRgb * -direction.z, "past the shadow");
    }
}

TEST_F(TerrainBlockTest, aRelightWithoutAHorizontalDirectionOrALightMapChangesNothing)
{
    CTerrainObject* ghost = Ghost();
    ASSERT_NE(ghost, nullptr) << CNetConn::GetLastErrorBuffer();
    const auto* texels = reinterpret_cast<const RHXu16*>(ghost->GetLightMap()->getBits());
    const std::vector<RHXu16> before(texels, texels + 512 * 512);
    const CColorF light{1, 1, 1, 1}, ambient{0, 0, 0, 1};
    TerrainRenderer::relightLightmap(ghost, light, ambient, {0.0f, 0.0f, -1.0f});
    TerrainRenderer::relightLightmap(ghost, light, ambient, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(std::equal(before.begin(), before.end(), texels));
    // A server's block has no light map.
    CTerrainObject* server = Block();
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->GetLightMap(), nullptr);
    TerrainRenderer::relightLightmap(server, light, ambient, {1.0f, 0.0f, -1.0f});
    TerrainRenderer::relightLightmap(nullptr, light, ambient, {1.0f, 0.0f, -1.0f});
    // A real direction rewrites every pixel.
    TerrainRenderer::relightLightmap(ghost, light, ambient, {0.6f, 0.3f, -0.7f});
    EXPECT_FALSE(std::equal(before.begin(), before.end(), texels));
}

TEST_F(TerrainBlockTest, aSlantedLightCarriesAPillarsShadowAcrossTheSweep)
{
    CTerrainObject* block = Ghost();
    ASSERT_NE(block, nullptr) << CNetConn::GetLastErrorBuffer();
    // A pillar of 200 units on vertices 100..102 in x and y.
    SetHeights(*block, [](RHXi32 x, RHXi32 y) { return x >= 100 && x <= 102 && y >= 100 && y <= 102 ? 200.0f : 0.0f; });
    const CColorF light{0.8f, 0.8f, 0.8f, 1.0f}, ambient{0.1f, 0.1f, 0.1f, 1.0f};
    const auto* texels = reinterpret_cast<const RHXu16*>(block->GetLightMap()->getBits());
    // The light moves two squares in x for each square in y, either way across the sweep; the
    // shadow lies along it, 20 squares on from the pillar's centre (101, 101), and not on the
    // mirror image of that line.
    for (RHXf32 side : {1.0f, -1.0f})
    {
        CPoint3F direction{1.0f, 0.5f * side, -0.25f};
        direction.Normalize();
        TerrainRenderer::relightLightmap(block, light, ambient, direction);
        const RHXi32 shadowY = 101 + RHXi32(10 * side), litY = 101 - RHXi32(10 * side);
        const CPoint3F lit = CPoint3F{0.1f, 0.1f, 0.1f} + CPoint3F{0.8f, 0.8f, 0.8f} * -direction.z;
        ExpectTexel(texels[(2 * shadowY) * 512 + 2 * 121], {0.1f, 0.1f, 0.1f}, side > 0 ? "shadow, +y" : "shadow, -y");
        ExpectTexel(texels[(2 * litY) * 512 + 2 * 121], lit, side > 0 ? "mirror, +y" : "mirror, -y");
    }
}

// The emboss offsets follow the sun across the block's slope: on flat ground the first is the
// sun's x and the second its z (the slope vectors are the x axis and the vertical), each times the
// block's "bumpOffset"; without a block both are 0.
TEST_F(TerrainBlockTest, theEmbossOffsetsFollowTheSunAcrossTheSlope)
{
    CTerrainObject* block = Ghost();
    ASSERT_NE(block, nullptr);
    SetHeights(*block, [](RHXi32, RHXi32) { return 10.0f; });
    RHXf32 u = 1.0f, v = 1.0f;
    TerrainRenderer::embossOffsets(block, CPoint3F{0.6f, 0.0f, -0.8f}, u, v);
    EXPECT_NEAR(u, 0.6f * block->GetBumpOffset(), 1e-6f);
    EXPECT_NEAR(v, -0.8f * block->GetBumpOffset(), 1e-6f);
    TerrainRenderer::embossOffsets(nullptr, CPoint3F{0.6f, 0.0f, -0.8f}, u, v);
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
}
