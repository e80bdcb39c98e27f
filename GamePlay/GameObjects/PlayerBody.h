// CPlayerBody and CMonsterBody: the bodies a fallen player or monster leaves behind.
#pragma once

#include "GamePlay/GameObjects/MonsterObject.h"

// Its update part, after the game object's: the body flag, the owner's player id (32 bits).
class CPlayerBody : public CGameObject
{
  public:
    static constexpr RHXu32 kBodyType = 0x20000000;

    CPlayerBody();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CPlayerBody> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    static void InitPersistFields();

    bool GetBodyFlag() const { return m_bodyFlag; }
    RHXu32 GetOwnerPlayerId() const { return m_ownerPlayerId; }
    bool JoinsSceneOnAdd() const override { return true; }

  protected:
    bool UnpackKindPart(CPacketStream* stream) override;

  private:
    bool m_bodyFlag = false;
    RHXu32 m_ownerPlayerId = 0;
};

// A monster's body: a monster (its part first), then the body part as above.
class CMonsterBody : public CMonsterObject
{
  public:
    CMonsterBody();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CMonsterBody> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CMonsterObject::sClassRecord; }
    static void InitPersistFields();

    bool GetBodyFlag() const { return m_bodyFlag; }
    RHXu32 GetOwnerPlayerId() const { return m_ownerPlayerId; }

  protected:
    bool UnpackKindPart(CPacketStream* stream) override;

  private:
    bool m_bodyFlag = false;
    RHXu32 m_ownerPlayerId = 0;
};
