// CNavigationMap: the mission's precomputed graph of way points and the route the automatic walk
// follows across it.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/Point.h"

class CStream;

// One way point: a world position and the flag byte of the file (stored as 0 or 1, not used by
// the searches).
struct CNavPoint
{
    RHXf32 x = 0, y = 0, z = 0;
    RHXu8 flag = 0;
};

// The graph is loaded from "Data/Scene/MAP" + mission name + ".afp" (little-endian: u32 N; N
// records of x, y, z as f32 and a flag byte; the N x N u32 via table; the N x N f32 cost table,
// both by row `from`, column `to`). The file carries every pair's best cost and a way point on
// that best route, so a search only picks the way points near both ends and expands the stored
// route. Main thread only.
class CNavigationMap
{
  public:
    // A larger graph is refused: its tables alone would take 128 MB.
    static constexpr RHXu32 kMaxPoints = 4096;
    static constexpr RHXu32 kPointRecordSize = 13;
    // Way points further than this from an end are not considered for it.
    static constexpr RHXf32 kCandidateRadius = 100.0f;
    static constexpr RHXu32 kMaxCandidates = 8;
    // Candidates kept after the line-of-sight test.
    static constexpr RHXu32 kMaxVisibleCandidates = 3;
    // The ends and the way points are raised this much for the rays and the route.
    static constexpr RHXf32 kRaise = 1.0f;
    static constexpr RHXf32 kMaxRouteCost = 10000.0f;
    static constexpr RHXf32 kNoCost = 1e10f;
    // The rays between an end and a way point stop at terrain and interiors.
    static constexpr RHXu32 kSightMask = TypeMasks::TerrainObject | TypeMasks::InteriorObject;
    // What the map view shows when a search fails.
    static constexpr const char* kNoNavigationPoint = "No navigation point.";

    CNavigationMap() = default;
    CNavigationMap(const CNavigationMap&) = delete;
    CNavigationMap& operator=(const CNavigationMap&) = delete;

    // The one map of the run.
    static CNavigationMap& Instance();

    // Drops the old graph, then reads "Data/Scene/MAP" + name + ".afp" through the resource
    // manager. A missing file leaves an empty graph quietly; a file whose size is not exactly
    // 4 + 13N + 8N² bytes (N at most kMaxPoints) or that cannot be read also leaves it empty, with
    // a console error naming the file. True when a graph was loaded. The route is kept.
    bool Load(const char* missionName);
    // The same from an open stream (its whole size); the name is for the error text.
    bool LoadFromStream(CStream& stream, const char* fileName);

    // Route from the start to a point of the ground without height / with height. Both empty the
    // route first; true with a route whose first entry is the current way point, false with an
    // empty route.
    bool FindRouteToPoint(RHXf32 startX, RHXf32 startY, RHXf32 startZ, RHXf32 goalX, RHXf32 goalY);
    bool FindRouteToTarget(RHXf32 startX, RHXf32 startY, RHXf32 startZ, RHXf32 goalX, RHXf32 goalY, RHXf32 goalZ);
    // The searches append the route to the list: raised start, the way points, (raised goal).
    bool SearchRoute(const CPoint3F& start, RHXf32 goalX, RHXf32 goalY, std::vector<CPoint3F>& route);
    bool SearchRouteEx(const CPoint3F& start, const CPoint3F& goal, std::vector<CPoint3F>& route);
    // Inserts the way points of the stored best route from `from` to `to` before `to` in the chain.
    // False when a via entry is out of range or the expansion grows beyond the graph (a cycle).
    bool ExpandRoute(RHXu32 from, RHXu32 to, std::vector<RHXu32>& chain);

    // The next way point; false (and the route cleared) when none is left.
    bool PopWaypoint(CPoint3F& out);
    void ClearRoute();

    RHXu32 GetPointCount() const { return m_count; }
    const CNavPoint& GetPoint(RHXu32 index) const { return m_points[index]; }
    const std::vector<CPoint3F>& GetRoute() const { return m_route; }
    RHXu32 GetCurrentWaypoint() const { return m_current; }
    // The container the line-of-sight rays are cast in (the client container by default).
    void SetContainer(CObjectDB* container) { m_container = container; }

  private:
    struct Candidate
    {
        RHXf32 distance;
        RHXu32 index;
    };
    void Clear();
    RHXf32 Cost(RHXu32 from, RHXu32 to) const { return m_cost[static_cast<std::size_t>(from) * m_count + to]; }
    RHXu32 Via(RHXu32 from, RHXu32 to) const { return m_via[static_cast<std::size_t>(from) * m_count + to]; }
    void SortAndCut(std::vector<Candidate>& list, std::size_t keep) const;
    // Drops the candidates hidden from the raised end; keeps at most kMaxVisibleCandidates.
    void KeepVisible(const CPoint3F& raisedEnd, std::vector<Candidate>& list);
    bool BuildChain(RHXu32 s, RHXu32 g, std::vector<RHXu32>& chain);
    bool ExpandStretch(RHXu32 from, RHXu32 to, std::vector<RHXu32>& chain, RHXu32& inserted);

    RHXu32 m_count = 0;
    std::vector<CNavPoint> m_points;
    std::vector<RHXf32> m_cost;
    std::vector<RHXu32> m_via;
    std::vector<CPoint3F> m_route;
    RHXu32 m_current = 0;
    CObjectDB* m_container = nullptr;
};
