// Interior descriptions: parsing box rooms and doors, and building their detail level.
#include "InteriorDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>

#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Indoor/InteriorSubObject.h"

namespace
{
// The surface flag of faces that are seen from outside the interior.
constexpr RHXu8 kOutsideVisibleFlag = 0x10;
// Unbounded space for the tree's first region.
constexpr RHXf32 kFarAway = 1.0e9f;
// Texture coordinates repeat every 4 units.
constexpr RHXf32 kTextureScale = 0.25f;
constexpr RHXu32 kMaxLightmapSize = 256;
constexpr RHXu32 kMinLightmapSize = 16;
// Walls that do not fit one lightmap go on in further ones, up to this many.
constexpr RHXu32 kMaxLightmaps = 16;

struct Rect
{
    RHXf32 u0, v0, u1, v1;
    bool empty() const { return !(u0 < u1 && v0 < v1); }
};

// The pieces of r outside hole (up to four).
void Subtract(const Rect& r, const Rect& hole, std::vector<Rect>& out)
{
    const Rect cut{std::max(r.u0, hole.u0), std::max(r.v0, hole.v0), std::min(r.u1, hole.u1), std::min(r.v1, hole.v1)};
    if (cut.empty())
    {
        out.push_back(r);
        return;
    }
    const Rect pieces[] = {{r.u0, r.v0, cut.u0, r.v1},
                           {cut.u1, r.v0, r.u1, r.v1},
                           {cut.u0, r.v0, cut.u1, cut.v0},
                           {cut.u0, cut.v1, cut.u1, r.v1}};
    for (const Rect& p : pieces)
        if (!p.empty())
            out.push_back(p);
}

void SubtractAll(std::vector<Rect>& rects, const Rect& hole)
{
    std::vector<Rect> out;
    for (const Rect& r : rects)
        Subtract(r, hole, out);
    rects.swap(out);
}

// The two axes of a wall across axis a, ascending.
void WallAxes(RHXu32 a, RHXu32& u, RHXu32& v)
{
    u = a == 0 ? 1 : 0;
    v = a == 2 ? 1 : 2;
}

Rect FaceRect(const CInteriorRoom& room, RHXu32 axis)
{
    RHXu32 u, v;
    WallAxes(axis, u, v);
    return {room.min[u], room.min[v], room.max[u], room.max[v]};
}

RHXf32 FaceCoordinate(const CInteriorRoom& room, RHXu32 axis, bool maxSide)
{
    return maxSide ? room.max[axis] : room.min[axis];
}

bool Contains(const Rect& outer, const Rect& inner)
{
    return outer.u0 <= inner.u0 && outer.v0 <= inner.v0 && inner.u1 <= outer.u1 && inner.v1 <= outer.v1;
}

bool Overlaps(const Rect& a, const Rect& b)
{
    return a.u0 < b.u1 && b.u0 < a.u1 && a.v0 < b.v1 && b.v0 < a.v1;
}

class Builder
{
  public:
    Builder(const CInteriorContent& content, Interior& level) : m_content(content), m_level(level) {}

    bool build(std::string& error);

  private:
    struct Piece
    {
        RHXu32 axis;
        bool positiveNormal;
        RHXf32 coordinate;
        Rect rect;
        RHXu16 material;
        // Outlines of solid faces run clockwise seen from the front, as the ray cast's
        // containment test of hit faces expects.
        bool clockwise = false;
    };

    RHXu32 plane(RHXu32 axis, RHXf32 c);
    RHXu32 point(const RHXf32 p[3]);
    // The room beyond a door (its zone), or 0 for the outside.
    RHXu32 otherZone(const CInteriorDoor& door) const;
    std::vector<Rect> holes(RHXu32 room, RHXu32 axis, bool maxSide) const;
    // The windows in one wall of a room.
    std::vector<const CInteriorWindow*> windows(RHXu32 room, RHXu32 axis, bool maxSide) const;
    bool addSurface(const Piece& piece, std::string& error);
    RHXu16 buildTree(RHXf32 min[3], RHXf32 max[3]);
    RHXu16 split(RHXf32 min[3], RHXf32 max[3], RHXu32 axis, RHXf32 c);
    void addMesh(const CInteriorMesh& box);
    void addSolidHulls(const std::vector<RHXu32>& firstSurface);
    void addLights();
    void buildHullGrid();

    const CInteriorContent& m_content;
    Interior& m_level;
    std::map<std::tuple<RHXu32, RHXf32>, RHXu32> m_planes;
    std::map<std::tuple<RHXf32, RHXf32, RHXf32>, RHXu32> m_points;
    RHXu32 m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    RHXu32 m_lightmapCount = 1;
};

RHXu32 Builder::plane(RHXu32 axis, RHXf32 c)
{
    const auto key = std::make_tuple(axis, c);
    auto it = m_planes.find(key);
    if (it != m_planes.end())
        return it->second;
    CPlaneF p{axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f, -c};
    m_level.planes.PushBack(p);
    return m_planes[key] = m_level.planes.Count() - 1;
}

RHXu32 Builder::point(const RHXf32 p[3])
{
    const auto key = std::make_tuple(p[0], p[1], p[2]);
    auto it = m_points.find(key);
    if (it != m_points.end())
        return it->second;
    m_level.points.PushBack(CPoint3F{p[0], p[1], p[2]});
    return m_points[key] = m_level.points.Count() - 1;
}

RHXu32 Builder::otherZone(const CInteriorDoor& door) const
{
    const Rect opening{door.u0, door.v0, door.u1, door.v1};
    const RHXf32 c = FaceCoordinate(m_content.rooms[door.room], door.axis, door.maxSide);
    for (RHXu32 r = 0; r < m_content.rooms.size(); ++r)
        if (r != door.room && FaceCoordinate(m_content.rooms[r], door.axis, !door.maxSide) == c &&
            Contains(FaceRect(m_content.rooms[r], door.axis), opening))
            return r + 1;
    return 0;
}

std::vector<const CInteriorWindow*> Builder::windows(RHXu32 room, RHXu32 axis, bool maxSide) const
{
    std::vector<const CInteriorWindow*> out;
    for (const CInteriorWindow& pane : m_content.windows)
        if (pane.room == room && pane.axis == axis && pane.maxSide == maxSide)
            out.push_back(&pane);
    return out;
}

std::vector<Rect> Builder::holes(RHXu32 room, RHXu32 axis, bool maxSide) const
{
    std::vector<Rect> out;
    for (const CInteriorDoor& door : m_content.doors)
    {
        const bool own = door.room == room && door.axis == axis && door.maxSide == maxSide;
        const bool theirs = otherZone(door) == room + 1 && door.axis == axis && door.maxSide != maxSide;
        if (own || theirs)
            out.push_back({door.u0, door.v0, door.u1, door.v1});
    }
    return out;
}

bool Builder::addSurface(const Piece& piece, std::string& error)
{
    RHXu32 u, v;
    WallAxes(piece.axis, u, v);
    const Rect& r = piece.rect;
    const RHXf32 corners[4][2] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
    // (u, v) turns counter-clockwise about +x and +z but clockwise about +y; the outline runs
    // counter-clockwise seen from the side the surface faces.
    const bool reverse = ((piece.axis == 1) == piece.positiveNormal) != piece.clockwise;
    RHXu32 outline[4];
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const RHXf32* corner = corners[reverse ? 3 - i : i];
        RHXf32 p[3];
        p[piece.axis] = piece.coordinate;
        p[u] = corner[0];
        p[v] = corner[1];
        outline[i] = point(p);
    }
    Interior::Surface s{};
    s.windingStart = m_level.windings.Count();
    s.windingCount = 4;
    // Strip order: the outline visits strip positions 0, 1, 3, 2.
    for (RHXu32 i : {0u, 1u, 3u, 2u})
        m_level.windings.PushBack(outline[i]);
    const RHXu32 planeIndex = plane(piece.axis, piece.coordinate);
    s.planeRef = RHXu16(planeIndex | (piece.positiveNormal ? 0 : Interior::kPlaneFlipBit));
    s.textureIndex = piece.material;
    s.texGenIndex = piece.axis;
    s.fanMask = 0xF;

    // Lightmap: one texel per unit, rectangles packed in shelves.
    const RHXu32 size = m_content.lightmapSize;
    const RHXu32 width = RHXu32(std::ceil(r.u1 - r.u0)) + 1, height = RHXu32(std::ceil(r.v1 - r.v0)) + 1;
    if (width > size || height > size)
    {
        error = "a wall is larger than the lightmap";
        return false;
    }
    if (m_shelfX + width > size)
    {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height > size)
    {
        // The lightmap is full: the walls go on in a new one.
        if (m_lightmapCount == kMaxLightmaps)
        {
            error = "the walls do not fit in the lightmaps";
            return false;
        }
        ++m_lightmapCount;
        m_shelfX = m_shelfY = m_shelfHeight = 0;
    }
    s.lightmapX = RHXu8(m_shelfX);
    s.lightmapY = RHXu8(m_shelfY);
    s.lightmapWidth = RHXu8(width);
    s.lightmapHeight = RHXu8(height);
    Interior::TexGen lmap{};
    const RHXf32 texel = 1.0f / RHXf32(size);
    (&lmap.s.x)[u] = texel;
    lmap.s.d = (RHXf32(m_shelfX) + 0.5f - r.u0) * texel;
    (&lmap.t.x)[v] = texel;
    lmap.t.d = (RHXf32(m_shelfY) + 0.5f - r.v0) * texel;
    m_shelfX += width;
    m_shelfHeight = std::max(m_shelfHeight, height);

    m_level.surfaces.PushBack(s);
    m_level.lightmapTexGens.PushBack(lmap);
    m_level.surfaceNormalLightmap.PushBack(RHXu8(m_lightmapCount - 1));
    m_level.surfaceAlarmLightmap.PushBack(RHXu8(m_lightmapCount - 1));
    return true;
}

RHXu16 Builder::buildTree(RHXf32 min[3], RHXf32 max[3])
{
    // Solid blocks first: a region inside one is its solid leaf; otherwise the region is split at
    // the face of a block inside it that parts the blocks most evenly, so that many blocks still
    // give a shallow tree.
    std::vector<RHXu32> blocks;
    for (RHXu32 b = 0; b < m_content.solids.size(); ++b)
    {
        const CInteriorSolid& solid = m_content.solids[b];
        bool overlaps = true, inside = true;
        for (RHXu32 a = 0; a < 3; ++a)
        {
            overlaps = overlaps && solid.min[a] < max[a] && min[a] < solid.max[a];
            inside = inside && solid.min[a] <= min[a] && max[a] <= solid.max[a];
        }
        if (inside)
            return RHXu16(Interior::kLeafBit | Interior::kSolidLeafBit | b);
        if (overlaps)
            blocks.push_back(b);
    }
    if (!blocks.empty())
    {
        RHXu32 bestAxis = 0;
        RHXf32 bestFace = 0;
        size_t bestScore = ~size_t(0);
        for (RHXu32 b : blocks)
            for (RHXu32 a = 0; a < 3; ++a)
                for (RHXf32 face : {m_content.solids[b].min[a], m_content.solids[b].max[a]})
                {
                    if (!(min[a] < face && face < max[a]))
                        continue;
                    size_t below = 0, above = 0;
                    for (RHXu32 other : blocks)
                    {
                        below += m_content.solids[other].min[a] < face;
                        above += m_content.solids[other].max[a] > face;
                    }
                    const size_t score = std::max(below, above);
                    if (score < bestScore)
                    {
                        bestScore = score;
                        bestAxis = a;
                        bestFace = face;
                    }
                }
        if (bestScore != ~size_t(0))
            return split(min, max, bestAxis, bestFace);
    }
    std::vector<RHXu32> overlapping;
    for (RHXu32 r = 0; r < m_content.rooms.size(); ++r)
    {
        const CInteriorRoom& room = m_content.rooms[r];
        bool overlaps = true;
        for (RHXu32 a = 0; a < 3; ++a)
            overlaps = overlaps && room.min[a] < max[a] && min[a] < room.max[a];
        if (overlaps)
            overlapping.push_back(r);
    }
    if (overlapping.empty())
        return Interior::kLeafBit; // the outside, zone 0
    const CInteriorRoom& first = m_content.rooms[overlapping[0]];
    bool inside = overlapping.size() == 1;
    for (RHXu32 a = 0; a < 3; ++a)
        inside = inside && first.min[a] <= min[a] && max[a] <= first.max[a];
    if (inside)
        return RHXu16(Interior::kLeafBit | (overlapping[0] + 1));
    // Some face of an overlapping room cuts the region: split there.
    RHXu32 axis = 0;
    RHXf32 c = 0;
    bool found = false;
    for (RHXu32 r : overlapping)
        for (RHXu32 a = 0; a < 3 && !found; ++a)
            for (RHXf32 face : {m_content.rooms[r].min[a], m_content.rooms[r].max[a]})
                if (!found && min[a] < face && face < max[a])
                {
                    axis = a;
                    c = face;
                    found = true;
                }
    return split(min, max, axis, c);
}

RHXu16 Builder::split(RHXf32 min[3], RHXf32 max[3], RHXu32 axis, RHXf32 c)
{
    const RHXu16 index = RHXu16(m_level.bspNodes.Count());
    m_level.bspNodes.PushBack(Interior::BSPNode{RHXu16(plane(axis, c)), 0, 0, 0});
    RHXf32 frontMin[3] = {min[0], min[1], min[2]}, backMax[3] = {max[0], max[1], max[2]};
    frontMin[axis] = c;
    backMax[axis] = c;
    const RHXu16 front = buildTree(frontMin, max);
    const RHXu16 back = buildTree(min, backMax);
    m_level.bspNodes[index].frontChild = front;
    m_level.bspNodes[index].backChild = back;
    return index;
}

bool Builder::build(std::string& error)
{
    const auto& rooms = m_content.rooms;
    if (rooms.empty() || m_content.materials.size() < 2)
    {
        error = "a description needs at least one room and two materials";
        return false;
    }
    // A pane closes an outer wall: one on a wall another room shares would be drawn inside that
    // room as if it were the outside.
    for (const CInteriorWindow& pane : m_content.windows)
    {
        const RHXf32 c = FaceCoordinate(rooms[pane.room], pane.axis, pane.maxSide);
        for (RHXu32 other = 0; other < rooms.size(); ++other)
            if (other != pane.room && FaceCoordinate(rooms[other], pane.axis, !pane.maxSide) == c &&
                Overlaps(FaceRect(rooms[other], pane.axis), {pane.u0, pane.v0, pane.u1, pane.v1}))
            {
                error = "a window of room " + rooms[pane.room].name + " is not in an outer wall";
                return false;
            }
        for (const CInteriorDoor& door : m_content.doors)
            if (door.room == pane.room && door.axis == pane.axis && door.maxSide == pane.maxSide &&
                Overlaps({door.u0, door.v0, door.u1, door.v1}, {pane.u0, pane.v0, pane.u1, pane.v1}))
            {
                error = "a window of room " + rooms[pane.room].name + " overlaps a door";
                return false;
            }
    }
    // Surfaces by zone: the outside first, then each room. Each inner wall's pieces are
    // remembered (room, axis, side: first piece in the room's zone, count) for the mirrors.
    std::vector<std::vector<Piece>> zonePieces(rooms.size() + 1);
    std::map<std::tuple<RHXu32, RHXu32, bool>, std::pair<RHXu32, RHXu32>> innerWalls;
    for (RHXu32 r = 0; r < rooms.size(); ++r)
        for (RHXu32 axis = 0; axis < 3; ++axis)
            for (bool maxSide : {false, true})
            {
                const RHXf32 c = FaceCoordinate(rooms[r], axis, maxSide);
                const RHXu16 material = (axis == 2 && !maxSide) ? 1 : 0;
                std::vector<Rect> inner{FaceRect(rooms[r], axis)};
                for (const Rect& hole : holes(r, axis, maxSide))
                    SubtractAll(inner, hole);
                const std::vector<const CInteriorWindow*> panes = windows(r, axis, maxSide);
                for (const CInteriorWindow* pane : panes)
                    SubtractAll(inner, {pane->u0, pane->v0, pane->u1, pane->v1});
                innerWalls[{r, axis, maxSide}] = {RHXu32(zonePieces[r + 1].size()), RHXu32(inner.size())};
                for (const Rect& rect : inner)
                    zonePieces[r + 1].push_back({axis, !maxSide, c, rect, material});
                // Each pane seen from inside the room and from the outside.
                for (const CInteriorWindow* pane : panes)
                {
                    const Rect rect{pane->u0, pane->v0, pane->u1, pane->v1};
                    zonePieces[r + 1].push_back({axis, !maxSide, c, rect, pane->material});
                    zonePieces[0].push_back({axis, maxSide, c, rect, pane->material});
                }
                if (axis == 2 && !maxSide)
                    continue; // no outer face under the floor
                // The outer face, less the openings to the outside and the walls of rooms beyond.
                std::vector<Rect> outer{FaceRect(rooms[r], axis)};
                for (const CInteriorDoor& door : m_content.doors)
                    if (door.room == r && door.axis == axis && door.maxSide == maxSide && otherZone(door) == 0)
                        SubtractAll(outer, {door.u0, door.v0, door.u1, door.v1});
                for (const CInteriorWindow* pane : panes)
                    SubtractAll(outer, {pane->u0, pane->v0, pane->u1, pane->v1});
                for (RHXu32 other = 0; other < rooms.size(); ++other)
                    if (other != r && FaceCoordinate(rooms[other], axis, !maxSide) == c)
                        SubtractAll(outer, FaceRect(rooms[other], axis));
                for (const Rect& rect : outer)
                    zonePieces[0].push_back({axis, maxSide, c, rect, 0});
            }

    // The outer faces of each solid block, in its room's zone; remembered as (zone, first piece).
    std::vector<std::pair<RHXu32, RHXu32>> solidPieces;
    for (const CInteriorSolid& solid : m_content.solids)
    {
        std::vector<Piece>& pieces = zonePieces[solid.room + 1];
        solidPieces.push_back({solid.room + 1, RHXu32(pieces.size())});
        for (RHXu32 axis = 0; axis < 3; ++axis)
            for (bool maxSide : {false, true})
            {
                RHXu32 u, v;
                WallAxes(axis, u, v);
                Piece piece{axis, maxSide, maxSide ? solid.max[axis] : solid.min[axis],
                            Rect{solid.min[u], solid.min[v], solid.max[u], solid.max[v]}, 0};
                piece.clockwise = true;
                pieces.push_back(piece);
            }
    }

    for (RHXu32 z = 0; z < zonePieces.size(); ++z)
    {
        Interior::Zone zone{};
        zone.surfaceStart = m_level.zoneSurfaces.Count();
        zone.surfaceCount = RHXu16(zonePieces[z].size());
        for (const Piece& piece : zonePieces[z])
        {
            m_level.zoneSurfaces.PushBack(RHXu16(m_level.surfaces.Count()));
            if (!addSurface(piece, error))
                return false;
            // The outer walls and roofs are the faces seen from outside.
            if (z == 0)
                m_level.surfaces.Last().surfaceFlags |= kOutsideVisibleFlag;
        }
        m_level.zones.PushBack(zone);
    }

    // Portals: one per door, on the plane with the +axis normal; its front zone lies on the + side.
    for (const CInteriorDoor& door : m_content.doors)
    {
        const RHXf32 c = FaceCoordinate(rooms[door.room], door.axis, door.maxSide);
        RHXu32 u, v;
        WallAxes(door.axis, u, v);
        Interior::WindingRange range{m_level.windings.Count(), 4};
        const RHXf32 corners[4][2] = {{door.u0, door.v0}, {door.u1, door.v0}, {door.u1, door.v1}, {door.u0, door.v1}};
        for (const auto& corner : corners)
        {
            RHXf32 p[3];
            p[door.axis] = c;
            p[u] = corner[0];
            p[v] = corner[1];
            m_level.windings.PushBack(point(p));
        }
        m_level.windingRanges.PushBack(range);
        const RHXu16 own = RHXu16(door.room + 1), other = RHXu16(otherZone(door));
        Interior::Portal portal{};
        portal.planeRef = RHXu16(plane(door.axis, c));
        portal.windingCount = 1;
        portal.windingStart = m_level.windingRanges.Count() - 1;
        portal.frontZone = door.maxSide ? other : own;
        portal.backZone = door.maxSide ? own : other;
        m_level.portals.PushBack(portal);
    }
    for (Interior::Zone& zone : m_level.zones)
    {
        const RHXu16 z = RHXu16(&zone - m_level.zones.Data());
        zone.portalStart = RHXu16(m_level.zonePortals.Count());
        for (RHXu32 p = 0; p < m_level.portals.Count(); ++p)
            if (m_level.portals[p].frontZone == z || m_level.portals[p].backZone == z)
                m_level.zonePortals.PushBack(RHXu16(p));
        zone.portalCount = RHXu16(m_level.zonePortals.Count() - zone.portalStart);
    }

    // Each solid block's leaf lists its six faces.
    std::vector<RHXu32> firstSurface;
    for (const auto& [zone, first] : solidPieces)
    {
        firstSurface.push_back(m_level.zoneSurfaces[m_level.zones[zone].surfaceStart + first]);
        m_level.bspSolidLeaves.PushBack(Interior::SolidLeaf{m_level.solidLeafSurfaces.Count(), 6});
        for (RHXu32 f = 0; f < 6; ++f)
            m_level.solidLeafSurfaces.PushBack(firstSurface.back() + f);
    }

    RHXf32 min[3] = {-kFarAway, -kFarAway, -kFarAway}, max[3] = {kFarAway, kFarAway, kFarAway};
    if (Interior::isLeaf(buildTree(min, max)))
    {
        error = "the rooms enclose no space";
        return false;
    }

    for (RHXu32 a = 0; a < 3; ++a)
    {
        Interior::TexGen g{};
        RHXu32 u, v;
        WallAxes(a, u, v);
        (&g.s.x)[u] = kTextureScale;
        (&g.t.x)[v] = kTextureScale;
        m_level.texGenPlanes.PushBack(g);
    }
    CPoint3F lo = {rooms[0].min[0], rooms[0].min[1], rooms[0].min[2]},
             hi = {rooms[0].max[0], rooms[0].max[1], rooms[0].max[2]};
    for (const CInteriorRoom& room : rooms)
    {
        lo = {std::min(lo.x, room.min[0]), std::min(lo.y, room.min[1]), std::min(lo.z, room.min[2])};
        hi = {std::max(hi.x, room.max[0]), std::max(hi.y, room.max[1]), std::max(hi.z, room.max[2])};
    }
    m_level.boundingBox = CBox3F{lo, hi};
    m_level.boundingSphere.centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    m_level.boundingSphere.radius =
        0.5f * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) + (hi.z - lo.z) * (hi.z - lo.z));

    m_level.materialList = new CMaterialList();
    for (const std::string& name : m_content.materials)
        m_level.materialList->addMaterial(name.c_str());
    for (RHXu32 l = 0; l < m_lightmapCount; ++l)
    {
        auto* lightmap = new CGraphicImage(m_content.lightmapSize, m_content.lightmapSize, false, RGB);
        RHXu8* bits = lightmap->getBits();
        for (RHXu32 i = 0; i < m_content.lightmapSize * m_content.lightmapSize; ++i)
            std::memcpy(bits + i * 3, m_content.lightmapColour, 3);
        m_level.lightmaps.PushBack(lightmap);
        m_level.secondaryLightmaps.PushBack(nullptr);
        m_level.lightmapRetain.PushBack(false);
    }
    m_level.levelColor0 = CColorF{1, 1, 1, 1};
    m_level.levelColor1 = CColorF{1, 1, 1, 1};
    m_level.fileVersion = Interior::kCurrentVersion;

    for (const CInteriorMesh& box : m_content.meshes)
        addMesh(box);
    addSolidHulls(firstSurface);
    buildHullGrid();
    const char* hullFailure = nullptr;
    if (!m_level.buildHullPolygonStrings(hullFailure))
    {
        error = hullFailure;
        return false;
    }
    for (const CInteriorMirror& wall : m_content.mirrors)
    {
        const auto [first, count] = innerWalls[{wall.room, wall.axis, wall.maxSide}];
        if (count == 0)
        {
            error = "a mirror wall of room " + rooms[wall.room].name + " is all openings";
            return false;
        }
        auto* mirror = new MirrorSubObject();
        mirror->detailLevel = 0;
        mirror->zone = wall.room + 1;
        mirror->alphaLevel = wall.alpha;
        mirror->surfaceStart = m_level.zones[wall.room + 1].surfaceStart + first;
        mirror->surfaceCount = count;
        const CInteriorRoom& room = rooms[wall.room];
        RHXf32 centre[3];
        for (RHXu32 a = 0; a < 3; ++a)
            centre[a] = (room.min[a] + room.max[a]) * 0.5f;
        centre[wall.axis] = FaceCoordinate(room, wall.axis, wall.maxSide);
        mirror->centre = {centre[0], centre[1], centre[2]};
        m_level.subObjects.PushBack(mirror);
    }

    addLights();

    if (const char* failed = m_level.validate())
    {
        error = std::string("the built level is not valid: ") + failed;
        return false;
    }
    return true;
}

void Builder::addLights()
{
    // Triggerable lights first (the format's order), each group in the order described.
    std::vector<const CInteriorLight*> lights;
    for (bool triggerable : {true, false})
        for (const CInteriorLight& light : m_content.lights)
            if ((light.kind != 3 && light.kind != 5) == triggerable)
                lights.push_back(&light);
    const auto inRoom = [&](const CInteriorLight& light, RHXu32 surface)
    {
        const Interior::Zone& zone = m_level.zones[light.room + 1];
        for (RHXu32 i = 0; i < zone.surfaceCount; ++i)
            if (m_level.zoneSurfaces[zone.surfaceStart + i] == surface)
                return true;
        return false;
    };
    // The slots of a surface are consecutive: one per light of its room, lights in order.
    std::vector<std::vector<RHXu32>> slotOf(lights.size(), std::vector<RHXu32>(m_level.surfaces.Count(), 0));
    std::vector<std::vector<RHXu32>> mapOf(lights.size(), std::vector<RHXu32>(m_level.surfaces.Count(), 0));
    for (RHXu32 s = 0; s < m_level.surfaces.Count(); ++s)
    {
        Interior::Surface& surface = m_level.surfaces[s];
        surface.slotStart = m_level.lightSlotCount;
        surface.slotCount = 0;
        for (RHXu32 l = 0; l < lights.size(); ++l)
            if (inRoom(*lights[l], s))
            {
                slotOf[l][s] = m_level.lightSlotCount++;
                ++surface.slotCount;
                mapOf[l][s] = m_level.intensityBytes.Count();
                for (RHXu32 t = 0; t < RHXu32(surface.lightmapWidth) * surface.lightmapHeight; ++t)
                    m_level.intensityBytes.PushBack(lights[l]->intensity);
            }
    }
    for (RHXu32 l = 0; l < lights.size(); ++l)
    {
        const CInteriorLight& light = *lights[l];
        Interior::Light record{};
        record.nameOffset = m_level.lightNames.Count();
        for (char c : light.name)
            m_level.lightNames.PushBack(RHXu8(c));
        m_level.lightNames.PushBack(0);
        record.stateStart = m_level.lightStates.Count();
        record.stateCount = RHXu16(light.states.size());
        record.lightFlags = RHXu16(light.kind);
        record.duration = light.duration;
        for (const CInteriorLight::State& state : light.states)
        {
            Interior::LightState out{state.colour[0], state.colour[1], state.colour[2], state.time,
                                     m_level.lightStateData.Count(), 0};
            for (RHXu32 s = 0; s < m_level.surfaces.Count(); ++s)
                if (inRoom(light, s))
                {
                    m_level.lightStateData.PushBack({s, mapOf[l][s], RHXu16(slotOf[l][s])});
                    ++out.dataCount;
                }
            m_level.lightStates.PushBack(out);
        }
        m_level.animatedLights.PushBack(record);
        if (light.kind != 3 && light.kind != 5)
            ++m_level.triggerableLightCount;
    }
}

void Builder::addSolidHulls(const std::vector<RHXu32>& firstSurface)
{
    for (RHXu32 b = 0; b < m_content.solids.size(); ++b)
    {
        const CInteriorSolid& solid = m_content.solids[b];
        Interior::Hull hull{};
        hull.minX = solid.min[0];
        hull.minY = solid.min[1];
        hull.minZ = solid.min[2];
        hull.maxX = solid.max[0];
        hull.maxY = solid.max[1];
        hull.maxZ = solid.max[2];
        // Hull point k is the corner with x from bit 0, y from bit 1 and z from bit 2 of k.
        hull.pointStart = m_level.hullPoints.Count();
        hull.pointCount = 8;
        for (RHXu32 k = 0; k < 8; ++k)
        {
            const RHXf32 p[3] = {(k & 1) ? solid.max[0] : solid.min[0], (k & 2) ? solid.max[1] : solid.min[1],
                                 (k & 4) ? solid.max[2] : solid.min[2]};
            m_level.hullPoints.PushBack(point(p));
        }
        // Faces in the order of the surfaces: -x, +x, -y, +y, -z, +z.
        hull.surfaceStart = m_level.hullSurfaces.Count();
        hull.surfaceCount = 6;
        hull.planeStart = m_level.hullPlanes.Count();
        for (RHXu32 f = 0; f < 6; ++f)
        {
            m_level.hullSurfaces.PushBack(firstSurface[b] + f);
            m_level.hullPlanes.PushBack(m_level.surfaces[firstSurface[b] + f].planeRef);
        }
        // The feature string of a corner: every corner as a vertex, the corner's three edges and
        // its three faces (the four corners of each, in order around it).
        for (RHXu32 k = 0; k < 8; ++k)
        {
            m_level.hullFeatureOffsets.PushBack(m_level.hullFeatureStrings.Count());
            CDynamicArray<RHXu8>& out = m_level.hullFeatureStrings;
            out.PushBack(8);
            for (RHXu32 v = 0; v < 8; ++v)
                out.PushBack(RHXu8(v));
            out.PushBack(3);
            for (RHXu32 bit : {1u, 2u, 4u})
            {
                out.PushBack(RHXu8(k));
                out.PushBack(RHXu8(k ^ bit));
            }
            out.PushBack(3);
            for (RHXu32 axis = 0; axis < 3; ++axis)
            {
                const RHXu32 bit = 1u << axis, u = 1u << ((axis + 1) % 3), v = 1u << ((axis + 2) % 3);
                out.PushBack(4);
                out.PushBack(RHXu8(2 * axis + ((k & bit) ? 1 : 0)));
                for (RHXu32 corner : {k, k ^ u, k ^ u ^ v, k ^ v})
                    out.PushBack(RHXu8(corner));
            }
        }
        m_level.hulls.PushBack(hull);
    }
}

void Builder::buildHullGrid()
{
    // 16 x 16 cells over the bounding box in x and y (cell x * 16 + y), each listing the hulls
    // whose boxes touch it.
    const CBox3F& bounds = m_level.boundingBox;
    const RHXf32 cellX = (bounds.max.x - bounds.min.x) / 16, cellY = (bounds.max.y - bounds.min.y) / 16;
    for (RHXu32 x = 0; x < 16; ++x)
        for (RHXu32 y = 0; y < 16; ++y)
        {
            Interior::GridCell& cell = m_level.hullGrid[x * 16 + y];
            cell.start = m_level.hullGridIndices.Count();
            const RHXf32 x0 = bounds.min.x + RHXf32(x) * cellX, y0 = bounds.min.y + RHXf32(y) * cellY;
            for (RHXu32 h = 0; h < m_level.hulls.Count(); ++h)
            {
                const Interior::Hull& hull = m_level.hulls[h];
                if (hull.minX <= x0 + cellX && hull.maxX >= x0 && hull.minY <= y0 + cellY && hull.maxY >= y0)
                    m_level.hullGridIndices.PushBack(RHXu16(h));
            }
            cell.count = m_level.hullGridIndices.Count() - cell.start;
        }
}

void Builder::addMesh(const CInteriorMesh& box)
{
    auto* mesh = new InteriorStaticMesh();
    mesh->materialList = new CActorMaterialList();
    mesh->materialList->addMaterial(box.material.c_str(), 0);
    for (RHXu32 axis = 0; axis < 3; ++axis)
        for (bool maxSide : {false, true})
        {
            // Each face is a strip of its own four corners, counter-clockwise seen from outside,
            // with the texture once across it.
            RHXu32 u, v;
            WallAxes(axis, u, v);
            const bool reverse = (axis == 1) == maxSide;
            const RHXf32 corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            InteriorStaticMesh::Primitive primitive;
            primitive.wrapS = primitive.wrapT = 0x2901; // GL_REPEAT
            primitive.firstIndex = mesh->indices.Count();
            primitive.indexCount = 4;
            for (RHXu32 i = 0; i < 4; ++i)
            {
                const RHXf32* corner = corners[reverse ? (i ^ 1) : i];
                RHXf32 p[3], n[3] = {0, 0, 0};
                p[axis] = maxSide ? box.max[axis] : box.min[axis];
                p[u] = corner[0] != 0 ? box.max[u] : box.min[u];
                p[v] = corner[1] != 0 ? box.max[v] : box.min[v];
                n[axis] = maxSide ? 1.0f : -1.0f;
                mesh->indices.PushBack(RHXu16(mesh->points.Count()));
                mesh->points.PushBack(CPoint3F{p[0], p[1], p[2]});
                mesh->normals.PushBack(CPoint3F{n[0], n[1], n[2]});
                mesh->diffuseCoords.PushBack(CPoint2F{corner[0], corner[1]});
                mesh->lightmapCoords.PushBack(
                    CPoint2F{0.5f / RHXf32(m_content.lightmapSize), 0.5f / RHXf32(m_content.lightmapSize)});
            }
            mesh->primitives.PushBack(primitive);
        }
    mesh->computeBounds();
    m_level.staticMeshes.PushBack(mesh);
}

bool ParseNumber(const std::string& word, RHXf32& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && end && *end == 0 && std::isfinite(value);
}
} // namespace

bool CInteriorDescription::Parse(const std::string& text, CInteriorContent& content, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (RHXu32 number = 1; std::getline(lines, line); ++number)
    {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        const auto fail = [&](const std::string& what)
        {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (w[0] == "material" && w.size() == 2)
        {
            if (w[1].size() > 255)
                return fail("material name longer than 255 bytes");
            content.materials.push_back(w[1]);
        }
        else if (w[0] == "lightmap" && w.size() == 3)
        {
            const unsigned long size = std::strtoul(w[1].c_str(), nullptr, 10);
            unsigned colour = 0;
            if (size < kMinLightmapSize || size > kMaxLightmapSize || (size & (size - 1)) != 0)
                return fail("lightmap size must be a power of two from 16 to 256");
            if (w[2].size() != 6 || std::sscanf(w[2].c_str(), "%6x", &colour) != 1)
                return fail("lightmap colour must be RRGGBB");
            content.lightmapSize = RHXu32(size);
            content.lightmapColour[0] = RHXu8(colour >> 16);
            content.lightmapColour[1] = RHXu8(colour >> 8);
            content.lightmapColour[2] = RHXu8(colour);
        }
        else if (w[0] == "room" && w.size() == 8)
        {
            CInteriorRoom room;
            room.name = w[1];
            for (RHXu32 i = 0; i < 3; ++i)
                if (!ParseNumber(w[2 + i], room.min[i]) || !ParseNumber(w[5 + i], room.max[i]) ||
                    !(room.min[i] < room.max[i]))
                    return fail("a room needs X0 Y0 Z0 X1 Y1 Z1 with each minimum below its maximum");
            for (const CInteriorRoom& other : content.rooms)
            {
                if (other.name == room.name)
                    return fail("room " + room.name + " is described twice");
                bool overlaps = true;
                for (RHXu32 i = 0; i < 3; ++i)
                    overlaps = overlaps && room.min[i] < other.max[i] && other.min[i] < room.max[i];
                if (overlaps)
                    return fail("room " + room.name + " overlaps room " + other.name);
            }
            content.rooms.push_back(room);
        }
        else if (w[0] == "door" && w.size() == 7)
        {
            CInteriorDoor door{};
            RHXu32 r = 0;
            while (r < content.rooms.size() && content.rooms[r].name != w[1])
                ++r;
            if (r == content.rooms.size())
                return fail("no room " + w[1] + " before this door");
            door.room = r;
            if (w[2].size() != 2 || (w[2][0] != '-' && w[2][0] != '+') || (w[2][1] != 'x' && w[2][1] != 'y'))
                return fail("a door's face is -x, +x, -y or +y");
            door.maxSide = w[2][0] == '+';
            door.axis = w[2][1] == 'x' ? 0 : 1;
            if (!ParseNumber(w[3], door.u0) || !ParseNumber(w[4], door.v0) || !ParseNumber(w[5], door.u1) ||
                !ParseNumber(w[6], door.v1) || !(door.u0 < door.u1 && door.v0 < door.v1))
                return fail("a door needs U0 V0 U1 V1 with each minimum below its maximum");
            if (!Contains(FaceRect(content.rooms[r], door.axis), {door.u0, door.v0, door.u1, door.v1}))
                return fail("the door does not lie inside its wall");
            content.doors.push_back(door);
        }
        else if (w[0] == "window" && w.size() == 8)
        {
            CInteriorWindow window{};
            RHXu32 r = 0;
            while (r < content.rooms.size() && content.rooms[r].name != w[1])
                ++r;
            if (r == content.rooms.size())
                return fail("no room " + w[1] + " before this window");
            window.room = r;
            if (w[2].size() != 2 || (w[2][0] != '-' && w[2][0] != '+') || (w[2][1] != 'x' && w[2][1] != 'y'))
                return fail("a window's face is -x, +x, -y or +y");
            window.maxSide = w[2][0] == '+';
            window.axis = w[2][1] == 'x' ? 0 : 1;
            if (!ParseNumber(w[3], window.u0) || !ParseNumber(w[4], window.v0) || !ParseNumber(w[5], window.u1) ||
                !ParseNumber(w[6], window.v1) || !(window.u0 < window.u1 && window.v0 < window.v1))
                return fail("a window needs U0 V0 U1 V1 with each minimum below its maximum");
            if (!Contains(FaceRect(content.rooms[r], window.axis), {window.u0, window.v0, window.u1, window.v1}))
                return fail("the window does not lie inside its wall");
            RHXu32 m = 0;
            while (m < content.materials.size() && content.materials[m] != w[7])
                ++m;
            if (m == content.materials.size())
                return fail("no material " + w[7] + " before this window");
            window.material = RHXu16(m);
            content.windows.push_back(window);
        }
        else if (w[0] == "mesh" && w.size() == 8)
        {
            CInteriorMesh box;
            box.material = w[1];
            if (box.material.size() > 255)
                return fail("material name longer than 255 bytes");
            for (RHXu32 i = 0; i < 3; ++i)
                if (!ParseNumber(w[2 + i], box.min[i]) || !ParseNumber(w[5 + i], box.max[i]) ||
                    !(box.min[i] < box.max[i]))
                    return fail("a mesh needs X0 Y0 Z0 X1 Y1 Z1 with each minimum below its maximum");
            content.meshes.push_back(box);
        }
        else if (w[0] == "mirror" && w.size() == 4)
        {
            CInteriorMirror mirror{};
            RHXu32 r = 0;
            while (r < content.rooms.size() && content.rooms[r].name != w[1])
                ++r;
            if (r == content.rooms.size())
                return fail("no room " + w[1] + " before this mirror");
            mirror.room = r;
            if (w[2].size() != 2 || (w[2][0] != '-' && w[2][0] != '+') || w[2][1] < 'x' || w[2][1] > 'z')
                return fail("a mirror's face is -x, +x, -y, +y, -z or +z");
            mirror.maxSide = w[2][0] == '+';
            mirror.axis = RHXu32(w[2][1] - 'x');
            if (!ParseNumber(w[3], mirror.alpha) || mirror.alpha < 0.0f || mirror.alpha > 1.0f)
                return fail("a mirror's opacity is a number from 0 to 1");
            content.mirrors.push_back(mirror);
        }
        else if (w[0] == "solid" && w.size() == 8)
        {
            CInteriorSolid solid{};
            RHXu32 r = 0;
            while (r < content.rooms.size() && content.rooms[r].name != w[1])
                ++r;
            if (r == content.rooms.size())
                return fail("no room " + w[1] + " before this solid");
            solid.room = r;
            const CInteriorRoom& room = content.rooms[r];
            for (RHXu32 i = 0; i < 3; ++i)
                if (!ParseNumber(w[2 + i], solid.min[i]) || !ParseNumber(w[5 + i], solid.max[i]) ||
                    !(solid.min[i] < solid.max[i]))
                    return fail("a solid needs X0 Y0 Z0 X1 Y1 Z1 with each minimum below its maximum");
            for (RHXu32 i = 0; i < 3; ++i)
                if (solid.min[i] < room.min[i] || solid.max[i] > room.max[i])
                    return fail("the solid does not lie inside room " + room.name);
            for (const CInteriorSolid& other : content.solids)
            {
                bool overlaps = true;
                for (RHXu32 i = 0; i < 3; ++i)
                    overlaps = overlaps && solid.min[i] < other.max[i] && other.min[i] < solid.max[i];
                if (overlaps)
                    return fail("the solid overlaps another solid");
            }
            content.solids.push_back(solid);
        }
        else if (w[0] == "light" && w.size() >= 7)
        {
            static const std::pair<const char*, RHXu32> kKinds[] = {{"TriggerableRamp", 0},
                                                                    {"TriggerableLoop", 2},
                                                                    {"AmbientLooping", 3},
                                                                    {"TriggerableFlicker", 4},
                                                                    {"AmbientFlicker", 5}};
            CInteriorLight light{};
            light.name = w[1];
            if (light.name.size() > 255)
                return fail("light name longer than 255 bytes");
            RHXu32 r = 0;
            while (r < content.rooms.size() && content.rooms[r].name != w[2])
                ++r;
            if (r == content.rooms.size())
                return fail("no room " + w[2] + " before this light");
            light.room = r;
            bool known = false;
            for (const auto& [name, kind] : kKinds)
                if (w[3] == name)
                {
                    light.kind = kind;
                    known = true;
                }
            if (!known)
                return fail("unknown light kind " + w[3]);
            char* end = nullptr;
            light.duration = RHXu32(std::strtoul(w[4].c_str(), &end, 10));
            if (!end || *end)
                return fail("a light's duration is a whole number of ms");
            const unsigned long intensity = std::strtoul(w[5].c_str(), &end, 10);
            if (!end || *end || intensity > 255)
                return fail("a light's intensity is a number from 0 to 255");
            light.intensity = RHXu8(intensity);
            for (std::size_t i = 6; i < w.size(); ++i)
            {
                unsigned colour = 0;
                const std::size_t colon = w[i].find(':');
                if (colon == std::string::npos || colon + 7 != w[i].size() ||
                    std::sscanf(w[i].c_str() + colon + 1, "%6x", &colour) != 1)
                    return fail("a light state is TIME:RRGGBB");
                const std::string timeText = w[i].substr(0, colon);
                const unsigned long time = std::strtoul(timeText.c_str(), &end, 10);
                if (!end || *end || (light.states.empty() ? time != 0 : time < light.states.back().time) ||
                    time > light.duration)
                    return fail("light state times rise from 0 and stay within the duration");
                light.states.push_back({RHXu32(time), {RHXu8(colour >> 16), RHXu8(colour >> 8), RHXu8(colour)}});
            }
            content.lights.push_back(light);
        }
        else
            return fail("unknown statement or wrong number of words: " + w[0]);
    }
    return true;
}

bool CInteriorDescription::Build(const CInteriorContent& content, Interior& level, std::string& error)
{
    Builder builder(content, level);
    return builder.build(error);
}

bool CInteriorDescription::Write(CStream& stream, const CInteriorContent& content, std::string& error)
{
    CInteriorResource resource;
    auto* level = new Interior();
    resource.detailLevels.PushBack(level);
    if (!Build(content, *level, error))
        return false;
    if (!resource.write(stream))
    {
        error = "the resource cannot be written";
        return false;
    }
    return true;
}
