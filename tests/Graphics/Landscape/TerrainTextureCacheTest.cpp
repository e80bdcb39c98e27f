// The terrain texture cache's tables: slots, frame and kept lists, alternates, trimming, spare
// textures, invalidation and flushing, with real textures on Mesa.
#include <gtest/gtest.h>

#include <memory>

#include "GLTestContext.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Landscape/TerrainRendererState.h"
#include "TerrainFixtures.h"

namespace
{

class TerrainTextureCacheTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CTextureManager::init();
        TerrainRenderer::init();
        m_file = std::make_unique<CTerrainFile>();
        m_file->buildLevels();
    }
    void TearDown() override
    {
        TerrainRenderer::shutdown();
        CTextureManager::releaseAll();
        CTextureManager::destroy();
    }
    void Frame() { TerrainRenderer::beginFrame(*m_file, TerrainFrameSetup{}); }
    // Chooses the node for the copy at the offset (in squares) and gives the entry a texture and a
    // patch, as the walk and the first draw would.
    TerrainTextureEntry* Choose(RHXi32 x, RHXi32 y, RHXi32 level, RHXi32 copyX = 0, RHXi32 copyY = 0)
    {
        gTerrain.copyOffsetX = copyX;
        gTerrain.copyOffsetY = copyY;
        TerrainAssignTexture(x, y, level);
        TerrainTextureEntry* entry = gTerrain.currentEntry;
        entry->patches = static_cast<TerrainPatch*>(TerrainFrameAlloc(sizeof(TerrainPatch)));
        if (entry->texture.isNull() && entry->alternates == nullptr)
            entry->texture.set(nullptr, gTerrain.workBitmap.get(), TextureTerrainOwned, true);
        return entry;
    }

    TerrainEnvironment m_env;
    GLTestContext m_gl{64, 64};
    std::unique_ptr<CTerrainFile> m_file;
};

TEST_F(TerrainTextureCacheTest, theKeptListTrimsToTheCacheSizeAndTheEvictedTexturesBecomeSpares)
{
    TerrainRenderer::fillFreeTextures();
    EXPECT_EQ(TerrainRenderer::freeTextureCount(), 32u);
    Frame();
    for (RHXi32 i = 0; i < 300; ++i)
        ASSERT_FALSE(Choose((i % 64) * 4, (i / 64) * 4, 2)->texture.isNull());
    for (RHXi32 i = 0; i < 3; ++i)
        Choose(i * 64, 128, 6);
    TerrainRenderer::endFrame();
    EXPECT_EQ(TerrainRenderer::keptCount(false), 300u);
    EXPECT_EQ(TerrainRenderer::keptCount(true), 3u);

    TerrainRenderer::trimCache();
    EXPECT_EQ(TerrainRenderer::keptCount(false), 220u);
    EXPECT_EQ(TerrainRenderer::freeTextureCount(), 32u + 80u);
    EXPECT_EQ(TerrainRenderer::keptCount(true), 3u) << "level 6 is never trimmed";

    // The frame list is newest first, so the first chosen went to the front of the kept list
    // last and stays; the evicted ones left their slots, so choosing one again makes a new entry
    // without a texture, which the next blend fills from the spares.
    Frame();
    gTerrain.copyOffsetX = gTerrain.copyOffsetY = 0;
    TerrainAssignTexture(0, 0, 2);
    EXPECT_FALSE(gTerrain.currentEntry->texture.isNull());
    TerrainAssignTexture(299 % 64 * 4, 299 / 64 * 4, 2);
    EXPECT_TRUE(gTerrain.currentEntry->texture.isNull());
    TerrainRenderer::endFrame();

    gTerrain.textureCacheSize = 0;
    TerrainRenderer::trimCache();
    EXPECT_EQ(TerrainRenderer::keptCount(false), 0u);
    EXPECT_EQ(TerrainRenderer::freeTextureCount(), 32u + 80u + 220u);

    TerrainRenderer::flushCache();
    EXPECT_EQ(TerrainRenderer::freeTextureCount(), 0u);
    EXPECT_EQ(TerrainRenderer::keptCount(true), 0u);
}

TEST_F(TerrainTextureCacheTest, otherCopiesOfANodeInOneFrameGetAlternates)
{
    Frame();
    TerrainTextureEntry* entry = Choose(8, 8, 2);
    TerrainTextureEntry* right = Choose(8, 8, 2, 256, 0);
    EXPECT_NE(right, entry);
    EXPECT_EQ(right->x, 264);
    EXPECT_EQ(right->y, 8);
    TerrainTextureEntry* diagonal = Choose(8, 8, 2, 256, 256);
    EXPECT_NE(diagonal, entry);
    EXPECT_NE(diagonal, right) << "a third position makes a third entry";
    EXPECT_EQ(Choose(8, 8, 2), entry) << "the first position finds the entry itself";
    EXPECT_EQ(Choose(8, 8, 2, 256, 0), right);
    EXPECT_EQ(TerrainRenderer::frameEntries(), entry);
    EXPECT_EQ(TerrainRenderer::nextEntry(entry), nullptr) << "alternates never enter a list";
    TerrainRenderer::endFrame();
    EXPECT_EQ(entry->alternates, nullptr);
    EXPECT_EQ(entry->patches, nullptr);
    EXPECT_EQ(TerrainRenderer::keptCount(false), 1u);
}

TEST_F(TerrainTextureCacheTest, invalidationDropsEntriesTouchingTheRectangleInEveryCopy)
{
    Frame();
    struct Case
    {
        RHXi32 x, y, level, copyX, copyY;
        bool dropped;
    } cases[] = {
        {8, 8, 2, 0, 0, true},      // squares 8..11 touch 9..11
        {4, 4, 2, 256, 0, false},   // 4..7 stops before 9
        {12, 8, 2, 0, 0, false},    // 12..15 starts after 11
        {0, 0, 4, 256, 256, true},  // drawn last for another copy
        {16, 8, 2, 0, 0, false},
        {8, 8, 3, -256, 0, true},
        {0, 0, 6, 0, 0, true},
        {64, 0, 6, 0, 0, false},
    };
    std::vector<TerrainTextureEntry*> entries;
    for (const Case& c : cases)
        entries.push_back(Choose(c.x, c.y, c.level, c.copyX, c.copyY));
    TerrainRenderer::endFrame();
    const RHXu32 before = TerrainRenderer::freeTextureCount();
    TerrainRenderer::invalidateRect(10, 10, 1, 1);
    RHXu32 dropped = 0;
    for (const Case& c : cases)
        dropped += c.dropped ? 1 : 0;
    EXPECT_EQ(TerrainRenderer::freeTextureCount(), before + dropped);
    EXPECT_EQ(TerrainRenderer::keptCount(false) + TerrainRenderer::keptCount(true), RHXu32(std::size(cases)) - dropped);
    // A dropped node makes a new entry when chosen again; a kept one finds its own.
    Frame();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        gTerrain.copyOffsetX = c.copyX;
        gTerrain.copyOffsetY = c.copyY;
        TerrainAssignTexture(c.x, c.y, c.level);
        EXPECT_EQ(gTerrain.currentEntry->texture.isNull(), c.dropped) << "case " << i;
    }
    TerrainRenderer::endFrame();
}

TEST_F(TerrainTextureCacheTest, drawingAnEntryCountsItAndMovesItToTheFrontOfItsKeptList)
{
    const RHXi32 before = Con::getIntVariable("$TerrainTex::staticTextureCount");
    Frame();
    TerrainTextureEntry* a = Choose(0, 0, 2);
    TerrainTextureEntry* b = Choose(4, 0, 2);
    a->patches = b->patches = nullptr; // nothing to emit, only the entries to begin
    TerrainRenderer::emitFrame([](const TerrainBatch&) {});
    EXPECT_EQ(Con::getIntVariable("$TerrainTex::staticTextureCount"), before + 2);
    EXPECT_EQ(TerrainRenderer::frameEntries(), nullptr);
    // Newest first in the frame list, so b was drawn first and a last.
    EXPECT_EQ(TerrainRenderer::keptEntries(false), a);
    EXPECT_EQ(TerrainRenderer::nextEntry(a), b);
    TerrainRenderer::endFrame();
}

} // namespace
