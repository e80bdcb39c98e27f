// CAIPath: the grid path finder. An A* search over the terrain's square grid for an agent of a
// given radius, with the mission markers near the route as extra nodes.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/Point.h"

class CRenderableObject;

// What the path finder reads of the terrain: its 256 x 256 grid of square cells (indices wrap on
// both axes), each cell's grid record, and the terrain's two transforms. The start-up registers the
// view over the mission's terrain block; tests give their own grids.
class IAIPathTerrain
{
  public:
    static constexpr RHXu32 kGridSize = 256;
    struct GridRecord
    {
        RHXu16 height0 = 0, height1 = 0; // 1/32 units
        RHXu32 flags = 0;
    };
    virtual ~IAIPathTerrain() = default;
    // The current terrain; false when there is none (then every cell counts as blocked).
    virtual bool IsAvailable() const = 0;
    virtual RHXi32 GetSquareSize() const = 0;
    // Cell (x, y), both already reduced mod 256.
    virtual GridRecord GetGridRecord(RHXu32 x, RHXu32 y) const = 0;
    virtual CPoint3F WorldToTerrain(const CPoint3F& world) const = 0;
    virtual CPoint3F TerrainToWorld(const CPoint3F& terrain) const = 0;
};

// Searches run on the main thread only and never overlap: the node pool and the neighbour list
// are shared by every path.
class CAIPath
{
  public:
    static constexpr RHXf32 kDefaultRadius = 0.707f;
    // A cell whose record has either bit is a wall.
    static constexpr RHXu32 kBlockedFlags = 0x08 | 0x10;
    // The scene test's objects: static shapes, vehicles, force fields, interiors and kind 0x400.
    static constexpr RHXu32 kStandardMask = TypeMasks::StaticTSObject | TypeMasks::VehicleObject |
                                            TypeMasks::StaticShapeObject | 0x400 | TypeMasks::ForceFieldObject |
                                            TypeMasks::InteriorObject;
    static constexpr RHXu32 kPoolSize = 8;
    // Markers whose box comes this near the middle of a search join it; a marker this near a node
    // is one of its neighbours.
    static constexpr RHXf32 kMarkerGatherRadius = 50.0f;
    static constexpr RHXf32 kMarkerReach = 8.0f;
    // Two nodes this near in x and y are the same node.
    static constexpr RHXf32 kSameNode = 0.1f;
    static constexpr RHXf32 kHeightUnit = 0.03125f;

    struct Cell
    {
        RHXu16 x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };
    struct Neighbour
    {
        CPoint3F position{0, 0, 0};
        RHXu8 marker = 0;
        Cell cell;
    };

    // The terrain every path reads (null: none; every cell is blocked and the searches fail).
    static void SetTerrain(IAIPathTerrain* terrain);
    static IAIPathTerrain* GetTerrain();

    // A radius of 0 or less (or not a number) is the default.
    void SetRadius(RHXf32 radius);
    RHXf32 GetRadius() const { return m_radius; }
    CRenderableObject* GetOwner() const { return m_owner; }

    // ---- Grid helpers ----
    Cell WorldToCell(const CPoint3F& point) const;
    CPoint3F CellToWorld(RHXu32 x, RHXu32 y) const;
    bool IsCellBlocked(RHXu32 x, RHXu32 y) const;
    // Some cell within the radius's reach of the cell is blocked: the agent cannot stand there.
    bool IsCellCrowded(RHXu32 x, RHXu32 y) const;
    bool IsAreaBlocked(const CPoint3F& point) const;
    // A straight walk from start to end, the radius kept clear, crosses a blocked cell.
    bool IsCorridorBlocked(const CPoint3F& start, const CPoint3F& end) const;
    bool IsCorridorBlocked(RHXf32 x0, RHXf32 y0, RHXf32 z0, RHXf32 x1, RHXf32 y1, RHXf32 z1) const;
    // Two rays, one on each side of the walk at the radius, hit something of the mask.
    bool HasLineCollide(const CPoint3F& start, const CPoint3F& end, RHXu32 mask) const;
    bool IsPathBlocked(const CPoint3F& start, const CPoint3F& end) const;
    void GetGridNeighbours(RHXu32 x, RHXu32 y, std::vector<Neighbour>& out) const;
    void GetNeighbours(const CPoint3F& point, const std::vector<CPoint3F>& markers, std::vector<Neighbour>& out) const;
    void GatherMarkers(const CPoint3F& start, const CPoint3F& goal, std::vector<CPoint3F>& out) const;
    // An open cell next to the one around `around`: the nearest to `toward`, or a random one.
    bool PickNeighbourCell(CPoint3F& out, const CPoint3F& around, const CPoint3F* toward) const;

    // ---- The points ----
    bool SetDestination(const CPoint3F& start, const CPoint3F& goal, CRenderableObject* owner);
    void AppendStep(const CPoint3F& from, const CPoint3F& target);
    void AppendPoint(const CPoint3F& point) { m_points.push_back(point); }
    bool ReplaceFirstPoint(const CPoint3F& point);
    bool GetFirstPoint(CPoint3F& out) const;
    bool GetLastPoint(CPoint3F& out) const;
    void PopFirstPoint();
    void ClearPoints() { m_points.clear(); }
    const std::vector<CPoint3F>& GetPoints() const { return m_points; }
    const CPoint3F& GetGoal() const { return m_goal; }

    // ---- The searches: on success the route (start ... goal) is appended to the points ----
    bool SearchGrid(const CPoint3F& start, const CPoint3F& goal);
    bool SearchWithMarkers(const CPoint3F& start, const CPoint3F& goal);

  private:
    bool Search(const CPoint3F& start, const CPoint3F& goal, bool withMarkers);
    CObjectDB& RayContainer() const;

    CRenderableObject* m_owner = nullptr;
    RHXf32 m_radius = kDefaultRadius;
    CPoint3F m_goal{0, 0, 0};
    std::vector<CPoint3F> m_points;
};
