// CDynamicObject: a game object with a shape that travels along a path of a path table, facing the
// way it moves, and its datablock CDynamicObjectData (the path, extra type bits, the re-send rate
// of the travel time).
#pragma once

#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/GameObjectData.h"

class CPathManager;

// "DynamicType", "PathID" and "Synchro" travel as three raw 32-bit values after the game-object part.
class CDynamicObjectData : public CGameObjectData
{
  public:
    static constexpr RHXf32 kShadowParameter1 = 0.7f;
    static constexpr RHXf32 kShadowParameter2 = 0.2f;

    CDynamicObjectData();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CDynamicObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields();

    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;
    void PackData(CPacketStream& stream);
    void UnpackData(CPacketStream& stream);

    // Bits ORed into the object's type mask when it is added (the low 24 only).
    RHXi32 m_dynamicType = 0;
    // The id of the path followed (a path record's id).
    RHXi32 m_pathId = -1;
    // A server object marks its travel time for sending after every Synchro + 1 ticks; 0: never.
    RHXi32 m_synchro = 0;
};

// Ghost update, after the game object's part, four groups each behind a flag, every value a raw
// 32-bit item:
//   0x1      travel time, motion state
//   0x4000   transform (WriteTransform), scale (three floats), travel time
//   0x8000   motion state; in state 2 the glide length (float) and the path index; travel time
//   0x10000  travel time
// A ghost follows the network path table, any other object the mission path table; a path index
// that the network table does not hold counts as unresolved. Main thread only.
class CDynamicObject : public CGameObject
{
  public:
    enum MotionState : RHXu32
    {
        Static = 0,
        Following = 1,
        Gliding = 2,
    };
    static constexpr RHXu32 kTravelMask = 0x1;
    static constexpr RHXu32 kTransformMask = 0x4000;
    static constexpr RHXu32 kMotionMask = 0x8000;
    static constexpr RHXu32 kSyncMask = 0x10000;
    static constexpr RHXu32 kDynamicTypeBits = 0x21000;
    static constexpr RHXu32 kTickMs = 32;

    CDynamicObject();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CDynamicObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    static void InitPersistFields();

    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // The game object add with a datablock bound; the datablock's type bits join the mask and the
    // object joins its database and scene.
    bool OnAdd() override;
    void OnRemove() override;
    // The renderable object's operation, then the transform is marked for sending.
    void ApplyTransform(const CMatrixF& matrix) override;
    void ProcessTick(const CMove* move) override;
    void InterpolateTick(RHXf32 delta) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    bool FilesShapeTranslucent() const override { return true; }

    // The position on the followed path at the travel time and the direction of travel ((0, 1, 0)
    // when it did not move); false when the path is not found, a one-way path is travelled to its
    // end, or a looping path has no length.
    bool ComputePathPosition(CPoint3F& position, CPoint3F& direction);
    // Glides to the start of the mission path of that id over delay seconds and follows it; an id
    // no path has stops the object on its old path.
    void SwitchPath(RHXi32 pathId, RHXi32 delaySeconds);
    // Resolves the path index; on a miss the warning and false, on a hit travel time 0 and true.
    bool SetPathById(CPathManager* table, RHXi32 id);
    void SetMotionState(RHXu32 state);
    bool IsServerObject() const { return !IsGhostObject(); }
    // The path table that applies: the network table for a ghost, the mission table otherwise.
    CPathManager* GetPathTable() const;

    CDynamicObjectData* GetDynamicData() const { return m_data; }
    RHXi32 GetPathIndex() const { return m_pathIndex; }
    RHXu32 GetTravelTime() const { return m_travelTime; }
    RHXu32 GetMotionState() const { return m_motionState; }
    RHXf32 GetTransitionTime() const { return m_transitionTime; }
    const CPoint3F& GetLastPosition() const { return m_lastPosition; }

  private:
    CDynamicObjectData* m_data = nullptr;
    RHXi32 m_pathIndex = -1;
    RHXu32 m_travelTime = 0;
    RHXu32 m_motionState = Static;
    CPoint3F m_lastPosition{0.0f, 0.0f, 0.0f};
    RHXf32 m_transitionTime = 0.0f;
    RHXu32 m_syncCounter = 0;
};
