// The grid path finder on a synthetic 256 x 256 terrain: cell tests and their wrapping, the
// corridor and scene tests, neighbours, the two searches (round a wall, through a marker, the full
// pool) and the point list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/AIPath.h"
#include "Graphics/Scene/RenderableObject.h"

namespace
{
// Terrain space is world space; squares of 8 units.
class GridDouble : public IAIPathTerrain
{
  public:
    GridDouble() : records(kGridSize * kGridSize) {}
    bool IsAvailable() const override { return true; }
    RHXi32 GetSquareSize() const override { return 8; }
    GridRecord GetGridRecord(RHXu32 x, RHXu32 y) const override { return records.at(y * kGridSize + x); }
    CPoint3F WorldToTerrain(const CPoint3F& p) const override { return p; }
    CPoint3F TerrainToWorld(const CPoint3F& p) const override { return p; }
    GridRecord& At(RHXu32 x, RHXu32 y) { return records.at((y & 255) * kGridSize + (x & 255)); }
    std::vector<GridRecord> records;
};

// A box of one type around a world point; rays hit its box.
class BoxObject : public CRenderableObject
{
  public:
    BoxObject(RHXu32 mask, const CPoint3F& centre, RHXf32 half)
    {
        m_typeMask = mask;
        SetObjectBox({{-half, -half, -half}, {half, half, half}});
        CMatrixF m;
        m.Identity();
        m.SetColumn(3, centre);
        ApplyTransform(m);
    }
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        RHXf32 t;
        CPoint3F normal;
        if (!GetObjectBox().CollideLine(start, end, &t, &normal))
            return false;
        info->t = t;
        info->object = this;
        info->normal = normal;
        return true;
    }
};

std::string Text(const CPoint3F& p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g %g %g", p.x, p.y, p.z);
    return text;
}

std::vector<std::string> Texts(const std::vector<CPoint3F>& points)
{
    std::vector<std::string> out;
    for (const CPoint3F& p : points)
        out.push_back(Text(p));
    return out;
}

class AIPathTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        CAIPath::SetTerrain(&grid);
    }
    void TearDown() override
    {
        for (auto& object : objects)
            gClientObjectDB.RemoveObject(object.get());
        objects.clear();
        CAIPath::SetTerrain(nullptr);
        CStringTable::Destroy();
    }
    // The wall: column 5 (x 40..48), rows 0..10 (y 0..88).
    void Wall()
    {
        for (RHXu32 y = 0; y <= 10; ++y)
            grid.At(5, y).flags = 0x10;
    }
    void Add(RHXu32 mask, const CPoint3F& centre, RHXf32 half)
    {
        objects.push_back(std::make_unique<BoxObject>(mask, centre, half));
        ASSERT_TRUE(gClientObjectDB.AddObject(objects.back().get()));
    }

    GridDouble grid;
    CAIPath path;
    std::vector<std::unique_ptr<BoxObject>> objects;
};

TEST_F(AIPathTest, cellsAreFoundByFlooringAndTheirIndicesWrap)
{
    grid.At(2, 1) = {64, 96, 0x08};
    grid.At(255, 255).flags = 0x10;
    grid.At(7, 7).flags = 0x04; // not a wall bit
    EXPECT_EQ(path.WorldToCell({17, 9, 0}), (CAIPath::Cell{2, 1}));
    EXPECT_EQ(path.WorldToCell({-1, -1, 0}), (CAIPath::Cell{65535, 65535}));
    EXPECT_EQ(Text(path.CellToWorld(2, 1)), "20 12 2.5");
    struct Case
    {
        RHXu32 x, y;
        bool blocked;
    } cases[] = {{2, 1, true}, {258, 257, true}, {65535, 65535, true}, {255, 255, true}, {7, 7, false}, {3, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(path.IsCellBlocked(c.x, c.y), c.blocked) << c.x << "," << c.y;
    // The default radius on squares of 8 needs only the cell itself; a radius of 5 its ring too.
    EXPECT_FALSE(path.IsCellCrowded(3, 1));
    path.SetRadius(5);
    EXPECT_TRUE(path.IsCellCrowded(3, 1));
    EXPECT_TRUE(path.IsCellCrowded(0, 0)) << "across the edge to cell 255, 255";
    path.SetRadius(0);
    EXPECT_FLOAT_EQ(path.GetRadius(), CAIPath::kDefaultRadius);
    path.SetRadius(std::nanf(""));
    EXPECT_FLOAT_EQ(path.GetRadius(), CAIPath::kDefaultRadius);
    EXPECT_TRUE(path.IsAreaBlocked({24.5f, 12, 0})) << "reaches into cell 2";
    EXPECT_FALSE(path.IsAreaBlocked({25, 12, 0}));
}

TEST_F(AIPathTest, theCorridorKeepsTheRadiusClearOfWalls)
{
    Wall();
    struct Case
    {
        CPoint3F from, to;
        RHXf32 radius;
        bool blocked;
    } cases[] = {
        {{20, 20, 0}, {60, 20, 0}, 0.707f, true},    // through the wall
        {{20, 100, 0}, {60, 100, 0}, 0.707f, false}, // past its end
        {{20, 92, 0}, {60, 92, 0}, 0.707f, false},   // 4 units past it
        {{20, 92, 0}, {60, 92, 0}, 5.0f, true},      // too wide for that
        {{44, 20, 0}, {44, 20, 0}, 0.707f, true},    // one cell, the wall's
        {{36, 20, 0}, {36, 80, 0}, 0.707f, false},   // along it
    };
    for (const Case& c : cases)
    {
        path.SetRadius(c.radius);
        EXPECT_EQ(path.IsCorridorBlocked(c.from, c.to), c.blocked) << Text(c.from) << " -> " << Text(c.to);
    }
    // A blocked corridor is a blocked path only when a ray hits something too.
    path.SetRadius(CAIPath::kDefaultRadius);
    EXPECT_FALSE(path.IsPathBlocked({20, 20, 0}, {60, 20, 0}));
    Add(TypeMasks::StaticShapeObject, {44, 20, 1}, 2);
    EXPECT_TRUE(path.HasLineCollide({20, 20, 0}, {60, 20, 0}, CAIPath::kStandardMask));
    EXPECT_TRUE(path.IsPathBlocked({20, 20, 0}, {60, 20, 0}));
    EXPECT_FALSE(path.HasLineCollide({20, 20, 0}, {60, 20, 0}, TypeMasks::TerrainObject));
    EXPECT_FALSE(path.HasLineCollide({20, 60, 0}, {60, 60, 0}, CAIPath::kStandardMask));
}

TEST_F(AIPathTest, aDiagonalNeverCutsABlockedCorner)
{
    grid.At(11, 10).flags = 0x08;
    std::vector<CAIPath::Neighbour> list;
    path.GetGridNeighbours(10, 10, list);
    std::vector<std::string> cells;
    for (const CAIPath::Neighbour& n : list)
        cells.push_back(std::to_string(n.cell.x) + "," + std::to_string(n.cell.y));
    EXPECT_EQ(cells, (std::vector<std::string>{"10,11", "10,9", "9,10", "9,9", "9,11"}));
    EXPECT_EQ(Text(list[0].position), "84 92 0");
    // At the edge the neighbours' cells wrap to the far side.
    list.clear();
    path.GetGridNeighbours(0, 0, list);
    EXPECT_EQ(list.size(), 8u);
    EXPECT_EQ(list[3].cell.x, 65535);
}

TEST_F(AIPathTest, theGridSearchEndsAtTheGoalCellAndReportsAFullPool)
{
    ASSERT_TRUE(path.SearchGrid({1, 1, 0}, {6, 7, 0}));
    EXPECT_EQ(Texts(path.GetPoints()), (std::vector<std::string>{"1 1 0", "6 7 0"}));
    path.ClearPoints();
    {
        ConsoleCapture console;
        ASSERT_TRUE(path.SearchGrid({4, 4, 0}, {13, 13, 0}));
        EXPECT_EQ(Texts(path.GetPoints()), (std::vector<std::string>{"4 4 0", "12 12 0", "13 13 0"}));
        // Node 0 and seven neighbours fill the pool: the eighth is the ninth node.
        EXPECT_TRUE(console.Contains("CAIPath:buffer full!"));
    }
    // Three cells away nothing more can be taken: the search runs dry and leaves the points.
    path.ClearPoints();
    path.AppendPoint({9, 9, 9});
    EXPECT_FALSE(path.SearchGrid({4, 4, 0}, {36, 36, 0}));
    EXPECT_EQ(path.GetPoints().size(), 1u);
    EXPECT_FALSE(path.SearchGrid({std::nanf(""), 4, 0}, {12, 4, 0}));
    // Without a terrain every cell is a wall.
    CAIPath::SetTerrain(nullptr);
    EXPECT_FALSE(path.SearchGrid({4, 4, 0}, {13, 13, 0}));
}

TEST_F(AIPathTest, theMarkerSearchGoesRoundAWallOrThroughAMarkerNearIt)
{
    Wall();
    const CPoint3F start{36, 84, 0}, goal{60, 100, 0};
    ASSERT_TRUE(path.IsCorridorBlocked(start, goal));
    {
        ConsoleCapture console;
        ASSERT_TRUE(path.SearchWithMarkers(start, goal));
        EXPECT_FALSE(console.Contains("buffer full")) << "the marker search is silent";
    }
    EXPECT_EQ(Texts(path.GetPoints()), (std::vector<std::string>{"36 84 0", "36 92 0", "60 100 0"}));
    for (std::size_t i = 0; i + 1 < path.GetPoints().size(); ++i)
        EXPECT_FALSE(path.IsCorridorBlocked(path.GetPoints()[i], path.GetPoints()[i + 1])) << i;

    // A marker by the wall's end, within reach of the start, is the better way.
    Add(TypeMasks::MarkerObject, {40, 90, 0}, 0.5f);
    std::vector<CPoint3F> markers;
    path.GatherMarkers(start, goal, markers);
    ASSERT_EQ(Texts(markers), (std::vector<std::string>{"40 90 0"}));
    path.ClearPoints();
    ASSERT_TRUE(path.SearchWithMarkers(start, goal));
    EXPECT_EQ(Texts(path.GetPoints()), (std::vector<std::string>{"36 84 0", "40 90 0", "60 100 0"}));
    // A goal inside the wall: the nearest open cell beside it toward the start stands in.
    path.ClearPoints();
    ASSERT_TRUE(path.SearchWithMarkers({28, 60, 0}, {44, 60, 0}));
    EXPECT_EQ(Texts(path.GetPoints()).back(), "44 60 0");
}

TEST_F(AIPathTest, thePointListStepsReplacesAndPops)
{
    ASSERT_TRUE(path.SetDestination({0, 0, 0}, {0.5f, 0, 0}, nullptr));
    EXPECT_EQ(Texts(path.GetPoints()), (std::vector<std::string>{"0.5 0 0"}));
    ASSERT_TRUE(path.SetDestination({0, 0, 0}, {0, 3, 0}, nullptr));
    EXPECT_EQ(Texts(path.GetPoints()), (std::vector<std::string>{"0 1 0"}));
    EXPECT_EQ(Text(path.GetGoal()), "0 3 0");
    path.AppendPoint({5, 5, 5});
    ASSERT_TRUE(path.ReplaceFirstPoint({2, 2, 2}));
    CPoint3F p;
    ASSERT_TRUE(path.GetFirstPoint(p));
    EXPECT_EQ(Text(p), "2 2 2");
    ASSERT_TRUE(path.GetLastPoint(p));
    EXPECT_EQ(Text(p), "5 5 5");
    path.PopFirstPoint();
    path.PopFirstPoint();
    path.PopFirstPoint();
    EXPECT_FALSE(path.GetFirstPoint(p));
    EXPECT_FALSE(path.GetLastPoint(p));
    EXPECT_FALSE(path.ReplaceFirstPoint(p));
}
} // namespace
