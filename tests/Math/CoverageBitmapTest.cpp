#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Math/CoverageBitmap.h"

namespace
{
// A bitmap with guard words before and after it, so writes outside it are caught.
class Bitmap
{
  public:
    static constexpr RHXu32 kGuard = 0xA5A5A5A5u;
    static constexpr int kGuardWords = 8;

    Bitmap(int width, int height) : m_width(width), m_height(height), m_words(kGuardWords * 2 + width / 32 * height, 0)
    {
        for (int i = 0; i < kGuardWords; ++i)
        {
            m_words[i] = kGuard;
            m_words[m_words.size() - 1 - i] = kGuard;
        }
    }
    RHXu32* Bits() { return m_words.data() + kGuardWords; }
    const RHXu32* Bits() const { return m_words.data() + kGuardWords; }
    bool Pixel(int x, int y) const { return (Bits()[y * (m_width / 32) + x / 32] >> (x % 32)) & 1u; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool GuardsIntact() const
    {
        for (int i = 0; i < kGuardWords; ++i)
            if (m_words[i] != kGuard || m_words[m_words.size() - 1 - i] != kGuard)
                return false;
        return true;
    }
    // Rows as text, '#' for a set pixel, for readable comparisons of small areas.
    std::string Rows(int columns, int rows) const
    {
        std::string s;
        for (int y = 0; y < rows; ++y)
        {
            for (int x = 0; x < columns; ++x)
                s += Pixel(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    int Count() const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += Pixel(x, y);
        return n;
    }

  private:
    int m_width, m_height;
    std::vector<RHXu32> m_words;
};

struct PrimitiveRecord
{
    RHXu16 first, count;
    RHXu32 extra; // records carry more data; the rasteriser steps over it with the stride
};

bool Draw(Bitmap& b, CPoint2I p0, CPoint2I p1, CPoint2I p2)
{
    return RasterizeTriangle(p0, p1, p2, b.Width(), b.Height(), b.Bits());
}
} // namespace

TEST(CoverageBitmap, triangleFillsRowsBetweenItsEdgesInclusive)
{
    Bitmap b(32, 8);
    // Winding with (a.y - b.y)(c.x - b.x) >= (c.y - b.y)(a.x - b.x).
    ASSERT_TRUE(Draw(b, {0, 0}, {4, 4}, {0, 4}));
    EXPECT_EQ(b.Rows(6, 6), "#.....\n"
                            "##....\n"
                            "###...\n"
                            "####..\n"
                            "#####.\n"
                            "......\n");
    EXPECT_TRUE(b.GuardsIntact());
}

TEST(CoverageBitmap, facingAwayIsSkippedAndZeroAreaIsDrawn)
{
    Bitmap b(32, 8);
    EXPECT_FALSE(Draw(b, {0, 0}, {0, 4}, {4, 4}));
    EXPECT_EQ(b.Count(), 0);
    // Distinct collinear vertices: the test holds with equality, so the line is drawn.
    EXPECT_TRUE(Draw(b, {1, 1}, {3, 3}, {5, 5}));
    EXPECT_EQ(b.Rows(7, 7), ".......\n"
                            ".#.....\n"
                            "..#....\n"
                            "...#...\n"
                            "....#..\n"
                            ".....#.\n"
                            ".......\n");
}

TEST(CoverageBitmap, spansCrossWordBoundaries)
{
    Bitmap b(128, 4);
    // A flat-topped band from x = 5 to x = 100 on rows 1 and 2.
    ASSERT_TRUE(Draw(b, {5, 1}, {100, 2}, {5, 2}));
    ASSERT_TRUE(Draw(b, {5, 1}, {100, 1}, {100, 2}));
    const RHXu32* row1 = b.Bits() + 4;
    EXPECT_EQ(row1[0], 0xFFFFFFE0u); // bits 5 to 31
    EXPECT_EQ(row1[1], 0xFFFFFFFFu);
    EXPECT_EQ(row1[2], 0xFFFFFFFFu);
    EXPECT_EQ(row1[3], 0x1Fu); // bits 0 to 4 (x = 96 to 100)
    for (int w = 0; w < 4; ++w)
    {
        EXPECT_EQ(b.Bits()[w], 0u);
        EXPECT_EQ(b.Bits()[12 + w], 0u);
    }
    // A span inside one word takes the AND of both masks.
    Bitmap small(32, 1);
    ASSERT_TRUE(Draw(small, {3, 0}, {3, 0}, {9, 0}));
    EXPECT_EQ(small.Bits()[0], 0x3F8u); // bits 3 to 9
}

TEST(CoverageBitmap, clipsToTheBitmap)
{
    Bitmap b(32, 4);
    // Far larger than the bitmap on every side: fills it exactly, writes nothing outside.
    ASSERT_TRUE(Draw(b, {-1000, -1000}, {6000, 5000}, {-1000, 5000}));
    ASSERT_TRUE(Draw(b, {-1000, -1000}, {6000, -1000}, {6000, 5000}));
    EXPECT_EQ(b.Count(), 32 * 4);
    EXPECT_TRUE(b.GuardsIntact());

    // Coordinates near the integer limits do not overflow.
    Bitmap c(64, 4);
    ASSERT_TRUE(Draw(c, {-2000000000, -2000000000}, {2000000000, 2000000000}, {-2000000000, 2000000000}));
    EXPECT_TRUE(c.GuardsIntact());
    EXPECT_GT(c.Count(), 0);
}

TEST(CoverageBitmap, randomTrianglesNeverWriteOutside)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-80, 150);
    Bitmap b(64, 48);
    for (int i = 0; i < 3000; ++i)
    {
        const CPoint2I p0{coord(rng), coord(rng)}, p1{coord(rng), coord(rng)}, p2{coord(rng), coord(rng)};
        Draw(b, p0, p1, p2);
    }
    EXPECT_TRUE(b.GuardsIntact());
}

TEST(CoverageBitmap, stripsKeepTheirWindingAndSkipRepeatedIndices)
{
    // A quad as a strip: 0 (0,0), 1 (7,0), 2 (0,7), 3 (7,7); triangles (0,1,2) and (2,1,3).
    const CPoint2I vertices[] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}, {20, 0}};
    const RHXu16 indices[] = {0, 1, 2, 3, /* degenerate join */ 3, 4, 4, 2, 2};
    const PrimitiveRecord quad[] = {{0, 4, 0}};
    Bitmap b(32, 8);
    RasterizeTriangleStrips(quad, 1, sizeof(PrimitiveRecord), indices, 9, vertices, 5, 32, 8, b.Bits());
    EXPECT_EQ(b.Count(), 64); // the whole 8x8 square, both triangles facing
    EXPECT_EQ(b.Rows(9, 1), "########.\n");

    // Runs that repeat an index draw nothing; runs past the index list or naming a vertex past the
    // vertex count are skipped.
    const PrimitiveRecord bad[] = {{4, 5, 0}, {7, 5, 0}, {0, 4, 0}};
    Bitmap c(32, 8);
    RasterizeTriangleStrips(bad, 3, sizeof(PrimitiveRecord), indices, 9, vertices, 3, 32, 8, c.Bits());
    // Only the first triangle (0, 1, 2) of the last run has all its vertices below the count.
    EXPECT_EQ(c.Count(), 36);
    EXPECT_TRUE(c.GuardsIntact());
}

TEST(CoverageBitmap, listsDrawEveryFacingTriangle)
{
    const CPoint2I vertices[] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
    // (0, 1, 2) faces; (0, 2, 1) faces away; (2, 1, 3) faces.
    const RHXu16 indices[] = {0, 1, 2, 0, 2, 1, 2, 1, 3};
    const PrimitiveRecord runs[] = {{0, 6, 0}, {6, 3, 0}};
    Bitmap b(32, 8);
    RasterizeTriangleLists(runs, 2, sizeof(PrimitiveRecord), indices, 9, vertices, 4, 32, 8, b.Bits());
    EXPECT_EQ(b.Count(), 64);

    Bitmap onlyFirst(32, 8);
    RasterizeTriangleLists(runs, 1, sizeof(PrimitiveRecord), indices, 9, vertices, 4, 32, 8, onlyFirst.Bits());
    EXPECT_EQ(onlyFirst.Count(), 36); // rows of 8, 7, ... 1 pixels
}

TEST(CoverageBitmap, expandGivesOneByteAPixel)
{
    Bitmap b(32, 2);
    b.Bits()[0] = 0x80000005u; // pixels 0, 2 and 31 of row 0
    b.Bits()[1] = 0x00000010u; // pixel 4 of row 1
    std::vector<RHXu8> out(64, 0xEE);
    ExpandCoverageBitmap(b.Bits(), out.data(), 32, 2);
    for (int i = 0; i < 64; ++i)
    {
        const bool set = i == 0 || i == 2 || i == 31 || i == 32 + 4;
        EXPECT_EQ(out[i], set ? 63 : 0) << i;
    }
}

TEST(CoverageBitmap, softenWeighsTheNeighbours)
{
    Bitmap b(32, 5);
    b.Bits()[2] = 1u << 10; // pixel (10, 2)
    std::vector<RHXu8> out(32 * 5, 0xEE);
    SoftenCoverageBitmap(b.Bits(), out.data(), 32, 5);
    const auto at = [&](int x, int y) { return int(out[y * 32 + x]); };
    EXPECT_EQ(at(10, 2), 12);
    EXPECT_EQ(at(9, 2), 8);
    EXPECT_EQ(at(11, 2), 8);
    EXPECT_EQ(at(10, 1), 8);
    EXPECT_EQ(at(10, 3), 8);
    EXPECT_EQ(at(9, 1), 4);
    EXPECT_EQ(at(11, 3), 4);
    EXPECT_EQ(at(12, 2), 0);
    EXPECT_EQ(at(10, 0), 0);

    // A full bitmap: 60 inside, border rows 0. The first computed pixel's upper-left neighbour
    // would be the bit before the bitmap and the last one's lower-right the bit after it: those
    // count as clear.
    Bitmap full(32, 4);
    for (int w = 0; w < 4; ++w)
        full.Bits()[w] = 0xFFFFFFFFu;
    SoftenCoverageBitmap(full.Bits(), out.data(), 32, 4);
    for (int x = 0; x < 32; ++x)
    {
        EXPECT_EQ(at(x, 0), 0);
        EXPECT_EQ(at(x, 1), x == 0 ? 56 : 60);
        EXPECT_EQ(at(x, 2), x == 31 ? 56 : 60);
        EXPECT_EQ(at(x, 3), 0);
    }
}

TEST(CoverageBitmap, softenTakesRowEndNeighboursFromTheAdjacentBits)
{
    // Only the last pixel of row 1 is set: in memory it sits just before pixel 0 of row 2, so it is
    // pixel 0's left neighbour (and the upper-left neighbour of pixel 0 of row 3).
    Bitmap b(32, 5);
    b.Bits()[1] = 0x80000000u;
    std::vector<RHXu8> out(32 * 5, 0xEE);
    SoftenCoverageBitmap(b.Bits(), out.data(), 32, 5);
    EXPECT_EQ(out[2 * 32 + 0], 8);
    EXPECT_EQ(out[3 * 32 + 0], 4);
    EXPECT_EQ(out[1 * 32 + 31], 12);
    EXPECT_EQ(out[1 * 32 + 0], 4); // row 1's first pixel sees it as its lower-left neighbour
    // The first bit of the bitmap has nothing before it: reading stops at the bitmap's edge.
    Bitmap edge(32, 3);
    edge.Bits()[0] = 1u; // pixel (0, 0)
    SoftenCoverageBitmap(edge.Bits(), out.data(), 32, 3);
    EXPECT_EQ(out[32 + 0], 8);
    EXPECT_EQ(out[32 + 1], 4);
}
