// The planar light map: coverage and normals of the lexels, per-light lighting with shadow rays,
// occluder gathering and the merge into a light-map bitmap.
#include "Graphics/Lighting/PlanarLightMap.h"

#include <cmath>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/LightingModel.h"
#include "Graphics/Lighting/ShadowObjects.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Crc32.h"
#include "Math/Geometry.h"
#include "Platform/Clock.h"

namespace
{
RHXf32 axisValue(const CPoint3F& p, RHXi32 axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

RHXi32 dominantAxis(const CPoint3D& v)
{
    const RHXf64 a[3] = {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    RHXi32 best = 0;
    for (RHXi32 i = 1; i < 3; ++i)
        if (a[i] > a[best])
            best = i;
    return best;
}

// The smaller of the two differences between the largest absolute component and the others.
RHXf64 dominance(const CPoint3D& v, RHXi32 axis)
{
    const RHXf64 a[3] = {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    RHXf64 best = 1e300;
    for (RHXi32 i = 0; i < 3; ++i)
        if (i != axis)
            best = std::min(best, a[axis] - a[i]);
    return best;
}

// The axis of the largest absolute component among the two other than skip (first on ties); the
// current axis when both are 0.
RHXi32 otherDominantAxis(const CPoint3D& v, RHXi32 skip, RHXi32 current)
{
    const RHXf64 a[3] = {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    RHXi32 best = -1;
    for (RHXi32 i = 0; i < 3; ++i)
        if (i != skip && (best < 0 || a[i] > a[best]))
            best = i;
    return a[best] == 0.0 ? current : best;
}

bool finiteColour(const CColorF& c)
{
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

bool someChannelLit(const CColorF& c)
{
    return c.r > qlLightMap::kNoLight || c.g > qlLightMap::kNoLight || c.b > qlLightMap::kNoLight;
}

void addColour(CColorF& to, const CColorF& c)
{
    to.r += c.r;
    to.g += c.g;
    to.b += c.b;
    to.a += c.a;
}

RHXf32 segmentDistanceSquared(const CPoint3F& p, const CPoint3F& a, const CPoint3F& edge)
{
    const RHXf32 lengthSquared = edge.LenSquared();
    if (lengthSquared == 0.0f)
        return 100000.0f;
    RHXf32 t = CPoint3F::Dot(p - a, edge) / lengthSquared;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a + edge * t - p).LenSquared();
}

bool boxesOverlap(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

void extendBox(CBox3F& box, const CPoint3F& p)
{
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

// A world point in an object's space with its scale taken out.
CPoint3F toObjectSpace(const CRenderableObject* object, const CPoint3F& p)
{
    if (object == nullptr)
        return p;
    const CPoint3F& scale = object->GetScale();
    const CPoint3F q = object->GetWorldTransform().MulP(p);
    return {q.x / scale.x, q.y / scale.y, q.z / scale.z};
}

RHXu32 occluderKey(const qlPlanarLightMap::qlOccluder& record)
{
    RHXu32 crc = ComputeCRC32(&record.object, sizeof(record.object), 0xFFFFFFFFu);
    return ComputeCRC32(&record.surface, sizeof(record.surface), crc);
}

CPoint3F lerpPoint(const CPoint3D& origin, const CPoint3D& column, const CPoint3D& row, RHXf64 c, RHXf64 r)
{
    return {RHXf32(origin.x + c * column.x + r * row.x), RHXf32(origin.y + c * column.y + r * row.y),
            RHXf32(origin.z + c * column.z + r * row.z)};
}
} // namespace

qlPlanarLightMap::qlPlanarLightMap(RHXu32 mapWidth, RHXu32 mapHeight, qlLightMapInterior* instance,
                                   const Interior* level, RHXi32 surfaceIndex, const InteriorStaticMesh* mesh, RHXf32 a,
                                   RHXf32 b, RHXf32 c, RHXf32 d, const CDynamicArray<SurfaceVertex>& vertices)
    : qlLightMap(mapWidth, mapHeight), plane{a, b, c, d}, interior(instance), detail(level), surface(surfaceIndex),
      staticMesh(mesh)
{
    surfaceVertices.Resize(vertices.Count());
    for (RHXu32 i = 0; i < vertices.Count(); ++i)
        surfaceVertices[i] = vertices[i];
}

bool qlPlanarLightMap::insideTriangle(const Triangle& triangle, const CPoint3F& p) const
{
    const CPoint3F n = plane.Normal();
    for (RHXu32 k = 0; k < 3; ++k)
    {
        const RHXf32 s = CPoint3F::Dot(n, CPoint3F::Cross(p - triangle.position[k], triangle.edge[k]));
        if (flipped ? !(s <= -0.001f) : !(s >= 0.001f))
            return false;
    }
    return true;
}

CPoint3F qlPlanarLightMap::smoothedNormal(const Triangle& triangle, const CPoint3F& p) const
{
    const CPoint3F d = p - triangle.position[0];
    CPoint3F n =
        triangle.normal[0] + triangle.sGradient * axisValue(d, sAxis) + triangle.tGradient * axisValue(d, tAxis);
    n.Normalize();
    return n;
}

void qlPlanarLightMap::setup()
{
    const RHXu32 start = GetRealTimeMs();
    const RHXu32 count = surfaceVertices.Count();
    if (count < 3)
        return;
    const SurfaceVertex* v = surfaceVertices.Data();
    const CPoint3F mean = (v[0].normal + v[1].normal + v[2].normal) * 0.3333f;

    bool found = false;
    for (RHXu32 i = 0; i + 2 < count && !found; ++i)
    {
        // The plane's normal as three points give it: (p1 - p2) x (p3 - p2).
        const CPoint3F n = CPoint3F::Cross(v[i].position - v[i + 1].position, v[i + 2].position - v[i + 1].position);
        if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f)
        {
            found = true;
            flipped = CPoint3F::Dot(n, mean) < 0.0f ? 1 : 0;
        }
    }
    if (!found)
        return;
    if (CPoint3F::Dot(plane.Normal(), mean) < 0.0f)
        plane = {-plane.x, -plane.y, -plane.z, -plane.d};

    smoothNormals = 0;
    for (RHXu32 i = 1; i < count; ++i)
        if (CPoint3F::Dot(v[i].normal, v[0].normal) < 0.999f)
            smoothNormals = 1;

    sAxis = dominantAxis(columnStep);
    tAxis = dominantAxis(rowStep);
    if (sAxis == tAxis)
    {
        if (dominance(columnStep, sAxis) < dominance(rowStep, tAxis))
            sAxis = otherDominantAxis(columnStep, sAxis, sAxis);
        else
            tAxis = otherDominantAxis(rowStep, tAxis, tAxis);
    }

    triangles.Clear();
    for (RHXu32 i = 0; i + 2 < count; ++i)
    {
        const RHXu32 order[3] = {i, (i & 1) ? i + 2 : i + 1, (i & 1) ? i + 1 : i + 2};
        Triangle t{};
        for (RHXu32 k = 0; k < 3; ++k)
        {
            t.position[k] = v[order[k]].position;
            t.normal[k] = v[order[k]].normal;
        }
        for (RHXu32 k = 0; k < 3; ++k)
            t.edge[k] = t.position[(k + 1) % 3] - t.position[k];
        const CPoint3F cross = CPoint3F::Cross(t.edge[0], t.position[2] - t.position[0]);
        if (cross.x == 0.0f && cross.y == 0.0f && cross.z == 0.0f)
            continue;
        for (RHXu32 k = 0; k < 3; ++k)
            extendBox(bounds, t.position[k]);
        if (smoothNormals)
        {
            const RHXf32 ds1 = axisValue(t.position[1], sAxis) - axisValue(t.position[0], sAxis);
            const RHXf32 dt1 = axisValue(t.position[1], tAxis) - axisValue(t.position[0], tAxis);
            const RHXf32 ds2 = axisValue(t.position[2], sAxis) - axisValue(t.position[0], sAxis);
            const RHXf32 dt2 = axisValue(t.position[2], tAxis) - axisValue(t.position[0], tAxis);
            const RHXf32 det = ds1 * dt2 - ds2 * dt1;
            if (det != 0.0f)
            {
                const CPoint3F dn1 = t.normal[1] - t.normal[0];
                const CPoint3F dn2 = t.normal[2] - t.normal[0];
                t.sGradient = (dn1 * dt2 - dn2 * dt1) * (1.0f / det);
                t.tGradient = (dn2 * ds1 - dn1 * ds2) * (1.0f / det);
            }
        }
        triangles.PushBack(t);
    }

    innerLexels.Clear();
    outerLexels.Clear();
    const RHXu32 mask = qualityMask();
    for (RHXu32 r = 0; r < height; ++r)
    {
        if ((r & mask) != 0)
            continue;
        for (RHXu32 c = 0; c < width; ++c)
        {
            if ((c & mask) != 0)
                continue;
            ++gLightingStatistics.interiorLexelCount;
            Lexel lexel{};
            lexel.column = c;
            lexel.row = r;
            lexel.position = lerpPoint(origin, columnStep, rowStep, c, r);
            const Triangle* owner = nullptr;
            for (const Triangle& t : triangles)
                if (insideTriangle(t, lexel.position))
                {
                    owner = &t;
                    break;
                }
            if (!smoothNormals)
                lexel.normal = plane.Normal();
            else
            {
                const Triangle* nearest = owner;
                if (nearest == nullptr)
                {
                    RHXf32 best = 1000000.0f;
                    for (const Triangle& t : triangles)
                        for (RHXu32 k = 0; k < 3; ++k)
                        {
                            const RHXf32 d = segmentDistanceSquared(lexel.position, t.position[k], t.edge[k]);
                            if (d < best)
                            {
                                best = d;
                                nearest = &t;
                            }
                        }
                }
                lexel.normal = nearest != nullptr ? smoothedNormal(*nearest, lexel.position) : plane.Normal();
            }
            (owner != nullptr ? innerLexels : outerLexels).PushBack(lexel);
        }
    }

    // Extra sample points: lit and shadow-tested, never written.
    for (RHXu32 i = 0; i < triangles.Count(); ++i)
    {
        const Triangle& t = triangles[i];
        const auto addSample = [&](const CPoint3F& p, const CPoint3F& n)
        {
            Lexel lexel{};
            lexel.extraSample = 1;
            lexel.position = p;
            lexel.normal = n;
            innerLexels.PushBack(lexel);
        };
        if (innerLexels.Count() < 5)
        {
            CPoint3F n = t.normal[0] + t.normal[1] + t.normal[2];
            n.Normalize();
            addSample((t.position[0] + t.position[1] + t.position[2]) * 0.3333333f, n);
        }
        addSample(t.position[0], t.normal[0]);
        if (i + 1 == triangles.Count())
        {
            addSample(t.position[1], t.normal[1]);
            addSample(t.position[2], t.normal[2]);
        }
    }

    ++gLightingStatistics.interiorSurfaceIncludedCount;
    if (smoothNormals)
    {
        ++gLightingStatistics.interiorSurfaceSmoothedCount;
        gLightingStatistics.interiorSurfaceSmoothedLexelCount += innerLexels.Count() + outerLexels.Count();
    }
    gLightingStatistics.interiorSurfaceSetupTimeTotal += GetRealTimeMs() - start;
    ++gLightingStatistics.interiorSurfaceSetupCount;
}

RHXu32 qlPlanarLightMap::sharedPointCount(const Interior* level, RHXi32 first, RHXi32 second)
{
    if (level == nullptr || first < 0 || second < 0)
        return 0;
    const RHXu32 surfaceCount = level->surfaces.Count();
    if (RHXu32(first) >= surfaceCount || RHXu32(second) >= surfaceCount)
        return 0;
    const Interior::Surface& a = level->surfaces[RHXu32(first)];
    const Interior::Surface& b = level->surfaces[RHXu32(second)];
    const RHXu32 windingCount = level->windings.Count();
    RHXu32 shared = 0;
    for (RHXu32 i = 0; i < a.windingCount; ++i)
    {
        if (a.windingStart + i >= windingCount)
            break;
        const RHXu32 point = level->windings[a.windingStart + i];
        // A point that repeats in the first winding counts once.
        bool repeated = false;
        for (RHXu32 k = 0; k < i && !repeated; ++k)
            repeated = level->windings[a.windingStart + k] == point;
        if (repeated)
            continue;
        for (RHXu32 j = 0; j < b.windingCount && b.windingStart + j < windingCount; ++j)
            if (level->windings[b.windingStart + j] == point)
            {
                ++shared;
                break;
            }
    }
    return shared;
}

void qlPlanarLightMap::gatherOccluders(const CBox3F& box, CRenderableObject* ownInterior)
{
    occluderObjects.Clear();
    meshOccluders.Clear();
    const qlShadowObjects::InteriorLookup lookup = qlShadowObjects::GetInteriorLookup();
    for (CRenderableObject* object : qlShadowObjects::getShadowCasters())
    {
        if (object == ownInterior || !boxesOverlap(object->GetWorldBox(), box))
            continue;
        occluderObjects.PushBack(object);
        const Interior* level = lookup != nullptr ? lookup(object, 0) : nullptr;
        if (level == nullptr)
            continue;
        const CPoint3F& scale = object->GetScale();
        for (const InteriorStaticMesh* mesh : level->staticMeshes)
        {
            if (mesh == nullptr)
                continue;
            CBox3F inInterior, inWorld;
            TransformBoxScaled(mesh->box, mesh->transform, mesh->scale.x, mesh->scale.y, mesh->scale.z, &inInterior);
            TransformBoxScaled(inInterior, object->GetTransform(), scale.x, scale.y, scale.z, &inWorld);
            if (boxesOverlap(inWorld, box))
                meshOccluders.PushBack({inWorld, mesh, object});
        }
    }
    CBox3F all{{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}, {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}};
    for (const StaticMeshOccluder& occluder : meshOccluders)
    {
        extendBox(all, occluder.worldBox.min);
        extendBox(all, occluder.worldBox.max);
    }
    occluderTree.init(all, qlOccluderTree::kNoAxis);
    // The list is complete: the tree keeps pointers into it.
    for (StaticMeshOccluder& occluder : meshOccluders)
        occluderTree.insert(occluder.worldBox, &occluder);
}

bool qlPlanarLightMap::cachedHit(std::unordered_map<RHXu32, qlOccluder>& cache, const qlOccluder& record, bool inner)
{
    const RHXu32 key = occluderKey(record);
    if (inner)
    {
        cache[key] = record;
        return true;
    }
    auto found = cache.find(key);
    return found != cache.end() && found->second == record;
}

bool qlPlanarLightMap::shadowed(CLightInfo* light, const Lexel& lexel, bool inner, const CPoint3F& from,
                                std::unordered_map<RHXu32, qlOccluder>& cache)
{
    const CPoint3F& to = lexel.position;
    for (CRenderableObject* object : occluderObjects)
    {
        CRayInfo info;
        if (object->CastRay(toObjectSpace(object, from), toObjectSpace(object, to), &info))
            return true;
    }
    CRenderableObject* own = interior != nullptr ? interior->getSceneObject() : nullptr;
    if (interior != nullptr && detail != nullptr)
    {
        RHXi32 hit = -1;
        if (interior->castRay(detail, from, to, &hit) && hit != surface)
        {
            const RHXu32 shared = sharedPointCount(detail, surface, hit);
            if (shared == 0)
                return true;
            if (shared == 1 && cachedHit(cache, {interior, hit}, inner))
                return true;
        }
    }
    if (gLightManagerPreferences.lightingProfileQuality != 0)
        return false;
    const CPoint3F ownFrom = toObjectSpace(own, from);
    const CPoint3F ownTo = toObjectSpace(own, to);
    if (detail != nullptr)
        for (const InteriorStaticMesh* mesh : detail->staticMeshes)
            if (mesh != nullptr && mesh != staticMesh && qlShadowObjects::castRayStaticMesh(ownFrom, ownTo, mesh) &&
                cachedHit(cache, {mesh, kNoSurface}, inner))
                return true;
    if (!meshOccluders.Empty())
    {
        CDynamicArray<void*> candidates;
        occluderTree.collect(from, to, candidates);
        for (void* item : candidates)
        {
            const StaticMeshOccluder& occluder = *static_cast<const StaticMeshOccluder*>(item);
            if (qlShadowObjects::castRayStaticMesh(toObjectSpace(occluder.interior, from),
                                                   toObjectSpace(occluder.interior, to), occluder.mesh))
                return true;
        }
    }
    if (staticMesh != nullptr && qlShadowObjects::castRayStaticMesh(ownFrom, ownTo, staticMesh) &&
        cachedHit(cache, {staticMesh, kNoSurface}, inner))
        return true;
    (void)light;
    return false;
}

void qlPlanarLightMap::light(CLightInfo* light)
{
    if (light == nullptr)
        return;
    const RHXu32 start = GetRealTimeMs();
    ++gLightingStatistics.interiorSurfaceIlluminationCount;
    // A surface that set up no lexels (too few or collinear vertices) has no bounds to light.
    if (triangles.Empty())
        return;
    bool inZones = false;
    if (interior != nullptr)
    {
        CDynamicArray<RHXi32> zones;
        interior->getZones(zones);
        for (RHXi32 zone : zones)
            if (zone >= 1 && (zone == light->zones[0] || zone == light->zones[1]))
                inZones = true;
        if (!inZones && surface != kNoSurface)
        {
            const RHXi32 zone = interior->getSurfaceZone(detail, surface);
            inZones = zone == light->zones[0] || zone == light->zones[1];
        }
    }
    const bool diffuseAllowed = !light->diffuseZoneRestricted || inZones;
    const bool ambientAllowed = !light->ambientZoneRestricted || inZones;
    if (!diffuseAllowed && !ambientAllowed)
        return;

    qlLightingModel* model = qlLightingModel::find(light->lightingModelName);
    model->setLight(light);
    if (!model->canLightBox(bounds))
    {
        model->reset();
        return;
    }
    model->prepare();

    const bool vector = light->type == CLightInfo::VectorLight;
    CBox3F shadowBox;
    if (vector)
    {
        shadowBox = {{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}, {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}};
        for (const SurfaceVertex& vertex : surfaceVertices)
        {
            extendBox(shadowBox, vertex.position);
            extendBox(shadowBox, vertex.position - light->direction * 100.0f);
        }
    }
    else
    {
        shadowBox = bounds;
        extendBox(shadowBox, light->position);
    }
    const bool shadows = light->castsShadows && gLightManagerPreferences.lightingProfileAllowShadows;
    occluderObjects.Clear();
    meshOccluders.Clear();
    occluderTree.init(bounds, qlOccluderTree::kNoAxis);
    if (shadows)
        gatherOccluders(shadowBox, interior != nullptr ? interior->getSceneObject() : nullptr);

    ++gLightingStatistics.interiorSurfaceIlluminatedCount;
    gLightingStatistics.interiorLexelIlluminationCount += innerLexels.Count() + outerLexels.Count();
    std::unordered_map<RHXu32, qlOccluder> cache;

    for (int pass = 0; pass < 2; ++pass)
    {
        const bool inner = pass == 0;
        for (const Lexel& lexel : inner ? innerLexels : outerLexels)
        {
            const RHXu32 cx = RHXu32(lexel.column), cy = RHXu32(lexel.row);
            if (cx >= width || cy >= height)
                continue;
            CColorF& cell = lexels.at(cx, cy);
            if (cell.r >= 1.0f && cell.g >= 1.0f && cell.b >= 1.0f)
                continue;
            CColorF diffuse{0.0f, 0.0f, 0.0f, 1.0f};
            CColorF ambient{0.0f, 0.0f, 0.0f, 1.0f};
            CPoint3F lightVector{0.0f, 0.0f, 0.0f};
            model->lightPoint(lexel.position, lexel.normal, &diffuse, &ambient, &lightVector);
            // A light with bad parameters gives nothing.
            if (diffuseAllowed && finiteColour(diffuse) && someChannelLit(diffuse))
            {
                ++gLightingStatistics.interiorLexelDiffuseCount;
                bool dark = false;
                if (shadows)
                {
                    const CPoint3F from = vector ? lexel.position - light->direction * 100.0f : light->position;
                    dark = shadowed(light, lexel, inner, from, cache);
                }
                if (!dark && !lexel.extraSample)
                {
                    addColour(cell, diffuse);
                    lit = 1;
                }
            }
            if (ambientAllowed && !lexel.extraSample && finiteColour(ambient) && someChannelLit(ambient))
            {
                addColour(cell, ambient);
                lit = 1;
            }
        }
    }
    model->reset();
    gLightingStatistics.interiorLexelIlluminationTimeTotal += GetRealTimeMs() - start;
}

void qlPlanarLightMap::mergeIntoBitmap(CGraphicImage* bitmap, RHXi32 x, RHXi32 y)
{
    const RHXu32 start = GetRealTimeMs();
    qualityFill();
    blur();
    if (bitmap == nullptr || bitmap->getBytesPerPixel() < 3)
        return;
    const RHXi64 bitmapWidth = bitmap->getWidth(0), bitmapHeight = bitmap->getHeight(0);
    bool wrote = false;
    for (RHXu32 i = 0; i < height; ++i)
    {
        const RHXi64 row = RHXi64(y) + i;
        if (row < 0 || row >= bitmapHeight)
            continue;
        for (RHXu32 j = 0; j < width; ++j)
        {
            const RHXi64 column = RHXi64(x) + j;
            if (column < 0 || column >= bitmapWidth)
                continue;
            RHXu8* bytes = bitmap->getAddress(RHXu32(column), RHXu32(row), 0);
            const CColorF& c = lexels.at(j, i);
            const RHXf32 channels[3] = {c.r, c.g, c.b};
            for (RHXu32 k = 0; k < 3; ++k)
            {
                RHXf32 add = channels[k] * 255.0f;
                add = std::isfinite(add) ? std::clamp(add, 0.0f, 255.0f) : 0.0f;
                bytes[k] = RHXu8(std::min<RHXi32>(255, bytes[k] + RHXi32(add)));
            }
            wrote = true;
        }
    }
    if (!wrote && width > 0 && height > 0)
        ++gLightingStatistics.interiorSurfaceMergeOutsideCount;
    gLightingStatistics.interiorSurfaceMergeTimeTotal += GetRealTimeMs() - start;
    ++gLightingStatistics.interiorSurfaceMergeCount;
}
