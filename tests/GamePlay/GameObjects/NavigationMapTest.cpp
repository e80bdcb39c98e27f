// The navigation map: the ".afp" reader and its refusals, the way point searches with their
// line-of-sight rays and cost limit, the expansion of stored routes, and the route handed out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "NavMapWriter.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;

// A world whose rays hit when they end at one of the blocked x values; it keeps every ray's end.
class StubWorld : public CObjectDB
{
  public:
    bool CastRay(const CPoint3F&, const CPoint3F& end, RHXu32 mask, CRayInfo*) override
    {
        ends.push_back(end);
        masks.push_back(mask);
        for (RHXf32 x : blocked)
            if (end.x == x)
                return true;
        return false;
    }
    std::vector<RHXf32> blocked;
    std::vector<CPoint3F> ends;
    std::vector<RHXu32> masks;
};

// Way points (x, 0, 0) for the given x values, linked in order at a cost of 1 per link.
NavWriter::Graph Line(const std::vector<float>& xs)
{
    NavWriter::Graph graph;
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        graph.points.push_back({"p" + std::to_string(i), xs[i], 0, 0, 0});
        if (i > 0)
            graph.links.push_back({i - 1, i, 1.0f});
    }
    return graph;
}

Bytes File(const NavWriter::Graph& graph)
{
    return NavWriter::Write(graph.points, NavWriter::ComputeTables(graph));
}

class NavigationMapTest : public ::testing::Test
{
  protected:
    void SetUp() override { m_map.SetContainer(&m_world); }

    bool LoadBytes(Bytes bytes)
    {
        m_bytes = std::move(bytes);
        CMemoryStream stream(static_cast<RHXu32>(m_bytes.size()), m_bytes.data(), true, false);
        return m_map.LoadFromStream(stream, "Data/Scene/MAPTest.afp");
    }
    std::vector<std::string> Route() const
    {
        std::vector<std::string> out;
        for (const CPoint3F& p : m_map.GetRoute())
        {
            char text[64];
            std::snprintf(text, sizeof text, "%g %g %g", p.x, p.y, p.z);
            out.emplace_back(text);
        }
        return out;
    }

    StubWorld m_world;
    CNavigationMap m_map;
    Bytes m_bytes;
};

TEST_F(NavigationMapTest, theWriterLaysOutPointsThenViaThenCostTables)
{
    NavWriter::Graph graph;
    std::string error;
    ASSERT_TRUE(NavWriter::Parse("point a 1 0 0 # first\npoint b 0 2 0 1\nlink a b 3\n", graph, error)) << error;
    const Bytes expected = {2, 0, 0, 0,                                         // N
                            0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // a: 1 0 0, flag 0
                            0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 1,           // b: 0 2 0, flag 1
                            0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,     // via: direct
                            0, 0, 0, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0, 0}; // cost
    EXPECT_EQ(File(graph), expected);
    ASSERT_TRUE(LoadBytes(expected));
    ASSERT_EQ(m_map.GetPointCount(), 2u);
    EXPECT_EQ(m_map.GetPoint(1).y, 2.0f);
    EXPECT_EQ(m_map.GetPoint(1).flag, 1);
    NavWriter::Graph fresh;
    EXPECT_FALSE(NavWriter::Parse("link a b\n", fresh, error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST_F(NavigationMapTest, aRouteToAPointExpandsTheStoredChainInWalkingOrder)
{
    ASSERT_TRUE(LoadBytes(File(Line({0, 30, 60, 90, 120, 150}))));
    // The chain 0..5 is stored as one via entry whose stretches expand again.
    ASSERT_TRUE(m_map.FindRouteToPoint(-5, 0, 0, 150, 2));
    const std::vector<std::string> expected = {"-5 0 1", "0 0 0", "30 0 0", "60 0 0", "90 0 0", "120 0 0", "150 0 0"};
    EXPECT_EQ(Route(), expected);
    for (const CPoint3F& ray : m_world.ends)
        EXPECT_EQ(ray.z, 1.0f);
    EXPECT_EQ(m_world.masks.at(0), 12u);
    // Handed out one by one, the raised start first; then the route is gone.
    CPoint3F p;
    for (const std::string& want : expected)
    {
        ASSERT_TRUE(m_map.PopWaypoint(p));
        char text[64];
        std::snprintf(text, sizeof text, "%g %g %g", p.x, p.y, p.z);
        EXPECT_EQ(want, text);
    }
    EXPECT_FALSE(m_map.PopWaypoint(p));
    EXPECT_TRUE(m_map.GetRoute().empty());
    EXPECT_FALSE(m_map.PopWaypoint(p));

    // With a height, the raised goal ends the route.
    ASSERT_TRUE(m_map.FindRouteToTarget(-5, 0, 0, 150, 0, 3));
    EXPECT_EQ(Route().size(), 8u);
    EXPECT_EQ(Route().back(), "150 0 4");
    m_map.ClearRoute();
    EXPECT_FALSE(m_map.PopWaypoint(p));
    // Start and goal nearest the same way point: that one alone.
    ASSERT_TRUE(m_map.FindRouteToTarget(1, 0, 0, 2, 0, 0));
    EXPECT_EQ(Route(), (std::vector<std::string>{"1 0 1", "0 0 0", "2 0 1"}));
}

TEST_F(NavigationMapTest, nineCandidatesAreCutToEightThenRaysKeepThreeVisible)
{
    ASSERT_TRUE(LoadBytes(File(Line({1, 2, 3, 4, 5, 6, 7, 8, 9}))));
    m_world.blocked = {1};
    ASSERT_TRUE(m_map.FindRouteToPoint(0, 0, 0, 8, 0));
    // Point 1 is hidden, 2, 3 and 4 are kept; the rest (and the ninth, never) are not cast to.
    std::vector<RHXf32> rays;
    for (const CPoint3F& end : m_world.ends)
        rays.push_back(end.x);
    EXPECT_EQ(rays, (std::vector<RHXf32>{1, 2, 3, 4}));
    // Equal costs: the first start candidate (point 2) wins.
    EXPECT_EQ(Route().at(1), "2 0 0");
    EXPECT_EQ(Route().back(), "8 0 0");
    // Every way point hidden: no route.
    m_world.blocked = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(m_map.FindRouteToPoint(0, 0, 0, 8, 0));
    EXPECT_TRUE(m_map.GetRoute().empty());
}

TEST_F(NavigationMapTest, aBestCostOfTenThousandIsAcceptedAndAboveIsRefused)
{
    struct Case
    {
        float cost;
        bool found;
    };
    for (const Case& c : {Case{10000.0f, true}, Case{10000.5f, false}})
    {
        NavWriter::Graph graph = Line({0, 150});
        NavWriter::Tables tables = NavWriter::ComputeTables(graph);
        tables.cost[1] = tables.cost[2] = c.cost;
        ASSERT_TRUE(LoadBytes(NavWriter::Write(graph.points, tables)));
        EXPECT_EQ(m_map.FindRouteToPoint(0, 0, 0, 150, 0), c.found) << c.cost;
        EXPECT_EQ(m_map.FindRouteToTarget(0, 0, 0, 150, 0, 0), c.found) << c.cost;
    }
    // No way point near the goal, or positions that are not numbers: no route.
    EXPECT_FALSE(m_map.FindRouteToPoint(0, 0, 0, 500, 0));
    EXPECT_FALSE(m_map.FindRouteToTarget(0, 0, 0, 0, 0, 500));
    EXPECT_FALSE(m_map.FindRouteToPoint(std::nanf(""), 0, 0, 0, 0));
    EXPECT_TRUE(m_map.GetRoute().empty());
}

TEST_F(NavigationMapTest, filesOfTheWrongSizeLeaveAnEmptyMapWithAnError)
{
    const Bytes good = File(Line({0, 10, 20}));
    Bytes shortFile(good.begin(), good.end() - 1);
    Bytes longFile = good;
    longFile.push_back(0);
    // A count whose tables overflow 32 bits, and one beyond the limit with a matching size is
    // never allocated: the size alone refuses them.
    const Bytes overflowing = {0x00, 0x00, 0x01, 0x00, 1, 2, 3};
    const Bytes tooMany = {0x01, 0x10, 0x00, 0x00};
    const Bytes cases[] = {{}, {1, 0}, shortFile, longFile, overflowing, tooMany};
    for (const Bytes& bytes : cases)
    {
        ASSERT_TRUE(LoadBytes(good));
        ConsoleCapture console;
        EXPECT_FALSE(LoadBytes(bytes)) << bytes.size();
        EXPECT_EQ(m_map.GetPointCount(), 0u);
        EXPECT_TRUE(console.Contains("Data/Scene/MAPTest.afp")) << bytes.size();
        EXPECT_FALSE(m_map.FindRouteToPoint(0, 0, 0, 10, 0));
    }
}

TEST_F(NavigationMapTest, aViaIndexOutOfRangeOrAViaCycleFailsTheSearchAndClearsTheRoute)
{
    NavWriter::Graph graph = Line({0, 10, 20});
    NavWriter::Tables outOfRange = NavWriter::ComputeTables(graph);
    outOfRange.via[0 * 3 + 2] = 3;
    NavWriter::Tables cycle = NavWriter::ComputeTables(graph);
    cycle.via[0 * 3 + 2] = 1;
    cycle.via[0 * 3 + 1] = 2;
    for (const NavWriter::Tables& tables : {outOfRange, cycle})
    {
        ASSERT_TRUE(LoadBytes(File(graph)));
        ASSERT_TRUE(m_map.FindRouteToTarget(0, 0, 0, 20, 0, 0));
        ASSERT_TRUE(LoadBytes(NavWriter::Write(graph.points, tables)));
        EXPECT_EQ(m_map.GetRoute().size(), 5u) << "a load keeps the route";
        EXPECT_FALSE(m_map.FindRouteToTarget(0, 0, 0, 20, 0, 0));
        EXPECT_TRUE(m_map.GetRoute().empty());
        std::vector<RHXu32> chain = {0, 2};
        EXPECT_FALSE(m_map.ExpandRoute(0, 2, chain));
    }
}

TEST(NavigationMapSampleTest, theSampleMapLoadsByMissionNameAndLeadsRoundTheCrates)
{
    CStringTable::Create();
    {
        ScopedResourceEnvironment env(std::string(ZEV_SOURCE_DIR) + "/content");
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
        StubWorld world;
        CNavigationMap map;
        map.SetContainer(&world);
        ConsoleCapture console;
        EXPECT_FALSE(map.Load("Nowhere"));
        EXPECT_TRUE(console.Lines().empty()) << "a mission without a map is not an error";
        ASSERT_TRUE(map.Load("SamplePlain"));
        EXPECT_EQ(map.GetPointCount(), 6u);
        // From the arrival point to beyond the crates: round the ring, not through it.
        ASSERT_TRUE(map.FindRouteToPoint(4, 5, 0, 30, 40));
        const std::vector<CPoint3F>& route = map.GetRoute();
        ASSERT_GE(route.size(), 4u);
        EXPECT_EQ(route.back().x, 30.0f);
        for (const CPoint3F& p : route)
            EXPECT_FALSE(p.x > 12 && p.x < 18 && p.y > 19 && p.y < 25) << p.x << " " << p.y;
    }
    CStringTable::Destroy();
}
} // namespace
