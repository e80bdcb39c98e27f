// Script objects: plain objects that scripts create to hold their own data and behaviour, with a
// namespace chain of their own through the class and superClass fields.
#pragma once

#include "Script/Objects/ObjectBase.h"

class CScriptObject : public CObjectBase
{
  public:
    CScriptObject() = default;
    // Script objects are made and deleted by the thousand (one per loop pass of a script that
    // builds a record, uses it and drops it): the memory of a few deleted ones is kept for the
    // next. Sanitizer builds give every object back, so that a use after deletion is still caught.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    CClassBase* GetClassRecord() const override;
    static CClass<CScriptObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    // "class" and "superClass", both strings of one element.
    static void InitPersistFields();

    // Links the namespace named class (to superClass, which is linked to "CScriptObject", or directly
    // to "CScriptObject") and takes it as the object's namespace. Without a class the object keeps
    // the namespace "CScriptObject". A refused link is reported and the object is added anyway.
    bool OnAdd() override;

    const char* GetScriptClass() const { return m_class; }
    const char* GetScriptSuperClass() const { return m_superClass; }

  private:
    // Interned texts (console type "string"); read only when the object is added.
    const char* m_class = "";
    const char* m_superClass = "";
};
