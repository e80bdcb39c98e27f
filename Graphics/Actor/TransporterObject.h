// CTransporterObject: a static shape (a portal, a gate) that carries the data of a map transfer:
// the target scene, the position and facing there, a fallback position and a script function.
#pragma once

#include "Graphics/Actor/StaticActor.h"
#include "Graphics/Scene/Convex.h"

// Not static scenery (the static, static-shape and static-rendered type bits are cleared) but a
// transporter (0x80): the movement step meets its box convex and does nothing with it. Its ghost
// update is the static actor's; the transfer fields are not sent, so a ghost keeps their defaults
// unless a script sets them. Main thread only.
class CTransporterObject : public CStaticActor
{
  public:
    static constexpr RHXu32 kTransporterType = 0x80;
    static constexpr RHXu32 kClearedTypeBits =
        TypeMasks::StaticObject | TypeMasks::StaticTSObject | TypeMasks::StaticRenderedObject;

    CTransporterObject();
    ~CTransporterObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTransporterObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CStaticActor::sClassRecord; }
    static void InitPersistFields();

    void OnRemove() override;
    // One box convex over the object box, only while the shape instance exists.
    void BuildConvex(const CBox3F& box, CConvex* convex) override;

    const char* m_targetSceneId = "";
    CPoint3F m_targetPos{0.0f, 0.0f, 0.0f};
    CPoint3F m_failPos{0.0f, 0.0f, 0.0f};
    const char* m_scriptFunc = "";
    RHXf32 m_targetYaw = 0.0f;

  private:
    CConvex m_boxConvexes;
};
