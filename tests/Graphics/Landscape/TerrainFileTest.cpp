// The terrain file: its bytes read and written, damaged files, the test terrain, the level
// summaries, block records and the region rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "TerrainFixtures.h"

namespace
{
// A file with every section filled: heights, squares with flags and base materials, the names
// "grass", "", "rock" and 33 free slots, two maps and both scripts.
TerBytes SampleFile()
{
    TerBytes t;
    for (RHXu32 i = 0; i < 65536; ++i)
    {
        t.heights[i] = RHXu16((i * 37) & 0x3FFF);
        t.squares[i] = RHXu8(i % 7 == 0 ? 0x40 | (i & 7) : (i % 11 == 0 ? 0x90 : i & 7));
    }
    t.names[0] = "grass";
    t.names[2] = "rock";
    t.maps.assign(2, std::vector<RHXu8>(65536));
    for (RHXu32 i = 0; i < 65536; ++i)
    {
        t.maps[0][i] = RHXu8(i & 0xFF);
        t.maps[1][i] = RHXu8(255 - (i >> 8));
    }
    t.textureScript = "texture();";
    t.heightfieldScript = "heights();";
    return t;
}
} // namespace

class TerrainFileTest : public ::testing::Test
{
  protected:
    TerrainEnvironment env;
};

TEST_F(TerrainFileTest, aHandMadeFileReadsToItsSlotsMapsAndSquaresAndSavesInTheCompactLayout)
{
    const TerBytes t = SampleFile();
    auto file = ReadTer(t.Build());
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->materialNames[0], "grass");
    EXPECT_STREQ(file->materialNames[1], "rock");
    for (RHXu32 slot = 2; slot < 36; ++slot)
    {
        EXPECT_EQ(file->materialNames[slot], nullptr) << slot;
        EXPECT_EQ(file->alphaMaps[slot], nullptr) << slot;
    }
    ASSERT_NE(file->alphaMaps[1], nullptr);
    EXPECT_EQ(file->alphaMaps[0][300], 300 & 0xFF);
    EXPECT_EQ(file->alphaMaps[1][300], 255 - 1);
    EXPECT_EQ(file->getHeight(3, 1), t.heights[259]);
    // Square 7: empty with base material 7; square 11: flags 0x90 and base 0.
    EXPECT_EQ(file->squares[7].flags, 0x40);
    EXPECT_EQ(file->baseMaterials[7], 7);
    EXPECT_EQ(file->squares[11].flags, 0x90);
    EXPECT_EQ(file->squares[11].material, 0);
    EXPECT_STREQ(file->getTextureScript(), "texture();");
    EXPECT_STREQ(file->getHeightfieldScript(), "heights();");

    ASSERT_TRUE(file->save("Data/saved.ter"));
    TerBytes expected = t;
    expected.names.assign(36, "");
    expected.names[0] = "grass";
    expected.names[1] = "rock";
    EXPECT_EQ(ReadFile(env.Root() / "Data/saved.ter"), expected.Build());
    // The compact layout saves to itself.
    auto again = ReadTer(expected.Build());
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->save("Data/again.ter"));
    EXPECT_EQ(ReadFile(env.Root() / "Data/again.ter"), expected.Build());
}

TEST_F(TerrainFileTest, bitThreeOfASquareIsDroppedAndAnOldVersionIsReadWithOneError)
{
    TerBytes t = SampleFile();
    t.version = 3;
    t.squares[5] = 0x4D;
    ConsoleCapture console;
    auto file = ReadTer(t.Build());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(console.Lines().size(), 1u);
    EXPECT_TRUE(console.Contains("Terrain file version is old. Please re-save the file to update."));
    EXPECT_EQ(file->squares[5].flags, 0x40);
    EXPECT_EQ(file->baseMaterials[5], 5);
    EXPECT_STREQ(file->materialNames[1], "rock");
    ASSERT_TRUE(file->save("Data/v4.ter"));
    EXPECT_EQ(ReadFile(env.Root() / "Data/v4.ter")[0], 4);
}

TEST_F(TerrainFileTest, aFileCutInAnySectionFailsWithAConsoleError)
{
    const std::vector<RHXu8> whole = SampleFile().Build();
    const std::size_t names = 1 + 131072 + 65536;
    const std::size_t maps = names + 6 + 1 + 5 + 33;
    const std::size_t scripts = maps + 2 * 65536;
    const std::size_t cuts[] = {0,       1,           100,         names - 1,         names + 3,       maps + 10,
                                scripts, scripts + 2, scripts + 5, whole.size() - 12, whole.size() - 1};
    for (std::size_t cut : cuts)
    {
        ConsoleCapture console;
        std::vector<RHXu8> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(ReadTer(bytes), nullptr) << cut;
        EXPECT_TRUE(console.Contains("is damaged or cut short")) << cut;
    }
    // A script length beyond the end of the file.
    std::vector<RHXu8> bytes = whole;
    bytes[scripts + 3] = 0x7F;
    EXPECT_EQ(ReadTer(bytes), nullptr);
    EXPECT_NE(ReadTer(whole), nullptr);
}

TEST_F(TerrainFileTest, savingDropsANamedSlotWithoutAlphaAndRefusesPathsOutsideTheModFolders)
{
    auto file = ReadTer(SampleFile().Build());
    ASSERT_NE(file, nullptr);
    const char* names[] = {"grass", "rock", "sand", "snow"};
    file->setMaterialNames(4, names);
    file->getAlphaMap(3); // zero everywhere
    ASSERT_TRUE(file->save("Data/dropped.ter"));
    EXPECT_EQ(file->materialNames[3], nullptr);
    EXPECT_EQ(file->materialNames[2], nullptr); // no map at all counts as zero
    env.Rescan();
    CResourceEntry* entry = gResourceManager->Load("Data/dropped.ter");
    ASSERT_NE(entry, nullptr);
    auto* back = dynamic_cast<CTerrainFile*>(entry->instance);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->materialCount(), 2u);
    gResourceManager->Release(entry);

    for (const char* refused : {"../outside.ter", "Data/../../x.ter", "/tmp/abs.ter"})
        EXPECT_FALSE(file->save(refused)) << refused;
    EXPECT_FALSE(std::filesystem::exists(env.Root().parent_path() / "outside.ter"));
}

TEST_F(TerrainFileTest, makeTestTerrainWritesTheHillWithEveryNamedMaterialAndTheTerExtension)
{
    env.Eval("makeTestTerrain(\"Data/hill\", \"grass.png\", \"rock.jpg\", \"sand\");");
    env.Eval("makeTestTerrain(\"Data/one.TER\", \"only.png\");");
    env.Eval("makeTestTerrain(\"Data/other.txt\");");
    env.Eval("makeTestTerrain(\"../escape\");");
    EXPECT_TRUE(std::filesystem::exists(env.Root() / "Data/hill.ter"));
    EXPECT_TRUE(std::filesystem::exists(env.Root() / "Data/one.TER"));
    EXPECT_TRUE(std::filesystem::exists(env.Root() / "Data/other.txt.ter"));
    EXPECT_FALSE(std::filesystem::exists(env.Root().parent_path() / "escape.ter"));
    env.Rescan();

    auto hill = ReadTer(ReadFile(env.Root() / "Data/hill.ter"));
    ASSERT_NE(hill, nullptr);
    ASSERT_EQ(hill->materialCount(), 3u);
    EXPECT_STREQ(hill->materialNames[0], "grass");
    EXPECT_STREQ(hill->materialNames[1], "rock");
    EXPECT_STREQ(hill->materialNames[2], "sand");
    // Column bands: x = 0..85 slot 0, 86..170 slot 1, 171..255 slot 2.
    RHXu8 alpha[36];
    hill->getAlphaValues(85, 9, alpha);
    EXPECT_EQ(alpha[0], 255);
    EXPECT_EQ(alpha[1], 0);
    hill->getAlphaValues(86, 9, alpha);
    EXPECT_EQ(alpha[1], 255);
    hill->getAlphaValues(255, 9, alpha);
    EXPECT_EQ(alpha[2], 255);
    // The hill peaks at the centre of each quarter and is 0 beyond 64 vertices from it.
    EXPECT_EQ(hill->getHeight(64, 64), 20000);
    EXPECT_EQ(hill->getHeight(192, 64), 20000);
    EXPECT_EQ(hill->getHeight(0, 0), 0);
    EXPECT_EQ(hill->levels[8][0].maxHeight, 20000);

    auto one = ReadTer(ReadFile(env.Root() / "Data/one.TER"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->materialCount(), 1u);
    EXPECT_STREQ(one->materialNames[0], "Default");
}

// ---- Level summaries ----

namespace
{
// Independent plane heights: barycentric interpolation over the triangle (a, b, c) of (x, y, h).
struct V
{
    double x, y, h;
};
double PlaneAt(V a, V b, V c, double x, double y)
{
    const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    const double wa = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
    const double wb = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
    return wa * a.h + wb * b.h + (1 - wa - wb) * c.h;
}

// errorA (split (x0,y0)-(x1,y1)) and errorB of an entry, by brute force.
std::pair<double, double> Errors(const CTerrainFile& f, RHXu32 k, RHXu32 ex, RHXu32 ey)
{
    const RHXi32 n = 1 << k, x0 = RHXi32(ex) * n, y0 = RHXi32(ey) * n;
    const V c00{0, 0, double(f.getHeight(x0, y0))}, c10{double(n), 0, double(f.getHeight(x0 + n, y0))};
    const V c01{0, double(n), double(f.getHeight(x0, y0 + n))};
    const V c11{double(n), double(n), double(f.getHeight(x0 + n, y0 + n))};
    double a = 0, b = 0;
    for (RHXi32 j = 0; j <= n; ++j)
        for (RHXi32 i = 0; i <= n; ++i)
        {
            const double h = f.getHeight(x0 + i, y0 + j);
            if (i <= j)
                a = std::max(a, std::fabs(PlaneAt(c00, c01, c11, i, j) - h));
            if (i >= j)
                a = std::max(a, std::fabs(PlaneAt(c00, c10, c11, i, j) - h));
            if (i + j <= n)
                b = std::max(b, std::fabs(PlaneAt(c00, c10, c01, i, j) - h));
            if (i + j >= n)
                b = std::max(b, std::fabs(PlaneAt(c10, c11, c01, i, j) - h));
        }
    return {std::min(a, 65535.0), std::min(b, 65535.0)};
}
} // namespace

TEST_F(TerrainFileTest, levelSummariesFollowTheSplitRulesRangesAndWrappedCorners)
{
    TerBytes t;
    std::mt19937 random(7);
    for (RHXu16& h : t.heights)
        h = RHXu16(random() % 3000);
    t.heights[0] = 60000; // vertex (0, 0): every corner of the level-8 entry
    t.heights[255] = 5;   // (255, 0), reached only through the wrap
    auto file = ReadTer(t.Build());
    ASSERT_NE(file, nullptr);

    // Level 0: a checkerboard of split bits and no error.
    const std::pair<RHXi32, RHXi32> splitSquares[] = {{0, 0}, {1, 1}, {7, 3}, {255, 255}};
    for (auto [x, y] : splitSquares)
        EXPECT_TRUE(file->levelEntry(0, x, y).flags & TerrainFlags::kSplit) << x << "," << y;
    const std::pair<RHXi32, RHXi32> unsplitSquares[] = {{1, 0}, {0, 1}, {255, 0}};
    for (auto [x, y] : unsplitSquares)
        EXPECT_FALSE(file->levelEntry(0, x, y).flags & TerrainFlags::kSplit) << x << "," << y;
    for (RHXu32 i = 0; i < 65536; i += 97)
        EXPECT_EQ(file->levels[0][i].error, 0) << i;
    // Square (255, 0) uses the vertices x = 255 and x = 0.
    EXPECT_EQ(file->levelEntry(0, 255, 0).maxHeight, 60000);
    EXPECT_EQ(file->levelEntry(0, 255, 0).minHeight, std::min<RHXu16>({5, t.heights[511], t.heights[256]}));

    // Level 8: all four corners are vertex (0, 0), so both diagonals are planes at 60000.
    const TerrainLevelEntry& whole = file->levels[8][0];
    EXPECT_EQ(whole.maxHeight, 60000);
    EXPECT_EQ(whole.minHeight, *std::min_element(t.heights.begin() + 1, t.heights.end()));
    EXPECT_EQ(whole.error, 60000 - whole.minHeight);

    // Split choice: parity when it agrees with the parent (levels 1-3), else the smaller error
    // (a tie takes the other diagonal); levels 4-8 by error alone. The error stored is the
    // chosen diagonal's.
    for (RHXu32 k = 1; k <= 8; ++k)
    {
        const RHXu32 side = 256 >> k;
        for (RHXu32 ey = 0; ey < side; ey += (k < 3 ? 5 : 1))
            for (RHXu32 ex = 0; ex < side; ex += (k < 3 ? 3 : 1))
            {
                const auto [a, b] = Errors(*file, k, ex, ey);
                const TerrainLevelEntry& e = file->levels[k][ey * side + ex];
                const RHXu32 parity = ((ex ^ ey) & 1) == 0;
                // Errors within a unit of each other may truncate either way: no judgement.
                const bool clear = std::fabs(a - b) >= 1.0;
                RHXu32 split = a < b;
                bool known = clear;
                if (k <= 3)
                {
                    const RHXu32 parent = file->levels[k + 1][(ey / 2) * (side / 2) + ex / 2].flags & 1;
                    if (parity == parent)
                        split = parity, known = true;
                }
                const RHXu32 actual = e.flags & TerrainFlags::kSplit;
                if (known)
                {
                    ASSERT_EQ(actual, split) << k << " " << ex << "," << ey;
                }
                ASSERT_NEAR(e.error, actual ? a : b, 1.0) << k << " " << ex << "," << ey;
                ASSERT_LE(e.minHeight, e.maxHeight);
            }
    }
}

TEST_F(TerrainFileTest, blockRecordsMeasureTheirMidpointDeviations)
{
    TerBytes t;
    // Block (1, 0): squares 4..7. A row midpoint raised by 40, a diagonal midpoint by 100, the
    // centre of the 3 x 3 edge by 300.
    t.heights[0 * 256 + 5] = 40;  // (5, 0): midpoint of (4, 0)-(6, 0)
    t.heights[1 * 256 + 7] = 100; // (7, 1): diagonal midpoint only
    t.heights[0 * 256 + 6] = 300; // (6, 0): midpoint of (4, 0)-(8, 0)
    auto file = ReadTer(t.Build());
    ASSERT_NE(file, nullptr);
    const TerrainBlockRecord& b = file->blocks[1];
    // (5, 0) against the mean of (4, 0) and (6, 0) = 150: 110; (7, 0) against 150: 150.
    EXPECT_EQ(b.error0, 150);
    EXPECT_EQ(b.error1, 150);
    EXPECT_EQ(b.error2, 300);
    EXPECT_EQ(b.emptyMask, 0);
    EXPECT_EQ(file->blocks[0].error2, 0);
    // Block (63, 0) reaches the wrapped column x = 0 (vertex (0, 0) raised).
    TerBytes w;
    w.heights[0] = 800;
    auto wrapped = ReadTer(w.Build());
    EXPECT_EQ(wrapped->blocks[63].error2, 400);
    EXPECT_EQ(wrapped->blocks[63].error0, 400);
}

TEST_F(TerrainFileTest, materialAndEmptyBitsFollowTheAlphaMapsAndRegionRebuildsPruneToFour)
{
    TerBytes t;
    t.squares[2 * 256 + 3] = 0x40;
    for (RHXu32 m = 0; m < 6; ++m)
        t.names[m] = "m" + std::to_string(m);
    t.maps.assign(6, std::vector<RHXu8>(65536, 0));
    // Square (10, 10): materials 0..4 on all four corners, material 2 the weakest; material 5 on
    // vertex (0, 0) only, so squares (0, 0), (255, 0), (0, 255), (255, 255) carry it.
    const RHXu32 corners[] = {10 * 256 + 10, 10 * 256 + 11, 11 * 256 + 10, 11 * 256 + 11};
    for (RHXu32 m = 0; m < 5; ++m)
        for (RHXu32 c : corners)
            t.maps[m][c] = RHXu8(m == 2 ? 3 : 50 + m);
    t.maps[5][0] = 9;
    auto file = ReadTer(t.Build());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->levelEntry(0, 3, 2).flags & 0x6, 0x6u);
    EXPECT_EQ(file->levelEntry(1, 3, 2).flags & 0x6, 0x4u);
    EXPECT_EQ(file->levelEntry(8, 0, 0).flags & 0x6, 0x4u);
    EXPECT_EQ(file->levelEntry(0, 10, 10).flags >> 5, 0x1Fu);
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}})
        EXPECT_EQ(file->levelEntry(0, x, y).flags >> 5, 0x20u) << x << "," << y;
    EXPECT_EQ(file->levelEntry(1, 10, 10).flags >> 5, 0x1Fu);
    EXPECT_EQ(file->level1Flags[5 * 128 + 5] >> 5, 0x1Fu);

    // Pruning the region erases the weakest material from the square's corners.
    file->rebuildRegionMaterials(9, 9, 12, 12);
    EXPECT_EQ(file->levelEntry(0, 10, 10).flags >> 5, 0x1Bu);
    EXPECT_EQ(file->alphaMaps[2][corners[0]], 0);
    EXPECT_EQ(file->alphaMaps[1][corners[3]], 51);
    // The neighbours share corners with it and lost material 2 there too.
    EXPECT_EQ(file->levelEntry(0, 9, 9).flags >> 5, 0x1Bu);

    // A region at the grid edge wraps: new alpha on vertex (255, 255) reaches square (0, 0)'s
    // neighbours across the edge, and the level-1 entry gains the bit.
    file->getAlphaMap(1)[255 * 256 + 255] = 77;
    file->rebuildRegionMaterials(0, 0, 1, 1);
    EXPECT_EQ(file->levelEntry(0, 255, 255).flags >> 5, 0x22u);
    EXPECT_EQ(file->levelEntry(1, 255, 255).flags >> 5, 0x22u);
}

TEST_F(TerrainFileTest, aHeightEditWithARegionRebuildUpdatesRangesAndBlockErrors)
{
    auto file = ReadTer(TerBytes().Build());
    ASSERT_NE(file, nullptr);
    file->setHeight(254, 1, 100.5f);
    EXPECT_EQ(file->getHeight(254, 1), 3216);
    file->rebuildRegionHeights(254, 1, 254, 1);
    EXPECT_EQ(file->levels[8][0].maxHeight, 3216);
    EXPECT_EQ(file->levelEntry(0, 253, 0).maxHeight, 3216);
    EXPECT_EQ(file->levelEntry(0, 254, 1).maxHeight, 3216);
    EXPECT_EQ(file->levelEntry(0, 252, 0).maxHeight, 0);
    EXPECT_EQ(file->levelEntry(4, 250, 2).maxHeight, 3216);
    // (254, 1) is the midpoint of (254, 0)-(254, 2) in block (63, 0).
    EXPECT_EQ(file->blocks[63].error0, 3216);
    // Splits and entry errors stay as they were until the levels are built again.
    EXPECT_EQ(file->levelEntry(0, 254, 1).error, 0);
    EXPECT_EQ(file->levels[8][0].error, 0);
    file->buildLevels();
    EXPECT_EQ(file->levels[8][0].maxHeight, 3216);
    EXPECT_GT(file->levels[8][0].error, 0);
}

TEST_F(TerrainFileTest, textureSeamsMeetAtTheEdgesAndTheCentreOfTheLargerMips)
{
    // 64 x 64 has seven levels; the last four (8 x 8 and below) are left alone.
    CGraphicImage image(64, 64, true, RGB);
    for (RHXu32 level = 0; level < image.getNumMipLevels(); ++level)
        for (RHXu32 y = 0; y < image.getHeight(level); ++y)
            for (RHXu32 x = 0; x < image.getWidth(level); ++x)
            {
                RHXu8* p = image.getAddress(x, y, level);
                p[0] = RHXu8(x * 4 + 1), p[1] = RHXu8(y * 4), p[2] = 9;
            }
    CTerrainFile::smoothTextureSeams(image);
    // Column seam of level 0 at row 10 (x 63 and 0: 253 and 1), the centre (31 and 32: 125, 129);
    // the rows were met after the columns.
    EXPECT_EQ(image.getAddress(63, 10)[0], 127);
    EXPECT_EQ(image.getAddress(0, 10)[0], 127);
    EXPECT_EQ(image.getAddress(31, 10)[0], 127);
    EXPECT_EQ(image.getAddress(32, 10)[0], 127);
    EXPECT_EQ(image.getAddress(5, 63)[1], image.getAddress(5, 0)[1]);
    EXPECT_EQ(image.getAddress(5, 0)[1], 126); // (252 + 0) / 2
    EXPECT_EQ(image.getAddress(5, 10)[0], 21); // untouched
    // Level 2 (16 x 16) is met; level 3 (8 x 8) is not.
    EXPECT_EQ(image.getAddress(15, 3, 2)[0], image.getAddress(0, 3, 2)[0]);
    EXPECT_EQ(image.getAddress(7, 3, 3)[0], 29);
    EXPECT_EQ(image.getAddress(0, 3, 3)[0], 1);
}
