// CEffectBase: the script class kept as the root of the effect kinds; the client makes no use of
// it beyond declaring it, so every operation does nothing.
#pragma once

#include "Common/Types.h"
#include "Script/Objects/ObjectBase.h"

// Not networked (no class id). No persistent fields, no script methods. Main thread only.
class CEffectBase : public CObjectBase
{
  public:
    CEffectBase() = default;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CEffectBase> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }

    // The effect's own operations; none does anything here.
    virtual void Start() {}
    virtual void Stop() {}
    virtual void Update(RHXf32 /*seconds*/) {}
    virtual void Render() {}
    virtual void Reset() {}
    virtual void SetSource(CObjectBase* /*object*/) {}
    virtual void SetTarget(CObjectBase* /*object*/) {}
    virtual void SetPosition(RHXf32 /*x*/, RHXf32 /*y*/, RHXf32 /*z*/) {}

    const char* GetFirstName() const { return m_firstName; }
    const char* GetSecondName() const { return m_secondName; }
    RHXi32 GetValue() const { return m_value; }

  private:
    const char* m_firstName = "";
    const char* m_secondName = "";
    RHXi32 m_value = 0;
};
