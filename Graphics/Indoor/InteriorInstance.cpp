// The interior instance: fields, adding and removing, the zone, collision and ray queries, the
// detail choice and the render image.
#include "Graphics/Indoor/InteriorInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorConvex.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"
#include "Math/MathRoutineTable.h"
#include "Network/NetConn.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CInteriorInstance> CInteriorInstance::sClassRecord("CInteriorInstance", kClassIdGroupObject,
                                                          kClassGroupDefault, kEventDirectionAny);

RHXi32 CInteriorInstance::sLightUpdatePeriod = 66;
bool CInteriorInstance::sShowEnvironmentMaps = true;
bool CInteriorInstance::sDynamicLights = true;
bool CInteriorInstance::sVertexLighting = false;
bool CInteriorInstance::sTexturedFog = false;
bool CInteriorInstance::sLockArrays = true;
RHXf32 CInteriorInstance::sDetailAdjust = 1.0f;
RHXf32 CInteriorInstance::sInsideDistanceFalloff = 10.0f;

namespace
{
constexpr RHXf32 kMinDetailAdjust = 0.3f;
constexpr RHXf32 kMaxDetailAdjust = 1.0f;
// The zone-scope flags of the first level's zones.
constexpr RHXu32 kMaxScopeZones = 4096;
RHXu8 gZoneScope[kMaxScopeZones];

CInteriorInstance::Clock gClock = &GetGameTimeMs;

const char* Interned(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "") : text;
}

CPoint3F DivideScale(const CPoint3F& p, const CPoint3F& scale)
{
    return {p.x / scale.x, p.y / scale.y, p.z / scale.z};
}

CPoint3F TransformPoint(const CMatrixF& m, const CPoint3F& p)
{
    return m.MulP(p);
}

bool BoxesOverlap(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}
} // namespace

CInteriorInstance::CInteriorInstance() : m_convexList(std::make_unique<CConvex>())
{
    m_typeMask |= kTypeBits;
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    m_skinBase = Interned("base");
    interiorFile = Interned("");
}

CInteriorInstance::~CInteriorInstance()
{
    freeState();
    m_convexList.reset();
    m_resource.Release();
}

void CInteriorInstance::freeState()
{
    m_lightInfo.clear();
    for (auto& level : m_subObjects)
        for (InteriorSubObject* object : level)
            delete object;
    m_subObjects.clear();
    m_lightMaskTable.reset();
    m_vertexColors[0].clear();
    m_vertexColors[1].clear();
    for (CMaterialList* list : m_materialLists)
        delete list;
    m_materialLists.Free();
}

void CInteriorInstance::SetClock(Clock clock)
{
    gClock = clock ? clock : &GetGameTimeMs;
}

void CInteriorInstance::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("interiorFile", TypeFilename, OBJECT_FIELD_OFFSET(CInteriorInstance, interiorFile));
    CClassBase::AddField("showTerrainInside", TypeBool, OBJECT_FIELD_OFFSET(CInteriorInstance, showTerrainInside));
    CClassBase::AddField("useGLLighting", TypeBool, OBJECT_FIELD_OFFSET(CInteriorInstance, useGLLighting));
    Con::bindVariable("Config::Indoor::LightUpdatePeriod", TypeS32, &sLightUpdatePeriod);
    Con::bindVariable("Config::Indoor::ShowEnvironmentMaps", TypeBool, &sShowEnvironmentMaps);
    Con::bindVariable("Config::Indoor::DynamicLights", TypeBool, &sDynamicLights);
    Con::bindVariable("Config::Indoor::VertexLighting", TypeBool, &sVertexLighting);
    Con::bindVariable("Config::Indoor::TexturedFog", TypeBool, &sTexturedFog);
    Con::bindVariable("Config::Indoor::lockArrays", TypeBool, &sLockArrays);
    Con::bindVariable("Config::Indoor::detailAdjust", TypeF32, &sDetailAdjust);
    Con::bindVariable("Interior::insideDistanceFalloff", TypeF32, &sInsideDistanceFalloff);
    InitScriptMethods();
}

// ---- Adding and removing ----

CInteriorResource* CInteriorInstance::getResource() const
{
    return m_resource.Get<CInteriorResource>();
}

Interior* CInteriorInstance::getDetailLevel(RHXu32 level) const
{
    return getResource()->detailLevels[level];
}

RHXu32 CInteriorInstance::getNumDetailLevels() const
{
    const CInteriorResource* resource = getResource();
    return resource ? resource->detailLevels.Count() : 0;
}

bool CInteriorInstance::OnAdd()
{
    const char* file = interiorFile ? interiorFile : "";
    CResourceEntry* entry = gResourceManager ? gResourceManager->Load(file, true) : nullptr;
    m_resource.Assign(entry);
    CInteriorResource* resource = getResource();
    if (!entry || !resource || resource->detailLevels.Count() == 0)
    {
        Con::error("Unable to load interior: %s", file);
        SetLastNetError("Unable to load interior: %s", file);
        m_resource.Release();
        return false;
    }
    if (IsGhostObject() && !m_clientPlaced && entry->crc != m_fileCrc)
    {
        SetLastNetError("Local interior file '%s' does not match version on server.", file);
        m_resource.Release();
        return false;
    }
    m_fileCrc = entry->crc;
    if (!CRenderableObject::OnAdd())
    {
        m_resource.Release();
        return false;
    }

    freeState();
    const RHXu32 levels = resource->detailLevels.Count();
    for (auto& colours : m_vertexColors)
        for (RHXu32 i = 0; i < levels; ++i)
            colours.push_back(std::make_unique<CDynamicArray<RHXu32>>());

    m_fileHash = StringTableHash(file);
    SetObjectBox(resource->detailLevels[0]->boundingBox);
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);

    for (RHXu32 i = 0; i < levels; ++i)
    {
        m_lightInfo.push_back(std::make_unique<InteriorLightInfo>());
        resetLights(i);
    }
    m_lightMaskTable = std::make_unique<LightMaskTable>();
    for (RHXu32 l = 0; l < levels; ++l)
        for (RHXu32 i = 0; i < resource->detailLevels[l]->triggerableLightCount; ++i)
            m_lightMaskTable->addKey(LightMaskTable::makeKey(l, i));

    m_subObjects.resize(levels);
    for (RHXu32 l = 0; l < levels; ++l)
        for (InteriorSubObject* object : resource->detailLevels[l]->subObjects)
            m_subObjects[l].push_back(object->Clone(this));

    m_lastLightUpdate = gClock();

    // The textures are named relative to the interior's own folder.
    char directory[CResourceManager::kCurrentLoadSize] = {};
    std::snprintf(directory, sizeof(directory), "%s", entry->directory ? entry->directory : "");
    for (RHXu32 l = 0; l < levels; ++l)
    {
        Interior* level = resource->detailLevels[l];
        level->prepForRendering(directory);
        gInteriorLightmaps.addInstance(level->lightmapSet, &m_lightmapSlot, this);
        m_materialLists.PushBack(level->materialList ? new CMaterialList(*level->materialList) : new CMaterialList);
        for (RHXu32 i = level->triggerableLightCount; i < level->animatedLights.Count(); ++i)
            activateLightIndex(l, i);
    }
    applySkins();
    AddToContainerAndScene();
    return true;
}

void CInteriorInstance::OnRemove()
{
    m_convexList->DeleteAll();
    if (m_lightmapSlot != -1)
        if (CInteriorResource* resource = getResource())
            for (Interior* level : resource->detailLevels)
                if (level->lightmapSet != -1)
                    gInteriorLightmaps.removeInstance(level->lightmapSet, m_lightmapSlot);
    m_lightmapSlot = -1;
    dropLitLightmaps();
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

void CInteriorInstance::ApplyTransform(const CMatrixF& matrix)
{
    CRenderableObject::ApplyTransform(matrix);
    SetRenderTransform(matrix);
    for (auto& level : m_subObjects)
        for (InteriorSubObject* object : level)
            object->NoteTransformChange();
    if (!IsGhostObject())
        SetMaskBits(kTransformMask);
}

// ---- Zones ----

CPoint3F CInteriorInstance::toObjectSpace(const CPoint3F& point) const
{
    return DivideScale(TransformPoint(m_worldToObj, point), m_scale);
}

RHXu32 CInteriorInstance::GetPointZone(const CPoint3F& point)
{
    if (!getResource())
        return 0;
    const RHXi32 local = getDetailLevel(0)->zoneAtPoint(toObjectSpace(point));
    if (local <= 0)
        return 0;
    return RHXu32(m_zoneRangeStart + local - 1);
}

bool CInteriorInstance::GetOverlappingZones(CRenderableObject* object, RHXu32* zones, RHXu32* count)
{
    *count = 0;
    if (!getResource() || !object)
        return false;
    const Interior* level = getDetailLevel(0);
    CMatrixF matrix;
    matrix.Identity();
    matrix.Scale({1.0f / m_scale.x, 1.0f / m_scale.y, 1.0f / m_scale.z});
    matrix.Mul(m_worldToObj);
    matrix.Mul(object->GetTransform());
    matrix.Scale(object->GetScale());

    const RHXu32 mark = ScratchGetMark();
    auto* list = static_cast<RHXu16*>(ScratchAlloc((level->zones.Count() + 1) * sizeof(RHXu16)));
    RHXu32 found = 0;
    const bool outside = level->zonesOverlappingBox(object->GetObjectBox(), matrix, list, found);
    if (found > kMaxQueryZones)
    {
        Con::warn("Too many zones returned for query on %s.  Returning first %d", interiorFile ? interiorFile : "",
                  RHXi32(kMaxQueryZones));
        found = kMaxQueryZones;
    }
    for (RHXu32 i = 0; i < found; ++i)
        zones[i] = RHXu32(m_zoneRangeStart + RHXi32(list[i]) - 1);
    *count = found;
    ScratchSetMark(mark);
    return outside;
}

bool CInteriorInstance::ScopeZones(const CPoint3F& camera, RHXf32, RHXu8* zoneFlags)
{
    if (!getResource())
        return false;
    const Interior* level = getDetailLevel(0);
    const RHXu32 zoneCount = std::min(level->zones.Count(), kMaxScopeZones);
    std::fill(gZoneScope, gZoneScope + zoneCount, RHXu8(0));
    const CPoint3F local = toObjectSpace(camera);
    const RHXu32 scene = GetPointZone(camera);
    const RHXi32 start = scene == 0 || m_zoneRangeStart < 0 ? 0 : RHXi32(scene) - m_zoneRangeStart + 1;
    const bool outside = level->scopeZones(start, local, gZoneScope);
    if (m_zoneRangeStart >= 0)
        for (RHXu32 i = 1; i < zoneCount; ++i)
            zoneFlags[m_zoneRangeStart + RHXi32(i) - 1] = gZoneScope[i];
    return outside;
}

bool CInteriorInstance::OnSceneAdd(CSceneGraph* graph)
{
    if (!CRenderableObject::OnSceneAdd(graph))
        return false;
    if (getResource() && getDetailLevel(0)->zones.Count() > 1)
        graph->RegisterZoneRange(this, getDetailLevel(0)->zones.Count() - 1);
    return true;
}

void CInteriorInstance::OnSceneRemove()
{
    if (m_zoneRangeStart != -1 && m_sceneGraph)
        m_sceneGraph->ReleaseZoneRange(this);
    CRenderableObject::OnSceneRemove();
}

RHXi32 CInteriorInstance::getSurfaceZone(RHXu32 levelIndex, RHXu32 surface) const
{
    const Interior* level = getDetailLevel(levelIndex);
    const RHXi32 entry = surface < level->surfaceZones.Count() ? level->surfaceZones[surface] : -1;
    if (entry < 0)
        return m_zoneRefHead ? m_zoneRefHead->zone : 0;
    return m_zoneRangeStart + entry;
}

void CInteriorInstance::filterSurfacesByLightZones(RHXu32* surfaces, RHXu32& count, RHXu32 level,
                                                   const CLightInfo* light) const
{
    if (!light || !(light->diffuseZoneRestricted || light->ambientZoneRestricted))
        return;
    for (RHXu32 i = 0; i < count;)
    {
        const RHXi32 zone = getSurfaceZone(level, surfaces[i]);
        if (zone == light->zones[0] || zone == light->zones[1])
            ++i;
        else
            surfaces[i] = surfaces[--count];
    }
}

RHXf32 CInteriorInstance::getInsideFactor(const CPoint3F& point) const
{
    if (!getResource())
        return 1.0f;
    const Interior* level = getDetailLevel(0);
    const CPoint3F p = toObjectSpace(point);
    const RHXi32 zone = level->zoneAtPoint(p);
    if (zone == -1)
        return 1.0f;
    if (zone == 0)
        return 0.0f;
    const Interior::Zone& z = level->zones[RHXu32(zone)];
    RHXf32 sum = 0.0f;
    bool any = false;
    const RHXf32 falloff = sInsideDistanceFalloff > 0.0f ? sInsideDistanceFalloff : 1.0f;
    for (RHXu32 i = 0; i < z.portalCount; ++i)
    {
        const RHXu32 index = z.portalStart + i < level->zonePortals.Count() ? level->zonePortals[z.portalStart + i]
                                                                          : level->portals.Count();
        if (index >= level->portals.Count())
            continue;
        const Interior::Portal& portal = level->portals[index];
        if (portal.frontZone != 0 && portal.backZone != 0)
            continue;
        for (RHXu32 w = 0; w < portal.windingCount; ++w)
        {
            const RHXu32 range = portal.windingStart + w;
            if (range >= level->windingRanges.Count())
                continue;
            const Interior::WindingRange& r = level->windingRanges[range];
            if (r.count == 0)
                continue;
            CPoint3F centroid{0.0f, 0.0f, 0.0f};
            RHXu32 used = 0;
            for (RHXu32 k = r.start; k < r.start + r.count && k < level->windings.Count(); ++k)
                if (level->windings[k] < level->points.Count())
                {
                    centroid = centroid + level->points[level->windings[k]];
                    ++used;
                }
            if (used == 0)
                continue;
            centroid = centroid * (1.0f / RHXf32(used));
            any = true;
            sum += 1.0f - std::clamp((centroid - p).Len() / falloff, 0.0f, 1.0f);
        }
    }
    if (!any)
        return 1.0f;
    return 1.0f - std::clamp(sum, 0.0f, 1.0f);
}

// ---- Collision ----

void CInteriorInstance::BuildConvex(const CBox3F& box, CConvex* convex)
{
    if (!getResource() || !convex)
        return;
    m_convexList->PurgeUnreferenced();
    const CBox3F local = WorldBoxToObjectSpace(box);
    if (!BoxesOverlap(local, m_objectBox))
        return;
    Interior* level = getDetailLevel(0);
    const bool vehicle = convex->GetObject() && (convex->GetObject()->GetTypeMask() & TypeMasks::VehicleObject) &&
                         level->extraHulls.Count() > 0;
    const RHXu32 mark = ScratchGetMark();
    const RHXu32 room = std::max(vehicle ? level->extraHulls.Count() : level->hulls.Count(), 1u);
    auto* list = static_cast<RHXu16*>(ScratchAlloc(room * sizeof(RHXu16)));
    RHXu32 count = 0;
    if (vehicle)
        level->extraHullsOverlappingBox(local, list, count);
    else
        level->hullsOverlappingBox(local, list, count);
    CConvexWorkingLink* head = convex->WorkingListHead();
    for (RHXu32 i = 0; i < count; ++i)
    {
        const RHXi32 id = vehicle ? ~RHXi32(list[i]) : RHXi32(list[i]);
        bool held = false;
        for (CConvexWorkingLink* link = head->workingNext; link != head && !held; link = link->workingNext)
            held = link->convex->GetType() == kConvexTypeInterior && link->convex->GetObject() == this &&
                   static_cast<CInteriorConvex*>(link->convex)->hullId == id;
        if (held)
            continue;
        auto* hull = new CInteriorConvex(level, id);
        hull->SetObject(this);
        m_convexList->LinkConvex(hull);
        convex->AddToWorkingList(hull);
    }
    ScratchSetMark(mark);
}

bool CInteriorInstance::BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F&)
{
    if (!getResource() || getNumDetailLevels() == 0)
        return false;
    list->SetTransform(m_objToWorld, m_scale);
    list->SetCurrentObject(this);
    return getDetailLevel(0)->collectHullPolygons(list, box, m_worldToObj, m_scale);
}

bool CInteriorInstance::CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info)
{
    if (!getResource() || !info)
        return false;
    info->object = this;
    if (!getDetailLevel(0)->castRay(start, end, *info))
        return false;
    const CPlaneF plane{info->normal.x, info->normal.y, info->normal.z, 0.0f};
    CPlaneF world;
    TransformPlane(m_objToWorld, m_scale, plane, &world);
    info->normal = {world.x, world.y, world.z};
    return true;
}

// ---- Detail and rendering ----

RHXu32 CInteriorInstance::chooseDetailLevel(CSceneTraversalState* state, const CPoint3F& camera)
{
    sDetailAdjust = std::clamp(sDetailAdjust, kMinDetailAdjust, kMaxDetailAdjust);
    const RHXu32 levels = getNumDetailLevels();
    if (levels <= 1)
        return 0;
    if (m_forcedDetailLevel >= 0 && RHXu32(m_forcedDetailLevel) < levels)
        return RHXu32(m_forcedDetailLevel);
    const CPoint3F p = DivideScale(TransformPoint(m_renderWorldToObj, camera), m_scale);
    const CBox3F& box = m_objectBox;
    if (p.x >= box.min.x && p.x < box.max.x && p.y >= box.min.y && p.y < box.max.y && p.z >= box.min.z &&
        p.z < box.max.z)
        return 0;
    RHXf64 left = 1e10, right = -1e10;
    RHXi32 rect[4] = {0, 0, 0, 0}; // x0, y0, x1, y1
    bool anyZone = false;
    for (CZoneRef* ref = m_zoneRefHead; ref && state; ref = ref->nextOfObject)
    {
        if (ref->zone < 0 || RHXu32(ref->zone) >= state->GetZoneStateCount())
            continue;
        const CZoneViewState& zone = state->GetZoneState(RHXu32(ref->zone));
        if (!zone.rendered)
            continue;
        left = std::min(left, zone.frustum[0]);
        right = std::max(right, zone.frustum[1]);
        const RHXi32 r[4] = {zone.viewport[0], zone.viewport[1], zone.viewport[0] + zone.viewport[2],
                             zone.viewport[1] + zone.viewport[3]};
        if (!anyZone)
            std::copy(r, r + 4, rect);
        else
        {
            rect[0] = std::min(rect[0], r[0]);
            rect[1] = std::min(rect[1], r[1]);
            rect[2] = std::max(rect[2], r[2]);
            rect[3] = std::max(rect[3], r[3]);
        }
        anyZone = true;
    }
    if (!anyZone || right <= left)
        return levels - 1;
    const Interior::Sphere& sphere = getDetailLevel(levels - 1)->boundingSphere;
    const RHXf32 distance = (p - sphere.centre).Len();
    if (distance <= 0.0f)
        return 0;
    RHXf64 size = RHXf64(sphere.radius) / distance * (RHXf64(rect[2] - rect[0]) * state->GetNear() / (right - left));
    const RHXf32 largest = std::max({std::abs(m_scale.x), std::abs(m_scale.y), std::abs(m_scale.z)});
    size *= RHXf64(largest) * sDetailAdjust;
    for (RHXu32 i = 0; i + 1 < levels; ++i)
        if (RHXf64(getDetailLevel(i)->minPixels) < size)
            return i;
    return levels - 1;
}

bool CInteriorInstance::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 startZone,
                                           bool modifyBase)
{
    if (!getResource() || !state)
        return false;
    if (state == m_lastState && stateKey == m_lastKey)
        return false;
    m_lastState = state;
    m_lastKey = stateKey;
    const RHXi32 sceneStart = RHXi32(startZone);
    RHXi32 localStart;
    if (sceneStart != -1)
        localStart = sceneStart - m_zoneRangeStart + 1;
    else
    {
        const RHXu32 zone = GetPointZone(state->GetCamera());
        localStart = zone == 0 ? 0 : RHXi32(zone) - m_zoneRangeStart + 1;
    }
    if (modifyBase && showTerrainInside)
        state->m_showTerrain = 1;
    if (!modifyBase && !state->IsObjectRendered(this))
        return false;
    const RHXu32 detail = sceneStart == -1 ? chooseDetailLevel(state, state->GetCamera()) : 0;

    if (!sVertexLighting)
    {
        const RHXu32 now = gClock();
        const RHXu32 elapsed = now - m_lastLightUpdate;
        if (elapsed > RHXu32(std::max(sLightUpdatePeriod, 0)))
        {
            m_lastLightUpdate = now;
            updateAllLights(elapsed);
        }
    }

    RHXi32 outsideZone = -1;
    bool severalOutside = false;
    if (m_zoneRefHead && m_zoneRefHead->nextOfObject)
    {
        for (CZoneRef* ref = m_zoneRefHead; ref; ref = ref->nextOfObject)
        {
            if (ref->zone < 0 || RHXu32(ref->zone) >= state->GetZoneStateCount() ||
                !state->GetZoneState(RHXu32(ref->zone)).rendered)
                continue;
            if (outsideZone == -1)
                outsideZone = ref->zone;
            else
                severalOutside = true;
        }
    }
    else if (m_zoneRefHead)
        outsideZone = m_zoneRefHead->zone;

    const bool result = getDetailLevel(0)->prepareZoneVisibility(
        *state, RHXu32(std::max(outsideZone, 0)), localStart, RHXu32(std::max(m_zoneRangeStart, 0)),
        m_renderObjToWorld, m_scale, modifyBase, severalOutside, state->GetFlip());

    auto* image = new InteriorRenderImage;
    image->object = this;
    image->isTranslucent = 0;
    image->sortKind = RHXi32(kImageSortKind);
    image->fileHash = m_fileHash;
    image->detailLevel = detail;
    image->startZone = RHXu32(std::max(localStart, 0));
    state->InsertRenderImage(image);

    // The sub-objects: those of every level with the first level, then those of the chosen level.
    CPoint3F camera = m_renderWorldToObj.MulP(state->GetCamera());
    camera = DivideScale(camera, m_scale);
    for (int pass = 0; pass < 2; ++pass)
    {
        const RHXu32 level = pass == 0 ? 0 : detail;
        if (level >= m_subObjects.size())
            continue;
        for (InteriorSubObject* object : m_subObjects[level])
        {
            if (!object || object->RenderDetailDependent() != (pass == 1))
                continue;
            if (!(modifyBase && object->GetZone() == 0))
            {
                RHXi32 zone;
                if (object->GetZone() != 0 && m_zoneRangeStart != -1)
                    zone = m_zoneRangeStart + RHXi32(object->GetZone()) - 1;
                else
                    zone = m_zoneRefHead ? m_zoneRefHead->zone : -1;
                if (zone < 0 || RHXu32(zone) >= state->GetZoneStateCount() ||
                    !state->GetZoneState(RHXu32(zone)).rendered)
                    continue;
            }
            if (SubObjectRenderImage* sub = object->GetRenderImage(state, camera))
            {
                sub->detailLevel = level;
                state->InsertRenderImage(sub);
            }
        }
    }
    return result;
}

// ---- Sub-objects as portals ----

RHXi32 CInteriorInstance::getSubObjectKey(const InteriorSubObject* object) const
{
    for (RHXu32 l = 0; l < m_subObjects.size(); ++l)
        for (RHXu32 i = 0; i < m_subObjects[l].size(); ++i)
            if (m_subObjects[l][i] == object)
                return RHXi32((l << 16) | i);
    return -1;
}

InteriorSubObject* CInteriorInstance::getSubObjectForKey(RHXu32 key) const
{
    const RHXu32 level = key >> 16, index = key & 0xFFFFu;
    if (level >= m_subObjects.size() || index >= m_subObjects[level].size())
        return nullptr;
    return m_subObjects[level][index];
}

const std::vector<InteriorSubObject*>& CInteriorInstance::getSubObjects(RHXu32 level) const
{
    static const std::vector<InteriorSubObject*> kNone;
    return level < m_subObjects.size() ? m_subObjects[level] : kNone;
}

void CInteriorInstance::TransformPortalModelview(RHXu32 portal, const CMatrixF& in, CMatrixF* out)
{
    if (InteriorSubObject* object = getSubObjectForKey(portal))
        object->TransformPortalModelview(in, out);
    else
        *out = in;
}

void CInteriorInstance::TransformPortalPosition(RHXu32 portal, CPoint3F* point)
{
    if (InteriorSubObject* object = getSubObjectForKey(portal))
        object->TransformPortalPosition(point);
}

bool CInteriorInstance::ComputePortalFrustum(RHXu32 portal, const RHXf64* oldFrustum, RHXf64 nearPlane,
                                             RHXf64 farPlane, const RHXi32* oldViewport, RHXf64* frustum,
                                             RHXi32* viewport, bool flipCull)
{
    InteriorSubObject* object = getSubObjectForKey(portal);
    return object &&
           object->ComputePortalFrustum(oldFrustum, nearPlane, farPlane, oldViewport, frustum, viewport, flipCull);
}

void CInteriorInstance::OpenPortal(RHXu32 portal, CSceneTraversalState* state, CSceneTraversalState* parent)
{
    if (InteriorSubObject* object = getSubObjectForKey(portal))
        object->OpenPortal(state, parent);
}

void CInteriorInstance::ClosePortal(RHXu32 portal, CSceneTraversalState* state, CSceneTraversalState* parent)
{
    if (InteriorSubObject* object = getSubObjectForKey(portal))
        object->ClosePortal(state, parent);
}

void CInteriorInstance::GetPortalPlane(RHXu32 portal, CPlaneF* plane)
{
    if (InteriorSubObject* object = getSubObjectForKey(portal))
        object->GetPortalPlane(plane);
    else
        *plane = {0.0f, 0.0f, 1.0f, 0.0f};
}

// ---- Vertex colours ----

void CInteriorInstance::rebuildVertexColors()
{
    const RHXu32 levels = getNumDetailLevels();
    for (auto& colours : m_vertexColors)
    {
        colours.clear();
        for (RHXu32 i = 0; i < levels; ++i)
            colours.push_back(std::make_unique<CDynamicArray<RHXu32>>());
    }
    for (RHXu32 i = 0; i < levels; ++i)
        getDetailLevel(i)->computeVertexColors(m_lightmapSlot, *m_vertexColors[0][i], *m_vertexColors[1][i]);
}

const CDynamicArray<RHXu32>& CInteriorInstance::getVertexColors(RHXu32 level, bool alarm) const
{
    static const CDynamicArray<RHXu32> kEmpty;
    const auto& colours = m_vertexColors[alarm ? 1 : 0];
    return level < colours.size() ? *colours[level] : kEmpty;
}

CDynamicArray<RHXu32>& CInteriorInstance::editVertexColors(RHXu32 level, bool alarm)
{
    const RHXu32 levels = std::max(getNumDetailLevels(), level + 1);
    for (auto& colours : m_vertexColors)
        while (colours.size() < levels)
            colours.push_back(std::make_unique<CDynamicArray<RHXu32>>());
    return *m_vertexColors[alarm ? 1 : 0][level];
}

InteriorLightInfo* CInteriorInstance::getLightInfo(RHXu32 level) const
{
    return level < m_lightInfo.size() ? m_lightInfo[level].get() : nullptr;
}
