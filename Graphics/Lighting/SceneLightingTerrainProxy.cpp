// The terrain lighting proxy: the vector sweep with the terrain's own shadows and the casters'
// shadow volumes, the baked point and spot lights, the packed light map and the cache chunk.
#include "Graphics/Lighting/SceneLightingTerrainProxy.h"

#include <algorithm>
#include <cmath>

#include "GamePlay/GameObjects/StaticGameObject.h"
#include "Graphics/Actor/StaticActor.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/SceneLightingInteriorProxy.h"
#include "Graphics/Lighting/TerrainLightMap.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/ShadowTree.h"
#include "Math/Geometry.h"
#include "Script/Console/Console.h"

namespace
{
constexpr RHXf32 kHeightUnit = 1.0f / 32.0f;
// A face or triangle whose normal makes less than this with the light direction faces the light.
constexpr RHXf32 kFacing = 0.01f;

RHXf32 Dot(const CPoint3F& a, const CPoint3F& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The terrain height at (u, v) inside square (x, y), over one of its two triangles: the diagonal
// runs from (0, 0) to (1, 1) when x + y is even, as the terrain draws and collides.
RHXf32 SquareHeight(const CTerrainFile& file, RHXi32 x, RHXi32 y, RHXf32 u, RHXf32 v)
{
    const RHXf32 h00 = file.getHeight(x, y) * kHeightUnit, h10 = file.getHeight(x + 1, y) * kHeightUnit;
    const RHXf32 h01 = file.getHeight(x, y + 1) * kHeightUnit, h11 = file.getHeight(x + 1, y + 1) * kHeightUnit;
    if (((x + y) & 1) == 0)
        return u > v ? h00 + (h10 - h00) * u + (h11 - h10) * v : h00 + (h01 - h00) * v + (h11 - h01) * u;
    if (u + v < 1.0f)
        return h00 + (h10 - h00) * u + (h01 - h00) * v;
    return h11 + (h01 - h11) * (1.0f - u) + (h10 - h11) * (1.0f - v);
}

struct CasterCollector
{
    std::vector<CRenderableObject*> shapes;
};

void CollectCaster(CRenderableObject* object, void* data)
{
    if (dynamic_cast<CStaticActor*>(object) != nullptr || dynamic_cast<CStaticGameObject*>(object) != nullptr)
        static_cast<CasterCollector*>(data)->shapes.push_back(object);
}
} // namespace

CSceneLighting::TerrainProxy::TerrainProxy(CTerrainObject* terrain) : ObjectProxy(terrain, Kind::Terrain) {}

CSceneLighting::TerrainProxy::~TerrainProxy() = default;

CTerrainObject* CSceneLighting::TerrainProxy::getTerrain() const
{
    return static_cast<CTerrainObject*>(getObject());
}

void CSceneLighting::TerrainProxy::orientOccluder(CShadowPoly* poly, const CPoint3F& direction)
{
    if (Dot(poly->plane.Normal(), direction) < 0.0f)
        poly->plane = {-poly->plane.x, -poly->plane.y, -poly->plane.z, -poly->plane.d};
    if (poly->pointCount < 3)
        return;
    CPoint3F centre{0.0f, 0.0f, 0.0f};
    for (RHXu32 i = 0; i < poly->pointCount; ++i)
        centre = centre + poly->points[i];
    centre = centre * (1.0f / RHXf32(poly->pointCount));
    CPlaneF side;
    side.Set(poly->points[0], poly->points[1], poly->points[1] + direction * CShadowTree::kExtrusionLength);
    if (side.DistToPlane(centre) < 0.0f)
        std::reverse(poly->points, poly->points + poly->pointCount);
}

RHXu16 CSceneLighting::TerrainProxy::packTexel(const CColorF& colour)
{
    const auto field = [](RHXf32 c) {
        return RHXu32(std::floor(std::clamp(std::isnan(c) ? 0.0f : c, 0.0f, 1.0f) * 31.0f + 0.5f));
    };
    return RHXu16(1u | (field(colour.r) << 1) | (field(colour.g) << 6) | (field(colour.b) << 11));
}

void CSceneLighting::TerrainProxy::beginLighting()
{
    m_vector.reset(new CColorF[kTexels * kTexels]);
    m_point.reset(new CColorF[kTexels * kTexels]);
    std::fill(m_vector.get(), m_vector.get() + kTexels * kTexels, CColorF{0.0f, 0.0f, 0.0f, 0.0f});
    std::fill(m_point.get(), m_point.get() + kTexels * kTexels, CColorF{0.0f, 0.0f, 0.0f, 0.0f});
    m_shadowed.reset();
    m_baked.Clear();
}

bool CSceneLighting::TerrainProxy::acceptLight(CLightInfo* light)
{
    if (getTerrain() == nullptr || light == nullptr)
        return false;
    if (light->type == CLightInfo::StaticPointLight || light->type == CLightInfo::StaticSpotLight)
        m_baked.PushBack(light);
    else if (light->type != CLightInfo::VectorLight)
        return false;
    m_shadowed.reset();
    return true;
}

void CSceneLighting::TerrainProxy::applyLight(CLightInfo* light)
{
    CTerrainObject* terrain = getTerrain();
    if (terrain == nullptr || light == nullptr || !m_vector)
        return;
    if (light->type == CLightInfo::StaticPointLight || light->type == CLightInfo::StaticSpotLight)
    {
        // All baked lights at once, when the first of them comes.
        if (m_baked.Empty() || m_baked[0] != light)
            return;
        const RHXf32 s = RHXf32(terrain->GetSquareSize());
        qlTerrainLightMap map(kTexels, kTexels, terrain);
        map.origin = {-128.0 * s, -128.0 * s, 0.0};
        map.columnStep = {256.0 * s / kTexels, 0.0, 0.0};
        map.rowStep = {0.0, 256.0 * s / kTexels, 0.0};
        map.setup();
        for (CLightInfo* baked : m_baked)
        {
            const CColorF colour = baked->color;
            baked->color = {colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, colour.a * 0.5f};
            map.light(baked);
            baked->color = colour;
        }
        map.mergeIntoColors(m_point.get());
        return;
    }
    CasterCollector casters;
    if (light->type == CLightInfo::VectorLight && gLightManagerPreferences.lightingProfileAllowShadows)
        gClientObjectDB.ForEachObject(TypeMasks::ShadowCasterObject, &CollectCaster, &casters);
    lightVector(light, casters.shapes);
}

void CSceneLighting::TerrainProxy::lightVector(CLightInfo* light, const std::vector<CRenderableObject*>& shapes)
{
    CShadowTree tree;
    m_tree = &tree;
    if (light->type == CLightInfo::VectorLight && gLightManagerPreferences.lightingProfileAllowShadows)
    {
        if (CSceneLighting* run = CSceneLighting::getCurrentRun())
            for (ObjectProxy* proxy : run->passList)
                if (proxy->getKind() == Kind::Interior && proxy->getObject() != nullptr)
                {
                    // An interior's shadow can reach the whole block.
                    m_shadowed.set();
                    CSceneLighting::addInteriorShadowPolygons(tree, static_cast<InteriorProxy*>(proxy), light, -1);
                }
        for (CRenderableObject* shape : shapes)
            if (shape != nullptr &&
                markShapeShadowSquares(shape->GetObjectBox(), shape->GetTransform(), shape->GetScale(),
                                       light->direction))
                addShapeShadowPolygons(shape, light->direction);
    }
    lightTerrainVector(light);
    m_tree = nullptr;
}

bool CSceneLighting::TerrainProxy::markShapeShadowSquares(const CBox3F& box, const CMatrixF& transform,
                                                          const CPoint3F& scale, const CPoint3F& direction)
{
    // The corners (bit 0 x, bit 1 y, bit 2 z at the box's maximum) and the faces with their outward
    // object-space normals, corners listed around each face.
    CPoint3F corners[8];
    for (RHXu32 i = 0; i < 8; ++i)
    {
        const CPoint3F p{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                         (i & 4) ? box.max.z : box.min.z};
        corners[i] = transform.MulP({p.x * scale.x, p.y * scale.y, p.z * scale.z});
    }
    struct Face
    {
        CPoint3F normal;
        RHXf32 distance;
        RHXu32 corner[4];
    };
    const Face faces[6] = {
        {{-1, 0, 0}, box.min.x, {0, 2, 6, 4}}, {{1, 0, 0}, -box.max.x, {1, 5, 7, 3}},
        {{0, -1, 0}, box.min.y, {0, 4, 5, 1}}, {{0, 1, 0}, -box.max.y, {2, 3, 7, 6}},
        {{0, 0, -1}, box.min.z, {0, 1, 3, 2}}, {{0, 0, 1}, -box.max.z, {4, 6, 7, 5}},
    };
    std::vector<const Face*> kept;
    std::vector<CPlaneF> keptPlanes;
    for (const Face& face : faces)
    {
        CPlaneF world;
        TransformPlane(transform, scale, {face.normal.x, face.normal.y, face.normal.z, face.distance}, &world);
        if (Dot(direction, world.Normal()) < kFacing)
        {
            kept.push_back(&face);
            keptPlanes.push_back(world);
        }
    }
    if (kept.empty())
        return false;
    const auto shared = [&](std::size_t self, RHXu32 a, RHXu32 b) {
        for (std::size_t other = 0; other < kept.size(); ++other)
        {
            if (other == self)
                continue;
            for (RHXu32 e = 0; e < 4; ++e)
            {
                const RHXu32 c = kept[other]->corner[e], d = kept[other]->corner[(e + 1) % 4];
                if ((c == a && d == b) || (c == b && d == a))
                    return true;
            }
        }
        return false;
    };
    std::vector<CPlaneF> sides, own;
    for (std::size_t f = 0; f < kept.size(); ++f)
    {
        CPoint3F centre{0.0f, 0.0f, 0.0f};
        for (RHXu32 corner : kept[f]->corner)
            centre = centre + corners[corner] * 0.25f;
        for (RHXu32 e = 0; e < 4; ++e)
        {
            const RHXu32 a = kept[f]->corner[e], b = kept[f]->corner[(e + 1) % 4];
            if (shared(f, a, b))
                continue;
            CPlaneF side;
            side.Set(corners[a], corners[b], corners[b] + direction * CShadowTree::kExtrusionLength);
            if (side.DistToPlane(centre) < 0.0f)
                side = {-side.x, -side.y, -side.z, -side.d};
            sides.push_back(side);
        }
        const CPlaneF& p = keptPlanes[f];
        own.push_back({-p.x, -p.y, -p.z, -p.d});
    }
    if (kept.size() == 2)
        for (std::size_t i = 0; i < sides.size(); ++i)
            for (std::size_t j = i + 1; j < sides.size(); ++j)
                if (Dot(sides[i].Normal(), sides[j].Normal()) > 0.999f && std::fabs(sides[i].d - sides[j].d) < 0.001f)
                {
                    sides.erase(sides.begin() + RHXi64(j));
                    --j;
                }
    std::vector<CPlaneF> planes = sides;
    planes.insert(planes.end(), own.begin(), own.end());
    const SquareSet previous = m_shadowed;
    m_shadowed.reset();
    markSquaresInVolume(planes);
    const bool any = m_shadowed.any();
    m_shadowed |= previous;
    return any;
}

void CSceneLighting::TerrainProxy::markSquaresInVolume(const std::vector<CPlaneF>& planes)
{
    CTerrainObject* terrain = getTerrain();
    const CTerrainFile* file = terrain != nullptr ? terrain->getFile() : nullptr;
    if (file == nullptr || file->levels[0] == nullptr)
        return;
    const RHXf32 s = RHXf32(terrain->GetSquareSize());
    const CPoint3F offset = terrain->GetTransform().GetColumn(3);
    const RHXu32 count = RHXu32(std::min<std::size_t>(planes.size(), 8));
    struct Node
    {
        RHXu32 level, mask;
        RHXi32 x, y;
    };
    std::vector<Node> stack{{8, (1u << count) - 1u, 0, 0}};
    while (!stack.empty())
    {
        Node node = stack.back();
        stack.pop_back();
        const TerrainLevelEntry& entry = file->levelEntry(node.level, node.x, node.y);
        const RHXf32 side = s * RHXf32(1u << node.level);
        const CPoint3F low{RHXf32(node.x) * s + offset.x, RHXf32(node.y) * s + offset.y,
                           entry.minHeight * kHeightUnit + offset.z};
        const CPoint3F high{low.x + side, low.y + side, entry.maxHeight * kHeightUnit + offset.z};
        bool outside = false;
        for (RHXu32 p = 0; p < count && !outside; ++p)
        {
            if ((node.mask & (1u << p)) == 0)
                continue;
            const CPlaneF& plane = planes[p];
            const CPoint3F far{plane.x >= 0 ? high.x : low.x, plane.y >= 0 ? high.y : low.y,
                               plane.z >= 0 ? high.z : low.z};
            const CPoint3F near{plane.x >= 0 ? low.x : high.x, plane.y >= 0 ? low.y : high.y,
                                plane.z >= 0 ? low.z : high.z};
            if (plane.DistToPlane(far) <= 0.0f)
                outside = true;
            else if (plane.DistToPlane(near) > 0.0f)
                node.mask &= ~(1u << p);
        }
        if (outside)
            continue;
        if (node.level == 0)
        {
            m_shadowed.set(RHXu32(node.x) + kSquares * RHXu32(node.y));
            continue;
        }
        const RHXi32 half = RHXi32(1u << (node.level - 1));
        for (RHXi32 c = 0; c < 4; ++c)
            stack.push_back({node.level - 1, node.mask, node.x + (c & 1) * half, node.y + (c >> 1) * half});
    }
}

void CSceneLighting::TerrainProxy::addShapeShadowPolygons(CRenderableObject* shape, const CPoint3F& direction)
{
    CConcretePolygonList list;
    const CPoint4F sphere{shape->GetWorldSphereCentre().x, shape->GetWorldSphereCentre().y,
                          shape->GetWorldSphereCentre().z, shape->GetWorldSphereRadius()};
    // Static meshes of interiors give no hull polygons while the switch is set.
    InteriorShadowSwitch = true;
    shape->BuildPolyList(&list, shape->GetWorldBox(), sphere);
    InteriorShadowSwitch = false;
    CObjectLightRecord record;
    record.kind = CShadowTree::kDirectionalLightKind;
    record.direction = direction;
    for (const CPolygonRecord& polygon : list.m_polygons)
    {
        if (Dot(direction, polygon.plane.Normal()) >= kFacing || polygon.vertexCount < 3)
            continue;
        CShadowPoly* poly = m_tree->NewPoly();
        for (RHXu32 i = 0; i < polygon.vertexCount && poly->pointCount < CShadowPoly::kMaxPoints; ++i)
        {
            const RHXu32 at = polygon.vertexStart + i;
            if (at < list.m_indices.Count() && list.m_indices[at] < list.m_points.Count())
                poly->points[poly->pointCount++] = list.m_points[list.m_indices[at]];
        }
        poly->plane = {-polygon.plane.x, -polygon.plane.y, -polygon.plane.z, -polygon.plane.d};
        orientOccluder(poly, direction);
        m_tree->MakeVolume(poly, record);
        m_tree->InsertOccluder(&m_tree->Root(), poly);
    }
}

void CSceneLighting::TerrainProxy::lightTerrainVector(CLightInfo* light)
{
    CTerrainObject* terrain = getTerrain();
    const CTerrainFile* file = terrain != nullptr ? terrain->getFile() : nullptr;
    if (file == nullptr || light == nullptr || !m_vector || terrain->GetSquareSize() <= 0)
        return;
    const CPoint3F d = light->direction;
    if (d.x == 0.0f && d.y == 0.0f)
        return;
    for (RHXf32 v : {d.x, d.y, d.z})
        if (!std::isfinite(v))
            return;
    const CColorF C{light->color.r * 0.5f, light->color.g * 0.5f, light->color.b * 0.5f, light->color.a * 0.5f};
    const CColorF A{light->ambient.r * 0.5f, light->ambient.g * 0.5f, light->ambient.b * 0.5f,
                    light->ambient.a * 0.5f};
    const RHXi32 L = std::clamp(Con::getIntVariable("$Config::sceneLighting::terrainGenerateLevel", 1), 0, 4);
    const bool splits = Con::getBoolVariable("$Config::sceneLighting::terrainAllowLexelSplits", false);
    const RHXi32 N = RHXi32(kTexels) << L;
    const RHXi32 n = N / RHXi32(kSquares);
    const RHXi32 block = 1 << L;
    const RHXf32 s = RHXf32(terrain->GetSquareSize());
    const RHXf32 lexel = s / RHXf32(n);
    const CPoint3F offset = terrain->GetTransform().GetColumn(3);

    const bool sweepX = std::fabs(d.x) >= std::fabs(d.y);
    const RHXf32 major = sweepX ? d.x : d.y;
    const RHXf32 minor = sweepX ? d.y : d.x;
    const bool forward = major > 0.0f;
    const RHXf32 k = std::fabs(minor) / std::fabs(major);
    const RHXf32 h = d.z / std::fabs(major) * lexel;
    // The previous row's neighbour on the side the light leans from.
    const RHXi32 lean = minor > 0.0f ? -1 : 1;

    std::vector<CPoint3F> normals(kSquares * kSquares);
    for (RHXu32 y = 0; y < kSquares; ++y)
        for (RHXu32 x = 0; x < kSquares; ++x)
        {
            CPoint3F normal{0.0f, 0.0f, 1.0f};
            if (!terrain->getNormal(RHXf32(x) * s, RHXf32(y) * s, &normal, true))
                normal = {0.0f, 0.0f, 1.0f};
            normals[x + kSquares * y] = normal;
        }
    const auto normalAt = [&](RHXi32 sx, RHXi32 sy, RHXf32 u, RHXf32 v) {
        const RHXf32 corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        CPoint3F sum{0.0f, 0.0f, 0.0f};
        for (RHXi32 c = 0; c < 4; ++c)
        {
            const RHXf32 du = u - corner[c][0], dv = v - corner[c][1];
            const RHXf32 w = 1.0f - std::min(1.0f, std::sqrt(du * du + dv * dv));
            sum = sum + normals[CTerrainFile::Index(sx + RHXi32(corner[c][0]), sy + RHXi32(corner[c][1]))] * w;
        }
        const RHXf32 length = sum.Len();
        return length > 0.0f ? sum * (1.0f / length) : CPoint3F{0.0f, 0.0f, 1.0f};
    };
    // The terrain height at a lexel corner (local lexel coordinates, wrapping like the terrain).
    const auto heightAtLexel = [&](RHXi32 lx, RHXi32 ly) {
        const RHXi32 sx = lx / n, sy = ly / n;
        return SquareHeight(*file, sx, sy, RHXf32(lx % n) / RHXf32(n), RHXf32(ly % n) / RHXf32(n));
    };

    std::vector<RHXf32> previous(std::size_t(N), 0.0f), current(std::size_t(N), 0.0f);
    std::vector<RHXf32> fraction(kTexels, 1.0f);
    for (RHXi32 step = 0; step < N; ++step)
    {
        const RHXi32 a = forward ? step : N - 1 - step;
        // The first lexel row of a block row: every block of the row gets its lit fraction.
        if (step % block == 0)
        {
            std::fill(fraction.begin(), fraction.end(), 1.0f);
            const RHXi32 a0 = (a / block) * block;
            for (RHXi32 c = 0; c < RHXi32(kTexels) && m_tree != nullptr && !splits; ++c)
            {
                const RHXi32 lx = sweepX ? a0 : c * block, ly = sweepX ? c * block : a0;
                const RHXi32 sx = lx / n, sy = ly / n;
                if (!m_shadowed.test(RHXu32(sx) + kSquares * RHXu32(sy)))
                    continue;
                const CPoint3F normal = normalAt(sx, sy, (RHXf32(lx % n) + 0.5f) / RHXf32(n),
                                                 (RHXf32(ly % n) + 0.5f) / RHXf32(n));
                if (-Dot(normal, d) <= 0.0f)
                {
                    fraction[std::size_t(c)] = 0.0f;
                    continue;
                }
                const RHXf32 h0 = heightAtLexel(lx, ly);
                const RHXf32 slopeX = heightAtLexel(lx + block, ly) - h0;
                const RHXf32 slopeY = heightAtLexel(lx, ly + block) - h0;
                const RHXf32 x0 = RHXf32(lx) * lexel + offset.x, y0 = RHXf32(ly) * lexel + offset.y;
                const RHXf32 side = RHXf32(block) * lexel;
                CShadowPoly* poly = m_tree->NewPoly();
                poly->pointCount = 4;
                poly->points[0] = {x0, y0, h0 + offset.z};
                poly->points[1] = {x0 + side, y0, h0 + slopeX + offset.z};
                poly->points[2] = {x0 + side, y0 + side, h0 + slopeX + slopeY + offset.z};
                poly->points[3] = {x0, y0 + side, h0 + slopeY + offset.z};
                const CPoint3F e1 = poly->points[1] - poly->points[0], e2 = poly->points[3] - poly->points[0];
                CPoint3F up = CPoint3F::Cross(e1, e2);
                if (Dot(up, up) <= 1e-8f)
                    up = {0.0f, 0.0f, 1.0f};
                up = up * (1.0f / up.Len());
                poly->plane = {up.x, up.y, up.z, -Dot(up, poly->points[0])};
                const RHXf64 area = CShadowTree::PolyListArea(poly);
                const RHXf64 lit = m_tree->LitArea(m_tree->Root(), poly);
                fraction[std::size_t(c)] = area > 0.0 ? RHXf32(std::clamp(lit / area, 0.0, 1.0)) : 1.0f;
            }
        }
        const RHXi32 texelAlong = a >> L;
        for (RHXi32 b = 0; b < N; ++b)
        {
            const RHXi32 lx = sweepX ? a : b, ly = sweepX ? b : a;
            const RHXi32 sx = lx / n, sy = ly / n;
            const RHXf32 u = (RHXf32(lx % n) + 0.5f) / RHXf32(n), v = (RHXf32(ly % n) + 0.5f) / RHXf32(n);
            const RHXf32 height = SquareHeight(*file, sx, sy, u, v);
            RHXf32 shadow = height;
            if (step > 0)
            {
                const RHXi32 from = (b + lean + N) % N;
                shadow = k * previous[std::size_t(from)] + (1.0f - k) * previous[std::size_t(b)] + h;
            }
            const bool lit = shadow <= height;
            current[std::size_t(b)] = lit ? height : shadow;
            const RHXi32 tx = sweepX ? texelAlong : b >> L, ty = sweepX ? b >> L : texelAlong;
            CColorF& out = m_vector[std::size_t(ty) * kTexels + std::size_t(tx)];
            out.r += A.r, out.g += A.g, out.b += A.b, out.a += A.a;
            if (!lit)
                continue;
            const RHXf32 facing = -Dot(normalAt(sx, sy, u, v), d);
            if (facing <= 0.0f)
                continue;
            const RHXf32 f = facing * fraction[std::size_t(b >> L)];
            out.r += C.r * f, out.g += C.g * f, out.b += C.b * f, out.a += C.a * f;
        }
        std::swap(previous, current);
    }
    const RHXf32 scale = 1.0f / RHXf32(1u << (2 * L));
    for (RHXu32 i = 0; i < kTexels * kTexels; ++i)
    {
        CColorF& c = m_vector[i];
        c = {std::clamp(c.r * scale, 0.0f, 1.0f), std::clamp(c.g * scale, 0.0f, 1.0f),
             std::clamp(c.b * scale, 0.0f, 1.0f), std::clamp(c.a * scale, 0.0f, 1.0f)};
    }
}

void CSceneLighting::TerrainProxy::finishLighting(bool apply)
{
    CTerrainObject* terrain = getTerrain();
    CGraphicImage* image = terrain != nullptr ? terrain->GetLightMap() : nullptr;
    if (!apply || image == nullptr || !m_vector || image->getWidth(0) != kTexels || image->getHeight(0) != kTexels ||
        image->getBytesPerPixel() != 2)
        return;
    auto* texels = reinterpret_cast<RHXu16*>(image->getBits(0));
    for (RHXu32 i = 0; i < kTexels * kTexels; ++i)
    {
        const CColorF& v = m_vector[i];
        const CColorF& p = m_point[i];
        texels[i] = packTexel({v.r + p.r, v.g + p.g, v.b + p.b, v.a + p.a});
    }
    TerrainRenderer::resetLightmapTextures(terrain);
    terrain->rebuildMaterialSet();
}

RHXu32 CSceneLighting::TerrainProxy::getValidationWord()
{
    CTerrainObject* terrain = getTerrain();
    return terrain != nullptr ? terrain->GetFileCrc() : 0;
}

bool CSceneLighting::TerrainProxy::restoreFromChunk(PersistInfo::PersistChunk* chunk)
{
    auto* stored = dynamic_cast<PersistInfo::TerrainChunk*>(chunk);
    if (stored == nullptr || !ObjectProxy::restoreFromChunk(chunk))
        return false;
    CTerrainObject* terrain = getTerrain();
    CGraphicImage* image = terrain != nullptr ? terrain->GetLightMap() : nullptr;
    if (image == nullptr)
        return true;
    if (image->getWidth(0) != kTexels || image->getHeight(0) != kTexels || image->getBytesPerPixel() != 2)
        return false;
    TerrainRenderer::resetLightmapTextures(terrain);
    std::copy(stored->texels.get(), stored->texels.get() + kTexels * kTexels,
              reinterpret_cast<RHXu16*>(image->getBits(0)));
    terrain->rebuildMaterialSet();
    return true;
}

bool CSceneLighting::TerrainProxy::storeToChunk(PersistInfo::PersistChunk* chunk)
{
    auto* stored = dynamic_cast<PersistInfo::TerrainChunk*>(chunk);
    CTerrainObject* terrain = getTerrain();
    CGraphicImage* image = terrain != nullptr ? terrain->GetLightMap() : nullptr;
    if (stored == nullptr || !ObjectProxy::storeToChunk(chunk) || image == nullptr || image->getWidth(0) != kTexels ||
        image->getHeight(0) != kTexels || image->getBytesPerPixel() != 2)
        return false;
    const auto* texels = reinterpret_cast<const RHXu16*>(image->getBits(0));
    std::copy(texels, texels + kTexels * kTexels, stored->texels.get());
    return true;
}
