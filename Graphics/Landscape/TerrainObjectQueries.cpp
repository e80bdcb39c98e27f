// The terrain block's collision queries (convexes, polygon lists, the plane tree of the squares
// under a box) and its ray cast. All of them work in the block's local space and treat the terrain
// as repeating every 256 squares in x and y.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Common/ChunkAllocator.h"
#include "Common/ScratchBlock.h"
#include "Graphics/Landscape/TerrainConvex.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/Polytope.h"
#include "Math/MathRoutineTable.h"

namespace
{
constexpr RHXf32 kUnit = 1.0f / 32.0f;
constexpr RHXf64 kNever = 1e20;
// Square indices of a query stay well inside 32 bits.
constexpr RHXf64 kSquareLimit = 1073741824.0;
// The ray cast's tile indices stay below this: long before it, a segment's float coordinates no
// longer tell squares apart.
constexpr RHXf64 kFarthestTile = 1099511627776.0; // 2^40

bool InCentralArea(RHXi64 x, RHXi64 y)
{
    return x >= 0 && x < 256 && y >= 0 && y < 256;
}

// The four corner points of square (x, y) (unwrapped) in local space.
void SquarePoints(const CTerrainFile& file, RHXf32 s, RHXi32 x, RHXi32 y, CPoint3F p[4])
{
    const RHXf32 fx = RHXf32(x) * s, fy = RHXf32(y) * s;
    p[0] = {fx, fy, file.getHeight(x, y) * kUnit};
    p[1] = {fx, fy + s, file.getHeight(x, y + 1) * kUnit};
    p[2] = {fx + s, fy + s, file.getHeight(x + 1, y + 1) * kUnit};
    p[3] = {fx + s, fy, file.getHeight(x + 1, y) * kUnit};
}

// A box without NaN whose minimum lies at or below its maximum on every axis.
bool IsUsableBox(const CBox3F& box)
{
    return box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z;
}

CPoint3F Unit(const CPoint3F& v)
{
    const RHXf32 len = std::sqrt(CPoint3F::Dot(v, v));
    return len > 0.0f ? v * (1.0f / len) : CPoint3F{0.0f, 0.0f, 1.0f};
}
} // namespace

// ---- Square selection ----

bool CTerrainObject::BeginSquareQuery(const CBox3F& box, SquareQuery* query) const
{
    if (!m_file || m_squareSize <= 0)
        return false;
    if (!IsUsableBox(box))
        return false;
    if (box.max.z < -0.5f || box.min.z > m_file->levels[8][0].maxHeight * kUnit)
        return false;
    const RHXf64 s = m_squareSize;
    const RHXf64 x0 = std::floor(box.min.x / s), x1 = std::ceil(box.max.x / s);
    const RHXf64 y0 = std::floor(box.min.y / s), y1 = std::ceil(box.max.y / s);
    for (RHXf64 v : {x0, x1, y0, y1})
        if (!(std::fabs(v) < kSquareLimit))
            return false;
    query->x0 = RHXi32(x0);
    query->x1 = RHXi32(x1);
    query->y0 = RHXi32(y0);
    query->y1 = RHXi32(y1);
    const RHXf64 top = std::clamp(std::floor(RHXf64(box.max.z) * 32.0), 0.0, 65535.0);
    query->maxBand = RHXu16(top);
    query->minBand = box.min.z < 0.0f ? 0 : RHXu16(std::min(std::floor(RHXf64(box.min.z) * 32.0), 65535.0));
    return query->x0 < query->x1 && query->y0 < query->y1;
}

bool CTerrainObject::IsSquareSelected(const SquareQuery& query, RHXi32 x, RHXi32 y) const
{
    const TerrainLevelEntry& entry = m_file->levelEntry(0, x, y);
    if ((entry.flags & TerrainFlags::kEmpty) && InCentralArea(x, y))
        return false;
    return entry.minHeight <= query.maxBand && entry.maxHeight >= query.minBand;
}

// ---- Convexes ----

void CTerrainObject::BuildConvex(const CBox3F& box, CConvex* convex)
{
    m_convexList.PurgeUnreferenced();
    SquareQuery query;
    if (!IsUsableBox(box) || !convex || !BeginSquareQuery(WorldBoxToObjectSpace(box), &query))
        return;
    const RHXf32 s = RHXf32(m_squareSize);
    CConvexWorkingLink* head = convex->WorkingListHead();
    for (RHXi32 y = query.y0; y < query.y1; ++y)
        for (RHXi32 x = query.x0; x < query.x1; ++x)
        {
            if (!IsSquareSelected(query, x, y))
                continue;
            const RHXi32 key = RHXi32(RHXu32(x) * 65536u + (RHXu32(y) & 0xFFFFu));
            bool held = false;
            for (CConvexWorkingLink* link = head->workingNext; link != head && !held; link = link->workingNext)
                held = link->convex->GetType() == kConvexTypeTerrain && link->convex->GetObject() == this &&
                       static_cast<CTerrainConvex*>(link->convex)->m_squareKey == key;
            if (held)
                continue;

            const TerrainLevelEntry& entry = m_file->levelEntry(0, x, y);
            auto* first = new CTerrainConvex;
            first->SetObject(this);
            first->m_squareKey = key;
            first->m_material = m_file->getSquare(x, y).material;
            first->m_split = (entry.flags & TerrainFlags::kSplit) != 0;
            SquarePoints(*m_file, s, x, y, first->m_points);
            CBox3F local{{RHXf32(x) * s, RHXf32(y) * s, entry.minHeight * kUnit},
                         {RHXf32(x + 1) * s, RHXf32(y + 1) * s, entry.maxHeight * kUnit}};
            MathRoutineTable.MatrixTransformBox(&m_objToWorld, &local.min, &local.max);
            first->m_worldBox = local;
            m_convexList.LinkConvex(first);
            convex->AddToWorkingList(first);

            const CPoint3F* p = first->m_points;
            bool valley;
            if (first->m_split)
            {
                first->m_normal1 = Unit(CPoint3F::Cross(p[0] - p[1], p[2] - p[1]));
                first->m_normal2 = Unit(CPoint3F::Cross(p[2] - p[3], p[0] - p[3]));
                valley = CPoint3F::Dot(first->m_normal1, p[3] - p[1]) > 0.0f;
            }
            else
            {
                first->m_normal1 = Unit(CPoint3F::Cross(p[3] - p[0], p[1] - p[0]));
                first->m_normal2 = Unit(CPoint3F::Cross(p[1] - p[2], p[3] - p[2]));
                valley = CPoint3F::Dot(first->m_normal1, p[2] - p[0]) > 0.0f;
            }
            if (!valley)
                continue;
            auto* second = new CTerrainConvex;
            second->SetObject(this);
            second->m_squareKey = key;
            second->m_material = first->m_material;
            second->m_split = first->m_split;
            std::copy(first->m_points, first->m_points + 4, second->m_points);
            second->m_normal1 = first->m_normal1;
            second->m_normal2 = first->m_normal2;
            second->m_worldBox = first->m_worldBox;
            m_convexList.LinkConvex(second);
            convex->AddToWorkingList(second);
            CTerrainConvex::Pair(first, second);
        }
}

// ---- Polygon lists ----

bool CTerrainObject::BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F&)
{
    SquareQuery query;
    if (!IsUsableBox(box) || !list || !BeginSquareQuery(WorldBoxToObjectSpace(box), &query))
        return false;
    list->SetTransform(m_objToWorld, m_scale);
    list->SetCurrentObject(this);

    // The point numbers of the corners of rows y and y + 1, one entry per corner of the box's width;
    // from the scratch block when it has room, else from the heap.
    constexpr RHXu32 kNone = ~0u;
    const RHXu32 width = RHXu32(RHXi64(query.x1) - query.x0 + 1);
    const RHXu64 bytes = RHXu64(width) * 2u * sizeof(RHXu32);
    CScratchMark mark;
    std::vector<RHXu32> heapRows;
    RHXu32* rows = nullptr;
    if (bytes <= RHXu64(ScratchGetSize()) - ScratchGetMark())
        rows = static_cast<RHXu32*>(ScratchAlloc(RHXu32(bytes)));
    if (!rows)
    {
        heapRows.resize(std::size_t(width) * 2u);
        rows = heapRows.data();
    }
    RHXu32* low = rows;
    RHXu32* high = rows + width;
    std::fill(low, low + width, kNone);

    const RHXf32 s = RHXf32(m_squareSize);
    auto corner = [&](RHXu32* row, RHXi32 x, RHXi32 y) {
        RHXu32& cached = row[x - query.x0];
        if (cached == kNone)
            cached = list->AddPoint({RHXf32(x) * s, RHXf32(y) * s, m_file->getHeight(x, y) * kUnit});
        return cached;
    };
    bool any = false;
    for (RHXi32 y = query.y0; y < query.y1; ++y)
    {
        std::fill(high, high + width, kNone);
        for (RHXi32 x = query.x0; x < query.x1; ++x)
        {
            if (!IsSquareSelected(query, x, y))
                continue;
            any = true;
            const RHXu32 c[4] = {corner(low, x, y), corner(high, x, y + 1), corner(high, x + 1, y + 1),
                                 corner(low, x + 1, y)};
            const bool split = (m_file->levelEntry(0, x, y).flags & TerrainFlags::kSplit) != 0;
            const RHXu32 material = m_file->getSquare(x, y).material;
            const RHXu32 key = ((RHXu32(x) & 255u) * 65536u + (RHXu32(y) & 255u)) * 2u;
            // A split square is cut c0-c2, an unsplit one c1-c3 (the corners taken from c1 on).
            const RHXu32 first = split ? 0u : 1u;
            for (RHXu32 triangle = 0; triangle < 2; ++triangle)
            {
                const RHXu32 a = c[first], b = c[(first + 1 + triangle) & 3], d = c[(first + 2 + triangle) & 3];
                list->Begin(material, key + triangle);
                list->Vertex(a);
                list->Vertex(b);
                list->Vertex(d);
                list->PlaneFromPoints(a, b, d);
                list->End();
            }
        }
        std::swap(low, high);
    }
    return any;
}

// ---- The plane tree ----

namespace
{
struct TreeBuilder
{
    CChunkAllocator* allocator;
    const CMatrixF* toWorld;

    CPolytopeNode* Node(const CPlaneF& localPlane, CPolytopeNode* front, CPolytopeNode* back, RHXi32 leaf) const
    {
        auto* node = static_cast<CPolytopeNode*>(allocator->Alloc(RHXi32(sizeof(CPolytopeNode)), alignof(CPolytopeNode)));
        new (node) CPolytopeNode;
        // The plane n . p + d = 0 of local space in world space (the block's transform is rigid).
        const CPoint3F n = toWorld->MulV(localPlane.Normal());
        const CPoint3F origin = toWorld->GetColumn(3);
        node->plane = {n.x, n.y, n.z, localPlane.d - CPoint3F::Dot(n, origin)};
        node->front = front;
        node->back = back;
        node->leafValue = leaf;
        return node;
    }
    CPolytopeNode* Leaf(RHXi32 value) const
    {
        auto* node = static_cast<CPolytopeNode*>(allocator->Alloc(RHXi32(sizeof(CPolytopeNode)), alignof(CPolytopeNode)));
        new (node) CPolytopeNode;
        node->leafValue = value;
        return node;
    }
    // A split node, or the child alone when both children are the same.
    CPolytopeNode* Split(const CPlaneF& plane, CPolytopeNode* front, CPolytopeNode* back) const
    {
        return front == back ? front : Node(plane, front, back, -1);
    }
};

CPlaneF PlaneThrough(const CPoint3F& point, const CPoint3F& normal)
{
    const CPoint3F n = Unit(normal);
    return {n.x, n.y, n.z, -CPoint3F::Dot(n, point)};
}
} // namespace

void* CTerrainObject::QueryTerrainSquares(void* list, const CBox3F& box, void*)
{
    SquareQuery query;
    if (!IsUsableBox(box) || !list || !BeginSquareQuery(WorldBoxToObjectSpace(box), &query))
        return nullptr;
    const TreeBuilder build{static_cast<CChunkAllocator*>(list), &m_objToWorld};
    const RHXf32 s = RHXf32(m_squareSize);

    auto squareTree = [&](RHXi32 x, RHXi32 y) -> CPolytopeNode* {
        if (!IsSquareSelected(query, x, y))
            return nullptr;
        const TerrainLevelEntry& entry = m_file->levelEntry(0, x, y);
        const bool split = (entry.flags & TerrainFlags::kSplit) != 0;
        CPoint3F p[4];
        SquarePoints(*m_file, s, x, y, p);
        const RHXf32 h00 = p[0].z, h01 = p[1].z, h11 = p[2].z, h10 = p[3].z;
        CPolytopeNode* leaf = build.Leaf(RHXi32(m_file->getSquare(x, y).material));
        // The second triangle's plane through p0 (split) or p3 (unsplit).
        const CPoint3F& through = split ? p[0] : p[3];
        const CPlaneF second =
            PlaneThrough(through, split ? CPoint3F{h00 - h10, h10 - h11, s} : CPoint3F{h01 - h11, h10 - h11, s});
        CPolytopeNode* tree = build.Node(second, nullptr, leaf, -1);
        const CPoint3F& remaining = split ? p[1] : p[0];
        if (second.DistToPlane(remaining) != 0.0f)
        {
            const CPlaneF first =
                PlaneThrough(through, split ? CPoint3F{h01 - h11, h00 - h01, s} : CPoint3F{h00 - h10, h00 - h01, s});
            const CPlaneF diagonal = PlaneThrough(through, split ? CPoint3F{-s, s, 0.0f} : CPoint3F{-s, -s, 0.0f});
            tree = build.Node(diagonal, build.Node(first, nullptr, leaf, -1), tree, -1);
        }
        if (entry.minHeight >= query.minBand)
        {
            const CPlaneF bottom{0.0f, 0.0f, -1.0f, entry.minHeight * kUnit - 0.5f};
            tree = build.Node(bottom, nullptr, tree, -1);
        }
        return tree;
    };
    auto rowTree = [&](RHXi32 y) {
        CPolytopeNode* tree = squareTree(query.x0, y);
        for (RHXi32 x = query.x0 + 1; x < query.x1; ++x)
            tree = build.Split({1.0f, 0.0f, 0.0f, -RHXf32(x) * s}, squareTree(x, y), tree);
        return tree;
    };
    CPolytopeNode* root = rowTree(query.y0);
    for (RHXi32 y = query.y0 + 1; y < query.y1; ++y)
        root = build.Split({0.0f, 1.0f, 0.0f, -RHXf32(y) * s}, rowTree(y), root);
    return root;
}

// ---- The ray cast ----

namespace
{
// One square group waiting to be walked: its first square (unwrapped), its level and the part of
// the segment over it.
struct RayWalkEntry
{
    RHXi64 x, y;
    RHXu32 level;
    RHXf64 t0, t1;
};
// A walk pushes at most two entries per level besides the one it takes: 17 over nine levels.
constexpr RHXu32 kRayStackSize = 20;

struct RaySegment
{
    // In squares for x and y, world units for z.
    RHXf64 sx, sy, sz, dx, dy, dz;
    RHXf64 invDx, invDy; // 0 where the delta is 0
    RHXf64 X(RHXf64 t) const { return sx + dx * t; }
    RHXf64 Y(RHXf64 t) const { return sy + dy * t; }
    RHXf64 Z(RHXf64 t) const { return sz + dz * t; }
};

struct RayHit
{
    RHXf64 t;
    RHXf64 nx, ny; // the triangle's normal is (nx, ny, squareSize) before normalising
    RHXi64 x, y;
};

// The t at which the segment meets the plane through (cx, cy, ch) with the normal (nx, ny, 1) in
// squares; kNever when parallel.
RHXf64 PlaneT(const RaySegment& r, RHXf64 nx, RHXf64 ny, RHXf64 cx, RHXf64 cy, RHXf64 ch)
{
    const RHXf64 denominator = nx * r.dx + ny * r.dy + r.dz;
    if (denominator == 0.0)
        return kNever;
    return -(nx * (r.sx - cx) + ny * (r.sy - cy) + (r.sz - ch)) / denominator;
}

// The square's triangles against the segment over [t0, t1].
bool HitSquare(const CTerrainFile& file, const RaySegment& r, RHXi64 x, RHXi64 y, RHXf64 t0, RHXf64 t1, RayHit* hit)
{
    const RHXi32 wx = RHXi32(x & 255), wy = RHXi32(y & 255);
    const RHXf64 h00 = file.getHeight(wx, wy) * RHXf64(kUnit), h10 = file.getHeight(wx + 1, wy) * RHXf64(kUnit);
    const RHXf64 h01 = file.getHeight(wx, wy + 1) * RHXf64(kUnit), h11 = file.getHeight(wx + 1, wy + 1) * RHXf64(kUnit);
    const bool split = (file.levels[0][CTerrainFile::Index(wx, wy)].flags & TerrainFlags::kSplit) != 0;
    const RHXf64 fx = RHXf64(x), fy = RHXf64(y);
    // Triangle normals (first, second) and the corner both planes pass through.
    RHXf64 n1x, n1y, n2x, n2y, cx, ch;
    // The diagonal's side function: >= 0 on the second triangle's side.
    RHXf64 gs, ge, gd; // at the start, at the end, its change along the segment
    if (split)
    {
        n1x = h01 - h11, n1y = h00 - h01;
        n2x = h00 - h10, n2y = h10 - h11;
        cx = fx, ch = h00;
        gs = (r.sx - fx) - (r.sy - fy);
        gd = r.dx - r.dy;
    }
    else
    {
        n1x = h00 - h10, n1y = h00 - h01;
        n2x = h01 - h11, n2y = h10 - h11;
        cx = fx + 1.0, ch = h10;
        gs = (r.sx - fx) + (r.sy - fy) - 1.0;
        gd = r.dx + r.dy;
    }
    ge = gs + gd;
    const bool startSecond = gs >= 0.0;
    const bool endSecond = ge >= 0.0;
    const RHXf64 ax = startSecond ? n2x : n1x, ay = startSecond ? n2y : n1y;
    const RHXf64 bx = startSecond ? n1x : n2x, by = startSecond ? n1y : n2y;
    const RHXf64 ta = PlaneT(r, ax, ay, cx, fy, ch);
    auto take = [&](RHXf64 t, RHXf64 nx, RHXf64 ny) {
        hit->t = t;
        hit->nx = nx;
        hit->ny = ny;
        hit->x = x;
        hit->y = y;
        return true;
    };
    if (startSecond == endSecond)
        return t0 <= ta && ta <= t1 ? take(ta, ax, ay) : false;
    const RHXf64 td = gd != 0.0 ? -gs / gd : kNever;
    if (t0 <= ta && ta != 0.0 && ta <= td && ta <= t1)
        return take(ta, ax, ay);
    const RHXf64 tb = PlaneT(r, bx, by, cx, fy, ch);
    if (td <= tb && t0 <= tb && tb <= t1)
        return take(tb, bx, by);
    return false;
}

// The quadtree of the tile whose first square is (x, y), front to back over [t0, t1].
bool WalkTile(const CTerrainFile& file, const RaySegment& r, RHXi64 x, RHXi64 y, RHXf64 t0, RHXf64 t1, RayHit* hit)
{
    // The walk starts at the smallest group that holds the segment's part over the tile: a group
    // above it holds the same part and a height range containing that group's, so it can turn
    // away nothing the group itself would not. The ends are widened a little so that rounding
    // cannot leave a sliver of the segment outside the group.
    RHXu32 level = 8;
    RHXi64 gx = x, gy = y;
    {
        constexpr RHXf64 kPad = 1e-4;
        auto squareRange = [](RHXf64 a, RHXf64 b, RHXi64 origin, RHXi64* low, RHXi64* high) {
            const RHXf64 lo = std::min(a, b) - kPad - RHXf64(origin), hi = std::max(a, b) + kPad - RHXf64(origin);
            *low = RHXi64(std::clamp(std::floor(lo), 0.0, 255.0));
            *high = RHXi64(std::clamp(std::floor(hi), 0.0, 255.0));
        };
        RHXi64 x0, x1, y0, y1;
        squareRange(r.X(t0), r.X(t1), x, &x0, &x1);
        squareRange(r.Y(t0), r.Y(t1), y, &y0, &y1);
        while (level > 0 && (x0 >> (level - 1)) == (x1 >> (level - 1)) && (y0 >> (level - 1)) == (y1 >> (level - 1)))
            --level;
        gx = x + ((x0 >> level) << level);
        gy = y + ((y0 >> level) << level);
    }
    RayWalkEntry stack[kRayStackSize];
    RHXu32 top = 0;
    stack[top++] = {gx, gy, level, t0, t1};
    while (top > 0)
    {
        const RayWalkEntry e = stack[--top];
        const TerrainLevelEntry& entry = file.levelEntry(e.level, RHXi32(e.x & 255), RHXi32(e.y & 255));
        const RHXf64 z0 = r.Z(e.t0), z1 = r.Z(e.t1);
        const RHXf64 low = entry.minHeight * RHXf64(kUnit), high = entry.maxHeight * RHXf64(kUnit);
        if ((low >= z0 && low >= z1) || (z0 >= high && z1 >= high))
            continue;
        if ((entry.flags & TerrainFlags::kEmpty) && InCentralArea(e.x, e.y))
            continue;
        if (e.level == 0)
        {
            if (HitSquare(file, r, e.x, e.y, e.t0, e.t1, hit))
                return true;
            continue;
        }
        const RHXi64 h = RHXi64(1) << (e.level - 1);
        const RHXf64 midX = RHXf64(e.x + h), midY = RHXf64(e.y + h);
        // The child the segment is in at t0 and the t at which it crosses into the other half,
        // both from the same crossing t so that the parts of the segment meet exactly.
        auto half = [&](RHXf64 start, RHXf64 delta, RHXf64 inverse, RHXf64 mid, RHXf64 t0v, bool* upper) {
            if (delta == 0.0)
            {
                *upper = start > mid;
                return kNever;
            }
            const RHXf64 tm = (mid - start) * inverse;
            *upper = delta > 0.0 ? tm <= t0v : t0v < tm;
            return tm > t0v ? tm : kNever;
        };
        bool upperX = false, upperY = false;
        const RHXf64 tmx = half(r.sx, r.dx, r.invDx, midX, e.t0, &upperX);
        const RHXf64 tmy = half(r.sy, r.dy, r.invDy, midY, e.t0, &upperY);
        const RHXi64 fx = upperX ? e.x + h : e.x, fy = upperY ? e.y + h : e.y;
        const RHXi64 ox = upperX ? e.x : e.x + h, oy = upperY ? e.y : e.y + h;
        const RHXu32 k = e.level - 1;
        if (top + 3 > kRayStackSize)
            return false; // cannot happen: the depth is bounded by the levels
        if (e.t1 < tmx && e.t1 < tmy)
        {
            stack[top++] = {fx, fy, k, e.t0, e.t1};
        }
        else if (tmx < tmy)
        {
            if (e.t1 >= tmy)
                stack[top++] = {ox, oy, k, tmy, e.t1};
            stack[top++] = {ox, fy, k, tmx, std::min(e.t1, tmy)};
            stack[top++] = {fx, fy, k, e.t0, tmx};
        }
        else if (tmy < tmx)
        {
            if (e.t1 >= tmx)
                stack[top++] = {ox, oy, k, tmx, e.t1};
            stack[top++] = {fx, oy, k, tmy, std::min(e.t1, tmx)};
            stack[top++] = {fx, fy, k, e.t0, tmy};
        }
        else
        {
            stack[top++] = {ox, oy, k, tmx, e.t1};
            stack[top++] = {fx, fy, k, e.t0, tmx};
        }
    }
    return false;
}
} // namespace

bool CTerrainObject::CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info)
{
    if (!info)
        return false;
    info->object = this;
    if (!m_file || m_squareSize <= 0)
        return false;
    for (RHXf32 v : {start.x, start.y, start.z, end.x, end.y, end.z})
        if (!std::isfinite(v))
            return false;
    const RHXf64 s = m_squareSize;
    // The hit square's material, as the index of its material property entry: the material is
    // known here and the dust of vehicles reads it.
    auto setMaterial = [&](RHXi64 x, RHXi64 y) {
        const RHXu32 slot = m_file->getSquare(RHXi32(x & 255), RHXi32(y & 255)).material;
        info->material = RHXu32(GetMaterialPropertyIndex(slot));
    };

    if (start.x == end.x && start.y == end.y)
    {
        if (start.z == end.z)
            return false;
        CPoint3F normal;
        RHXf32 height = 0.0f;
        if (!getHeightAndNormal(start.x, start.y, &normal, &height, true))
            return false;
        const RHXf32 t = (height - start.z) / (end.z - start.z);
        if (!(t >= 0.0f && t <= 1.0f))
            return false;
        info->t = t;
        info->normal = normal;
        // Only the low 8 bits of the square count; beyond 2^53 every double is a multiple of 256.
        auto square = [&](RHXf32 v) {
            const RHXf64 f = std::floor(v / s);
            return std::fabs(f) < 9.0e15 ? RHXi64(f) : RHXi64(0);
        };
        setMaterial(square(start.x), square(start.y));
        return true;
    }

    RaySegment r{start.x / s, start.y / s, start.z, (RHXf64(end.x) - start.x) / s, (RHXf64(end.y) - start.y) / s,
                 RHXf64(end.z) - start.z, 0.0, 0.0};
    r.invDx = r.dx != 0.0 ? 1.0 / r.dx : 0.0;
    r.invDy = r.dy != 0.0 ? 1.0 / r.dy : 0.0;
    // Tiles in tile units (one tile is 256 squares).
    const RHXf64 tsx = r.sx / 256.0, tsy = r.sy / 256.0;
    const RHXf64 tex = (r.sx + r.dx) / 256.0, tey = (r.sy + r.dy) / 256.0;
    const RHXf64 tdx = tex - tsx, tdy = tey - tsy;
    // The walk ends at t = 1, and at the latest after the tiles the segment crosses. Segments
    // beyond kMaxRayTiles tiles, or starting where a float cannot tell squares apart, find nothing.
    const RHXf64 tilesCrossed = std::fabs(std::floor(tex) - std::floor(tsx)) + std::fabs(std::floor(tey) - std::floor(tsy));
    if (tilesCrossed > RHXf64(kMaxRayTiles) || std::fabs(tsx) > kFarthestTile || std::fabs(tsy) > kFarthestTile)
        return false;
    RHXi64 ix = RHXi64(std::floor(tsx)), iy = RHXi64(std::floor(tsy));
    const RHXi64 stepX = tex > tsx ? 1 : tex < tsx ? -1 : 0;
    const RHXi64 stepY = tey > tsy ? 1 : tey < tsy ? -1 : 0;
    const RHXi64 maxTiles = RHXi64(tilesCrossed) + 1;
    RHXf64 tStart = 0.0;
    RayHit hit{};
    for (RHXi64 walked = 0; walked < maxTiles; ++walked)
    {
        const RHXf64 nextX = RHXf64(stepX > 0 ? ix + 1 : ix), nextY = RHXf64(stepY > 0 ? iy + 1 : iy);
        const RHXf64 tx = tdx != 0.0 ? (nextX - tsx) / tdx : kNever;
        const RHXf64 ty = tdy != 0.0 ? (nextY - tsy) / tdy : kNever;
        const RHXf64 tEnd = std::min({1.0, tx, ty});
        if (WalkTile(*m_file, r, ix * 256, iy * 256, tStart, tEnd, &hit))
        {
            const RHXf32 len = RHXf32(std::sqrt(hit.nx * hit.nx + hit.ny * hit.ny + s * s));
            info->t = RHXf32(hit.t);
            info->normal = {RHXf32(hit.nx) / len, RHXf32(hit.ny) / len, RHXf32(s) / len};
            setMaterial(hit.x, hit.y);
            return true;
        }
        tStart = tEnd;
        if (tStart >= 1.0)
            break;
        if (ty > tx)
            ix += stepX;
        else if (ty < tx)
            iy += stepY;
        else
        {
            ix += stepX;
            iy += stepY;
        }
    }
    return false;
}

bool CTerrainObject::CastRayBox(const CPoint3F& start, const CPoint3F& end, CRayInfo* info)
{
    return CastRay(start, end, info);
}
