// The root sets: creation at the start-up load, deletion at shutdown, and their global references,
// which are pointer watches so that a root set deleted by a script leaves a null reference behind.
#include "Script/Objects/RootSets.h"

#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleObjects.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"

namespace
{
enum class SetKind
{
    Set,
    Group,
    DataBlockGroup,
};

struct RootSetInfo
{
    const char* name;
    SetKind kind;
};

constexpr RHXu32 kRootSetCount = static_cast<RHXu32>(RootSet::Count);

constexpr RootSetInfo kRootSets[kRootSetCount] = {
    {"ActiveActionMapSet", SetKind::Set},
    {"GhostAlwaysSet", SetKind::Set},
    {"LightSet", SetKind::Set},
    {"WayPointSet", SetKind::Set},
    {"ClientTargetSet", SetKind::Set},
    {"ServerTargetSet", SetKind::Set},
    {"FlareSet", SetKind::Set},
    {"MissileSet", SetKind::Set},
    {"CommandTargetSet", SetKind::Set},
    {"ScopeSensorVisibleSet", SetKind::Set},
    {"TerrainSurfaceGroup", SetKind::Set},
    {"GrassGroup", SetKind::Set},
    {"ActionMapGroup", SetKind::Group},
    {"ClientGroup", SetKind::Group},
    {"GuiGroup", SetKind::Group},
    {"GuiDataGroup", SetKind::Group},
    {"TCPGroup", SetKind::Group},
    {"DataBlockGroup", SetKind::DataBlockGroup},
    {"qlMissionLightingFilterSet", SetKind::Group},
};

// The last root set is not deleted on its own at shutdown: it goes with RootGroup.
constexpr RHXu32 kRootSetsDeletedAlone = kRootSetCount - 1;

// The global references; each is cleared by a pointer watch when its object leaves the registry.
CObjectBase* gRootGroup = nullptr;
CObjectBase* gRootSets[kRootSetCount] = {};

void Hold(CObjectBase*& slot, CObjectBase* object)
{
    if (slot)
        slot->RemovePointerWatch(&slot);
    slot = object;
    if (slot)
        slot->AddPointerWatch(&slot);
}

CSetBase* NewSet(SetKind kind)
{
    switch (kind)
    {
    case SetKind::Group:
        return new CGroupBase;
    case SetKind::DataBlockGroup:
        return new CDataBlockGroup;
    case SetKind::Set:
        break;
    }
    return new CSetBase;
}
} // namespace

namespace
{
const char* ObjectName(CObjectBase* object)
{
    return object->GetName();
}

RHXi32 ObjectId(CObjectBase* object)
{
    return object->GetId();
}

CNamespace* ObjectNamespace(CObjectBase* object)
{
    return object->GetNamespace();
}

const char* ObjectFieldText(CObjectBase* object, const char* fieldName, const char* index)
{
    return object->GetFieldText(fieldName, index);
}

CClassBase* ObjectClassRecord(CObjectBase* object)
{
    return object->GetClassRecord();
}

void RootGroupDeleteNamedGroupFunction(CObjectBase*, RHXi32, const char** argv)
{
    RootGroupDeleteNamedGroup(argv[1]);
}

const CConsoleFunctionDecl gRootGroupDeleteNamedGroupDecl(nullptr, "RootGroupDeleteNamedGroup",
                                                          RootGroupDeleteNamedGroupFunction,
                                                          "RootGroupDeleteNamedGroup(GroupName)", 2, 2);
} // namespace

void CreateObjectDictionaries()
{
    // The console reaches objects (lookups, the object-pointer type, "Object.field" reads) through these.
    Con::setObjectAccess(
        Con::ObjectAccess{LookupObject, ObjectName, ObjectId, ObjectNamespace, ObjectFieldText, ObjectClassRecord});
    ObjectRegistry::CreateDictionaries();
    CGroupBase* root = new CGroupBase;
    if (!root->RegisterWithNameAndId("RootGroup", kRootGroupId))
    {
        delete root;
        return;
    }
    Hold(gRootGroup, root);
}

void CreateRootSets()
{
    if (gRootGroup || ObjectRegistry::IdDictionary())
        DeleteRootSets();
    ResetEventQueue();
    CreateObjectDictionaries();
    CGroupBase* root = GetRootGroup();
    for (RHXu32 i = 0; i < kRootSetCount; ++i)
    {
        CSetBase* set = NewSet(kRootSets[i].kind);
        if (!set->RegisterWithName(kRootSets[i].name))
        {
            delete set;
            continue;
        }
        if (root)
            root->AddObject(set);
        Hold(gRootSets[i], set);
    }
}

void DeleteRootSets()
{
    for (RHXu32 i = 0; i < kRootSetsDeletedAlone; ++i)
    {
        CObjectBase* set = gRootSets[i];
        if (!set)
            continue;
        if (CGroupBase* root = GetRootGroup())
            root->RemoveObject(set);
        set->DeleteObject(); // clears gRootSets[i] through its pointer watch
        gRootSets[i] = nullptr;
    }
    if (CObjectBase* root = gRootGroup)
        root->DeleteObject();
    for (CObjectBase*& slot : gRootSets)
        Hold(slot, nullptr);
    Hold(gRootGroup, nullptr);
    ObjectRegistry::FreeDictionaries();
    DeleteAllEvents();
}

void RootGroupDeleteNamedGroup(const char* text)
{
    CObjectBase* object = LookupObject(text);
    if (!object)
        return;
    if (CGroupBase* root = GetRootGroup())
        root->RemoveObject(object);
    object->DeleteObject();
}

CGroupBase* GetRootGroup()
{
    return static_cast<CGroupBase*>(gRootGroup);
}

CDataBlockGroup* GetDataBlockGroup()
{
    return static_cast<CDataBlockGroup*>(gRootSets[static_cast<RHXu32>(RootSet::DataBlockGroup)]);
}

CSetBase* GetRootSet(RootSet which)
{
    const RHXu32 i = static_cast<RHXu32>(which);
    return i < kRootSetCount ? static_cast<CSetBase*>(gRootSets[i]) : nullptr;
}

const char* GetRootSetName(RootSet which)
{
    const RHXu32 i = static_cast<RHXu32>(which);
    return i < kRootSetCount ? kRootSets[i].name : "";
}
