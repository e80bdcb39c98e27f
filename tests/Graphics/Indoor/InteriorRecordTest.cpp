// Detail-level records of versions 0 to 14 written by the test-side writer: what each version
// carries, the work after reading, writing back at version 14, and damaged records.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "InteriorFixture.h"

using namespace InteriorTest;

namespace
{
// What the small level reads to; kept fields that a version lacks read as 0 or false. `version`
// is the version of the first record (a level written back keeps what that record carried).
void ExpectSmallLevel(const Interior& level, std::uint32_t version)
{
    const bool v12 = version >= 12, second = version == 1 || version >= 12;
    EXPECT_EQ(level.levelWord, 0x11223344u);
    EXPECT_EQ(level.minPixels, 250u);
    EXPECT_EQ(level.boundingBox.max.x, 4.0f);
    EXPECT_EQ(level.boundingSphere.radius, 6.0f);
    EXPECT_TRUE(level.hasAlarmState);
    EXPECT_EQ(level.lightSlotCount, 4u);
    ASSERT_EQ(level.planes.Count(), 3u);
    EXPECT_EQ(level.planes[1].x, 1.0f);
    EXPECT_EQ(level.planes[1].d, -1.0f);
    EXPECT_EQ(level.planes[2].z, 1.0f);
    EXPECT_EQ(level.planes[2].d, -2.0f);
    EXPECT_EQ(level.points.Count(), 4u);
    EXPECT_EQ(level.pointBytes.Count(), 2u);
    ASSERT_EQ(level.texGenPlanes.Count(), 1u);
    EXPECT_EQ(level.texGenPlanes[0].t.y, 1.0f);
    ASSERT_EQ(level.bspNodes.Count(), 2u);
    EXPECT_EQ(level.bspNodes[0].backChild, 0xC000);
    // Node 1 has zone 1 on both sides; node 0 has solid below it as well.
    EXPECT_EQ(level.bspNodes[0].subtreeZone, 0);
    EXPECT_EQ(level.bspNodes[1].subtreeZone, 0x8001);
    ASSERT_NE(level.materialList, nullptr);
    ASSERT_EQ(level.materialList->size(), 2u);
    EXPECT_STREQ(level.materialList->getMaterialName(1), "floor");
    EXPECT_EQ(level.windings.Count(), 4u);
    EXPECT_EQ(level.wordQuads.Count(), v12 ? 1u : 0u);
    ASSERT_EQ(level.zones.Count(), 2u);
    EXPECT_EQ(level.zones[1].extraCount, v12 ? 1u : 0u);
    EXPECT_EQ(level.zones[1].zoneWord, 6);
    EXPECT_EQ(level.zoneExtraList.Count(), v12 ? 1u : 0u);
    // Zone 1's surfaces use planes 2, 2 flipped and 0: the list is ascending, each plane once.
    EXPECT_EQ(level.zones[0].planeListCount, 0);
    EXPECT_EQ(level.zones[1].planeListStart, 0u);
    ASSERT_EQ(level.zones[1].planeListCount, 2);
    ASSERT_EQ(level.zonePlanes.Count(), 2u);
    EXPECT_EQ(level.zonePlanes[0], 0);
    EXPECT_EQ(level.zonePlanes[1], 2);
    ASSERT_EQ(level.portals.Count(), 1u);
    EXPECT_EQ(level.portals[0].frontZone, 1);
    ASSERT_EQ(level.surfaces.Count(), 3u);
    EXPECT_EQ(level.surfaces[1].planeRef, 0x8002);
    EXPECT_EQ(level.surfaces[2].slotStart, 2u);
    EXPECT_EQ(level.surfaces[0].lightmapWidth, 4);
    EXPECT_EQ(level.surfaces[0].surfaceBool, second);
    ASSERT_EQ(level.lightmapTexGens.Count(), 3u);
    EXPECT_EQ(level.lightmapTexGens[2].s.x, 1.0f);
    EXPECT_EQ(level.lightmapTexGens[2].s.d, 0.25f);
    EXPECT_EQ(level.lightmapTexGens[2].t.y, 1.0f);
    EXPECT_EQ(level.lightmapTexGens[2].t.d, 0.5f);
    EXPECT_EQ(level.bareSurfaces.Count(), 1u);
    ASSERT_EQ(level.lightmaps.Count(), 1u);
    EXPECT_EQ(level.lightmaps[0]->getWidth(), 8u);
    EXPECT_EQ(level.lightmaps[0]->getBits()[0], 200);
    ASSERT_EQ(level.secondaryLightmaps.Count(), 1u);
    EXPECT_EQ(level.secondaryLightmaps[0], nullptr);
    EXPECT_TRUE(level.lightmapRetain[0]);
    EXPECT_EQ(level.solidLeafSurfaces.Count(), 2u);
    EXPECT_EQ(level.animatedLights.Count(), 2u);
    EXPECT_EQ(level.triggerableLightCount, 1u);
    EXPECT_EQ(level.lightStates.Count(), 1u);
    EXPECT_EQ(level.lightStates[0].blue, 30);
    EXPECT_EQ(level.lightStateData[0].slotIndex, 2);
    EXPECT_EQ(level.intensityBytes.Count(), 16u);
    EXPECT_EQ(level.lightNames.Count(), 5u);
    ASSERT_EQ(level.hulls.Count(), 1u);
    EXPECT_EQ(level.hulls[0].staticMeshHull, v12);
    EXPECT_EQ(level.hulls[0].maxX, 1.0f);
    EXPECT_EQ(level.polyStrings.Count(), 20u);
    EXPECT_EQ(level.hullGrid[0].count, 1u);
    EXPECT_EQ(level.hullGridIndices.Count(), 1u);
    EXPECT_EQ(level.hullGridWord, 9u);
    EXPECT_EQ(level.levelColor0.r, 1.0f);
    EXPECT_FLOAT_EQ(level.levelColor1.a, 0.2f);
    EXPECT_EQ(level.staticMeshes.Count(), 0u);
    EXPECT_EQ(level.auxPoints.Count(), version >= 11 ? 1u : 0u);
    EXPECT_EQ(level.auxTriples.Count(), version >= 11 ? 1u : 0u);
    EXPECT_EQ(level.auxIndices.Count(), version >= 11 ? 2u : 0u);
    EXPECT_EQ(level.trailerValue, 77u);
    ASSERT_EQ(level.surfaceZones.Count(), 3u);
    for (RHXi32 zone : level.surfaceZones)
        EXPECT_EQ(zone, 0);
}

bool Refused(const LevelLayout& layout, const char* message)
{
    ConsoleCapture console;
    Interior level;
    const bool read = ReadLevel(WriteLevel(layout), level);
    return !read && (message == nullptr || console.Contains(message));
}
} // namespace

class InteriorVersions : public ::testing::TestWithParam<std::uint32_t>
{
};

TEST_P(InteriorVersions, recordReadsToTheExpectedArraysAndWritesBackAtVersion14)
{
    const std::uint32_t version = GetParam();
    Interior first;
    ASSERT_TRUE(ReadLevel(WriteLevel(SmallLevel(version)), first));
    EXPECT_EQ(first.fileVersion, version);
    ExpectSmallLevel(first, version);

    const std::vector<std::uint8_t> written = WriteWithInterior(first);
    ASSERT_FALSE(written.empty());
    Interior second;
    ASSERT_TRUE(ReadLevel(written, second));
    EXPECT_EQ(second.fileVersion, 14u);
    ExpectSmallLevel(second, version);
    EXPECT_EQ(WriteWithInterior(second), written);
}

INSTANTIATE_TEST_SUITE_P(EveryVersionRule, InteriorVersions, ::testing::Values(0u, 1u, 9u, 10u, 11u, 12u, 14u));

TEST(InteriorRecord, writerSharesExactlyEqualNormals)
{
    Interior level;
    ASSERT_TRUE(ReadLevel(WriteLevel(SmallLevel()), level));
    // A fourth plane with a normal equal to plane 1's, and one that differs only by a sign of zero.
    level.planes.PushBack(CPlaneF{1, 0, 0, 5});
    level.planes.PushBack(CPlaneF{-0.0f, 0, 1, 6});
    const auto bytes = WriteWithInterior(level);
    // Fields 1 to 7 take 57 bytes; the normal count follows.
    ASSERT_GT(bytes.size(), 61u);
    std::uint32_t normals = 0;
    std::memcpy(&normals, bytes.data() + 57, 4);
    EXPECT_EQ(normals, 2u);
    Interior again;
    ASSERT_TRUE(ReadLevel(bytes, again));
    ASSERT_EQ(again.planes.Count(), 5u);
    EXPECT_EQ(again.planes[3].x, 1.0f);
    EXPECT_EQ(again.planes[3].d, 5.0f);
    EXPECT_EQ(again.planes[4].z, 1.0f);
}

TEST(InteriorRecord, versionsAbove14AreRefused)
{
    for (std::uint32_t version : {15u, 0xFFFFFFFFu})
    {
        std::vector<std::uint8_t> bytes = WriteLevel(SmallLevel(14));
        std::memcpy(bytes.data(), &version, 4);
        ConsoleCapture console;
        Interior level;
        EXPECT_FALSE(ReadLevel(bytes, level));
        EXPECT_TRUE(console.Contains("Interior::read: incompatible file version found."));
    }
}

TEST(InteriorRecord, checkWordsMustBeZero)
{
    LevelLayout v9 = SmallLevel(9);
    v9.zeroWord = 1;
    EXPECT_TRUE(Refused(v9, nullptr));
    LevelLayout v10 = SmallLevel(10);
    v10.zeroWords = 1;
    EXPECT_TRUE(Refused(v10, nullptr));
    LevelLayout trailer = SmallLevel(14);
    trailer.trailerZero = 1;
    EXPECT_TRUE(Refused(trailer, nullptr));
}

TEST(InteriorRecord, trailerFlagOtherThanOneEndsTheRecord)
{
    for (std::uint32_t flag : {0u, 2u})
    {
        LevelLayout layout = SmallLevel(14);
        layout.trailerFlag = flag;
        Interior level;
        ASSERT_TRUE(ReadLevel(WriteLevel(layout), level));
        EXPECT_EQ(level.trailerValue, 0u);
        // Written back without a trailer: the last word is the flag 0.
        const auto bytes = WriteWithInterior(level);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[bytes.size() - 4], 0);
    }
}

TEST(InteriorRecord, everyTruncationIsRefused)
{
    for (std::uint32_t version : {1u, 9u, 14u})
    {
        const std::vector<std::uint8_t> bytes = WriteLevel(SmallLevel(version));
        for (std::size_t length = 0; length < bytes.size(); ++length)
        {
            ConsoleCapture console;
            Interior level;
            EXPECT_FALSE(ReadLevel(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + length), level))
                << "version " << version << ", " << length << " bytes";
        }
    }
}

TEST(InteriorRecord, countsThatCannotFitAreRefusedBeforeSizing)
{
    // The point count is the word after the planes: 57 bytes, the normals and the planes.
    std::vector<std::uint8_t> bytes = WriteLevel(SmallLevel(14));
    const std::size_t at = 57 + 4 + 2 * 12 + 4 + 3 * 6;
    const std::uint32_t huge = 0x40000000u; // 12 GB of points
    std::memcpy(bytes.data() + at, &huge, 4);
    ConsoleCapture console;
    Interior level;
    EXPECT_FALSE(ReadLevel(bytes, level));
    EXPECT_TRUE(console.Contains("the point count 1073741824 does not fit"));
    EXPECT_EQ(level.points.Count(), 0u);
}

TEST(InteriorRecord, undecodableLightmapBecomesWhiteAndCoversItsSurfaces)
{
    LevelLayout layout = SmallLevel(14);
    layout.lightmapPNGs = {std::vector<std::uint8_t>(8, 0)}; // not a PNG signature
    layout.surfaces[1].lx = 2;
    layout.surfaces[1].ly = 3;
    layout.surfaces[1].lw = 5;
    layout.surfaces[1].lh = 6;
    layout.version = 11; // no second image
    ConsoleCapture console;
    Interior level;
    ASSERT_TRUE(ReadLevel(WriteLevel(layout), level)) << (console.Lines().empty() ? "" : console.Lines().back());
    ASSERT_EQ(level.lightmaps.Count(), 1u);
    EXPECT_EQ(level.lightmaps[0]->getWidth(), 7u);
    EXPECT_EQ(level.lightmaps[0]->getHeight(), 9u);
    EXPECT_EQ(level.lightmaps[0]->getBits()[0], 0xFF);
}

TEST(InteriorRecord, levelWithoutZonesLoadsWhenItsLeavesAreOutside)
{
    LevelLayout layout = SmallLevel(14);
    layout.zones.clear();
    layout.zoneSurfaces.clear();
    layout.zoneExtra.clear();
    layout.zonePortals.clear();
    layout.portals.clear();
    layout.nodes[1].front = layout.nodes[1].back = 0x8FFF;
    Interior level;
    ASSERT_TRUE(ReadLevel(WriteLevel(layout), level));
    EXPECT_EQ(level.zonePlanes.Count(), 0u);
    EXPECT_EQ(level.bspNodes[1].subtreeZone, 0x8FFF);
    for (RHXi32 zone : level.surfaceZones)
        EXPECT_EQ(zone, -1);
    // The same level with a leaf of zone 0 names a zone that does not exist.
    layout.nodes[1].front = 0x8000;
    EXPECT_TRUE(Refused(layout, "BSP child reference"));
}

TEST(InteriorRecord, levelWithoutNodesGetsNoMarks)
{
    LevelLayout layout = SmallLevel(14);
    layout.nodes.clear();
    Interior level;
    ASSERT_TRUE(ReadLevel(WriteLevel(layout), level));
    EXPECT_EQ(level.bspNodes.Count(), 0u);
}

TEST(InteriorRecord, recordsTheReaderCannotFollowFailTheLoadWithTheirName)
{
    LevelLayout subObject = SmallLevel(14);
    Bytes badKey;
    badKey.u32(2);
    subObject.subObjectRecords = {badKey.data};
    EXPECT_TRUE(Refused(subObject, "Bad key in subObject stream!"));
    EXPECT_TRUE(Refused(subObject, "unable to read sub-object 0"));
    LevelLayout mesh = SmallLevel(10);
    Bytes tooMany;
    tooMany.u32(1000000); // primitives of 73 bytes each: far beyond the bytes left
    mesh.staticMeshRecords = {tooMany.data};
    EXPECT_TRUE(Refused(mesh, "unable to read static mesh 0"));
    LevelLayout axis = SmallLevel(14);
    axis.surfaces[2].lmapEncoding = 0xE000;
    EXPECT_TRUE(Refused(axis, "Invalid st coord encoding in Interior::readLMapTG"));
}

TEST(InteriorRecord, surfaceZonesKeepTheLastZoneThatListsASurface)
{
    Interior level;
    level.surfaces.Resize(3);
    level.zoneSurfaces.Resize(3);
    level.zoneSurfaces[0] = 1;
    level.zoneSurfaces[1] = 1;
    level.zoneSurfaces[2] = 2;
    level.zones.Resize(3);
    level.zones[0] = Interior::Zone{};
    level.zones[0].surfaceCount = 1; // surface 1 in the outside zone
    level.zones[1] = Interior::Zone{};
    level.zones[2] = Interior::Zone{};
    level.zones[2].surfaceStart = 1;
    level.zones[2].surfaceCount = 2; // surfaces 1 and 2 in zone 2
    level.buildSurfaceZones();
    ASSERT_EQ(level.surfaceZones.Count(), 3u);
    EXPECT_EQ(level.surfaceZones[0], -1);
    EXPECT_EQ(level.surfaceZones[1], 1);
    EXPECT_EQ(level.surfaceZones[2], 1);
}
