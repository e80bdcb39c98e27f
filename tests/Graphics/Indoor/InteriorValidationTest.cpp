// The validation pass after reading: copies of the small level with one index or range pushed out
// of its table are each refused with the name of the check; the level itself is accepted.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "InteriorFixture.h"

using namespace InteriorTest;

namespace
{
struct Mutation
{
    const char* name;
    std::function<void(LevelSpec&)> apply;
    const char* message;
};

const std::vector<Mutation>& Mutations()
{
    static const std::vector<Mutation> table = {
        {"normal index", [](LevelSpec& s) { s.planes[2].first = 2; }, "plane normal index outside the normal table"},
        {"node plane", [](LevelSpec& s) { s.nodes[0].plane = 3; }, "BSP node plane reference"},
        {"node child", [](LevelSpec& s) { s.nodes[0].front = 2; }, "BSP child reference"},
        {"solid leaf child", [](LevelSpec& s) { s.nodes[0].back = 0xC001; }, "BSP child reference"},
        {"empty leaf zone", [](LevelSpec& s) { s.nodes[1].front = 0x8002; }, "BSP child reference"},
        {"cyclic tree", [](LevelSpec& s) { s.nodes[1].back = 0; }, "BSP tree has a cycle"},
        {"self loop", [](LevelSpec& s) { s.nodes[0].front = 0; }, "BSP tree has a cycle"},
        {"version 14 leaf past the table", [](LevelSpec& s) { s.nodes[1].back = 0xC000 | 5; }, "BSP child reference"},
        {"solid leaf range",
         [](LevelSpec& s) {
             s.solidLeaves[0] = {1, 2};
         },
         "solid leaf surface range"},
        {"solid leaf bare surface", [](LevelSpec& s) { s.solidLeafSurfaces[1] = 0x80000001u; },
         "solid leaf surface reference"},
        {"solid leaf surface", [](LevelSpec& s) { s.solidLeafSurfaces[0] = 3; }, "solid leaf surface reference"},
        {"winding point", [](LevelSpec& s) { s.windings[3] = 4; }, "winding point outside the point table"},
        {"winding range",
         [](LevelSpec& s) {
             s.windingRanges[0] = {1, 4};
         },
         "winding range"},
        {"bare surface windings", [](LevelSpec& s) { s.bares[0].windingCount = 5; }, "bare surface winding range"},
        {"bare surface plane", [](LevelSpec& s) { s.bares[0].plane = 3; }, "bare surface plane reference"},
        {"zone portals", [](LevelSpec& s) { s.zones[1].portalCount = 2; }, "zone portal range"},
        {"zone surfaces", [](LevelSpec& s) { s.zones[1].surfaceCount = 4; }, "zone surface range"},
        {"zone extra", [](LevelSpec& s) { s.zones[1].extraCount = 2; }, "zone extra range"},
        {"zone surface", [](LevelSpec& s) { s.zoneSurfaces[2] = 3; }, "zone surface outside the surface table"},
        {"zone portal", [](LevelSpec& s) { s.zonePortals[0] = 1; }, "zone portal outside the portal table"},
        {"portal windings", [](LevelSpec& s) { s.portals[0].windingCount = 2; }, "portal winding range"},
        {"portal zone", [](LevelSpec& s) { s.portals[0].front = 2; }, "portal zone outside the zone table"},
        {"portal plane", [](LevelSpec& s) { s.portals[0].plane = 3; }, "portal plane reference"},
        {"surface windings", [](LevelSpec& s) { s.surfaces[0].windingCount = 5; }, "surface winding range"},
        {"surface plane", [](LevelSpec& s) { s.surfaces[0].plane = 0x8003; }, "surface plane reference"},
        {"texgen index", [](LevelSpec& s) { s.surfaces[0].texGen = 1; }, "texGenIndex"},
        {"texture index", [](LevelSpec& s) { s.surfaces[0].texture = 2; }, "textureIndex"},
        {"normal lightmap", [](LevelSpec& s) { s.normalLightmaps[0] = 1; }, "normal lightmap index"},
        {"alarm lightmap", [](LevelSpec& s) { s.alarmLightmaps[2] = 1; }, "alarm lightmap index"},
        {"lightmap index count", [](LevelSpec& s) { s.normalLightmaps.pop_back(); }, "lightmap index count"},
        {"lightmap rectangle x", [](LevelSpec& s) { s.surfaces[1].lx = 5; }, "lightmap rectangle"},
        {"lightmap rectangle height", [](LevelSpec& s) { s.surfaces[1].lh = 9; }, "lightmap rectangle"},
        {"surface slots", [](LevelSpec& s) { s.surfaces[2].slotStart = 4; }, "surface light slot range"},
        {"light states", [](LevelSpec& s) { s.lights[0].stateCount = 2; }, "light state range"},
        {"state data", [](LevelSpec& s) { s.states[0].dataCount = 2; }, "light state data range"},
        {"state data surface", [](LevelSpec& s) { s.stateData[0].surface = 3; }, "light state data surface"},
        {"slot index", [](LevelSpec& s) { s.stateData[0].slot = 4; }, "slotIndex"},
        {"intensity map", [](LevelSpec& s) { s.stateData[0].intensityOffset = 1; }, "intensity"},
        {"hull points", [](LevelSpec& s) { s.hulls[0].pointCount = 5; }, "hull point range"},
        {"hull surfaces", [](LevelSpec& s) { s.hulls[0].surfaceCount = 2; }, "hull surface range"},
        {"hull planes", [](LevelSpec& s) { s.hulls[0].planeStart = 2; }, "hull plane start"},
        {"hull point", [](LevelSpec& s) { s.hullPoints[0] = 4; }, "hull point outside the point table"},
        {"hull plane", [](LevelSpec& s) { s.hullPlanes[0] = 3; }, "hull plane reference"},
        {"hull surface", [](LevelSpec& s) { s.hullSurfaces[0] = 0x80000001u; }, "hull surface reference"},
        {"feature offset", [](LevelSpec& s) { s.featureOffsets[3] = 4; }, "hull feature string"},
        {"feature length", [](LevelSpec& s) { s.featureStrings[0] = 4; }, "hull feature string"},
        {"polygon string offset", [](LevelSpec& s) { s.hulls[0].polyStringStart = 20; }, "hull polygon string"},
        {"polygon string points", [](LevelSpec& s) { s.hulls[0].polyPointStart = 1; }, "hull polygon string"},
        {"polygon string length", [](LevelSpec& s) { s.polyStrings.pop_back(); }, "hull polygon string"},
        {"polygon plane", [](LevelSpec& s) { s.polyPlanes[0] = 3; }, "polygon plane reference"},
        {"polygon point", [](LevelSpec& s) { s.polyPoints[0] = 4; }, "polygon point outside the point table"},
        {"grid cell",
         [](LevelSpec& s) {
             s.grid[255] = {1, 1};
         },
         "hull grid cell range"},
        {"grid hull", [](LevelSpec& s) { s.gridIndices[0] = 1; }, "hull grid index"},
    };
    return table;
}
} // namespace

TEST(InteriorValidation, theSmallLevelIsAccepted)
{
    ConsoleCapture console;
    Interior level;
    EXPECT_TRUE(ReadLevel(WriteLevel(SmallLevel()), level));
    EXPECT_TRUE(console.Lines().empty());
}

TEST(InteriorValidation, everyIndexOrRangePushedOutIsRefusedByName)
{
    for (const Mutation& m : Mutations())
    {
        LevelSpec spec = SmallLevel(14);
        m.apply(spec);
        ConsoleCapture console;
        Interior level;
        EXPECT_FALSE(ReadLevel(WriteLevel(spec), level)) << m.name;
        EXPECT_TRUE(console.Contains(m.message))
            << m.name << ": " << (console.Lines().empty() ? "" : console.Lines()[0]);
    }
}

TEST(InteriorValidation, leafReferencesOfVersion14AreLeaves)
{
    // Version 14 trees use the same leaf bits: the walk ends at them instead of indexing nodes.
    Interior level;
    ASSERT_TRUE(ReadLevel(WriteLevel(SmallLevel(14)), level));
    RHXi32 zone = 0;
    EXPECT_TRUE(level.subtreeSingleZone(0x8001, zone));
    EXPECT_EQ(zone, 1);
    EXPECT_TRUE(level.subtreeSingleZone(0xC000, zone));
    EXPECT_EQ(zone, -1);
    EXPECT_TRUE(level.subtreeSingleZone(1, zone));
    EXPECT_EQ(zone, 1);
    EXPECT_FALSE(level.subtreeSingleZone(0, zone));
}
