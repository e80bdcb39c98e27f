// CBattleStaticActor and BattleActorList: the static actors of the battle mode, each on a side.
#pragma once

#include <vector>

#include "Graphics/Actor/StaticActor.h"

// A static actor with a side (0 none, 1 or 2). Its ghost update is the static actor's, then:
//   flag                   update bit 2 (kSideMask) set: what follows is present
//     side                 2 bits; 3 is no side and reads as 0
// A registered battle actor is on BattleActorList until it is removed.
class CBattleStaticActor : public CStaticActor
{
  public:
    static constexpr RHXu32 kSideMask = 0x2;
    static constexpr RHXi32 kSideBits = 2;
    static constexpr RHXu8 kMaxSide = 2;

    CBattleStaticActor() = default;
    ~CBattleStaticActor() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CBattleStaticActor> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CStaticActor::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // Both parts are read before either is applied: a bad update changes nothing.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    RHXu8 GetSide() const { return m_side; }
    // A side outside 0..2 is no side.
    void SetSide(RHXu32 side) { m_side = side <= kMaxSide ? RHXu8(side) : 0; }

  private:
    RHXu8 m_side = 0;
};

// The registered battle actors, in the order they were registered. Main thread only.
class BattleActorList
{
  public:
    static RHXu32 GetCount();
    // Null past the end.
    static CBattleStaticActor* GetItem(RHXu32 index);

  private:
    friend class CBattleStaticActor;
    static std::vector<CBattleStaticActor*>& Items();
};
