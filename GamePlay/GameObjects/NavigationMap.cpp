// The navigation map: the ".afp" reader, the way point searches and the route they leave.
#include "GamePlay/GameObjects/NavigationMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "Common/Stream.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

static_assert(std::endian::native == std::endian::little, "the tables are read straight into memory");

namespace
{
RHXf32 Distance3(const CNavPoint& p, const CPoint3F& q)
{
    const RHXf32 dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

RHXf32 Distance2(const CNavPoint& p, RHXf32 x, RHXf32 y)
{
    const RHXf32 dx = p.x - x, dy = p.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

CPoint3F Raised(const CPoint3F& p)
{
    return CPoint3F{p.x, p.y, p.z + CNavigationMap::kRaise};
}

CPoint3F Position(const CNavPoint& p)
{
    return CPoint3F{p.x, p.y, p.z};
}

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

RHXf32 F32At(const RHXu8* at)
{
    RHXf32 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
} // namespace

CNavigationMap& CNavigationMap::Instance()
{
    static CNavigationMap map;
    return map;
}

void CNavigationMap::Clear()
{
    m_count = 0;
    m_points.clear();
    m_cost.clear();
    m_via.clear();
}

// ---- Loading ----

bool CNavigationMap::Load(const char* missionName)
{
    Clear();
    if (!gResourceManager)
        return false;
    const std::string path = std::string("Data/Scene/MAP") + (missionName ? missionName : "") + ".afp";
    CStreamGuard stream(gResourceManager->OpenStream(path.c_str()));
    if (!stream)
        return false;
    return LoadFromStream(*stream.Get(), path.c_str());
}

bool CNavigationMap::LoadFromStream(CStream& stream, const char* fileName)
{
    Clear();
    const RHXu64 size = stream.GetStreamSize();
    RHXu32 count = 0;
    if (!stream.ReadExact(sizeof count, &count))
    {
        Con::error("%s: the navigation map is cut short.", fileName);
        return false;
    }
    // Checked in 64 bits before anything is allocated: a wrong N can neither overflow nor reach
    // past the file.
    const RHXu64 n = count;
    if (n > kMaxPoints || size != 4 + kPointRecordSize * n + 8 * n * n)
    {
        Con::error("%s: a navigation map of %u points does not match its size of %llu bytes.", fileName, count,
                   static_cast<unsigned long long>(size));
        return false;
    }
    std::vector<RHXu8> records(kPointRecordSize * n);
    std::vector<CNavPoint> points(n);
    std::vector<RHXu32> via(n * n);
    std::vector<RHXf32> cost(n * n);
    const RHXu32 tableBytes = static_cast<RHXu32>(n * n * 4);
    if (!stream.ReadExact(static_cast<RHXu32>(records.size()), records.data()) ||
        !stream.ReadExact(tableBytes, via.data()) || !stream.ReadExact(tableBytes, cost.data()))
    {
        Con::error("%s: the navigation map could not be read.", fileName);
        return false;
    }
    for (RHXu64 i = 0; i < n; ++i)
    {
        const RHXu8* at = &records[i * kPointRecordSize];
        points[i].x = F32At(at);
        points[i].y = F32At(at + 4);
        points[i].z = F32At(at + 8);
        points[i].flag = at[12] != 0 ? 1 : 0;
    }
    m_points = std::move(points);
    m_via = std::move(via);
    m_cost = std::move(cost);
    m_count = count;
    return true;
}

// ---- The route ----

bool CNavigationMap::FindRouteToPoint(RHXf32 startX, RHXf32 startY, RHXf32 startZ, RHXf32 goalX, RHXf32 goalY)
{
    ClearRoute();
    if (!SearchRoute(CPoint3F{startX, startY, startZ}, goalX, goalY, m_route) || m_route.empty())
    {
        ClearRoute();
        return false;
    }
    m_current = 0;
    return true;
}

bool CNavigationMap::FindRouteToTarget(RHXf32 startX, RHXf32 startY, RHXf32 startZ, RHXf32 goalX, RHXf32 goalY,
                                       RHXf32 goalZ)
{
    ClearRoute();
    if (!SearchRouteEx(CPoint3F{startX, startY, startZ}, CPoint3F{goalX, goalY, goalZ}, m_route) || m_route.empty())
    {
        ClearRoute();
        return false;
    }
    m_current = 0;
    return true;
}

bool CNavigationMap::PopWaypoint(CPoint3F& out)
{
    if (m_current >= m_route.size())
    {
        ClearRoute();
        return false;
    }
    out = m_route[m_current++];
    return true;
}

void CNavigationMap::ClearRoute()
{
    m_route.clear();
    m_current = 0;
}

// ---- The searches ----

void CNavigationMap::SortAndCut(std::vector<Candidate>& list, std::size_t keep) const
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    if (list.size() > keep)
        list.resize(keep);
}

void CNavigationMap::KeepVisible(const CPoint3F& raisedEnd, std::vector<Candidate>& list)
{
    CObjectDB* container = m_container ? m_container : &gClientObjectDB;
    std::vector<Candidate> visible;
    for (const Candidate& c : list)
    {
        if (visible.size() == kMaxVisibleCandidates)
            break;
        CRayInfo info;
        if (!container->CastRay(raisedEnd, Raised(Position(m_points[c.index])), kSightMask, &info))
            visible.push_back(c);
    }
    list = std::move(visible);
}

bool CNavigationMap::BuildChain(RHXu32 s, RHXu32 g, std::vector<RHXu32>& chain)
{
    chain.assign(1, s);
    if (g == s)
        return true;
    chain.push_back(g);
    return ExpandRoute(s, g, chain);
}

bool CNavigationMap::ExpandRoute(RHXu32 from, RHXu32 to, std::vector<RHXu32>& chain)
{
    RHXu32 inserted = 0;
    return from < m_count && to < m_count && ExpandStretch(from, to, chain, inserted);
}

// A sound table never puts a way point on a route twice, so more than N insertions mean the via
// entries run in a cycle.
bool CNavigationMap::ExpandStretch(RHXu32 from, RHXu32 to, std::vector<RHXu32>& chain, RHXu32& inserted)
{
    for (;;)
    {
        const RHXu32 k = Via(from, to);
        if (k >= m_count)
            return false;
        if (k == to || k == from)
            return true;
        if (++inserted > m_count)
            return false;
        chain.insert(std::find(chain.begin(), chain.end(), to), k);
        if (!ExpandStretch(from, k, chain, inserted))
            return false;
        from = k;
    }
}

bool CNavigationMap::SearchRouteEx(const CPoint3F& start, const CPoint3F& goal, std::vector<CPoint3F>& route)
{
    if (m_count == 0 || !Finite(start) || !Finite(goal))
        return false;
    std::vector<Candidate> starts, goals;
    for (RHXu32 i = 0; i < m_count; ++i)
    {
        const RHXf32 ds = Distance3(m_points[i], start);
        const RHXf32 dg = Distance3(m_points[i], goal);
        if (ds < kCandidateRadius)
            starts.push_back({ds, i});
        if (dg < kCandidateRadius)
            goals.push_back({dg, i});
    }
    SortAndCut(starts, kMaxCandidates);
    SortAndCut(goals, kMaxCandidates);
    const CPoint3F raisedStart = Raised(start);
    const CPoint3F raisedGoal = Raised(goal);
    KeepVisible(raisedStart, starts);
    KeepVisible(raisedGoal, goals);

    RHXf32 best = kNoCost;
    const Candidate* bestStart = nullptr;
    const Candidate* bestGoal = nullptr;
    for (const Candidate& s : starts)
        for (const Candidate& g : goals)
        {
            const RHXf32 cost = Cost(s.index, g.index) + s.distance + g.distance;
            if (cost < best)
            {
                best = cost;
                bestStart = &s;
                bestGoal = &g;
            }
        }
    if (!bestStart || best > kMaxRouteCost)
        return false;
    std::vector<RHXu32> chain;
    if (!BuildChain(bestStart->index, bestGoal->index, chain))
        return false;
    route.push_back(raisedStart);
    for (RHXu32 index : chain)
        route.push_back(Position(m_points[index]));
    route.push_back(raisedGoal);
    return true;
}

bool CNavigationMap::SearchRoute(const CPoint3F& start, RHXf32 goalX, RHXf32 goalY, std::vector<CPoint3F>& route)
{
    if (m_count == 0 || !Finite(start) || !std::isfinite(goalX) || !std::isfinite(goalY))
        return false;
    std::vector<Candidate> starts, goals;
    for (RHXu32 i = 0; i < m_count; ++i)
    {
        const RHXf32 ds = Distance3(m_points[i], start);
        const RHXf32 dg = Distance2(m_points[i], goalX, goalY);
        if (ds < kCandidateRadius)
            starts.push_back({ds, i});
        if (dg < kCandidateRadius)
            goals.push_back({dg, i});
    }
    if (goals.empty())
        return false;
    SortAndCut(starts, kMaxCandidates);
    SortAndCut(goals, goals.size());
    const CPoint3F raisedStart = Raised(start);
    KeepVisible(raisedStart, starts);

    const Candidate& g = goals.front();
    RHXf32 best = kNoCost;
    const Candidate* bestStart = nullptr;
    for (const Candidate& s : starts)
    {
        const RHXf32 cost = Cost(s.index, g.index) + s.distance + g.distance;
        if (cost < best)
        {
            best = cost;
            bestStart = &s;
        }
    }
    if (!bestStart || best > kMaxRouteCost)
        return false;
    std::vector<RHXu32> chain;
    if (!BuildChain(bestStart->index, g.index, chain))
        return false;
    route.push_back(raisedStart);
    for (RHXu32 index : chain)
        route.push_back(Position(m_points[index]));
    return true;
}
