// Object construction for the interpreter: declarations of objects and datablocks in script.
#include "Script/Runtime/InterpreterObjects.h"

#include <strings.h>

#include "Common/StringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

const char* CodePlace::Text() const
{
    return block ? block->GetFileLine(position) : "<input> (0)";
}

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

// Declarations nested deeper than this (within all running executions) stop the execution like
// an overflow; compiled script nests them only as deep as its text does.
constexpr std::size_t kMaxOpenDeclarations = 1024;

// One open declaration (see ObjectUnderConstruction).
struct OpenDeclaration
{
    // The object before it is registered, owned by the declaration; null once it is held by id.
    CObjectBase* unregistered;
    // The registered object's id, or 0.
    RHXi32 id;
    // Where execution continues when the declaration fails.
    RHXu32 failure;
    // The execution depth of the execution that opened it.
    RHXu32 execDepth;
    // Whether the object is a data block (known from its class).
    bool dataBlock;
};
// The open declarations, innermost last: a stack of fixed room (Create refuses more), so opening
// one never goes to the heap.
struct OpenDeclarationStack
{
    OpenDeclaration entries[kMaxOpenDeclarations];
    RHXu32 count = 0;

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    OpenDeclaration& back() { return entries[count - 1]; }
    OpenDeclaration& operator[](std::size_t i) { return entries[i]; }
    void push_back(const OpenDeclaration& entry) { entries[count++] = entry; }
    void pop_back() { --count; }
};
OpenDeclarationStack gOpenDeclarations;

// The innermost declaration of the running execution, or null.
OpenDeclaration* Innermost()
{
    if (gOpenDeclarations.empty() || gOpenDeclarations.back().execDepth != Interpreter::ExecDepth())
        return nullptr;
    return &gOpenDeclarations.back();
}

// "$instantGroup" interned, kept for the string table it was interned in (every object declared
// at the root asks for the variable).
const char* InstantGroupName()
{
    static const char* name = nullptr;
    static RHXu64 tableSerial = 0;
    if (tableSerial != gStringTable->Serial())
    {
        name = gStringTable->Intern("$instantGroup");
        tableSerial = gStringTable->Serial();
    }
    return name;
}

// The global "$instantGroup", or null. Most programs never set it: its absence is remembered
// (the name is no array element's, so only a global added by name can make it exist).
CVariableEntry* FindInstantGroupVariable()
{
    static RHXu64 absentTableSerial = 0;
    static RHXu64 absentAddedSerial = 0;
    static bool absent = false;
    const char* name = InstantGroupName();
    const CVariableDictionary& globals = gEvalState.m_globalVars;
    if (absent && absentTableSerial == gStringTable->Serial() && absentAddedSerial == globals.AddedByNameSerial())
        return nullptr;
    CVariableEntry* variable = globals.Find(name);
    absent = !variable;
    absentTableSerial = gStringTable->Serial();
    absentAddedSerial = globals.AddedByNameSerial();
    return variable;
}

// Only Create opens, after it has checked the room.
void Open(CObjectBase* unregistered, RHXi32 id, RHXu32 failure, bool dataBlock)
{
    gOpenDeclarations.push_back({unregistered, id, failure, Interpreter::ExecDepth(), dataBlock});
    ObjectUnderConstruction::s_openCount = static_cast<RHXu32>(gOpenDeclarations.size());
}

void CloseInnermost()
{
    gOpenDeclarations.pop_back();
    ObjectUnderConstruction::s_openCount = static_cast<RHXu32>(gOpenDeclarations.size());
}
} // namespace

RHXu32 ObjectUnderConstruction::s_openCount = 0;

bool ObjectUnderConstruction::Create(const char* parentName, bool datablock, RHXu32 failurePosition, RHXi32 argc,
                                     const char** argv, CodePlace place)
{
    failure = failurePosition;
    if (gOpenDeclarations.size() >= kMaxOpenDeclarations)
        Interpreter::Overflow("object declarations");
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
            Open(nullptr, existing->GetId(), failurePosition, true);
            return true;
        }
    }
    // The class record says what its instances are, so they are converted without a run-time check
    // (a record that does not say is checked at run time).
    CClassBase* record = CClassBase::FindByName(className);
    CScriptBase* instance = record ? record->CreateInstance() : nullptr;
    if (!instance)
    {
        Con::warn("%s: Unable to instantiate non-conobject class %s.", place.Text(), className);
        return false;
    }
    if (datablock)
    {
        auto* block = record->m_makesDataBlocks ? static_cast<CDataBlockObject*>(instance)
                                                : dynamic_cast<CDataBlockObject*>(instance);
        if (!block)
        {
            Con::warn("%s: Unable to instantiate non-datablock class %s.", place.Text(), className);
            delete instance;
            return false;
        }
        block->AssignDataBlockId();
    }
    CObjectBase* created =
        record->m_makesObjects ? static_cast<CObjectBase*>(instance) : dynamic_cast<CObjectBase*>(instance);
    if (!created)
    {
        Con::warn("%s: Unable to instantiate non-CObjectBase class %s.", place.Text(), className);
        delete instance;
        return false;
    }
    if (parentName && parentName[0])
    {
        if (CObjectBase* parent = LookupObject(parentName))
            created->CopyFieldsFrom(parent);
        else
            Con::warn("%s: Unable to find parent object %s for %s.", place.Text(), parentName, className);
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
    Open(created, 0, failurePosition, record->m_makesDataBlocks || !record->m_makesObjects);
    return true;
}

bool ObjectUnderConstruction::Add(bool placeAtRoot, CodePlace place, RHXu32 enclosingId)
{
    OpenDeclaration* open = Innermost();
    if (!open)
    {
        // Only a damaged file adds with no declaration open: there is nothing to skip.
        failure = 0;
        return false;
    }
    failure = open->failure;
    CObjectBase* added = open->unregistered ? open->unregistered : LookupObjectById(open->id);
    // Registering runs script (onAdd), which may open and close declarations of its own: the entry
    // is found again by its index afterwards.
    const std::size_t index = gOpenDeclarations.size() - 1;
    if (!added)
    {
        // A datablock declared again was deleted by the values of its own fields.
        CloseInnermost();
        return false;
    }
    if (open->unregistered)
    {
        if (!added->IsAdded() && !added->Register())
        {
            Con::warn("%s: Register object failed for object %s.", place.Text(), added->GetName() ? added->GetName() : "");
            CloseInnermost();
            DestroyUnregistered(added);
            return false;
        }
        gOpenDeclarations[index].unregistered = nullptr;
        gOpenDeclarations[index].id = added->GetId();
    }
    if (auto* block = gOpenDeclarations[index].dataBlock ? dynamic_cast<CDataBlockObject*>(added) : nullptr)
    {
        gPreloadError[0] = 0;
        if (!block->PreLoad(true, gPreloadError, sizeof gPreloadError))
        {
            Con::error("%s: PreLoad failed for %s: %s.", place.Text(), added->GetName() ? added->GetName() : "",
                       gPreloadError);
            CloseInnermost();
            added->DeleteObject();
            return false;
        }
    }
    if (placeAtRoot)
    {
        if (!added->GetGroup())
        {
            CVariableEntry* variable = FindInstantGroupVariable();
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

bool ObjectUnderConstruction::AddAndEnd(CodePlace place, RHXi32& id)
{
    if (!Add(true, place, 0))
        return false;
    // AddedId and End, on the one innermost declaration they would both find.
    const OpenDeclaration* open = Innermost();
    id = open && !open->unregistered ? open->id : 0;
    if (open)
    {
        CObjectBase* unregistered = open->unregistered;
        CloseInnermost();
        if (unregistered)
            DestroyUnregistered(unregistered);
    }
    return true;
}

void ObjectUnderConstruction::End()
{
    const OpenDeclaration* open = Innermost();
    if (!open)
        return;
    // Only a damaged file ends a declaration before adding its object: the object goes with it.
    CObjectBase* unregistered = open->unregistered;
    CloseInnermost();
    if (unregistered)
        DestroyUnregistered(unregistered);
}

CObjectBase* ObjectUnderConstruction::Current() const
{
    const OpenDeclaration* open = Innermost();
    if (!open)
        return nullptr;
    return open->unregistered ? open->unregistered : LookupObjectById(open->id);
}

RHXi32 ObjectUnderConstruction::AddedId() const
{
    const OpenDeclaration* open = Innermost();
    return open && !open->unregistered ? open->id : 0;
}

void ObjectUnderConstruction::AbandonOpen()
{
    const RHXu32 depth = Interpreter::ExecDepth();
    while (!gOpenDeclarations.empty() && gOpenDeclarations.back().execDepth >= depth)
    {
        CObjectBase* unregistered = gOpenDeclarations.back().unregistered;
        CloseInnermost();
        if (unregistered)
            DestroyUnregistered(unregistered);
    }
}
