// CStaticGameObject: a game object that does not move by itself (a prop, a placed structure, a
// thing carried on another object's link point), and its datablock CStaticGameObjectData.
#pragma once

#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/GameObjectData.h"

// A game-object datablock with one more number, "dynamicType", which travels with it (4 raw bytes
// after the game-object part).
class CStaticGameObjectData : public CGameObjectData
{
  public:
    static constexpr RHXf32 kShadowParameter1 = 0.7f;
    static constexpr RHXf32 kShadowParameter2 = 0.2f;

    CStaticGameObjectData();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CStaticGameObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    static void InitPersistFields();

    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;
    void PackData(CPacketStream& stream);
    void UnpackData(CPacketStream& stream);

    RHXi32 m_dynamicType = 0;
};

// Ghost update, after the game object's part: a flag for bit 0x4000; when set the transform
// (WriteTransform) and the scale as three raw 32-bit floats. While mounted, the object follows its
// mount's link point every tick. Main thread only.
class CStaticGameObject : public CGameObject
{
  public:
    static constexpr RHXu32 kPlacementMask = 0x4000;
    static constexpr RHXu32 kStaticTypeBits = 0x1 | 0x4000;

    CStaticGameObject();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CStaticGameObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    static void InitPersistFields();

    // Only a CStaticGameObjectData binds.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // The game object tick; while mounted the transform becomes the mount's link point of the
    // mount node taken as a link type.
    void ProcessTick(const CMove* move) override;
    // While mounted the render transform becomes the mount's link point numbered by the mount node.
    void InterpolateTick(RHXf32 delta) override;
    // Marks the placement so that it is sent again.
    void OnUnmount() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // A prop is drawn in the world like the other game objects.
    bool JoinsSceneOnAdd() const override { return true; }

    CStaticGameObjectData* GetStaticData() const { return m_staticData; }

  private:
    CStaticGameObjectData* m_staticData = nullptr;
};
