// The water block on the test hill: defaults and liquid kinds, its masks against the terrain, the
// under-water query, the depth and shore masks, the ghost update with its writer, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/WaterObject.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TerrainFixtures.h"
#include "UI/GameView/UIWaterReflection.h"
#include "WaterUpdateWriter.h"

namespace
{
std::vector<RHXu8> Packed(CWaterObject& block)
{
    std::vector<RHXu8> buffer(4096, 0);
    CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
    RHXu32 remaining2 = 0;
    block.PackUpdate(nullptr, ~0u, 0, &out, remaining2);
    buffer.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return buffer;
}

void Read(CWaterObject& block, std::vector<RHXu8> bytes)
{
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    block.UnpackUpdate(nullptr, &in);
}

std::vector<RHXu8> Pack(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

std::string Bits(RHXu32 v, int n = 32)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (v >> i) & 1u ? '1' : '0';
    return s;
}

std::string FloatBits(RHXf32 f)
{
    RHXu32 v;
    std::memcpy(&v, &f, 4);
    return Bits(v);
}

RHXu8 MaskAlpha(const CGraphicImage* image, RHXu32 row, RHXu32 column)
{
    return image->getBits()[(row * CWaterObject::kMaskSize + column) * 4 + 3];
}
} // namespace

class WaterObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CTextureManager::init();
        env.Eval("makeTestTerrain(\"Data/Missions/hill.ter\", \"grass\", \"rock\");");
        env.Rescan();
        terrain = new CTerrainObject;
        terrain->SetTerrainFileName("Data/Missions/hill.ter");
        ASSERT_TRUE(terrain->Register());
        owned.push_back(terrain->GetId());
    }
    void TearDown() override
    {
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
        CTextureManager::destroy();
    }
    // A server block over the hill terrain: world (x, y) of its corner, size, surface height.
    CWaterObject* Block(RHXf32 x, RHXf32 y, RHXf32 size, RHXf32 surface, bool lake = false)
    {
        auto* block = new CWaterObject;
        block->removeWetEdges = lake;
        CMatrixF m;
        m.Identity();
        m.SetColumn(3, CPoint3F{x, y, 0.0f});
        block->ApplyTransform(m);
        block->SetScale({size, size, surface});
        if (!block->Register())
        {
            delete block;
            return nullptr;
        }
        owned.push_back(block->GetId());
        block->findTerrain();
        return block;
    }
    RHXf32 HeightAt(RHXi32 sx, RHXi32 sy) const
    {
        return RHXf32(terrain->getFile()->heights[size_t(sy & 255) * 256 + size_t(sx & 255)]) / 32.0f;
    }

    TerrainEnvironment env;
    CTerrainObject* terrain = nullptr;
    std::vector<RHXi32> owned;
};

TEST(WaterKinds, thePredicatesSplitTheEightTypes)
{
    struct Case
    {
        RHXu32 type;
        bool water, lava, quicksand;
    } cases[] = {{0, true, false, false},          {3, true, false, false}, {4, false, true, false},
                 {6, false, true, false},          {7, false, false, true}, {8, false, false, false},
                 {RHXu32(-1), false, false, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CWaterObject::isWaterType(c.type), c.water) << c.type;
        EXPECT_EQ(CWaterObject::isLavaType(c.type), c.lava) << c.type;
        EXPECT_EQ(CWaterObject::isQuicksandType(c.type), c.quicksand) << c.type;
    }
}

TEST_F(WaterObjectTest, aNewBlockHasItsDefaultsAndCountsForTheReflection)
{
    const RHXi32 before = CUIWaterReflection::GetWaterCount();
    {
        CWaterObject block;
        EXPECT_EQ(CUIWaterReflection::GetWaterCount(), before + 1);
        EXPECT_EQ(block.liquidType, 1u);
        EXPECT_TRUE(block.tile);
        EXPECT_TRUE(block.useDepthMask);
        EXPECT_EQ(block.GetTypeMask() & TypeMasks::WaterObject, TypeMasks::WaterObject);
        EXPECT_EQ(block.GetObjectBox().max.x, 1.0f);
        EXPECT_EQ(block.GetTerrainHalfSize(), 1024u);
    }
    EXPECT_EQ(CUIWaterReflection::GetWaterCount(), before);
}

TEST_F(WaterObjectTest, itsMasksFollowTheTerrainAndTheQueryAnswersAtTheSurface)
{
    // A 256-unit block (32 squares, 8 small blocks a side) from the terrain corner, surface 100.
    const RHXf32 corner = -1024.0f;
    CWaterObject* block = Block(corner + 3.0f, corner + 5.0f, 256.0f, 100.0f);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetTerrain(), terrain);
    EXPECT_EQ(block->GetObjectBox().max.x, CWaterObject::kOpenSeaExtent) << "an open sea is never culled";
    // Snapped to the grid: the corner square (0, 0) and the surface height translation z + scale z.
    EXPECT_EQ(block->GetWorldPosition().x, corner);
    EXPECT_EQ(block->GetWorldPosition().y, corner + 8.0f);
    EXPECT_EQ(block->GetSurfaceHeight(), 100.0f);

    const Fluid& f = block->GetFluid();
    const RHXu16 threshold = RHXu16((block->waveMagnitude * 0.5f + 100.0f) * 32.0f);
    for (RHXi32 by = 0; by < 8; ++by)
        for (RHXi32 bx = 0; bx < 8; ++bx)
        {
            bool wet = false;
            for (RHXi32 i = 0; i <= 4; ++i)
                for (RHXi32 j = 0; j <= 4; ++j)
                    wet = wet ||
                          terrain->getFile()->heights[size_t(1 + by * 4 + i) * 256 + size_t(bx * 4 + j)] < threshold;
            ASSERT_EQ(f.blockHasWater(bx, by), wet) << bx << "," << by;
        }
    // At the terrain corner the hill is 0 high: water; the hill top at square (64, 64) is dry.
    EXPECT_TRUE(block->isUnderwater({corner + 4.0f, corner + 12.0f, 100.0f}, true));
    EXPECT_FALSE(block->isUnderwater({corner + 4.0f, corner + 12.0f, 100.01f}, true));
    EXPECT_FALSE(block->isUnderwater({corner + 4.0f, corner + 12.0f, std::numeric_limits<RHXf32>::quiet_NaN()}, true));
    EXPECT_TRUE(block->isUnderwater({4.0f, 12.0f, 50.0f}, false)) << "a terrain-local point";
}

TEST_F(WaterObjectTest, theDepthAndShoreMasksRampFromTheShore)
{
    CWaterObject* block = Block(-1024.0f, -1024.0f, 1024.0f, 200.0f);
    ASSERT_NE(block, nullptr);
    const CGraphicImage* depth = block->GetDepthMaskImage();
    const CGraphicImage* shore = block->GetShoreMaskImage();
    ASSERT_NE(depth, nullptr);
    // Each texel against the rule at its own sample point.
    for (RHXu32 r = 0; r < CWaterObject::kMaskSize; r += 37)
        for (RHXu32 c = 0; c < CWaterObject::kMaskSize; c += 41)
        {
            RHXf32 h = 0;
            ASSERT_TRUE(terrain->getHeight(RHXf32(c) * 2.0f, RHXf32(r) * 2.0f, &h));
            const RHXf32 d = 200.0f - h;
            RHXf32 want, wantShore;
            if (d <= 0)
                want = wantShore = 0.03f;
            else if (d < 20.0f)
                want = wantShore = (d / 20.0f) * 0.97f + 0.03f;
            else
            {
                want = 1.0f;
                wantShore = 1.0f - (std::min((d - 20.0f) / 20.0f, 1.0f) * 0.97f + 0.03f);
            }
            EXPECT_NEAR(MaskAlpha(depth, r, c), want * 255.0f, 1.0f) << r << "," << c;
            EXPECT_NEAR(MaskAlpha(shore, r, c), wantShore * 255.0f, 1.0f) << r << "," << c;
        }

    // Out-of-range settings stay inside 0..255; NaN gives 0.
    struct Case
    {
        RHXf32 gradient, minAlpha, maxAlpha;
    } cases[] = {{0.0f, 0.03f, 1.0f},
                 {-1.0f, 0.03f, 1.0f},
                 {1.0f, -1.0f, 3.0f},
                 {1.0f, std::numeric_limits<RHXf32>::quiet_NaN(), 1.0f}};
    for (const Case& c : cases)
    {
        block->depthGradient = c.gradient;
        block->minAlpha = c.minAlpha;
        block->maxAlpha = c.maxAlpha;
        block->rebuildDepthMasks();
        if (c.minAlpha != c.minAlpha)
        {
            EXPECT_EQ(MaskAlpha(depth, 256, 256), 0) << "a NaN alpha at the dry hill top gives 0";
        }
        if (c.minAlpha < 0)
        {
            EXPECT_EQ(MaskAlpha(depth, 256, 256), 0) << "a negative alpha at the dry hill top clamps to 0";
            EXPECT_EQ(MaskAlpha(depth, 0, 0), 255) << "an alpha above 1 in deep water clamps to 255";
        }
    }
}

TEST_F(WaterObjectTest, theUpdateRoundTripRestoresEveryFieldAndTheDirtyBitRebuildsTheMasks)
{
    WaterUpdate update;
    update.tile = false;
    update.position[0] = -1024.0f;
    update.position[1] = -1024.0f;
    update.scale[0] = update.scale[1] = 512.0f;
    update.scale[2] = 150.0f;
    const char* names[8] = {"Data/Water/surface",
                            "Data/Water/spec",
                            "Data/Water/over",
                            "Data/Water/under",
                            "Data/Water/shore",
                            "Data/Water/normal",
                            "",
                            ""};
    for (int i = 0; i < 8; ++i)
        update.textures[i] = names[i];
    update.liquidType = 5;
    for (int i = 0; i < 5; ++i)
        update.five[i] = 0.5f + RHXf32(i);
    update.removeWetEdges = true;
    update.useDepthMask = false;
    for (int i = 0; i < 12; ++i)
        update.twelve[i] = 2.0f + RHXf32(i) * 0.25f;
    update.specularPower = 9.0f;
    const RHXu8 spec[4] = {10, 20, 30, 40}, water[4] = {50, 60, 70, 80};
    std::copy(spec, spec + 4, update.specularColor);
    std::copy(water, water + 4, update.waterColor);
    update.depthMaskDirty = false;

    auto* ghost = new CWaterObject;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    Read(*ghost, update.Bytes());
    EXPECT_FALSE(ghost->tile);
    EXPECT_STREQ(ghost->surfaceTexture, "Data/Water/surface");
    EXPECT_STREQ(ghost->normalMapTexture, "Data/Water/normal");
    EXPECT_STREQ(ghost->shoreTexture, "Data/Water/shore");
    EXPECT_EQ(ghost->liquidType, 5u);
    EXPECT_EQ(ghost->viscosity, 1.5f);
    EXPECT_EQ(ghost->envMapIntensity, 4.5f);
    EXPECT_TRUE(ghost->removeWetEdges);
    EXPECT_FALSE(ghost->useDepthMask);
    EXPECT_EQ(ghost->shoreDepth, 2.0f);
    EXPECT_EQ(ghost->distortTime, 4.75f);
    EXPECT_NEAR(ghost->specularColor.g, 20.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(ghost->waterColor.a, 80.0f / 255.0f, 1e-6f);
    EXPECT_EQ(ghost->specularPower, 9.0f);
    EXPECT_EQ(ghost->GetSurfaceHeight(), 150.0f);
    EXPECT_EQ(ghost->GetScale().x, 512.0f);

    // A server block with the same description writes the writer's bytes.
    auto* server = new CWaterObject;
    ASSERT_TRUE(server->Register());
    owned.push_back(server->GetId());
    server->tile = false;
    const char** fields[8] = {&server->surfaceTexture,     &server->specularMaskTex,   &server->envMapOverTexture,
                              &server->envMapUnderTexture, &server->shoreTexture,      &server->normalMapTexture,
                              &server->submergeTexture[0], &server->submergeTexture[1]};
    for (int i = 0; i < 8; ++i)
        *fields[i] = names[i];
    server->liquidType = 5;
    server->density = 0.5f, server->viscosity = 1.5f, server->waveMagnitude = 2.5f, server->surfaceOpacity = 3.5f,
    server->envMapIntensity = 4.5f;
    server->removeWetEdges = true;
    server->useDepthMask = false;
    RHXf32* twelve[12] = {&server->shoreDepth,       &server->minAlpha,    &server->maxAlpha,
                          &server->depthGradient,    &server->tessSurface, &server->tessShore,
                          &server->surfaceParallax,  &server->flowAngle,   &server->flowRate,
                          &server->distortGridScale, &server->distortMag,  &server->distortTime};
    for (int i = 0; i < 12; ++i)
        *twelve[i] = update.twelve[i];
    server->specularColor = ghost->specularColor;
    server->specularPower = 9.0f;
    server->waterColor = ghost->waterColor;
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, CPoint3F{-1024.0f, -1024.0f, 0.0f});
    server->ApplyTransform(m);
    server->SetScale({512.0f, 512.0f, 150.0f});
    server->SetDepthMaskDirty(false);
    EXPECT_EQ(Packed(*server), update.Bytes());
    // Writing clears the dirty bit the field edit set.
    server->OnFieldsEdited();
    EXPECT_TRUE(server->IsDepthMaskDirty());
    Packed(*server);
    EXPECT_FALSE(server->IsDepthMaskDirty());

    delete ghost;

    // A block over its terrain: an update with the dirty bit rebuilds its masks, one without
    // leaves them.
    CWaterObject* block = Block(-1024.0f, -1024.0f, 512.0f, 150.0f);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetTerrain(), terrain);
    CGraphicImage* depth = block->GetDepthMaskImage();
    const RHXu8 built = MaskAlpha(depth, 0, 0);
    depth->getBits()[3] = RHXu8(built ^ 0x55);
    Read(*block, update.Bytes());
    EXPECT_EQ(MaskAlpha(depth, 0, 0), RHXu8(built ^ 0x55));
    update.depthMaskDirty = true;
    Read(*block, update.Bytes());
    EXPECT_EQ(MaskAlpha(depth, 0, 0), built);
}

// The update's bits worked out by hand from the layout: the writer and the block agree with them.
TEST_F(WaterObjectTest, theUpdateHasTheDocumentedBits)
{
    WaterUpdate update;
    update.position[0] = 8.0f;
    update.scale[2] = 2.0f;
    update.liquidType = 3;
    update.depthMaskDirty = true;
    std::string bits = "1"; // tile
    for (RHXf32 f : {8.0f, 0.0f, 0.0f})
        bits += FloatBits(f); // position
    for (int i = 0; i < 3; ++i)
        bits += FloatBits(0.0f); // rotation x, y, z of the unit quaternion
    bits += "0";                 // its w is not negative
    for (RHXf32 f : {1.0f, 1.0f, 2.0f})
        bits += FloatBits(f);
    for (int i = 0; i < 8; ++i)
        bits += "0" + std::string(8, '0'); // an empty string: not Huffman coded, length 0
    bits += Bits(3);
    for (RHXf32 f : {1.0f, 15.0f, 1.0f, 0.75f, 0.4f})
        bits += FloatBits(f);
    bits += Bits(0, 8) + Bits(1, 8);
    for (RHXf32 f : {20.0f, 0.03f, 1.0f, 1.0f, 50.0f, 60.0f, 0.5f, 0.0f, 0.0f, 0.1f, 0.05f, 0.5f})
        bits += FloatBits(f);
    for (RHXu32 c : {255u, 255u, 255u, 255u})
        bits += Bits(c, 8);
    bits += FloatBits(6.0f);
    for (RHXu32 c : {31u, 56u, 64u, 255u})
        bits += Bits(c, 8);
    bits += "1";
    EXPECT_EQ(update.Bytes(), Pack(bits));

    // A block with those fields writes the same bits (its default water colour gives those bytes).
    auto* block = new CWaterObject;
    ASSERT_TRUE(block->Register());
    owned.push_back(block->GetId());
    block->liquidType = 3;
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, CPoint3F{8.0f, 0.0f, 0.0f});
    block->ApplyTransform(m);
    block->SetScale({1.0f, 1.0f, 2.0f});
    block->SetDepthMaskDirty(true);
    // The block snaps its size to the grid (at least 4 squares): the writer given that size.
    WaterUpdate snapped = update;
    snapped.scale[0] = block->GetScale().x;
    snapped.scale[1] = block->GetScale().y;
    EXPECT_EQ(Packed(*block), snapped.Bytes());
}

TEST_F(WaterObjectTest, badUpdatesAndNamesChangeNothingOrCountAsMissing)
{
    auto* ghost = new CWaterObject;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    WaterUpdate update;
    update.liquidType = 9; // stored, no kind
    update.textures[0] = "../outside/surface";
    update.textures[1] = "C:/spec";
    ConsoleCapture console;
    Read(*ghost, update.Bytes());
    EXPECT_EQ(ghost->liquidType, 9u);
    EXPECT_FALSE(CWaterObject::isWaterType(ghost->liquidType) || CWaterObject::isLavaType(ghost->liquidType) ||
                 CWaterObject::isQuicksandType(ghost->liquidType));
    EXPECT_TRUE(console.Contains("refused the texture path ../outside/surface"));
    EXPECT_TRUE(ghost->GetSurfaceTexture().isNull());

    // A cut update leaves the block as it was.
    WaterUpdate other;
    other.liquidType = 2;
    other.scale[2] = 77.0f;
    std::vector<RHXu8> bytes = other.Bytes();
    bytes.resize(bytes.size() - 6);
    Read(*ghost, bytes);
    EXPECT_EQ(ghost->liquidType, 9u);
    EXPECT_NE(ghost->GetSurfaceHeight(), 77.0f);

    // A named submerge texture that cannot be loaded fails a ghost's add.
    ghost->submergeTexture[0] = "Data/Water/noSuchTexture";
    EXPECT_FALSE(ghost->Register());
    delete ghost;
}

std::vector<std::string> gPlainLines;

TEST_F(WaterObjectTest, toggleWireFrameFlipsTheFlagWithItsTexts)
{
    CWaterObject* block = Block(-1024.0f, -1024.0f, 64.0f, 10.0f);
    ASSERT_NE(block, nullptr);
    gPlainLines.clear();
    Con::setPlainOutput([](const char* text) { gPlainLines.push_back(text); });
    env.Eval(std::to_string(block->GetId()) + ".toggleWireFrame();");
    EXPECT_TRUE(block->GetFluid().wireFrame());
    env.Eval(std::to_string(block->GetId()) + ".toggleWireFrame();");
    EXPECT_FALSE(block->GetFluid().wireFrame());
    Con::setPlainOutput(nullptr);
    EXPECT_EQ(gPlainLines,
              (std::vector<std::string>{"WaterBlock wire frame ENABLED", "WaterBlock wire frame DISABLED"}));
}
