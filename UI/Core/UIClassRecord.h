// The class record of the interface controls: the object model's record, which links the class
// namespace and registers the fields, followed by the class's script methods.
#pragma once

#include "Script/Objects/ClassBase.h"

// T provides, besides what CClass<T> asks (ParentClassRecord, InitPersistFields):
//   static void InitScriptMethods();  // registers the class's script methods
// Interface classes are not numbered for the network (class id group -1).
template <class T> class CUIClass : public CClass<T>
{
  public:
    explicit CUIClass(const char* name) : CClass<T>(name, kClassIdGroupNone, kClassGroupDefault, kEventDirectionAny) {}
    void InitClass() override
    {
        CClass<T>::InitClass();
        T::InitScriptMethods();
    }
};
