// How the console reaches script objects: the operations the object model registers.
#include "Script/Console/ConsoleObjects.h"

namespace
{
Con::ObjectAccess gAccess{};
}

namespace Con
{
void setObjectAccess(const ObjectAccess& access)
{
    gAccess = access;
}

const ObjectAccess& getObjectAccess()
{
    return gAccess;
}

// Until the object model registers itself there are no objects: every operation reports "none".
CObjectBase* lookupObject(const char* text)
{
    return gAccess.lookupObject && text ? gAccess.lookupObject(text) : nullptr;
}

const char* getObjectName(CObjectBase* object)
{
    return gAccess.getName && object ? gAccess.getName(object) : nullptr;
}

RHXi32 getObjectId(CObjectBase* object)
{
    return gAccess.getId && object ? gAccess.getId(object) : 0;
}

CNamespace* getObjectNamespace(CObjectBase* object)
{
    return gAccess.getNamespace && object ? gAccess.getNamespace(object) : nullptr;
}

const char* getObjectFieldText(CObjectBase* object, const char* fieldName, const char* index)
{
    if (!gAccess.getFieldText || !object)
        return "";
    const char* text = gAccess.getFieldText(object, fieldName, index);
    return text ? text : "";
}

CClassBase* getObjectClassRecord(CObjectBase* object)
{
    return gAccess.getClassRecord && object ? gAccess.getClassRecord(object) : nullptr;
}
} // namespace Con
