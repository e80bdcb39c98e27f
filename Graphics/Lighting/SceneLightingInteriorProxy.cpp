// The interior lighting proxy: the surface records with their lexel mappings, the surface batches
// per light call, the merge into the instance's light maps, the shadow polygons the terrain takes
// from interiors, and the cache chunk.
#include "Graphics/Lighting/SceneLightingInteriorProxy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/LightingModel.h"
#include "Graphics/Lighting/SceneLightingTerrainProxy.h"
#include "Graphics/Lighting/ShadowObjects.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/ShadowTree.h"
#include "Math/Geometry.h"
#include "Script/Console/Console.h"

namespace
{
// Surfaces with this flag are seen from outside the building: only they take vector light.
constexpr RHXu8 kOutsideVisible = 0x10;
// The first file version whose levels carry a per-point normal table.
constexpr RHXu32 kNormalTableVersion = 11;

CPoint3F ToWorld(const CInteriorInstance& instance, const CPoint3F& p)
{
    const CPoint3F& scale = instance.GetScale();
    return instance.GetTransform().MulP({p.x * scale.x, p.y * scale.y, p.z * scale.z});
}

CPoint3F NormalToWorld(const CInteriorInstance& instance, const CPoint3F& n)
{
    const CPoint3F& scale = instance.GetScale();
    CPoint3F out = instance.GetTransform().MulV({n.x * scale.x, n.y * scale.y, n.z * scale.z});
    const RHXf32 length = out.Len();
    return length > 0.0f ? out * (1.0f / length) : out;
}

CPoint3D ToDouble(const CPoint3F& p)
{
    return {p.x, p.y, p.z};
}

CPoint3F ToFloat(const CPoint3D& p)
{
    return {RHXf32(p.x), RHXf32(p.y), RHXf32(p.z)};
}

RHXf64 Axis(const CPlaneF& plane, int axis)
{
    return axis == 0 ? plane.x : axis == 1 ? plane.y : plane.z;
}

CPlaneF SurfacePlane(const Interior& level, RHXu16 planeRef)
{
    const RHXu32 index = Interior::planeIndex(planeRef);
    CPlaneF plane = index < level.planes.Count() ? level.planes[index] : CPlaneF{0.0f, 0.0f, 1.0f, 0.0f};
    if (planeRef & Interior::kPlaneFlipBit)
        plane = {-plane.x, -plane.y, -plane.z, -plane.d};
    return plane;
}

// The image size a level's light map j has (the shared kept bitmap; 0 x 0 when there is none).
void LightmapSize(const Interior& level, RHXu32 j, RHXu32* width, RHXu32* height)
{
    const CGraphicImage* bitmap =
        level.lightmapSet >= 0 ? gInteriorLightmaps.getLightmapBitmap(level.lightmapSet, 0, j) : nullptr;
    if (bitmap == nullptr && j < level.lightmaps.Count())
        bitmap = level.lightmaps[j];
    *width = bitmap != nullptr ? bitmap->getWidth(0) : 0;
    *height = bitmap != nullptr ? bitmap->getHeight(0) : 0;
}

bool InOutdoorZone(const CInteriorInstance& instance)
{
    for (const CZoneRef* ref = instance.m_zoneRefHead; ref != nullptr; ref = ref->nextOfObject)
        if (ref->zone == 0)
            return true;
    return false;
}
} // namespace

// What the planar light maps ask of the instance.
class CSceneLighting::InteriorProxy::Host : public qlLightMapInterior
{
  public:
    explicit Host(InteriorProxy& proxy) : m_proxy(proxy) {}
    CRenderableObject* getSceneObject() override { return m_proxy.getInstance(); }
    void getZones(CDynamicArray<RHXi32>& zones) override
    {
        zones.Clear();
        if (CInteriorInstance* instance = m_proxy.getInstance())
            for (const CZoneRef* ref = instance->m_zoneRefHead; ref != nullptr; ref = ref->nextOfObject)
                zones.PushBack(ref->zone);
    }
    RHXi32 getSurfaceZone(const Interior* detail, RHXi32 surface) override
    {
        CInteriorInstance* instance = m_proxy.getInstance();
        if (instance == nullptr || surface < 0)
            return -1;
        for (RHXu32 i = 0; i < instance->getNumDetailLevels(); ++i)
            if (instance->getDetailLevel(i) == detail)
                return instance->getSurfaceZone(i, RHXu32(surface));
        return -1;
    }
    bool castRay(const Interior* detail, const CPoint3F& start, const CPoint3F& end, RHXi32* surface) override
    {
        CInteriorInstance* instance = m_proxy.getInstance();
        if (instance == nullptr || detail == nullptr)
            return false;
        CRayInfo info;
        if (!detail->castRay(instance->toObjectSpace(start), instance->toObjectSpace(end), info))
            return false;
        if (surface != nullptr)
            *surface = info.face;
        return true;
    }

  private:
    InteriorProxy& m_proxy;
};

CSceneLighting::InteriorProxy::InteriorProxy(CInteriorInstance* instance)
    : ObjectProxy(instance, Kind::Interior), m_host(std::make_unique<Host>(*this))
{
    m_vertexLighting = Con::getBoolVariable("$Config::Indoor::VertexLighting", false);
}

CSceneLighting::InteriorProxy::~InteriorProxy() = default;

CInteriorInstance* CSceneLighting::InteriorProxy::getInstance() const
{
    return static_cast<CInteriorInstance*>(getObject());
}

const char* CSceneLighting::InteriorProxy::getInteriorFile() const
{
    CInteriorInstance* instance = getInstance();
    return instance != nullptr ? instance->interiorFile : nullptr;
}

bool CSceneLighting::InteriorProxy::prepareResources()
{
    CInteriorInstance* instance = getInstance();
    if (instance == nullptr || instance->getNumDetailLevels() == 0)
        return false;
    for (RHXu32 i = 0; i < instance->getNumDetailLevels(); ++i)
        if (prepareInstanceLightMaps(instance, i) == nullptr)
            return false;
    return true;
}

void CSceneLighting::InteriorProxy::beginLighting()
{
    if (CInteriorInstance* instance = getInstance())
        releaseInstanceLightmaps(instance);
}

bool CSceneLighting::InteriorProxy::acceptLight(CLightInfo* light)
{
    CInteriorInstance* instance = getInstance();
    if (instance == nullptr || light == nullptr || !CLightManager::relightFilterAllows(instance->GetWorldBox(), false))
        return false;
    addLight(light);
    return true;
}

void CSceneLighting::InteriorProxy::addLight(CLightInfo* light)
{
    CInteriorInstance* instance = getInstance();
    qlLightingModel* model = qlLightingModel::find(light->lightingModelName);
    if (model == nullptr)
        return;
    model->setLight(light);
    const bool reaches = model->canLightBox(instance->GetWorldBox());
    model->reset();
    if (!reaches)
        return;
    m_lights.PushBack(light);
    if (m_lights.Count() == 1)
    {
        ++gLightingStatistics.interiorObjectIncludedCount;
        qlShadowObjects::gather(gClientObjectDB);
        m_surfaces.clear();
        m_nextSurface = 0;
        buildSurfaceList();
    }
    m_surfacesPerCall = RHXu32(m_surfaces.size()) / m_lights.Count();
}

bool CSceneLighting::InteriorProxy::lexelMapping(const CPlaneF& s, const CPlaneF& t, const CPlaneF& surfacePlane,
                                                 RHXu32 width, RHXu32 height, RHXi32 regionX, RHXi32 regionY,
                                                 CPoint3D* origin, CPoint3D* sStep, CPoint3D* tStep)
{
    if (width == 0 || height == 0)
        return false;
    int freeAxis = -1;
    for (int a = 0; a < 3 && freeAxis < 0; ++a)
        if (Axis(s, a) == 0.0 && Axis(t, a) == 0.0)
            freeAxis = a;
    if (freeAxis < 0)
        return false;
    const int first = freeAxis == 0 ? 1 : 0;
    const int second = freeAxis == 2 ? 1 : 2;
    const int sAxis = Axis(s, first) != 0.0 ? first : second;
    const int tAxis = sAxis == first ? second : first;
    if (Axis(s, sAxis) == 0.0 || Axis(t, tAxis) == 0.0)
        return false;
    const RHXf64 nFree = Axis(surfacePlane, freeAxis);
    const auto freeCoordinate = [&](RHXf64 along, RHXf64 across, RHXf64 d) {
        return nFree != 0.0 ? -(Axis(surfacePlane, sAxis) * along + Axis(surfacePlane, tAxis) * across + d) / nFree
                            : 0.0;
    };
    RHXf64 o[3] = {0.0, 0.0, 0.0};
    o[sAxis] = (RHXf64(regionX) / width - s.d) / Axis(s, sAxis);
    o[tAxis] = (RHXf64(regionY) / height - t.d) / Axis(t, tAxis);
    o[freeAxis] = freeCoordinate(o[sAxis], o[tAxis], surfacePlane.d);
    RHXf64 ds[3] = {0.0, 0.0, 0.0};
    ds[sAxis] = 1.0 / (width * Axis(s, sAxis));
    ds[freeAxis] = freeCoordinate(ds[sAxis], 0.0, 0.0);
    RHXf64 dt[3] = {0.0, 0.0, 0.0};
    dt[tAxis] = 1.0 / (height * Axis(t, tAxis));
    dt[freeAxis] = freeCoordinate(0.0, dt[tAxis], 0.0);
    *origin = {o[0], o[1], o[2]};
    *sStep = {ds[0], ds[1], ds[2]};
    *tStep = {dt[0], dt[1], dt[2]};
    return true;
}

void CSceneLighting::InteriorProxy::buildSurfaceList()
{
    CInteriorInstance* instance = getInstance();
    const RHXi32 border = RHXi32(InteriorLightmapManager::kLightmapBorder);
    // The mapping's point and steps through the placement (steps without translation).
    const auto place = [&](SurfaceLightingInfo& r, const CMatrixF* inner, const CPoint3F* innerScale) {
        const auto point = [&](const CPoint3D& p, bool vector) {
            CPoint3F q = ToFloat(p);
            if (inner != nullptr)
            {
                q = {q.x * innerScale->x, q.y * innerScale->y, q.z * innerScale->z};
                q = vector ? inner->MulV(q) : inner->MulP(q);
            }
            const CPoint3F& scale = instance->GetScale();
            q = {q.x * scale.x, q.y * scale.y, q.z * scale.z};
            return ToDouble(vector ? instance->GetTransform().MulV(q) : instance->GetTransform().MulP(q));
        };
        r.origin = point(r.origin, false);
        r.sStep = point(r.sStep, true);
        r.tStep = point(r.tStep, true);
    };
    for (RHXu32 levelIndex = 0; levelIndex < instance->getNumDetailLevels(); ++levelIndex)
    {
        const Interior& level = *instance->getDetailLevel(levelIndex);
        const bool normalTable = level.fileVersion >= kNormalTableVersion;
        for (RHXu32 s = 0; s < level.surfaces.Count(); ++s)
        {
            const Interior::Surface& surface = level.surfaces[s];
            auto record = std::make_unique<SurfaceLightingInfo>();
            record->detail = &level;
            record->detailIndex = levelIndex;
            record->surface = RHXi32(s);
            record->takesVectorLight = (surface.surfaceFlags & kOutsideVisible) != 0;
            const CPlaneF local = SurfacePlane(level, surface.planeRef);
            TransformPlane(instance->GetTransform(), instance->GetScale(), local, &record->plane);
            record->lightmapIndex = s < level.surfaceNormalLightmap.Count() ? level.surfaceNormalLightmap[s] : 0;
            record->regionWidth = RHXu32(surface.lightmapWidth + 2 * border);
            record->regionHeight = RHXu32(surface.lightmapHeight + 2 * border);
            record->regionX = RHXi32(surface.lightmapX) - border;
            record->regionY = RHXi32(surface.lightmapY) - border;
            RHXu32 width = 0, height = 0;
            LightmapSize(level, record->lightmapIndex, &width, &height);
            if (s < level.lightmapTexGens.Count() &&
                lexelMapping(level.lightmapTexGens[s].s, level.lightmapTexGens[s].t, local, width, height,
                             record->regionX, record->regionY, &record->origin, &record->sStep, &record->tStep))
                place(*record, nullptr, nullptr);
            else
                record->regionWidth = record->regionHeight = 0;
            for (RHXu32 j = surface.windingStart;
                 j < surface.windingStart + surface.windingCount && j < level.windings.Count(); ++j)
            {
                const RHXu32 point = level.windings[j];
                if (point >= level.points.Count())
                    continue;
                CPoint3F normal = local.Normal();
                // The level's normal table, where it has an entry for the winding point: a negative
                // index stands for no normal. Levels without the table use the plane's normal.
                if (normalTable && j < level.auxIndices.Count())
                {
                    const RHXi32 index = RHXi32(level.auxIndices[j]);
                    if (index < 0)
                        normal = {0.0f, 0.0f, 0.0f};
                    else if (RHXu32(index) < level.auxPoints.Count())
                        normal = level.auxPoints[RHXu32(index)];
                }
                record->vertices.PushBack(
                    {ToWorld(*instance, level.points[point]), {0.0f, 0.0f, 0.0f}, NormalToWorld(*instance, normal)});
            }
            m_surfaces.push_back(std::move(record));
        }
        for (const InteriorStaticMesh* mesh : level.staticMeshes)
            for (const InteriorStaticMesh::Primitive& primitive : mesh->primitives)
            {
                auto record = std::make_unique<SurfaceLightingInfo>();
                record->detail = &level;
                record->detailIndex = levelIndex;
                record->staticMesh = mesh;
                record->takesVectorLight = true;
                record->lightmapIndex = primitive.lightmapIndex;
                record->regionWidth = primitive.lightmapSize[0] + RHXu32(2 * border);
                record->regionHeight = primitive.lightmapSize[1] + RHXu32(2 * border);
                record->regionX = RHXi32(primitive.lightmapOffset[0]) - border;
                record->regionY = RHXi32(primitive.lightmapOffset[1]) - border;
                for (RHXu32 k = primitive.firstIndex;
                     k < primitive.firstIndex + primitive.indexCount && k < mesh->indices.Count(); ++k)
                {
                    const RHXu32 index = mesh->indices[k];
                    if (index >= mesh->points.Count())
                        continue;
                    const CPoint3F& p = mesh->points[index];
                    const CPoint3F inMesh = mesh->transform.MulP({p.x * mesh->scale.x, p.y * mesh->scale.y,
                                                                  p.z * mesh->scale.z});
                    CPoint3F n = index < mesh->normals.Count() ? mesh->normals[index] : CPoint3F{0.0f, 0.0f, 1.0f};
                    n = mesh->transform.MulV({n.x * mesh->scale.x, n.y * mesh->scale.y, n.z * mesh->scale.z});
                    record->vertices.PushBack({ToWorld(*instance, inMesh), {0.0f, 0.0f, 0.0f},
                                               NormalToWorld(*instance, n)});
                }
                if (record->vertices.Count() >= 3)
                    record->plane.Set(record->vertices[0].position, record->vertices[1].position,
                                      record->vertices[2].position);
                RHXu32 width = 0, height = 0;
                LightmapSize(level, record->lightmapIndex, &width, &height);
                CPlaneF meshPlane{0.0f, 0.0f, 1.0f, 0.0f};
                if (primitive.indexCount >= 3 && primitive.firstIndex + 2 < mesh->indices.Count())
                {
                    const auto at = [&](RHXu32 k) {
                        const RHXu32 index = mesh->indices[primitive.firstIndex + k];
                        return index < mesh->points.Count() ? mesh->points[index] : CPoint3F{0.0f, 0.0f, 0.0f};
                    };
                    meshPlane.Set(at(0), at(1), at(2));
                }
                if (lexelMapping(primitive.lightmapSEquation, primitive.lightmapTEquation, meshPlane, width, height,
                                 record->regionX, record->regionY, &record->origin, &record->sStep, &record->tStep))
                    place(*record, &mesh->transform, &mesh->scale);
                else
                    record->regionWidth = record->regionHeight = 0;
                m_surfaces.push_back(std::move(record));
            }
    }
}

void CSceneLighting::InteriorProxy::applyLight(CLightInfo* light)
{
    ++gLightingStatistics.interiorObjectIlluminationCount;
    if (getInstance() == nullptr)
        return;
    const bool last = !m_lights.Empty() && light == m_lights[m_lights.Count() - 1];
    RHXu32 done = 0;
    while (m_nextSurface < m_surfaces.size())
    {
        if (!last && done > 0 && done >= m_surfacesPerCall)
            break;
        lightSurface(*m_surfaces[m_nextSurface]);
        ++m_nextSurface;
        ++done;
    }
}

void CSceneLighting::InteriorProxy::lightSurface(SurfaceLightingInfo& record)
{
    CInteriorInstance* instance = getInstance();
    if (record.regionWidth == 0 || record.regionHeight == 0 || record.vertices.Count() < 3)
        return;
    qlPlanarLightMap map(record.regionWidth, record.regionHeight, m_host.get(), record.detail, record.surface,
                         record.staticMesh, record.plane.x, record.plane.y, record.plane.z, record.plane.d,
                         record.vertices);
    map.origin = record.origin;
    map.columnStep = record.sStep;
    map.rowStep = record.tStep;
    map.setup();
    for (CLightInfo* light : m_lights)
    {
        if (light->type == CLightInfo::VectorLight)
        {
            if (record.takesVectorLight)
                map.light(light);
            continue;
        }
        bool reaches = (light->localAmbientAmount > 1.0f / 255.0f && light->doubleSidedAmbient) ||
                       record.plane.DistToPlane(light->position) > 0.0f;
        for (RHXu32 v = 0; v < record.vertices.Count() && !reaches; ++v)
        {
            const CPoint3F d = light->position - record.vertices[v].position;
            reaches = d.x * record.vertices[v].normal.x + d.y * record.vertices[v].normal.y +
                          d.z * record.vertices[v].normal.z >
                      0.0f;
        }
        if (reaches)
            map.light(light);
    }
    if (!map.lit || record.detail->lightmapSet < 0 || instance->getLightmapSlot() < 0)
        return;
    gInteriorLightmaps.makeInstanceLightmap(record.detail->lightmapSet, instance->getLightmapSlot(),
                                            record.lightmapIndex);
    CGraphicImage* image = gInteriorLightmaps.getLightmapBitmap(record.detail->lightmapSet,
                                                                instance->getLightmapSlot(), record.lightmapIndex);
    if (image != nullptr)
        map.mergeIntoBitmap(image, record.regionX, record.regionY);
}

void CSceneLighting::InteriorProxy::finishLighting(bool apply)
{
    if (apply)
        if (CInteriorInstance* instance = getInstance())
            instance->rebuildVertexColors();
}

RHXu32 CSceneLighting::InteriorProxy::getValidationWord()
{
    CInteriorInstance* instance = getInstance();
    return instance != nullptr ? instance->getFileCrc() : 0;
}

bool CSceneLighting::InteriorProxy::storeToChunk(PersistInfo::PersistChunk* chunk)
{
    auto* interior = dynamic_cast<PersistInfo::InteriorChunk*>(chunk);
    CInteriorInstance* instance = getInstance();
    if (interior == nullptr || !ObjectProxy::storeToChunk(chunk) || instance == nullptr)
        return false;
    const RHXu32 levels = instance->getNumDetailLevels();
    const RHXi32 slot = instance->getLightmapSlot();
    interior->mapCounts.clear();
    interior->mapIndices.clear();
    interior->mapImages.clear();
    for (RHXu32 i = 0; i < levels; ++i)
    {
        const Interior& level = *instance->getDetailLevel(i);
        RHXu32 stored = 0;
        if (level.lightmapSet >= 0 && slot >= 0)
        {
            const CDynamicArray<CTextureRef*>& own = gInteriorLightmaps.getEntryTextures(level.lightmapSet, slot);
            for (RHXu32 j = 0; j < own.Count(); ++j)
            {
                const CGraphicImage* lit =
                    own[j] != nullptr ? gInteriorLightmaps.getLightmapBitmap(level.lightmapSet, slot, j) : nullptr;
                const CGraphicImage* base = gInteriorLightmaps.getLightmapBitmap(level.lightmapSet, 0, j);
                if (lit == nullptr || base == nullptr || lit == base)
                    continue;
                if (lit->getFormat() != RGB || base->getFormat() != RGB || lit->getWidth(0) != base->getWidth(0) ||
                    lit->getHeight(0) != base->getHeight(0))
                    return false;
                auto difference = std::make_unique<CGraphicImage>(base->getWidth(0), base->getHeight(0), false, RGB);
                const RHXu32 bytes = base->getWidth(0) * base->getHeight(0) * 3;
                for (RHXu32 b = 0; b < bytes; ++b)
                    difference->getBits(0)[b] = RHXu8(lit->getBits(0)[b] - base->getBits(0)[b]);
                interior->mapIndices.push_back(j);
                interior->mapImages.push_back(std::move(difference));
                ++stored;
            }
        }
        interior->mapCounts.push_back(stored);
    }
    interior->hasAlarm = levels > 0 && instance->getDetailLevel(0)->hasAlarmState;
    interior->normalColours.assign(levels, {});
    interior->alarmColours.assign(levels, {});
    for (RHXu32 i = 0; i < levels; ++i)
    {
        const CDynamicArray<RHXu32>& normal = instance->getVertexColors(i, false);
        interior->normalColours[i].assign(normal.begin(), normal.end());
        if (interior->hasAlarm)
        {
            const CDynamicArray<RHXu32>& alarm = instance->getVertexColors(i, true);
            interior->alarmColours[i].assign(alarm.begin(), alarm.end());
            // A level without alarm colours of its own shows its normal ones.
            if (interior->alarmColours[i].size() != interior->normalColours[i].size())
                interior->alarmColours[i] = interior->normalColours[i];
        }
    }
    return true;
}

bool CSceneLighting::InteriorProxy::restoreFromChunk(PersistInfo::PersistChunk* chunk)
{
    auto* interior = dynamic_cast<PersistInfo::InteriorChunk*>(chunk);
    CInteriorInstance* instance = getInstance();
    if (interior == nullptr || !ObjectProxy::restoreFromChunk(chunk) || instance == nullptr)
        return false;
    const bool vertexLighting = Con::getBoolVariable("$Config::Indoor::VertexLighting", false);
    const RHXu32 levels = instance->getNumDetailLevels();
    if (vertexLighting != m_vertexLighting || interior->normalColours.size() != levels)
        return false;
    // The colours must be the instance's own: one per winding entry of each level.
    for (RHXu32 i = 0; i < levels; ++i)
    {
        const RHXu32 windings = instance->getDetailLevel(i)->windings.Count();
        if (interior->normalColours[i].size() != windings ||
            (interior->hasAlarm && (i >= interior->alarmColours.size() || interior->alarmColours[i].size() != windings)))
            return false;
    }
    for (RHXu32 i = 0; i < levels; ++i)
    {
        CDynamicArray<RHXu32>& normal = instance->editVertexColors(i, false);
        normal.Clear();
        for (RHXu32 c : interior->normalColours[i])
            normal.PushBack(c);
        if (interior->hasAlarm && instance->getDetailLevel(i)->hasAlarmState)
        {
            CDynamicArray<RHXu32>& alarm = instance->editVertexColors(i, true);
            alarm.Clear();
            for (RHXu32 c : interior->alarmColours[i])
                alarm.PushBack(c);
        }
    }
    if (vertexLighting)
        return true;
    if (interior->mapCounts.size() != levels || interior->mapIndices.size() != interior->mapImages.size())
        return false;
    const RHXi32 slot = instance->getLightmapSlot();
    std::size_t next = 0;
    for (RHXu32 i = 0; i < levels; ++i)
    {
        const Interior& level = *instance->getDetailLevel(i);
        if (level.lightmapSet < 0 || slot < 0)
            return interior->mapCounts[i] == 0;
        const RHXu32 count = gInteriorLightmaps.getSet(level.lightmapSet)->lightmapCount;
        if (interior->mapCounts[i] > count || next + interior->mapCounts[i] > interior->mapIndices.size())
            return false;
        for (RHXu32 k = 0; k < interior->mapCounts[i]; ++k, ++next)
        {
            const RHXu32 j = interior->mapIndices[next];
            const CGraphicImage* stored = interior->mapImages[next].get();
            const CGraphicImage* base =
                j < count ? gInteriorLightmaps.getLightmapBitmap(level.lightmapSet, 0, j) : nullptr;
            if (base == nullptr || stored == nullptr || stored->getWidth(0) != base->getWidth(0) ||
                stored->getHeight(0) != base->getHeight(0) || stored->getFormat() != RGB || base->getFormat() != RGB)
                return false;
            gInteriorLightmaps.makeInstanceLightmap(level.lightmapSet, slot, j);
            CGraphicImage* own = gInteriorLightmaps.getLightmapBitmap(level.lightmapSet, slot, j);
            if (own == nullptr || own == base || own->getWidth(0) != base->getWidth(0) ||
                own->getHeight(0) != base->getHeight(0))
                return false;
            const RHXu32 bytes = base->getWidth(0) * base->getHeight(0) * 3;
            for (RHXu32 b = 0; b < bytes; ++b)
                own->getBits(0)[b] = RHXu8(base->getBits(0)[b] + stored->getBits(0)[b]);
        }
    }
    return true;
}

void CSceneLighting::addInteriorShadowPolygons(CShadowTree& tree, InteriorProxy* proxy, CLightInfo* light,
                                               RHXi32 levelIndex)
{
    CInteriorInstance* instance = proxy != nullptr ? proxy->getInstance() : nullptr;
    if (instance == nullptr || light == nullptr || light->type != CLightInfo::VectorLight ||
        instance->getNumDetailLevels() == 0 || !InOutdoorZone(*instance))
        return;
    const RHXu32 levels = instance->getNumDetailLevels();
    const RHXu32 chosen = levelIndex < 0 || RHXu32(levelIndex) >= levels ? levels - 1 : RHXu32(levelIndex);
    const Interior& level = *instance->getDetailLevel(chosen);
    CObjectLightRecord record;
    record.kind = CShadowTree::kDirectionalLightKind;
    record.direction = light->direction;
    std::vector<bool> done(level.surfaces.Count(), false);
    for (const Interior::Zone& zone : level.zones)
        for (RHXu32 k = zone.surfaceStart; k < zone.surfaceStart + zone.surfaceCount && k < level.zoneSurfaces.Count();
             ++k)
        {
            const RHXu32 s = level.zoneSurfaces[k];
            if (s >= level.surfaces.Count() || done[s])
                continue;
            done[s] = true;
            const Interior::Surface& surface = level.surfaces[s];
            if ((surface.surfaceFlags & kOutsideVisible) == 0)
                continue;
            CPlaneF plane;
            TransformPlane(instance->GetTransform(), instance->GetScale(), SurfacePlane(level, surface.planeRef),
                           &plane);
            if (light->direction.x * plane.x + light->direction.y * plane.y + light->direction.z * plane.z > -0.01f)
                continue;
            RHXu32 outline[Interior::kMaxOutlinePoints];
            RHXu32 count = 0;
            level.getSurfaceOutline(s, outline, count);
            if (count < 3)
                continue;
            CShadowPoly* poly = tree.NewPoly();
            poly->pointCount = 0;
            for (RHXu32 i = 0; i < count && poly->pointCount < CShadowPoly::kMaxPoints; ++i)
                if (outline[i] < level.points.Count())
                    poly->points[poly->pointCount++] = ToWorld(*instance, level.points[outline[i]]);
            poly->plane = plane;
            TerrainProxy::orientOccluder(poly, light->direction);
            tree.MakeVolume(poly, record);
            tree.InsertOccluder(&tree.Root(), poly);
        }
}

CSceneLighting::ObjectProxy* CSceneLighting::makeSceneProxy(CRenderableObject* object)
{
    if (auto* instance = dynamic_cast<CInteriorInstance*>(object))
        return new InteriorProxy(instance);
    if (auto* terrain = dynamic_cast<CTerrainObject*>(object))
        return new TerrainProxy(terrain);
    return nullptr;
}
