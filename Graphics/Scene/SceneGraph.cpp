// The scene graph: well-known objects, settings, the zone tables with their pooled references,
// network scoping, and the two scene graphs of the load step.
#include "Graphics/Scene/SceneGraph.h"

#include <cmath>
#include <cstring>

#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Graphics/Scene/SceneRoot.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Library/EventQueue.h"

CSceneGraph* gClientSceneGraph = nullptr;
CBlockPool gRenderImagePool;
CSceneGraph* gServerSceneGraph = nullptr;
CSceneRoot* gClientSceneRoot = nullptr;
CSceneRoot* gServerSceneRoot = nullptr;

RHXu32 CSceneGraph::sTraversalKey = 0;
RHXu8 CSceneGraph::sSkipFogFlag = 0;
bool gWaterReflectionPass = false;

namespace
{
constexpr RHXu32 kAllTypes = 0xFFFFFFFFu;
// Objects with this type bit stay in scope beyond the distance when they belong to the player.
constexpr RHXu32 kOwnedByPlayerBit = 0x20000000u;
constexpr const char* kZoneOverflow =
    "Zone Overflow!  Object will NOT render correctly.  Copying out as many as possible";
constexpr const char* kNotOneZone = "Error, must have one and one one zone to be a traversal root.  %s has %d";

// Touching boxes overlap.
bool BoxesOverlap(const CBox3F& a, const CBox3F& b)
{
    return !(a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
             a.min.z > b.max.z || b.min.z > a.max.z);
}

bool Contains(const CBox3F& outer, const CBox3F& inner)
{
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           outer.max.x >= inner.max.x && outer.max.y >= inner.max.y && outer.max.z >= inner.max.z;
}

struct FoundObjects
{
    CSceneGraph* graph;
    CRenderableObject* skip;
    CDynamicArray<CRenderableObject*> list;
};

void CollectInGraph(CRenderableObject* object, void* data)
{
    auto* found = static_cast<FoundObjects*>(data);
    if (object && object != found->skip && object->GetSceneGraph() == found->graph)
        found->list.PushBack(object);
}

const char* NameOf(CRenderableObject* object)
{
    const char* name = object->GetName();
    return name ? name : "";
}
} // namespace

CSceneGraph::CSceneGraph(bool isClient) : m_isClient(isClient ? 1 : 0)
{
    GrowRefPool();
}

CSceneGraph::~CSceneGraph()
{
    // Objects still zoned lose their references (the blocks go now), so none points into them.
    for (CZoneRecord* record : m_zoneTable)
    {
        if (!record)
            continue;
        for (CZoneRef* ref = record->firstRef; ref; ref = ref->nextInZone)
            if (ref->object)
            {
                ref->object->m_zoneRefHead = nullptr;
                ref->object->m_zoneCount = 0;
            }
        delete record;
    }
    m_zoneTable.Free();
    // Objects still listed in the side's database forget this scene graph, so that deleting them
    // later never reaches it.
    CObjectDB& db = GetContainer();
    for (CObjectDB::Link* link = db.Start()->next; link != db.End(); link = link->next)
    {
        CRenderableObject* object = CObjectDB::LinkObject(link);
        if (object->m_sceneGraph == this)
        {
            object->m_sceneGraph = nullptr;
            object->m_zoneRefHead = nullptr;
            object->m_zoneCount = 0;
        }
    }
    m_zoneManagers.Free();
    m_zoneCount = 0;
    m_liveZoneCount = 0;
    for (CZoneRef* block : m_refBlocks)
        delete[] block;
    m_refBlocks.Free();
    m_freeRefs = nullptr;
    m_waterList.Free();
    m_fogTexture.release();
    m_fogTexture2.release();
    m_lightManager = nullptr;
    for (CSceneTraversalState* state : m_freeStates)
        delete state;
    m_freeStates.Free();
    m_foundObjects.Free();
}

CObjectDB& CSceneGraph::GetContainer() const
{
    return m_isClient ? gClientObjectDB : gServerObjectDB;
}

CSceneRoot* CSceneGraph::GetSceneRoot() const
{
    return m_isClient ? gClientSceneRoot : gServerSceneRoot;
}

// ---- Scene contents ----

bool CSceneGraph::AddObjectToScene(CRenderableObject* object)
{
    ISceneGraphHost& host = ISceneGraphHost::Get();
    const RHXu32 mask = object->GetTypeMask();
    if (mask & TypeMasks::TerrainObject)
        m_terrain = host.IsTerrainObject(object) ? object : nullptr;
    if ((mask & TypeMasks::EnvironmentObject) && host.IsSkyObject(object))
    {
        m_sky = object;
        host.GetSkyFogScales(object, &m_fogTextureValueScale, &m_staticActorFogScale);
    }
    if ((mask & TypeMasks::DecalManager) && host.IsDecalManager(object))
        m_decalManager = object;
    if (mask & TypeMasks::WaterObject)
        AddWaterObject(object);
    return object->OnSceneAdd(this);
}

void CSceneGraph::RemoveObjectFromScene(CRenderableObject* object)
{
    if (!object->GetSceneGraph())
        return;
    const RHXu32 mask = object->GetTypeMask();
    if ((mask & TypeMasks::TerrainObject) && m_terrain == object)
        m_terrain = nullptr;
    if ((mask & TypeMasks::EnvironmentObject) && m_sky == object)
        m_sky = nullptr;
    if ((mask & TypeMasks::DecalManager) && m_decalManager == object)
        m_decalManager = nullptr;
    RemoveWaterObject(object);
    object->OnSceneRemove();
}

void CSceneGraph::GetWaterObjects(CDynamicArray<CRenderableObject*>& out) const
{
    out.Resize(m_waterList.Count());
    for (RHXu32 i = 0; i < m_waterList.Count(); ++i)
        out[i] = m_waterList[i];
}

void CSceneGraph::AddWaterObject(CRenderableObject* object)
{
    m_waterList.PushBack(object);
}

void CSceneGraph::RemoveWaterObject(CRenderableObject* object)
{
    for (RHXu32 i = 0; i < m_waterList.Count(); ++i)
        if (m_waterList[i] == object)
        {
            m_waterList.Erase(i);
            return;
        }
}

// ---- Settings ----

void CSceneGraph::SetFogColor(RHXf32 red, RHXf32 green, RHXf32 blue, RHXf32 alpha)
{
    m_fogColour = {red, green, blue, alpha};
}

void CSceneGraph::SetFogDistance(RHXf32 distance)
{
    m_fogDistance = distance;
    m_fogDirty = 1;
}

void CSceneGraph::SetVisibleDistance(RHXf32 distance)
{
    m_visibleDistance = distance;
    m_fogDirty = 1;
}

void CSceneGraph::SetFogVolumes(RHXu32 count, const CFogVolume* records)
{
    m_fogVolumeCount = count >= kMaxFogVolumes ? kMaxFogVolumes : count;
    for (RHXu32 i = 0; i < m_fogVolumeCount; ++i)
        m_fogVolumes[i] = records[i];
}

// ---- The reference pool ----

void CSceneGraph::GrowRefPool()
{
    CZoneRef* block = new CZoneRef[kZoneRefBlock];
    m_refBlocks.PushBack(block);
    // Chained in address order; the last points at the old free list.
    for (RHXu32 i = 0; i + 1 < kZoneRefBlock; ++i)
        block[i].nextInZone = &block[i + 1];
    block[kZoneRefBlock - 1].nextInZone = m_freeRefs;
    m_freeRefs = block;
}

CZoneRef* CSceneGraph::TakeZoneRef()
{
    if (!m_freeRefs)
        GrowRefPool();
    CZoneRef* ref = m_freeRefs;
    m_freeRefs = ref->nextInZone;
    ref->nextInZone = nullptr;
    ref->prevInZone = nullptr;
    return ref;
}

void CSceneGraph::GiveBackZoneRef(CZoneRef* ref)
{
    ref->prevInZone = nullptr;
    ref->nextInZone = m_freeRefs;
    m_freeRefs = ref;
}

// ---- Zones ----

void CSceneGraph::UnlinkObjectRefs(CRenderableObject* object)
{
    CZoneRef* ref = object->m_zoneRefHead;
    while (ref)
    {
        CZoneRef* next = ref->nextOfObject;
        if (ref->prevInZone)
            ref->prevInZone->nextInZone = ref->nextInZone;
        else if (CZoneRecord* record = GetZoneRecord(static_cast<RHXu32>(ref->zone)))
            record->firstRef = ref->nextInZone;
        if (ref->nextInZone)
            ref->nextInZone->prevInZone = ref->prevInZone;
        ref->object = nullptr;
        ref->nextOfObject = nullptr;
        ref->zone = -1;
        GiveBackZoneRef(ref);
        ref = next;
    }
    object->m_zoneRefHead = nullptr;
}

void CSceneGraph::RezoneOver(CRenderableObject* manager, bool includeManager)
{
    FoundObjects found{this, includeManager ? nullptr : manager, {}};
    GetContainer().FindObjects(manager->GetWorldBox(), kAllTypes, CollectInGraph, &found);
    for (CRenderableObject* object : found.list)
        AssignObjectZones(object);
    found.list.Free();
}

void CSceneGraph::RegisterZoneRange(CRenderableObject* manager, RHXu32 count)
{
    const RHXu32 first = m_zoneCount;
    m_zoneCount += count;
    m_liveZoneCount += count;
    m_zoneTable.Resize(m_zoneCount);
    for (RHXu32 i = first; i < m_zoneCount; ++i)
        m_zoneTable[i] = new CZoneRecord{manager, nullptr};
    m_zoneManagers.PushBack({manager, first, count});
    manager->m_zoneRangeStart = static_cast<RHXi32>(first);
    RezoneOver(manager, false);
}

void CSceneGraph::ReleaseZoneRange(CRenderableObject* manager)
{
    RHXu32 index = 0;
    while (index < m_zoneManagers.Count() && m_zoneManagers[index].owner != manager)
        ++index;
    if (index == m_zoneManagers.Count())
        return;
    const CZoneManagerEntry entry = m_zoneManagers[index];
    for (RHXu32 zone = entry.firstZone; zone < entry.firstZone + entry.zoneCount; ++zone)
    {
        CZoneRecord* record = m_zoneTable[zone];
        m_zoneTable[zone] = nullptr;
        if (!record)
            continue;
        CZoneRef* ref = record->firstRef;
        while (ref)
        {
            CZoneRef* next = ref->nextInZone;
            CRenderableObject* object = ref->object;
            CZoneRef** link = &object->m_zoneRefHead;
            while (*link && *link != ref)
                link = &(*link)->nextOfObject;
            if (*link)
                *link = ref->nextOfObject;
            // The count keeps matching the references left, so an object whose only zone went
            // is placed again by its next PlaceObject (the root's objects are not re-zoned below).
            if (object->m_zoneCount > 0)
                --object->m_zoneCount;
            ref->object = nullptr;
            ref->nextOfObject = nullptr;
            ref->zone = -1;
            GiveBackZoneRef(ref);
            ref = next;
        }
        delete record;
    }
    m_liveZoneCount -= entry.zoneCount;
    m_zoneManagers.Erase(index);
    manager->m_zoneRangeStart = -1;
    if (manager != GetSceneRoot())
        RezoneOver(manager, false);
}

void CSceneGraph::AssignObjectZones(CRenderableObject* object)
{
    UnlinkObjectRefs(object);
    RHXu32 zones[kMaxObjectZones];
    RHXu32 collected = 0;
    const CBox3F& box = object->GetWorldBox();
    for (RHXu32 i = m_zoneManagers.Count(); i-- > 0;)
    {
        CRenderableObject* manager = m_zoneManagers[i].owner;
        if (manager == object)
            continue;
        const CBox3F& managerBox = manager->GetWorldBox();
        if (!BoxesOverlap(box, managerBox) || Contains(box, managerBox))
            continue;
        RHXu32 answer[kMaxObjectZones];
        RHXu32 count = 0;
        const bool goesOn = manager->GetOverlappingZones(object, answer, &count);
        if (count > kMaxObjectZones)
            count = kMaxObjectZones;
        if (collected + count > kMaxObjectZones)
        {
            Con::errorTyped(0, "%s", kZoneOverflow);
            count = kMaxObjectZones - collected;
        }
        for (RHXu32 k = 0; k < count; ++k)
            zones[collected++] = answer[k];
        if (!goesOn)
            break;
    }
    RHXu32 linked = 0;
    for (RHXu32 k = 0; k < collected; ++k)
    {
        CZoneRecord* record = GetZoneRecord(zones[k]);
        // A manager answering a zone that is not its own live one is ignored.
        if (!record)
            continue;
        CZoneRef* ref = TakeZoneRef();
        ref->object = object;
        ref->zone = static_cast<RHXi32>(zones[k]);
        ref->prevInZone = nullptr;
        ref->nextInZone = record->firstRef;
        if (record->firstRef)
            record->firstRef->prevInZone = ref;
        record->firstRef = ref;
        ref->nextOfObject = object->m_zoneRefHead;
        object->m_zoneRefHead = ref;
        ++linked;
    }
    object->m_zoneCount = static_cast<RHXi32>(linked);
}

void CSceneGraph::PlaceObject(CRenderableObject* object)
{
    if (object->m_zoneCount != 0)
        return;
    AssignObjectZones(object);
    if (object->m_zoneRangeStart != -1)
        RezoneOver(object, true);
}

void CSceneGraph::ClearObjectZones(CRenderableObject* object)
{
    UnlinkObjectRefs(object);
    object->m_zoneCount = 0;
}

void CSceneGraph::FindZoneAtPoint(const CPoint3F& point, CRenderableObject** manager, RHXu32* zone)
{
    RHXu32 current = 0;
    CRenderableObject* owner = m_zoneManagers.Count() ? m_zoneManagers[0].owner : nullptr;
    // Each step goes one zone inward, so there are never more steps than managers; the bound
    // keeps managers that answer each other's zones from looping.
    for (RHXu32 steps = 0; steps < m_zoneManagers.Count(); ++steps)
    {
        bool moved = false;
        for (RHXu32 i = 1; i < m_zoneManagers.Count(); ++i)
        {
            CRenderableObject* candidate = m_zoneManagers[i].owner;
            if (!candidate->m_zoneRefHead || static_cast<RHXu32>(candidate->m_zoneRefHead->zone) != current)
                continue;
            const RHXu32 answer = candidate->GetPointZone(point);
            if (answer != 0)
            {
                current = answer;
                owner = candidate;
                moved = true;
                break;
            }
        }
        if (!moved)
            break;
    }
    *manager = owner;
    *zone = current;
}

CRenderableObject* CSceneGraph::GetZoneOwner(RHXu32 zone) const
{
    const CZoneRecord* record = GetZoneRecord(zone);
    return record ? record->owner : nullptr;
}

bool CSceneGraph::IsZoneManager(const CRenderableObject* object) const
{
    for (const CZoneManagerEntry& entry : m_zoneManagers)
        if (entry.owner == object)
            return true;
    return false;
}

// ---- Network scoping ----

void CSceneGraph::ScopeVisibleObjects(const CPoint3F& camera, RHXf32 visibleDistance, CNetConn* connection)
{
    CRenderableObject* manager = nullptr;
    RHXu32 startZone = 0;
    FindZoneAtPoint(camera, &manager, &startZone);
    if (!manager)
        return;
    RHXu8* flags = new RHXu8[m_zoneCount ? m_zoneCount : 1];
    std::memset(flags, 0, m_zoneCount ? m_zoneCount : 1);
    const RHXu32 key = ++sTraversalKey;
    auto scopeable = [](CRenderableObject* object) {
        const RHXu32 net = object->GetNetFlags();
        return (net & CNetObject::Ghostable) && !(net & CNetObject::ScopeAlways);
    };

    // Upward from the camera's manager; each manager flags the zones of its own it can see.
    for (RHXu32 steps = 0; manager && steps <= m_zoneManagers.Count(); ++steps)
    {
        if (scopeable(manager))
            connection->AddToScope(manager);
        manager->m_lastStateKey = key;
        if (!manager->ScopeZones(camera, visibleDistance, flags))
            break;
        if (manager->m_zoneCount != 1)
            Con::errorTyped(0, kNotOneZone, NameOf(manager), manager->m_zoneCount);
        if (!manager->m_zoneRefHead)
            break;
        manager = GetZoneOwner(static_cast<RHXu32>(manager->m_zoneRefHead->zone));
    }
    for (RHXu32 i = 1; i < m_zoneManagers.Count(); ++i)
    {
        CRenderableObject* other = m_zoneManagers[i].owner;
        if (other->m_lastStateKey == key || !other->m_zoneRefHead)
            continue;
        const RHXi32 zone = other->m_zoneRefHead->zone;
        if (zone >= 0 && static_cast<RHXu32>(zone) < m_zoneCount && flags[zone] == 1)
            other->ScopeZones(camera, visibleDistance, flags);
    }

    CControlObject* player = nullptr;
    if (auto* game = dynamic_cast<CGameConn*>(connection))
        player = game->GetControlPlayer();
    const RHXf32 distanceSquared = visibleDistance * visibleDistance;
    for (RHXu32 zone = 0; zone < m_zoneCount; ++zone)
    {
        CZoneRecord* record = m_zoneTable[zone];
        if (flags[zone] != 1 || !record)
            continue;
        for (CZoneRef* ref = record->firstRef; ref; ref = ref->nextInZone)
        {
            CRenderableObject* object = ref->object;
            if (object->m_lastStateKey == key)
                continue;
            object->m_lastStateKey = key;
            if (!scopeable(object))
                continue;
            const RHXf32 d2 = (object->GetWorldSphereCentre() - camera).LenSquared();
            if (d2 < distanceSquared)
            {
                connection->AddToScope(object);
                if (object->GetTypeMask() & TypeMasks::MonsterObject)
                    object->m_lastScopedTime = GetEventClock();
                continue;
            }
            if ((object->GetTypeMask() & kOwnedByPlayerBit) && player &&
                ISceneGraphHost::Get().IsOwnedByPlayer(object, player))
                connection->AddToScope(object);
            else if (visibleDistance > std::sqrt(d2) - object->GetWorldSphereRadius())
                connection->AddToScope(object);
        }
    }
    delete[] flags;
}

// ---- The two scene graphs ----

void CreateSceneGraphs()
{
    if (gClientSceneGraph || gServerSceneGraph)
        return;
    gClientSceneGraph = new CSceneGraph(true);
    gClientSceneRoot = new CSceneRoot;
    gClientSceneGraph->AddObjectToScene(gClientSceneRoot);
    gServerSceneGraph = new CSceneGraph(false);
    gServerSceneRoot = new CSceneRoot;
    gServerSceneGraph->AddObjectToScene(gServerSceneRoot);
}

void DestroySceneGraphs()
{
    if (gClientSceneRoot)
    {
        if (gClientSceneGraph)
            gClientSceneGraph->RemoveObjectFromScene(gClientSceneRoot);
        delete gClientSceneRoot;
    }
    if (gServerSceneRoot)
    {
        if (gServerSceneGraph)
            gServerSceneGraph->RemoveObjectFromScene(gServerSceneRoot);
        delete gServerSceneRoot;
    }
    gClientSceneRoot = nullptr;
    gServerSceneRoot = nullptr;
    delete gClientSceneGraph;
    delete gServerSceneGraph;
    gClientSceneGraph = nullptr;
    gServerSceneGraph = nullptr;
    // The images of the graphs' renders were all deleted with their states.
    gRenderImagePool.Release();
}
