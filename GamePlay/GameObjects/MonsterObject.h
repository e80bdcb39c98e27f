// CMonsterObject: a monster ghost: its state, rank, level, camp and loot flags, and its place in
// the game connection's monster set.
#pragma once

#include "GamePlay/GameObjects/GameObject.h"
#include "Network/GameConn.h"
#include "Script/Objects/ObjectRef.h"

class CMonsterObjectData;

// While it lives a monster is a member of the server game connection's monster set (when there is
// one at its construction). Its update part, after the game object's: monster state (4 bits),
// dead flag, loot-owner flag, camp (8 bits).
class CMonsterObject : public CGameObject
{
  public:
    static constexpr RHXi32 kStateBits = 4;
    static constexpr RHXi32 kCampBits = 8;
    // The monster states of a dead monster.
    static constexpr RHXu8 kStateDead = 6;
    static constexpr RHXu8 kStateDeadLooted = 7;

    CMonsterObject();
    ~CMonsterObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CMonsterObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    static void InitPersistFields();

    // Accepts only monster datablocks.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    CMonsterObjectData* GetMonsterData() const;
    bool JoinsSceneOnAdd() const override { return true; }

    // Kept apart from the datablock's kind: the state the server reports.
    bool IsDead() const { return m_monsterState == kStateDead || m_monsterState == kStateDeadLooted; }
    bool IsInState6Or7() const { return IsDead(); }
    RHXu8 GetMonsterState() const { return m_monsterState; }
    RHXu8 GetCamp() const { return m_camp; }
    // The datablock's rank (0 without a datablock).
    RHXu8 GetRank() const;
    bool IsLootOwner() const { return m_lootOwner; }
    bool GetDeadFlag() const { return m_deadFlag; }
    // No hostility rule is built here (the city war's check lives above this library): false.
    bool CanAttackTarget(const CGameObject* target) const;

  protected:
    bool UnpackKindPart(CPacketStream* stream) override;

  private:
    // The connection whose set holds the monster; null by itself once that connection is deleted.
    CObjectRef<CGameConn> m_monsterSetOwner;
    RHXu8 m_monsterState = 0;
    bool m_deadFlag = false;
    bool m_lootOwner = false;
    RHXu8 m_camp = 0;
};
