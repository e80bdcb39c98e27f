// Paths: positions along linear, spline and looping paths, the start block, the registration of a
// mission's paths breadth-first, markers rebuilding a registered path, and the marker's update.
#include "GamePlay/GameObjects/Path.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "GamePlay/GameObjects/Marker.h"
#include "GamePlay/GameObjects/PathManager.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "WorldObjectTestSupport.h"
#include "WorldObjectUpdateWriter.h"

namespace
{
using PathTest = WorldObjectTest;

// A table with one path of that type through the points with those segment times.
RHXi32 MakePath(CPathManager& table, RHXu32 type, const std::vector<CPoint3F>& points,
                const std::vector<RHXu32>& times, RHXu32 id = 50)
{
    const RHXi32 index = table.AddPath(id, type);
    table.SetPathData(index, points, times);
    return index;
}

void ExpectPoint(const CPoint3F& got, const CPoint3F& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(PathTest, positionsAlongEachKindOfPath)
{
    CPathManager table(CPathManager::MissionTable);
    const std::vector<CPoint3F> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<RHXu32> times = {1000, 1000, 1000, 500};
    const RHXi32 linear = MakePath(table, CPathManager::OneWayLinear, square, times);
    const RHXi32 spline = MakePath(table, CPathManager::OneWaySpline, square, times);
    const RHXi32 loop = MakePath(table, CPathManager::LoopingLinear, square, times);
    const RHXi32 loopSpline = MakePath(table, CPathManager::LoopingSpline, square, times);
    EXPECT_EQ(table.GetTotalTime(linear), 3000u) << "one-way: the last segment does not count";
    EXPECT_EQ(table.GetTotalTime(loop), 3500u) << "looping: back to the first point";

    struct Case
    {
        RHXi32 path;
        RHXu32 time;
        CPoint3F want;
    };
    // Catmull-Rom on the first segment at u = 0.5 with p0 = p1 = (0,0,0), p2 = (10,0,0),
    // p3 = (10,10,0): x = 0.5 (-20 * 0.125 + 30 * 0.25 + 10 * 0.5) = 5, y = 0.5 (10 * 0.125
    // - 10 * 0.25) = -0.625. Looping, p0 is the last point (0,10,0): y = 0.5 (0 * 0.125 + 10 *
    // 0.25 - 10 * 0.5) = -1.25, x as before.
    const Case cases[] = {
        {linear, 0, {0, 0, 0}},           {linear, 500, {5, 0, 0}},
        {linear, 1000, {10, 0, 0}},       {linear, 1500, {10, 5, 0}},
        {linear, 3000, {0, 10, 0}},       {linear, 99999, {0, 10, 0}},
        {spline, 0, {0, 0, 0}},           {spline, 500, {5, -0.625f, 0}},
        {spline, 1000, {10, 0, 0}},       {spline, 4000, {0, 10, 0}},
        {loop, 3250, {0, 5, 0}},          {loop, 3000, {0, 10, 0}},
        {loop, 3500, {0, 0, 0}},          {loopSpline, 500, {5, -1.25f, 0}},
        {loopSpline, 2000, {10, 10, 0}},
    };
    for (const Case& c : cases)
    {
        CPoint3F at{-1, -1, -1};
        ASSERT_TRUE(table.GetPosition(c.path, c.time, at));
        ExpectPoint(at, c.want, "path " + std::to_string(c.path) + " at " + std::to_string(c.time));
    }
}

TEST_F(PathTest, degeneratePathsGiveNoPositionOrTheirOnlyPoint)
{
    CPathManager table(CPathManager::MissionTable);
    const RHXi32 empty = table.AddPath(1, CPathManager::LoopingLinear);
    CPoint3F at{7, 7, 7};
    EXPECT_FALSE(table.GetPosition(empty, 100, at));
    ExpectPoint(at, {7, 7, 7}, "the caller keeps its own");
    EXPECT_FALSE(table.IsValidPath(empty));
    EXPECT_FALSE(table.IsValidPath(5));
    EXPECT_FALSE(table.GetPosition(-1, 0, at));

    // One marker: one-way total 0 gives the point; looping total is its msToNext.
    const RHXi32 single = MakePath(table, CPathManager::OneWayLinear, {{1, 2, 3}}, {400});
    const RHXi32 singleLoop = MakePath(table, CPathManager::LoopingLinear, {{1, 2, 3}}, {400});
    EXPECT_EQ(table.GetTotalTime(single), 0u);
    EXPECT_EQ(table.GetTotalTime(singleLoop), 400u);
    ASSERT_TRUE(table.GetPosition(single, 0, at));
    ExpectPoint(at, {1, 2, 3}, "single");

    // A segment of no time is at its end; segments of 0 then 100.
    const RHXi32 zero = MakePath(table, CPathManager::OneWayLinear, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {0, 100, 0});
    ASSERT_TRUE(table.GetPosition(zero, 0, at));
    ExpectPoint(at, {4, 0, 0}, "zero-time segment");
    ASSERT_TRUE(table.GetPosition(zero, 50, at));
    ExpectPoint(at, {4, 2, 0}, "after it");

    // An unknown type: the warning, the point left alone.
    const RHXi32 odd = MakePath(table, 9, {{0, 0, 0}, {1, 0, 0}}, {10, 10});
    ConsoleCapture capture;
    at = {7, 7, 7};
    table.GetPosition(odd, 5, at);
    EXPECT_TRUE(capture.Contains("Error! Unknown path type."));
    ExpectPoint(at, {7, 7, 7}, "unknown type");

    EXPECT_EQ(CPathManager::BitsFor(0), 1u);
    EXPECT_EQ(CPathManager::BitsFor(1), 1u);
    EXPECT_EQ(CPathManager::BitsFor(2), 2u);
    EXPECT_EQ(CPathManager::BitsFor(1000), 10u);
    EXPECT_EQ(table.GetPointCountBits(zero), 2u);
    EXPECT_EQ(table.SumSegmentTimes(zero, 2), 100u);
    EXPECT_EQ(table.FindPath(1), empty);
    EXPECT_EQ(table.FindPath(12345), -1);
}

// A start block may carry a total time above its segments' sum: the walk stops on the last
// segment and the position stays at its end, never carried on past it (a huge total with a far
// point would overflow to no position at all).
TEST_F(PathTest, aTotalTimeAboveTheSegmentsSumStopsAtTheLastSegmentsEnd)
{
    std::vector<RHXu8> block;
    auto u32 = [&block](RHXu32 v) {
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<RHXu8>(v >> (8 * i)));
    };
    auto f32 = [&u32](RHXf32 f) { u32(std::bit_cast<RHXu32>(f)); };
    // One one-way path of total 1000 whose two segments last 100 each.
    u32(1), u32(1000), u32(2), f32(0), f32(0), f32(0), u32(100), f32(10), f32(0), f32(0), u32(100);
    // Total 0xFFFF0066 over one point far out, with a segment of 2.
    u32(1), u32(0xFFFF0066u), u32(1), f32(-6.3e29f), f32(0), f32(0), u32(2);
    CPathManager table(CPathManager::NetworkTable);
    CMemoryStream first(44, block.data(), true, false);
    ASSERT_TRUE(table.ReadStartBlock(first));
    CPoint3F at{7, 7, 7};
    ASSERT_TRUE(table.GetPosition(0, 900, at));
    ExpectPoint(at, {0, 0, 0}, "the last segment's end (it leads back to the first point)");
    CPathManager far(CPathManager::NetworkTable);
    CMemoryStream second(static_cast<RHXu32>(block.size() - 44), block.data() + 44, true, false);
    ASSERT_TRUE(far.ReadStartBlock(second));
    ASSERT_TRUE(far.GetPosition(0, 0xFFFF0000u, at));
    EXPECT_TRUE(std::isfinite(at.x));
    ExpectPoint(at, {-6.3e29f, 0, 0}, "the only point");
}

TEST_F(PathTest, markerIndicesWrapOrBounce)
{
    CPathManager table(CPathManager::MissionTable);
    const std::vector<CPoint3F> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const RHXi32 oneWay = MakePath(table, CPathManager::OneWayLinear, points, {10, 20, 30});
    const RHXi32 loop = MakePath(table, CPathManager::LoopingLinear, points, {10, 20, 30});
    struct Case
    {
        RHXi32 path;
        RHXu32 k, wantK;
        RHXf32 wantX;
    };
    // n = 3, m = 6: k = 3 becomes 4 and uses 6 - 4 - 1 = 1; k = 5 uses 0; k = 6 becomes 7, then
    // 7 - 6 = 1.
    const Case cases[] = {{oneWay, 2, 2, 2}, {oneWay, 3, 4, 1}, {oneWay, 5, 5, 0},
                          {oneWay, 6, 1, 1}, {loop, 3, 0, 0},   {loop, 1, 1, 1}};
    for (const Case& c : cases)
    {
        RHXu32 k = c.k, time = 0;
        CPoint3F at;
        ASSERT_TRUE(table.GetMarker(c.path, k, at, time));
        EXPECT_EQ(k, c.wantK) << c.k;
        EXPECT_EQ(at.x, c.wantX) << c.k;
    }
}

TEST_F(PathTest, theStartBlockRoundTripsAndRefusesCountsTheBytesCannotHold)
{
    CPathManager table(CPathManager::NetworkTable);
    MakePath(table, CPathManager::OneWayLinear, {{1, 2, 3}, {4, 5, 6}}, {100, 7});
    MakePath(table, CPathManager::LoopingLinear, {{-1, 0, 0.5f}}, {250});
    // count 2; path 0: total 100, 2 points; path 1: total 250, 1 point.
    std::vector<RHXu8> golden;
    auto u32 = [&golden](RHXu32 v) {
        for (int i = 0; i < 4; ++i)
            golden.push_back(static_cast<RHXu8>(v >> (8 * i)));
    };
    auto f32 = [&u32](RHXf32 f) { u32(std::bit_cast<RHXu32>(f)); };
    u32(2);
    u32(100), u32(2), f32(1), f32(2), f32(3), u32(100), f32(4), f32(5), f32(6), u32(7);
    u32(250), u32(1), f32(-1), f32(0), f32(0.5f), u32(250);

    // Room to spare: a memory stream written up to its very end reports the end.
    std::vector<RHXu8> bytes(golden.size() + 4, 0);
    CMemoryStream out(static_cast<RHXu32>(bytes.size()), bytes.data(), false, true);
    ASSERT_TRUE(table.WriteStartBlock(out));
    EXPECT_EQ(out.GetPosition(), golden.size());
    bytes.resize(golden.size());
    EXPECT_EQ(bytes, golden);

    CPathManager back(CPathManager::NetworkTable);
    back.AddPath(99, 0);
    CMemoryStream in(static_cast<RHXu32>(golden.size()), golden.data(), true, false);
    ASSERT_TRUE(back.ReadStartBlock(in));
    ASSERT_EQ(back.GetPathCount(), 2u);
    EXPECT_EQ(back.GetTotalTime(0), 100u);
    EXPECT_EQ(back.GetRecord(0)->points[1].y, 5.0f);
    EXPECT_EQ(back.GetRecord(1)->segmentTimes[0], 250u);
    EXPECT_EQ(back.FindPath(99), -1) << "the old records are gone";

    // The same block through a bit stream, as the connection carries it.
    CPacketStream bitsIn(golden.data(), static_cast<RHXi32>(golden.size()), 0);
    ASSERT_TRUE(back.ReadStartBlock(bitsIn));
    EXPECT_EQ(back.GetPathCount(), 2u);

    // An empty table is the single u32 0.
    CPathManager none(CPathManager::NetworkTable);
    RHXu8 eight[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    CMemoryStream emptyOut(8, eight, false, true);
    ASSERT_TRUE(none.WriteStartBlock(emptyOut));
    EXPECT_EQ(emptyOut.GetPosition(), 4u);
    EXPECT_EQ(std::memcmp(eight, "\0\0\0\0\x09", 5), 0);

    // A huge path count or point count fails the stream and leaves the table as it was.
    for (std::size_t at : {std::size_t{0}, std::size_t{8}})
    {
        std::vector<RHXu8> huge = golden;
        huge[at] = huge[at + 1] = huge[at + 2] = huge[at + 3] = 0xFF;
        CMemoryStream hugeIn(static_cast<RHXu32>(huge.size()), huge.data(), true, false);
        CPathManager kept(CPathManager::NetworkTable);
        kept.AddPath(5, 0);
        EXPECT_FALSE(kept.ReadStartBlock(hugeIn)) << at;
        EXPECT_NE(hugeIn.GetStatus(), CStream::StreamOk) << at;
        if (at == 0)
        {
            EXPECT_EQ(kept.FindPath(5), 0) << "the count is refused before anything is deleted";
        }
    }

    // A cut block: false, the records read whole stay.
    std::vector<RHXu8> cut(golden.begin(), golden.end() - 6);
    CMemoryStream cutIn(static_cast<RHXu32>(cut.size()), cut.data(), true, false);
    EXPECT_FALSE(back.ReadStartBlock(cutIn));
    EXPECT_EQ(back.GetPathCount(), 1u);
}

// With the tables made, a connection's demo start block carries the network table (and only it);
// played back, the table holds the recorded paths again.
TEST_F(PathTest, theConnectionsStartBlockCarriesTheNetworkTable)
{
    MakePath(*GetNetworkPathManager(), CPathManager::OneWayLinear, {{1, 2, 3}, {4, 5, 6}}, {100, 7});
    MakePath(*GetMissionPathManager(), CPathManager::OneWayLinear, {{9, 9, 9}}, {1});
    CNetConn recorded(false, false, true);
    std::vector<RHXu8> block(4096, 0);
    CPacketStream out(block.data(), static_cast<RHXi32>(block.size()));
    recorded.WriteDemoStartBlock(&out);
    GetNetworkPathManager()->Clear();

    CNetConn played(false, false, true);
    CPacketStream in(block.data(), out.GetBytePosition(), 0);
    EXPECT_TRUE(played.ReadDemoStartBlock(&in));
    EXPECT_STREQ(LastNetError(), "");
    ASSERT_EQ(GetNetworkPathManager()->GetPathCount(), 1u);
    EXPECT_EQ(GetNetworkPathManager()->GetRecord(0)->points[1].y, 5.0f);
    EXPECT_EQ(GetNetworkPathManager()->GetTotalTime(0), 100u);
    EXPECT_EQ(GetMissionPathManager()->GetPathCount(), 1u);
}

// The server names its paths with "setNetworkPath": a new id appends a record, a known one is
// replaced in place; bad input changes nothing and says why.
TEST_F(PathTest, setNetworkPathPutsTheServersPathsIntoTheNetworkTable)
{
    CPathManager& net = *GetNetworkPathManager();
    EXPECT_STREQ(Con::evaluate("return setNetworkPath(1, 2, \"-10 -40 0 3000 -2 -40 0 3000\");"), "0");
    EXPECT_STREQ(Con::evaluate("return setNetworkPath(4, 0, \"1 2 3 10\");"), "1");
    ASSERT_EQ(net.GetPathCount(), 2u);
    EXPECT_EQ(net.FindPath(1), 0);
    EXPECT_EQ(net.GetPathType(0), CPathManager::LoopingLinear);
    EXPECT_EQ(net.GetTotalTime(0), 6000u);
    CPoint3F at;
    ASSERT_TRUE(net.GetPosition(0, 1500, at));
    ExpectPoint(at, {-6, -40, 0}, "half way along the first side");
    // The same id again: its record takes the new type and markers.
    EXPECT_STREQ(Con::evaluate("return setNetworkPath(1, 0, \"0 0 0 100 5 0 0 100 5 5 0 7\");"), "0");
    ASSERT_EQ(net.GetPathCount(), 2u);
    EXPECT_EQ(net.GetPathType(0), CPathManager::OneWayLinear);
    EXPECT_EQ(net.GetTotalTime(0), 200u);
    EXPECT_EQ(net.GetPointCount(0), 3u);

    struct Bad
    {
        const char *id, *type, *markers;
    } const bad[] = {
        {"2", "4", "1 2 3 10"},          {"2", "-1", "1 2 3 10"},     {"x", "0", "1 2 3 10"},
        {"2", "0", ""},                  {"2", "0", "1 2 3"},         {"2", "0", "1 2 3 10 4"},
        {"2", "0", "1 2 z 10"},          {"2", "0", "1 2 3 -10"},     {"2", "0", "1 2 3 4294967296"},
        {"2", "0", "1 2 nan 10"},        {"4294967296", "0", "1 2 3 10"},
    };
    for (const Bad& b : bad)
    {
        ConsoleCapture capture;
        const std::string call =
            std::string("return setNetworkPath(\"") + b.id + "\", \"" + b.type + "\", \"" + b.markers + "\");";
        EXPECT_STREQ(Con::evaluate(call.c_str()), "-1") << call;
        EXPECT_TRUE(capture.Contains("setNetworkPath: path")) << call;
        EXPECT_EQ(net.GetPathCount(), 2u) << call;
        EXPECT_EQ(net.GetPointCount(1), 1u) << call;
    }
}

TEST_F(PathTest, missionPathsRegisterBreadthFirstAndFollowTheirMarkers)
{
    Con::evaluate("new CGroupBase(MissionGroup) {"
                  "  new CGroupBase(Deep) {"
                  "    new CPath(Inner) { PathType = 2;"
                  "      new CMarker() { position = \"0 0 0\"; seqNum = 1; msToNext = 100; };"
                  "    };"
                  "  };"
                  "  new CPath(Outer) {"
                  "    new CMarker(Third) { position = \"20 0 0\"; seqNum = 3; msToNext = 300; };"
                  "    new CMarker() { position = \"0 0 0\"; seqNum = 1; msToNext = 100; };"
                  "    new CSetBase(Note);"
                  "    new CMarker() { position = \"10 0 0\"; seqNum = 2; msToNext = 200; };"
                  "  };"
                  "};");
    auto* outer = dynamic_cast<CPath*>(LookupObject("Outer"));
    auto* inner = dynamic_cast<CPath*>(LookupObject("Inner"));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(Con::evaluate("return Outer.GetPathIndex();"), "-1");
    Con::evaluate("pathOnMissionLoadDone();");
    // Outer sits one level higher than Inner: it is registered first.
    EXPECT_EQ(outer->GetPathIndex(), 0);
    EXPECT_EQ(inner->GetPathIndex(), 1);
    EXPECT_STREQ(Con::evaluate("return Inner.GetPathIndex();"), "1");
    CPathManager* table = GetMissionPathManager();
    const CPathRecord* record = table->GetRecord(0);
    ASSERT_EQ(record->points.size(), 3u);
    EXPECT_EQ(record->id, static_cast<RHXu32>(outer->GetId()));
    EXPECT_EQ(record->points[0].x, 0.0f);
    EXPECT_EQ(record->points[2].x, 20.0f);
    EXPECT_EQ(record->totalTime, 300u);
    EXPECT_EQ(table->GetPathType(1), 2u);
    EXPECT_EQ(outer->At(0), LookupObject("Note")) << "a member that is no marker sorts first and stays";

    // A marker added to a registered path rebuilds its record at once; removing one does too.
    auto* added = new CMarker;
    added->m_seqNum = 0;
    added->ApplyTransform(Translation({-5, 0, 0}));
    ASSERT_TRUE(added->Register());
    outer->AddObject(added);
    ASSERT_EQ(record->points.size(), 4u);
    EXPECT_EQ(record->points[0].x, -5.0f);
    LookupObject("Third")->DeleteObject();
    EXPECT_EQ(record->points.size(), 3u);
    EXPECT_EQ(record->points.back().x, 10.0f);
}

TEST_F(PathTest, theMarkerUpdateIsItsPositionAndItsBoxIsSmall)
{
    PathMarkerUpdate update;
    update.position = {1.5f, -2.0f, 8.0f};
    EXPECT_EQ(update.Bytes(), PackBits(FloatBits(1.5f) + FloatBits(-2.0f) + FloatBits(8.0f)));
    auto* ghost = new CMarker;
    Ghost(*ghost);
    Read(*ghost, update.Bytes());
    EXPECT_EQ(ghost->GetWorldPosition().z, 8.0f);
    EXPECT_EQ(Packed(*ghost, 0), update.Bytes()) << "written whatever the mask";
    EXPECT_EQ(ghost->GetTypeMask(), CMarker::kMarkerObjectType);
    ASSERT_TRUE(ghost->Register());
    EXPECT_EQ(ghost->GetObjectBox().max.x, 0.25f);
    EXPECT_EQ(ghost->GetWorldBox().min.z, 7.75f);
    ghost->DeleteObject();
}
// The wire cube from in front: on the middle row the front face's two vertical edges (corners 0-1
// black to red, 4-5 yellow to magenta) are the outermost lines, each in the blend of its corners.
TEST_F(PathTest, theWireCubeDrawsEachEdgeInItsCornersColours)
{
    GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    gl.LookAlongY({0.0f, -2.0f, 0.0f});
    DrawWireCube({0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f});
    int first = -1, last = -1;
    for (int x = 0; x < 64; ++x)
    {
        unsigned char p[4];
        gl.ReadPixel(x, 32, p);
        if (p[0] + p[1] + p[2] > 60)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first, 21, 2);
    EXPECT_NEAR(last, 42, 2);
    gl.ExpectPixels({{first, 32, {128, 0, 0, 255}}, {last, 32, {255, 128, 128, 255}}}, 40);
}
} // namespace
