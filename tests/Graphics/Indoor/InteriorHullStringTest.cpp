// Surface outlines, the decoding of hull feature and polygon strings from hand-made bytes, and the
// polygon strings the builder writes for hulls.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Graphics/Indoor/HullStrings.h"
#include "Graphics/Indoor/IndoorManager.h"

TEST(InteriorHullStrings, surfaceOutlineFollowsTheFanOrderAndTheMask)
{
    const struct
    {
        RHXu8 windingCount;
        RHXu32 fanMask;
        std::vector<RHXu32> outline; // strip positions
    } cases[] = {
        {4, 0xF, {0, 1, 3, 2}},
        {6, 0x3F, {0, 1, 3, 5, 4, 2}},
        {5, 0x1F, {0, 1, 3, 4, 2}},
        {6, 0x2D, {0, 3, 5, 2}}, // order positions 1 and 4 dropped
        {3, 0x7, {0, 1, 2}},
        {0, 0xFFFFFFFF, {}},
    };
    for (const auto& c : cases)
    {
        Interior level;
        for (RHXu32 i = 0; i < 64; ++i)
            level.windings.PushBack(100 + i);
        Interior::Surface s{};
        s.windingStart = 2;
        s.windingCount = c.windingCount;
        s.fanMask = c.fanMask;
        level.surfaces.PushBack(s);
        RHXu32 out[Interior::kMaxOutlinePoints], count = 99;
        level.getSurfaceOutline(0, out, count);
        std::vector<RHXu32> positions;
        for (RHXu32 i = 0; i < count; ++i)
            positions.push_back(out[i] - 102);
        EXPECT_EQ(positions, c.outline) << int(c.windingCount) << " " << c.fanMask;
    }
}

TEST(InteriorHullStrings, anOutlineOfMoreThan32StripPointsKeepsTheFirst32)
{
    Interior level;
    for (RHXu32 i = 0; i < 200; ++i)
        level.windings.PushBack(i);
    Interior::Surface s{};
    s.windingCount = 200;
    s.fanMask = 0xFFFFFFFF;
    level.surfaces.PushBack(s);
    RHXu32 out[Interior::kMaxOutlinePoints + 8];
    for (RHXu32& v : out)
        v = 0xDEAD;
    RHXu32 count = 0;
    level.getSurfaceOutline(0, out, count);
    ASSERT_EQ(count, 32u);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 1u);
    EXPECT_EQ(out[31], 61u); // the 31st odd position
    EXPECT_EQ(out[32], 0xDEADu);
}

TEST(InteriorHullStrings, featureStringDecodesItsVerticesEdgesAndFaces)
{
    // 3 vertices (hull points 7, 2, 9); 2 edges (0-1, 1-2); 2 faces: a triangle on plane 4 and a
    // two-point face on plane 1.
    const std::vector<RHXu8> bytes = {3, 7, 2, 9, 2, 0, 1, 1, 2, 2, 3, 4, 0, 1, 2, 2, 1, 2, 0};
    CHullFeatureString s;
    ASSERT_TRUE(s.decode(bytes.data(), RHXu32(bytes.size())));
    ASSERT_EQ(s.vertexCount, 3u);
    EXPECT_EQ(s.vertices[2], 9);
    ASSERT_EQ(s.edgeCount, 2u);
    EXPECT_EQ(s.edges[2], 1);
    EXPECT_EQ(s.edges[3], 2);
    ASSERT_EQ(s.faceCount, 2u);
    CHullFeatureString::Face face{};
    ASSERT_TRUE(s.face(1, face));
    EXPECT_EQ(face.pointCount, 2u);
    EXPECT_EQ(face.plane, 1);
    EXPECT_EQ(face.vertices[0], 2);
    ASSERT_TRUE(s.face(0, face));
    EXPECT_EQ(face.plane, 4);
    EXPECT_FALSE(s.face(2, face));

    // Every cut of the string and a vertex number past V are refused.
    for (RHXu32 size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(s.decode(bytes.data(), size)) << size;
    std::vector<RHXu8> bad = bytes;
    bad[13] = 3;
    EXPECT_FALSE(s.decode(bad.data(), RHXu32(bad.size())));
    bad = bytes;
    bad[6] = 5;
    EXPECT_FALSE(s.decode(bad.data(), RHXu32(bad.size())));
}

TEST(InteriorHullStrings, polygonStringDecodesBigEndianCountsAndNumbers)
{
    // 2 planes (masks 1, 2); 258 points (0x0102, high byte first), masks all 1 but the last 3;
    // 2 polygons: 3 points, mask 1, plane 0, points 0, 1, 0x0101; 1 point, mask 2, plane 1, 257.
    std::vector<RHXu8> bytes = {2, 1, 2, 0x01, 0x02};
    for (int i = 0; i < 258; ++i)
        bytes.push_back(i == 257 ? 3 : 1);
    for (RHXu8 b : {2, 3, 1, 0, 0, 0, 0, 1, 1, 1, 1, 2, 1, 1, 1})
        bytes.push_back(b);
    CHullPolygonString s;
    ASSERT_TRUE(s.decode(bytes.data(), RHXu32(bytes.size())));
    EXPECT_EQ(s.size(), bytes.size()); // P + N + 4 + (3 + 2C) per polygon
    EXPECT_EQ(s.planeCount, 2u);
    EXPECT_EQ(s.planeMasks[1], 2);
    EXPECT_EQ(s.pointCount, 258u);
    EXPECT_EQ(s.pointMasks[257], 3);
    ASSERT_EQ(s.polygonCount, 2u);
    RHXu32 offset = 0;
    CHullPolygonString::Polygon p{};
    s.polygon(offset, p);
    EXPECT_EQ(p.pointCount, 3u);
    EXPECT_EQ(p.mask, 1);
    EXPECT_EQ(p.plane, 0);
    EXPECT_EQ(p.point(2), 0x0101u);
    s.polygon(offset, p);
    EXPECT_EQ(p.pointCount, 1u);
    EXPECT_EQ(p.plane, 1);
    EXPECT_EQ(p.point(0), 257u);

    for (RHXu32 size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(s.decode(bytes.data(), size)) << size;
    std::vector<RHXu8> bad = bytes;
    bad[bytes.size() - 1] = 0x02; // point 258 of 258
    EXPECT_FALSE(s.decode(bad.data(), RHXu32(bad.size())));
    bad = bytes;
    bad[bytes.size() - 3] = 2; // plane 2 of 2
    EXPECT_FALSE(s.decode(bad.data(), RHXu32(bad.size())));
}

namespace
{
// A hull of nine triangles (bare surfaces), triangle i on plane i: +x, -x (the flipped twin of
// +x), +y, -y, +z, -z, then three diagonal planes. Triangle i uses points i, i + 1 and 20 (shared
// by all).
void BuildNinePlaneHull(Interior& level)
{
    const CPlaneF planes[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.6f, 0.8f, 0, 0}, {0, 0.6f, 0.8f, 0},
                              {0.8f, 0, 0.6f, 0}};
    for (const CPlaneF& p : planes)
        level.planes.PushBack(p);
    const RHXu16 refs[9] = {0, 0x8000, 1, 0x8001, 2, 0x8002, 3, 4, 5};
    for (RHXu32 i = 0; i < 30; ++i)
        level.points.PushBack({RHXf32(i), 0, 0});
    Interior::Hull hull{};
    hull.surfaceStart = 0;
    hull.surfaceCount = 9;
    for (RHXu32 i = 0; i < 9; ++i)
    {
        Interior::BareSurface bare{};
        bare.windingStart = level.windings.Count();
        bare.windingCount = 3;
        bare.planeRef = refs[i];
        for (RHXu32 p : {i, i + 1, 20u})
            level.windings.PushBack(p);
        level.bareSurfaces.PushBack(bare);
        level.hullSurfaces.PushBack(Interior::kBareSurfaceBit | i);
    }
    level.hulls.PushBack(hull);
}
} // namespace

TEST(InteriorHullStrings, builderWritesStringsThatDecodeToTheHullsSurfaces)
{
    Interior level;
    BuildNinePlaneHull(level);
    // A second hull: one textured quad on plane +z, outline strip order 0, 1, 3, 2.
    Interior::Surface quad{};
    quad.windingStart = level.windings.Count();
    quad.windingCount = 4;
    quad.fanMask = 0xF;
    quad.planeRef = 2;
    for (RHXu32 p : {21u, 22u, 23u, 24u})
        level.windings.PushBack(p);
    level.surfaces.PushBack(quad);
    level.hullSurfaces.PushBack(0);
    Interior::Hull second{};
    second.surfaceStart = 9;
    second.surfaceCount = 1;
    level.hulls.PushBack(second);

    const char* failure = nullptr;
    ASSERT_TRUE(level.buildHullPolygonStrings(failure)) << failure;

    const Interior::Hull& hull = level.hulls[0];
    CHullPolygonString s;
    ASSERT_TRUE(s.decode(level.polyStrings.Data() + hull.polyStringStart, level.polyStrings.Count() - hull.polyStringStart));
    // Nine planes (a plane and its flipped twin are two) in eight groups: +x and -x are the least
    // alike pair, so they share group 0 and the others move down.
    ASSERT_EQ(s.planeCount, 9u);
    const RHXu8 planeMasks[9] = {1, 1, 2, 4, 8, 16, 32, 64, 128};
    for (RHXu32 i = 0; i < 9; ++i)
    {
        EXPECT_EQ(s.planeMasks[i], planeMasks[i]) << i;
        EXPECT_EQ(level.polyPlanes[hull.polyPlaneStart + i], level.bareSurfaces[i].planeRef);
    }
    // Points 0 to 9 and the shared 20, in order of first appearance.
    ASSERT_EQ(s.pointCount, 11u);
    EXPECT_EQ(level.polyPoints[hull.polyPointStart + 2], 20u);
    EXPECT_EQ(level.polyPoints[hull.polyPointStart + 3], 2u);
    EXPECT_EQ(s.pointMasks[2], 0xFF); // point 20, used by every group
    EXPECT_EQ(s.pointMasks[0], 1);    // point 0: triangle 0 only
    EXPECT_EQ(s.pointMasks[3], 1 | 2); // point 2: triangles 1 (group 0) and 2 (group 1)
    ASSERT_EQ(s.polygonCount, 9u);
    RHXu32 offset = 0;
    for (RHXu32 i = 0; i < 9; ++i)
    {
        CHullPolygonString::Polygon p{};
        s.polygon(offset, p);
        ASSERT_EQ(p.pointCount, 3u);
        EXPECT_EQ(p.plane, i);
        EXPECT_EQ(p.mask, planeMasks[i]);
        for (RHXu32 k = 0; k < 3; ++k)
            EXPECT_EQ(level.polyPoints[hull.polyPointStart + p.point(k)], level.windings[level.bareSurfaces[i].windingStart + k]);
    }

    const Interior::Hull& other = level.hulls[1];
    ASSERT_TRUE(s.decode(level.polyStrings.Data() + other.polyStringStart, level.polyStrings.Count() - other.polyStringStart));
    EXPECT_EQ(s.size(), level.polyStrings.Count() - other.polyStringStart);
    ASSERT_EQ(s.planeCount, 1u);
    EXPECT_EQ(s.planeMasks[0], 1);
    CHullPolygonString::Polygon p{};
    offset = 0;
    s.polygon(offset, p);
    ASSERT_EQ(p.pointCount, 4u);
    const RHXu32 outline[4] = {21, 22, 24, 23};
    for (RHXu32 k = 0; k < 4; ++k)
        EXPECT_EQ(level.polyPoints[other.polyPointStart + p.point(k)], outline[k]);
}

TEST(InteriorHullStrings, builderRefusesAHullWithMoreSurfacesThanTheStringHolds)
{
    Interior level;
    level.planes.PushBack({0, 0, 1, 0});
    level.points.PushBack({0, 0, 0});
    Interior::BareSurface bare{};
    bare.windingCount = 1;
    level.windings.PushBack(0);
    level.bareSurfaces.PushBack(bare);
    Interior::Hull hull{};
    hull.surfaceCount = 256;
    for (RHXu32 i = 0; i < 256; ++i)
        level.hullSurfaces.PushBack(Interior::kBareSurfaceBit);
    level.hulls.PushBack(hull);
    const char* failure = nullptr;
    EXPECT_FALSE(level.buildHullPolygonStrings(failure));
    EXPECT_STREQ(failure, "Error, > 256 surfaces on an interior hull");
    level.hulls[0].surfaceCount = 255;
    EXPECT_TRUE(level.buildHullPolygonStrings(failure));
}
