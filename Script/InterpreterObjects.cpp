// Object construction for the interpreter: declarations of objects and datablocks in script.
#include "Script/InterpreterObjects.h"

#include <strings.h>

#include "Common/StringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Script/ClassBase.h"
#include "Script/DataBlockObject.h"
#include "Script/EvalState.h"
#include "Script/GroupBase.h"
#include "Script/ObjectBase.h"
#include "Script/ObjectRegistry.h"
#include "Script/RootSets.h"

namespace
{
// PreLoad writes its reason into this many bytes.
constexpr std::size_t kPreloadErrorSize = 256;
char gPreloadError[kPreloadErrorSize];

void DestroyUnregistered(CObjectBase* object)
{
    if (object->IsAdded() || object->IsRemoved())
        object->DeleteObject();
    else
        delete object;
}
} // namespace

bool ObjectUnderConstruction::Create(const char* parentName, bool datablock, RHXu32 failurePosition, RHXi32 argc,
                                     const char** argv, const char* fileLine)
{
    failure = failurePosition;
    object = nullptr;
    const char* className = argc > 1 && argv[1] ? argv[1] : "";
    const char* objectName = argc > 2 && argv[2] ? argv[2] : "";
    if (datablock && objectName[0])
    {
        const char* interned = gStringTable->Lookup(objectName);
        CDataBlockGroup* group = GetDataBlockGroup();
        CObjectBase* existing = interned && group ? group->FindChild(interned) : nullptr;
        if (existing)
        {
            CClassBase* record = existing->GetClassRecord();
            if (!record || strcasecmp(record->m_className, className) != 0)
            {
                Con::error("Cannot re-declare data block %s with a different class.", objectName);
                return false;
            }
            object = existing;
            return true;
        }
    }
    CScriptBase* instance = CClassBase::CreateByName(className);
    if (!instance)
    {
        Con::warn("%s: Unable to instantiate non-conobject class %s.", fileLine, className);
        return false;
    }
    if (datablock)
    {
        auto* block = dynamic_cast<CDataBlockObject*>(instance);
        if (!block)
        {
            Con::warn("%s: Unable to instantiate non-datablock class %s.", fileLine, className);
            delete instance;
            return false;
        }
        block->AssignDataBlockId();
    }
    auto* created = dynamic_cast<CObjectBase*>(instance);
    if (!created)
    {
        Con::warn("%s: Unable to instantiate non-CObjectBase class %s.", fileLine, className);
        delete instance;
        return false;
    }
    if (parentName && parentName[0])
    {
        if (CObjectBase* parent = LookupObject(parentName))
            created->CopyFieldsFrom(parent);
        else
            Con::warn("%s: Unable to find parent object %s for %s.", fileLine, parentName, className);
    }
    if (objectName[0])
        created->AssignName(objectName);
    if (!created->AcceptArguments(argc > 3 ? argc - 3 : 0, argv + 3))
    {
        delete created;
        return false;
    }
    if (!datablock)
        created->SetFlags(ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen);
    object = created;
    return true;
}

bool ObjectUnderConstruction::Add(bool placeAtRoot, const char* fileLine, RHXu32 enclosingId)
{
    CObjectBase* added = object;
    if (!added)
        return false;
    if (!added->IsAdded() && !added->Register())
    {
        Con::warn("%s: Register object failed for object %s.", fileLine, added->GetName() ? added->GetName() : "");
        object = nullptr;
        DestroyUnregistered(added);
        return false;
    }
    if (auto* block = dynamic_cast<CDataBlockObject*>(added))
    {
        gPreloadError[0] = 0;
        if (!block->PreLoad(true, gPreloadError, sizeof gPreloadError))
        {
            Con::error("%s: PreLoad failed for %s: %s.", fileLine, added->GetName() ? added->GetName() : "",
                       gPreloadError);
            object = nullptr;
            added->DeleteObject();
            return false;
        }
    }
    if (placeAtRoot)
    {
        if (!added->GetGroup())
        {
            CVariableEntry* variable = gEvalState.m_globalVars.Find(gStringTable->Intern("$instantGroup"));
            CGroupBase* group = nullptr;
            if (variable)
                group = dynamic_cast<CGroupBase*>(LookupObject(variable->AsText()));
            if (!group)
                group = GetRootGroup();
            if (group)
                group->AddObject(added);
        }
    }
    else
    {
        CObjectBase* enclosing = LookupObjectById(static_cast<RHXi32>(enclosingId));
        if (auto* group = dynamic_cast<CGroupBase*>(enclosing))
            group->AddObject(added);
        else
        {
            if (CGroupBase* root = GetRootGroup())
                root->AddObject(added);
            if (auto* set = dynamic_cast<CSetBase*>(enclosing))
                set->AddObject(added);
        }
    }
    return true;
}

RHXi32 ObjectUnderConstruction::AddedId() const
{
    return object ? object->GetId() : 0;
}

void ObjectUnderConstruction::Abandon()
{
    if (object && !object->IsAdded() && !object->IsRemoved())
        delete object;
    object = nullptr;
}
