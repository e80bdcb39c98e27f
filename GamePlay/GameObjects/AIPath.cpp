// The grid path finder: cell tests, the corridor and scene tests of a straight walk, neighbours,
// and the two A* searches over a pool of eight nodes.
#include "GamePlay/GameObjects/AIPath.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Scene/RenderableObject.h"
#include "Math/RandomGen.h"
#include "Platform/ConsoleOutput.h"

namespace
{
IAIPathTerrain* gTerrain = nullptr;

// The neighbour list every search shares.
std::vector<CAIPath::Neighbour> gNeighbours;

constexpr RHXi32 kStraight[5][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};
constexpr RHXi32 kDiagonal[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

RHXf32 Distance2(const CPoint3F& a, const CPoint3F& b)
{
    const RHXf32 dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

RHXf32 Distance3(const CPoint3F& a, const CPoint3F& b)
{
    const RHXf32 dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Near(const CPoint3F& a, const CPoint3F& b)
{
    return std::fabs(a.x - b.x) < CAIPath::kSameNode && std::fabs(a.y - b.y) < CAIPath::kSameNode;
}

// Cell coordinates are kept in 16 bits; the grid index reduces them mod 256.
RHXu16 Coordinate(RHXf32 value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9f)
        return 0;
    return static_cast<RHXu16>(static_cast<RHXi64>(std::floor(value)));
}

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

struct Point2
{
    RHXf32 x, y;
};

Point2 Normalised(RHXf32 x, RHXf32 y)
{
    const RHXf32 length = std::sqrt(x * x + y * y);
    if (!(length > 0))
        return {0, 0};
    return {x / length, y / length};
}

struct SearchNode
{
    CPoint3F position{0, 0, 0};
    RHXf32 g = 0, h = 0;
    RHXu8 marker = 0;
    CAIPath::Cell cell;
    SearchNode* parent = nullptr;
};
// One pool for every search; node 0 is the start.
SearchNode gPool[CAIPath::kPoolSize];
} // namespace

void CAIPath::SetTerrain(IAIPathTerrain* terrain)
{
    gTerrain = terrain;
}

IAIPathTerrain* CAIPath::GetTerrain()
{
    return gTerrain;
}

void CAIPath::SetRadius(RHXf32 radius)
{
    m_radius = radius > 0 && std::isfinite(radius) ? radius : kDefaultRadius;
}

// ---- Grid helpers ----

CAIPath::Cell CAIPath::WorldToCell(const CPoint3F& point) const
{
    if (!gTerrain || !gTerrain->IsAvailable())
        return {};
    const CPoint3F t = gTerrain->WorldToTerrain(point);
    const RHXf32 square = static_cast<RHXf32>(gTerrain->GetSquareSize());
    return {Coordinate(t.x / square), Coordinate(t.y / square)};
}

CPoint3F CAIPath::CellToWorld(RHXu32 x, RHXu32 y) const
{
    if (!gTerrain || !gTerrain->IsAvailable())
        return {0, 0, 0};
    const RHXi32 square = gTerrain->GetSquareSize();
    const IAIPathTerrain::GridRecord record = gTerrain->GetGridRecord(x & 255, y & 255);
    const RHXi32 height = (static_cast<RHXi32>(record.height0) + record.height1) / 2;
    const CPoint3F terrain{static_cast<RHXf32>(static_cast<RHXi64>(x) * square + square / 2),
                           static_cast<RHXf32>(static_cast<RHXi64>(y) * square + square / 2),
                           static_cast<RHXf32>(height) * kHeightUnit};
    return gTerrain->TerrainToWorld(terrain);
}

bool CAIPath::IsCellBlocked(RHXu32 x, RHXu32 y) const
{
    if (!gTerrain || !gTerrain->IsAvailable())
        return true;
    return (gTerrain->GetGridRecord(x & 255, y & 255).flags & kBlockedFlags) != 0;
}

bool CAIPath::IsCellCrowded(RHXu32 x, RHXu32 y) const
{
    if (!gTerrain || !gTerrain->IsAvailable())
        return true;
    const RHXf32 square = static_cast<RHXf32>(gTerrain->GetSquareSize());
    const RHXi32 k = static_cast<RHXi32>(std::ceil((0.5f * square + m_radius) / square)) - 1;
    for (RHXi32 dx = -k; dx <= k; ++dx)
        for (RHXi32 dy = -k; dy <= k; ++dy)
            if (IsCellBlocked(x + dx, y + dy))
                return true;
    return false;
}

bool CAIPath::IsAreaBlocked(const CPoint3F& point) const
{
    if (!gTerrain || !gTerrain->IsAvailable() || !Finite(point))
        return true;
    const CPoint3F t = gTerrain->WorldToTerrain(point);
    const RHXf32 square = static_cast<RHXf32>(gTerrain->GetSquareSize());
    const RHXi32 x0 = static_cast<RHXi32>(std::floor((t.x - m_radius) / square));
    const RHXi32 x1 = static_cast<RHXi32>(std::floor((t.x + m_radius) / square));
    const RHXi32 y0 = static_cast<RHXi32>(std::floor((t.y - m_radius) / square));
    const RHXi32 y1 = static_cast<RHXi32>(std::floor((t.y + m_radius) / square));
    for (RHXi32 x = x0; x <= x1; ++x)
        for (RHXi32 y = y0; y <= y1; ++y)
            if (IsCellBlocked(x, y))
                return true;
    return false;
}

bool CAIPath::IsCorridorBlocked(RHXf32 x0, RHXf32 y0, RHXf32 z0, RHXf32 x1, RHXf32 y1, RHXf32 z1) const
{
    return IsCorridorBlocked(CPoint3F{x0, y0, z0}, CPoint3F{x1, y1, z1});
}

bool CAIPath::IsCorridorBlocked(const CPoint3F& start, const CPoint3F& end) const
{
    if (!gTerrain || !gTerrain->IsAvailable() || !Finite(start) || !Finite(end))
        return true;
    const CPoint3F ts = gTerrain->WorldToTerrain(start);
    const CPoint3F te = gTerrain->WorldToTerrain(end);
    const Point2 s{ts.x, ts.y}, e{te.x, te.y};
    const Point2 d = Normalised(e.x - s.x, e.y - s.y);
    const Point2 p{d.y, -d.x};
    const RHXf32 r = m_radius;
    const Point2 corners[4] = {{e.x + r * (d.x + p.x), e.y + r * (d.y + p.y)},
                               {e.x + r * (d.x - p.x), e.y + r * (d.y - p.y)},
                               {s.x + r * (-d.x + p.x), s.y + r * (-d.y + p.y)},
                               {s.x + r * (-d.x - p.x), s.y + r * (-d.y - p.y)}};
    const RHXf32 square = static_cast<RHXf32>(gTerrain->GetSquareSize());
    RHXi32 minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i)
    {
        const RHXi32 cx = static_cast<RHXi32>(std::ceil(corners[i].x / square));
        const RHXi32 cy = static_cast<RHXi32>(std::ceil(corners[i].y / square));
        minX = i == 0 ? cx : std::min(minX, cx);
        maxX = i == 0 ? cx : std::max(maxX, cx);
        minY = i == 0 ? cy : std::min(minY, cy);
        maxY = i == 0 ? cy : std::max(maxY, cy);
    }
    // A value c of the range stands for cell c - 1.
    if (minX == maxX && minY == maxY)
        return IsCellBlocked(minX - 1, minY - 1);
    for (RHXi32 cx = minX; cx <= maxX; ++cx)
        for (RHXi32 cy = minY; cy <= maxY; ++cy)
        {
            const RHXf32 left = static_cast<RHXf32>(cx - 1) * square;
            const RHXf32 bottom = static_cast<RHXf32>(cy - 1) * square;
            const Point2 cellCorners[4] = {
                {left, bottom}, {left + square, bottom}, {left, bottom + square}, {left + square, bottom + square}};
            bool near = false, positive = false, other = false;
            for (const Point2& q : cellCorners)
            {
                // Signed distance along p from the (unbounded) line through s and e.
                const RHXf32 distance = (q.x - s.x) * p.x + (q.y - s.y) * p.y;
                near = near || std::fabs(distance) < r;
                (distance > 0 ? positive : other) = true;
            }
            if ((near || (positive && other)) && IsCellBlocked(cx - 1, cy - 1))
                return true;
        }
    return false;
}

CObjectDB& CAIPath::RayContainer() const
{
    CObjectDB* container = m_owner ? m_owner->GetContainer() : nullptr;
    return container ? *container : gClientObjectDB;
}

bool CAIPath::HasLineCollide(const CPoint3F& start, const CPoint3F& end, RHXu32 mask) const
{
    const Point2 side = Normalised(end.y - start.y, -(end.x - start.x));
    const CPoint3F p{side.x, side.y, 0};
    // The side vector lies in the ground plane, so this never fires; kept for a tilted one.
    if (std::fabs(p.z) > 1)
    {
        Con::error("CAIPath::HasLineCollide (Pitch too big)");
        return true;
    }
    const CPoint3F s{start.x, start.y, start.z + 1};
    const CPoint3F e{end.x, end.y, end.z + 1};
    const RHXf32 r = m_radius;
    CObjectDB& container = RayContainer();
    CRayInfo info;
    if (container.CastRay({s.x + r * p.x, s.y + r * p.y, s.z}, {e.x + r * p.x, e.y + r * p.y, e.z}, mask, &info))
        return true;
    return container.CastRay({s.x - r * p.x, s.y - r * p.y, s.z}, {e.x - r * p.x, e.y - r * p.y, e.z}, mask, &info);
}

bool CAIPath::IsPathBlocked(const CPoint3F& start, const CPoint3F& end) const
{
    return IsCorridorBlocked(start, end) && HasLineCollide(start, end, kStandardMask);
}

void CAIPath::GetGridNeighbours(RHXu32 x, RHXu32 y, std::vector<Neighbour>& out) const
{
    auto append = [&](RHXi32 dx, RHXi32 dy) {
        const RHXu16 nx = static_cast<RHXu16>(x + dx), ny = static_cast<RHXu16>(y + dy);
        out.push_back({CellToWorld(nx, ny), 0, {nx, ny}});
    };
    for (int i = 0; i < 4; ++i)
        if (!IsCellCrowded(x + kStraight[i][0], y + kStraight[i][1]))
            append(kStraight[i][0], kStraight[i][1]);
    // A diagonal step never cuts a blocked corner.
    for (int i = 0; i < 4; ++i)
    {
        const RHXu32 dx = x + kDiagonal[i][0], dy = y + kDiagonal[i][1];
        if (!IsCellBlocked(dx, dy) && !IsCellBlocked(x + kStraight[i][0], y + kStraight[i][1]) &&
            !IsCellBlocked(x + kStraight[i + 1][0], y + kStraight[i + 1][1]) && !IsCellCrowded(dx, dy))
            append(kDiagonal[i][0], kDiagonal[i][1]);
    }
}

void CAIPath::GetNeighbours(const CPoint3F& point, const std::vector<CPoint3F>& markers,
                            std::vector<Neighbour>& out) const
{
    for (const CPoint3F& m : markers)
        if (Distance3(m, point) < kMarkerReach &&
            (!IsCorridorBlocked(point, m) || !HasLineCollide(point, m, kStandardMask)))
            out.push_back({m, 1, {}});
    const Cell cell = WorldToCell(point);
    GetGridNeighbours(cell.x, cell.y, out);
}

void CAIPath::GatherMarkers(const CPoint3F& start, const CPoint3F& goal, std::vector<CPoint3F>& out) const
{
    const CPoint3F middle{(start.x + goal.x) / 2, (start.y + goal.y) / 2, (start.z + goal.z) / 2};
    CObjectDB::ResultList found;
    gClientObjectDB.FindObjectsInRadius(nullptr, found, middle, kMarkerGatherRadius, TypeMasks::MarkerObject);
    for (const CObjectRef<CRenderableObject>& object : found)
        if (const CRenderableObject* marker = object.Get())
            out.push_back(marker->GetWorldPosition());
}

bool CAIPath::PickNeighbourCell(CPoint3F& out, const CPoint3F& around, const CPoint3F* toward) const
{
    const Cell c = WorldToCell(around);
    std::vector<Neighbour> open;
    if (toward)
    {
        GetGridNeighbours(c.x, c.y, open);
        if (open.empty())
            return false;
        std::size_t best = 0;
        for (std::size_t i = 1; i < open.size(); ++i)
            if (Distance3(open[i].position, *toward) < Distance3(open[best].position, *toward))
                best = i;
        out = open[best].position;
        return true;
    }
    const RHXi32 k = GetRandomIntRange(0, 7);
    bool qualifies;
    RHXu32 x, y;
    if (k >= 4)
    {
        const int i = k - 4;
        x = c.x + kDiagonal[i][0];
        y = c.y + kDiagonal[i][1];
        qualifies = !IsCellBlocked(x, y) && !IsCellBlocked(c.x + kStraight[i][0], c.y + kStraight[i][1]) &&
                    !IsCellBlocked(c.x + kStraight[i + 1][0], c.y + kStraight[i + 1][1]) && !IsCellCrowded(x, y);
    }
    else
    {
        x = c.x + kStraight[k][0];
        y = c.y + kStraight[k][1];
        qualifies = !IsCellCrowded(x, y);
    }
    if (qualifies)
    {
        out = CellToWorld(static_cast<RHXu16>(x), static_cast<RHXu16>(y));
        return true;
    }
    GetGridNeighbours(c.x, c.y, open);
    if (open.empty())
        return false;
    out = open[static_cast<std::size_t>(GetRandomIntRange(0, static_cast<RHXi32>(open.size()) - 1))].position;
    return true;
}

// ---- The points ----

bool CAIPath::SetDestination(const CPoint3F& start, const CPoint3F& goal, CRenderableObject* owner)
{
    m_goal = goal;
    m_owner = owner;
    m_points.clear();
    AppendStep(start, goal);
    return true;
}

void CAIPath::AppendStep(const CPoint3F& from, const CPoint3F& target)
{
    const RHXf32 distance = Distance3(from, target);
    if (!(distance >= 1))
    {
        m_points.push_back(target);
        return;
    }
    m_points.push_back({from.x + (target.x - from.x) / distance, from.y + (target.y - from.y) / distance,
                        from.z + (target.z - from.z) / distance});
}

bool CAIPath::ReplaceFirstPoint(const CPoint3F& point)
{
    if (m_points.empty())
        return false;
    m_points.front() = point;
    return true;
}

bool CAIPath::GetFirstPoint(CPoint3F& out) const
{
    if (m_points.empty())
        return false;
    out = m_points.front();
    return true;
}

bool CAIPath::GetLastPoint(CPoint3F& out) const
{
    if (m_points.empty())
        return false;
    out = m_points.back();
    return true;
}

void CAIPath::PopFirstPoint()
{
    if (!m_points.empty())
        m_points.erase(m_points.begin());
}

// ---- The searches ----

bool CAIPath::SearchGrid(const CPoint3F& start, const CPoint3F& goal)
{
    return Search(start, goal, false);
}

bool CAIPath::SearchWithMarkers(const CPoint3F& start, const CPoint3F& goal)
{
    return Search(start, goal, true);
}

bool CAIPath::Search(const CPoint3F& start, const CPoint3F& goal, bool withMarkers)
{
    // No grid, or ends that are not numbers: nothing to search.
    if (!gTerrain || !gTerrain->IsAvailable() || !Finite(start) || !Finite(goal))
        return false;
    std::vector<CPoint3F> markers;
    GatherMarkers(start, goal, markers);

    CPoint3F target = goal;
    const Cell goalCell = WorldToCell(goal);
    bool goalBlocked = IsAreaBlocked(goal);
    if (withMarkers && goalBlocked && PickNeighbourCell(target, goal, &start))
        goalBlocked = false;

    std::size_t count = 1;
    gPool[0] = SearchNode{start, 0, 0, 0, withMarkers ? Cell{} : WorldToCell(start), nullptr};
    std::vector<SearchNode*> open{&gPool[0]};
    std::vector<SearchNode*> closed;
    SearchNode* found = nullptr;
    while (!open.empty())
    {
        std::size_t pick = 0;
        for (std::size_t i = 1; i < open.size(); ++i)
            if (open[i]->g + open[i]->h < open[pick]->g + open[pick]->h)
                pick = i;
        SearchNode* w = open[pick];
        open[pick] = open.back();
        open.pop_back();

        bool reached;
        if (withMarkers)
            reached = goalBlocked || w->marker ? !IsPathBlocked(w->position, target)
                                               : !IsCorridorBlocked(w->position, target);
        else if (goalBlocked || w->marker)
            reached = !IsCorridorBlocked(w->position, goal) || !HasLineCollide(w->position, goal, kStandardMask);
        else
            reached = w->cell == goalCell;
        if (reached)
        {
            found = w;
            break;
        }

        gNeighbours.clear();
        if (withMarkers)
            GetNeighbours(w->position, markers, gNeighbours);
        else
            GetGridNeighbours(w->cell.x, w->cell.y, gNeighbours);
        for (const Neighbour& n : gNeighbours)
        {
            const RHXf32 g = w->g + Distance2(w->position, n.position);
            if (std::any_of(closed.begin(), closed.end(), [&](const SearchNode* c) { return Near(c->position, n.position); }))
                continue;
            if (count == kPoolSize)
            {
                if (!withMarkers)
                    Con::error("CAIPath:buffer full!");
                break;
            }
            SearchNode* node = &gPool[count++];
            *node = SearchNode{n.position, g, Distance2(n.position, goal), n.marker, withMarkers ? Cell{} : n.cell, w};
            auto same = std::find_if(open.begin(), open.end(), [&](const SearchNode* o) { return Near(o->position, node->position); });
            if (same != open.end())
            {
                if ((*same)->g + (*same)->h > node->g + node->h)
                    **same = *node;
                --count;
            }
            else
                open.push_back(node);
        }
        closed.push_back(w);
    }
    if (!found)
        return false;
    std::vector<CPoint3F> route;
    for (const SearchNode* n = found; n; n = n->parent)
        route.push_back(n->position);
    std::reverse(route.begin(), route.end());
    route.push_back(goal);
    m_points.insert(m_points.end(), route.begin(), route.end());
    return true;
}
