// How the console reaches script objects: the object model registers these at start-up.
#pragma once

#include "Common/Types.h"

class CClassBase;
class CObjectBase;
class CNamespace;

namespace Con
{
// The object operations the console, the console types and the field validators need. Any
// member may be null; until the object model registers itself no object is found and an object
// handed in has no name, id, namespace or fields.
struct ObjectAccess
{
    // The object named by an id, a name or a "/" path, or null.
    CObjectBase* (*lookupObject)(const char* text);
    // The interned name, or null for an unnamed object.
    const char* (*getName)(CObjectBase* object);
    RHXi32 (*getId)(CObjectBase* object);
    CNamespace* (*getNamespace)(CObjectBase* object);
    // The text of a member or dynamic field (interned name; index text or null); never null.
    const char* (*getFieldText)(CObjectBase* object, const char* fieldName, const char* index);
    // The object's class record, or null.
    CClassBase* (*getClassRecord)(CObjectBase* object);
};

void setObjectAccess(const ObjectAccess& access);
const ObjectAccess& getObjectAccess();

// The registered operations, or their "not available" results: null, 0, "".
CObjectBase* lookupObject(const char* text);
const char* getObjectName(CObjectBase* object);
RHXi32 getObjectId(CObjectBase* object);
CNamespace* getObjectNamespace(CObjectBase* object);
const char* getObjectFieldText(CObjectBase* object, const char* fieldName, const char* index);
CClassBase* getObjectClassRecord(CObjectBase* object);
} // namespace Con
