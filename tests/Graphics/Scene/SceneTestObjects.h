// Test objects of the scene tests: a box-shaped world object, a recording scene graph and the
// brute-force answers that the database's searches are compared with.
#pragma once

#include <set>
#include <vector>

#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"

// A world object whose ray cast is the segment against its object box.
class TestBox : public CRenderableObject
{
  public:
    TestBox(RHXu32 mask, const CBox3F& box)
    {
        m_typeMask = mask;
        SetObjectBox(box);
        ResetWorldBox();
        ResetRenderWorldBox();
    }
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        RHXf32 t;
        CPoint3F normal;
        if (!GetObjectBox().CollideLine(start, end, &t, &normal))
            return false;
        info->t = t;
        info->object = this;
        info->normal = normal;
        info->face = -1;
        return true;
    }
    void SetTypeMask(RHXu32 mask)
    {
        m_typeMask = mask;
        if (CObjectDB* container = GetContainer())
            container->RefreshTypeMask(this);
    }
};

// Zones every object it is asked to place into one zone, and records the calls.
class RecordingSceneGraph : public CSceneGraph
{
  public:
    explicit RecordingSceneGraph(bool isClient = false) : CSceneGraph(isClient) {}
    bool AddObjectToScene(CRenderableObject* object) override
    {
        ++adds;
        return object->OnSceneAdd(this);
    }
    void RemoveObjectFromScene(CRenderableObject* object) override
    {
        ++removes;
        object->OnSceneRemove();
    }
    void PlaceObject(CRenderableObject* object) override
    {
        ++places;
        object->m_zoneCount = 1;
    }
    void ClearObjectZones(CRenderableObject* object) override
    {
        ++clears;
        object->m_zoneCount = 0;
    }
    int adds = 0, removes = 0, places = 0, clears = 0;
};

inline bool BruteOverlap(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

inline std::vector<CRenderableObject*> ListObjects(CObjectDB& db)
{
    std::vector<CRenderableObject*> out;
    for (CObjectDB::Link* link = db.Start()->next; link != db.End(); link = link->next)
        out.push_back(CObjectDB::LinkObject(link));
    return out;
}

inline std::set<CRenderableObject*> CollectFound(CObjectDB& db, const CBox3F& box, RHXu32 mask)
{
    std::set<CRenderableObject*> found;
    db.FindObjects(
        box, mask,
        [](CRenderableObject* object, void* data) {
            // Each object is reported once.
            auto* set = static_cast<std::set<CRenderableObject*>*>(data);
            if (!set->insert(object).second)
                set->insert(nullptr);
        },
        &found);
    return found;
}

inline std::set<CRenderableObject*> BruteFind(CObjectDB& db, const CBox3F& box, RHXu32 mask)
{
    std::set<CRenderableObject*> found;
    for (CRenderableObject* object : ListObjects(db))
        if ((object->GetTypeMask() & mask) && object->IsCollisionEnabled() &&
            (object->HasGlobalBounds() || BruteOverlap(object->GetWorldBox(), box)))
            found.insert(object);
    return found;
}

// The segment in the object's space, scale removed.
inline void ToObjectSpace(CRenderableObject* object, const CPoint3F& s, const CPoint3F& e, CPoint3F* xs, CPoint3F* xe)
{
    const CPoint3F& k = object->GetScale();
    *xs = object->GetWorldTransform().MulP(s);
    *xe = object->GetWorldTransform().MulP(e);
    *xs = {xs->x / k.x, xs->y / k.y, xs->z / k.z};
    *xe = {xe->x / k.x, xe->y / k.y, xe->z / k.z};
}

// The smallest t of any object's own cast (box casts when boxCast), or 2 for none.
inline RHXf32 BruteCast(CObjectDB& db, const CPoint3F& s, const CPoint3F& e, RHXu32 mask, bool boxCast)
{
    RHXf32 best = 2.0f;
    for (CRenderableObject* object : ListObjects(db))
    {
        if (!(object->GetTypeMask() & mask) || !object->IsCollisionEnabled())
            continue;
        CPoint3F xs, xe;
        ToObjectSpace(object, s, e, &xs, &xe);
        CRayInfo info;
        const bool hit = boxCast ? object->CastRayBox(xs, xe, &info) : object->CastRay(xs, xe, &info);
        if (hit && info.t < best)
            best = info.t;
    }
    return best;
}
