// MissionMarker and its kinds WayPoint and SpawnSphere: game objects that describe the mission map
// for scripts. They join neither the scene nor the collision database when added, so they draw
// nothing and no query finds them.
#pragma once

#include "GamePlay/GameObjects/GameObject.h"

class MissionMarkerData;
class WayPoint;

// The console type of a way point's "team": the team number and the way point that owns the
// value (null until a server-side way point is added). Setting it on an owned value marks the
// owner's team bit.
constexpr RHXi32 TypeWaypointTeam = 35;
struct WaypointTeam
{
    RHXu32 team = 0;
    WayPoint* owner = nullptr;
};

// Ghost update, after the game object's part: a flag for bit 0x4000; when set the transform
// (WriteTransform) and the scale as three raw 32-bit floats. Main thread only.
class MissionMarker : public CGameObject
{
  public:
    static constexpr RHXu32 kPlacementMask = 0x4000;
    // Static shape and static object type bits.
    static constexpr RHXu32 kMarkerTypeBits = 0x4000 | 0x1;

    MissionMarker();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<MissionMarker> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    static void InitPersistFields();

    // The game object add; then a MissionMarkerData must be bound.
    bool OnAdd() override;
    void OnRemove() override;
    // Only a MissionMarkerData binds.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // The editor's hooks: after a field edit the changed state is marked for sending; the scene
    // pair puts the marker into its database and scene and takes it out again. Nothing in the
    // client calls them.
    virtual void ApplyFieldEdits();
    virtual void AttachToScene();
    virtual void DetachFromScene();
    bool IsInScene() const { return m_inScene; }
    MissionMarkerData* GetMarkerData() const { return m_markerData; }

  protected:
    // Reads this class's part after the game object's; false when the stream ran out.
    bool UnpackMarkerPart(CPacketStream* stream);

  private:
    MissionMarkerData* m_markerData = nullptr;
    bool m_inScene = false;
};

// After the marker part: a flag for 0x8000 and the name (at most 255 characters), a flag for
// 0x10000 and the team number (32 bits), a flag for 0x20000 and one more flag, the hidden flag.
// Ghosts collect in "WayPointSet".
class WayPoint : public MissionMarker
{
  public:
    static constexpr RHXu32 kNameMask = 0x8000;
    static constexpr RHXu32 kTeamMask = 0x10000;
    static constexpr RHXu32 kHiddenMask = 0x20000;

    WayPoint();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<WayPoint> sClassRecord;
    static CClassBase* ParentClassRecord() { return &MissionMarker::sClassRecord; }
    // Registers the console type "WaypointTeam", then "name" and "team".
    static void InitPersistFields();

    bool OnAdd() override;
    void ApplyFieldEdits() override;
    // Stores the flag (a server object marks 0x20000); the marker stays out of the scene either way.
    void SetHidden(bool hidden) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    const char* GetLabel() const { return m_name ? m_name : ""; }
    RHXu32 GetTeam() const { return m_team.team; }
    // The object's ordinary hidden flag.
    bool GetHiddenFlag() { return IsHidden(); }

  private:
    const char* m_name = "";
    WaypointTeam m_team;
};

// After the marker part: a flag for 0x8000 and "radius", "sphereWeight", "indoorWeight",
// "outdoorWeight" as raw 32-bit floats.
class SpawnSphere : public MissionMarker
{
  public:
    static constexpr RHXu32 kSphereMask = 0x8000;
    static constexpr RHXf32 kDefaultValue = 100.0f;

    SpawnSphere() = default;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<SpawnSphere> sClassRecord;
    static CClassBase* ParentClassRecord() { return &MissionMarker::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void ApplyFieldEdits() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    RHXf32 m_radius = kDefaultValue;
    RHXf32 m_sphereWeight = kDefaultValue;
    RHXf32 m_indoorWeight = kDefaultValue;
    RHXf32 m_outdoorWeight = kDefaultValue;
};
