// CTriggerObject: an invisible convex volume of the world that notices the local player walking in
// and out of it and tells its datablock (CTriggerObjectData). Triggers draw and block nothing.
#pragma once

#include <map>

#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/EarlyOutPolygonList.h"
#include "Graphics/Scene/Polyhedron.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Script/Objects/ObjectRef.h"

class CGameObject;

// The datablock of triggers: a tick period between leave checks and three hooks, all empty here.
class CTriggerObjectData : public CTimeCriticalObjectData
{
  public:
    static constexpr RHXu32 kDefaultTickPeriodMs = 100;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTriggerObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    static void InitPersistFields();

    // The parent's step, then the tick period as 4 bytes.
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;

    virtual void OnEnterTriggerPhysicalSpace(CRenderableObject* object) { (void)object; }
    virtual void OnLeaveTriggerPhysicalSpace(CRenderableObject* object) { (void)object; }
    virtual void OnTickTriggerPhysicalSpace(CRenderableObject* object) { (void)object; }

    RHXu32 m_tickPeriodMs = kDefaultTickPeriodMs;
};

// Main thread only. On the client the only object that can enter a trigger is the local player.
class CTriggerObject : public CTimeCriticalObject
{
  public:
    // The ghost update bit of the transform and volume (set by ApplyTransform on the server side).
    static constexpr RHXu32 kTransformMask = 0x1;
    // The type bit the player's movement step offers to PotentialEnterObject.
    static constexpr RHXu32 kTriggerType = 0x20;
    // One leave check runs per tick period; ticks are this long.
    static constexpr RHXu32 kTickMs = 32;

    CTriggerObject();
    ~CTriggerObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTriggerObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    // The time-critical fields, then "polyhedron" (console type "TriggerPolyhedron").
    static void InitPersistFields();

    // Sets the volume again (with the transform and scale held now) and joins container and scene.
    bool OnAdd() override;
    void OnRemove() override;
    // The scope hooks of the object system: scope-always on and off (nothing on the client calls
    // them).
    void AttachToScene();
    void DetachFromScene();

    // The time-critical update, then always the transform, the scale and the volume's points,
    // planes and edges.
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // A count whose items cannot all be in the rest of the packet makes the packet bad (nothing of
    // the volume is applied); an edge naming a point the volume lacks leaves the volume empty (no
    // one can enter it) with a console warning.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    void ApplyTransform(const CMatrixF& matrix) override;
    // One box convex of the object box per query convex.
    void BuildConvex(const CBox3F& box, CConvex* convex) override;
    // The datablock must be a trigger datablock.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // The leave check, every tick period.
    void ProcessTick(const CMove* move) override;

    // The movement step offers the object: the control player not yet inside and inside the
    // volume is recorded and the datablock's enter hook runs.
    void PotentialEnterObject(CRenderableObject* object);
    // True when some of the object's collision polygons lie inside the volume.
    bool TestObject(CRenderableObject* object);
    void SetTriggerPolyhedron(const CPolyhedron& polyhedron);

    RHXu32 GetNumObjects() const { return static_cast<RHXu32>(m_inside.size()); }
    const CPolyhedron& GetPolyhedron() const { return m_polyhedron; }
    CTriggerObjectData* GetTriggerData() const { return m_triggerData; }

    // Where the control player comes from: the game connection's, unless a test installs its own.
    // Null restores the game connection.
    using ControlPlayerSource = CRenderableObject* (*)();
    static void SetControlPlayerSource(ControlPlayerSource source);
    static CRenderableObject* GetControlPlayer();

  private:
    void SetClipTransform();

    CPolyhedron m_polyhedron;
    CEarlyOutPolygonList m_clipList;
    std::map<CRenderableObject*, CObjectRef<CRenderableObject>> m_inside;
    CTriggerObjectData* m_triggerData = nullptr;
    RHXu32 m_elapsedMs = 0;
    RHXu32 m_baseMs = 0;
    CConvex m_convexList;
};

// Registers the movement step's trigger check (PlayerMovement::SetTriggers) on the trigger objects;
// the start-up calls it. Objects of the trigger bit that are not trigger objects are skipped.
void InstallTriggerMovementCheck();
