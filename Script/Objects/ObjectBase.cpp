// The script object: registration, names and ids, field access by name and delete watches.
#include "Script/Objects/ObjectBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/ChunkAllocator.h"
#include "Common/StringTable.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleObjects.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/DynamicFieldDictionary.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/ObjectRegistry.h"

// One node of an object's watch list.
struct DeleteWatchRecord
{
    RHXu32 kind;
    void* other; // the other object, or the address of a pointer slot
    DeleteWatchRecord* next;
};

namespace
{
enum WatchKind : RHXu32
{
    kWatching = 0,    // this object watches the other object
    kWatchedBy = 1,   // the other object watches this one and is told when it goes
    kPointerSlot = 2, // a pointer slot to clear when this object goes
    kFreeRecord = 3,  // on the free list
};

// Watch records come from one allocator and a free list that later allocations take first; they
// never return to the allocator.
constexpr RHXi32 kWatchBlockSize = 128000;

// Never destroyed: objects of static storage (the gameplay state's watched references among them)
// let their watches go when the program ends, after the other statics may be gone.
CChunkAllocator& WatchAllocator()
{
    static CChunkAllocator* const allocator = new CChunkAllocator(kWatchBlockSize);
    return *allocator;
}

DeleteWatchRecord* gFreeWatches = nullptr;

DeleteWatchRecord* NewWatch(RHXu32 kind, void* other, DeleteWatchRecord* next)
{
    DeleteWatchRecord* record = gFreeWatches;
    if (record)
        gFreeWatches = record->next;
    else
        record = static_cast<DeleteWatchRecord*>(
            WatchAllocator().Alloc(sizeof(DeleteWatchRecord), alignof(DeleteWatchRecord)));
    record->kind = kind;
    record->other = other;
    record->next = next;
    return record;
}

void FreeWatch(DeleteWatchRecord* record)
{
    record->kind = kFreeRecord;
    record->other = nullptr;
    record->next = gFreeWatches;
    gFreeWatches = record;
}

// Unlinks and frees the first record of that kind and other; false when there is none.
bool RemoveWatch(DeleteWatchRecord*& head, RHXu32 kind, const void* other)
{
    for (DeleteWatchRecord** link = &head; *link; link = &(*link)->next)
    {
        DeleteWatchRecord* record = *link;
        if (record->kind == kind && record->other == other)
        {
            *link = record->next;
            FreeWatch(record);
            return true;
        }
    }
    return false;
}

// Indexed names up to this length are put together on the stack; longer ones (rare) on the heap.
constexpr std::size_t kIndexedNameRoom = 256;

// The interned name of a field with an index text appended ("color" and "2" give "color2").
const char* InternIndexedName(const char* name, const char* index)
{
    const std::size_t nameLength = std::strlen(name);
    const std::size_t indexLength = std::strlen(index);
    if (nameLength + indexLength >= kIndexedNameRoom)
        return gStringTable->Intern((std::string(name) + index).c_str());
    char combined[kIndexedNameRoom];
    std::memcpy(combined, name, nameLength);
    std::memcpy(combined + nameLength, index, indexLength + 1);
    return gStringTable->Intern(combined);
}

// The indexed names made lately. A statement reads and writes the same element
// ("%o.slot[%i] = %o.slot[%i] + 1") and code often names elements by constant indexes, so most
// indexed accesses repeat a recent pair, and comparing a name pointer and a short index text is
// much cheaper than putting the name together and interning it. An interned text stays what its
// table returns for that text for the table's life, so the entries hold while the table does.
struct IndexedNameMemo
{
    static constexpr RHXu32 kEntries = 4;
    static constexpr std::size_t kIndexRoom = 16; // index texts up to 15 characters are remembered
    struct Entry
    {
        const char* name;
        char index[kIndexRoom];
        const char* combined;
    };
    Entry entries[kEntries] = {};
    RHXu64 tableSerial = 0; // no table has serial 0
    RHXu32 next = 0;

    // Whether the remembered index text equals index, read no further than its terminator.
    static bool SameIndex(const char* remembered, const char* index)
    {
        for (std::size_t i = 0; i < kIndexRoom; ++i)
        {
            if (remembered[i] != index[i])
                return false;
            if (index[i] == '\0')
                return true;
        }
        return false;
    }
};
IndexedNameMemo gIndexedNames;

const char* IndexedFieldName(const char* name, const char* index)
{
    IndexedNameMemo& memo = gIndexedNames;
    if (memo.tableSerial != gStringTable->Serial())
    {
        memo = IndexedNameMemo{};
        memo.tableSerial = gStringTable->Serial();
    }
    for (const IndexedNameMemo::Entry& entry : memo.entries)
        if (entry.name == name && IndexedNameMemo::SameIndex(entry.index, index))
            return entry.combined;
    const char* combined = InternIndexedName(name, index);
    const std::size_t indexLength = std::strlen(index);
    if (indexLength < IndexedNameMemo::kIndexRoom)
    {
        IndexedNameMemo::Entry& entry = memo.entries[memo.next];
        entry.name = name;
        std::memcpy(entry.index, index, indexLength + 1);
        entry.combined = combined;
        memo.next = (memo.next + 1) % IndexedNameMemo::kEntries;
    }
    return combined;
}

// Shared by every object: GetIdString's result is valid until the next call.
constexpr std::size_t kIdStringSize = 12;
char gIdString[kIdStringSize];
} // namespace

CClass<CObjectBase> CObjectBase::sClassRecord("CObjectBase");

CObjectBase::CObjectBase() : m_groupDictionaryLink(NotInNameDictionary()), m_globalDictionaryLink(NotInNameDictionary())
{
}

CObjectBase::~CObjectBase()
{
    delete m_dynamicFields;
    m_dynamicFields = nullptr;
    // An object destroyed without unregistering (one that never was registered) still ends its
    // watches both ways, so no watcher or pointer slot is left pointing at it.
    if (m_watches)
    {
        DropOwnWatches();
        NotifyWatchers();
    }
}

bool CObjectBase::AcceptArguments(RHXi32 count, const char**)
{
    return count == 0;
}

void CObjectBase::OnGroupAdd() {}
void CObjectBase::OnGroupRemove() {}
void CObjectBase::OnFieldModified(const char*) {}
void CObjectBase::SpareHook(void*) {}
void CObjectBase::SuspendHook() {}
void CObjectBase::ResumeHook() {}
void CObjectBase::OnDeleteNotify(CObjectBase*) {}
void CObjectBase::ActivateHook() {}
void CObjectBase::DeactivateHook() {}
void CObjectBase::RegisterLights(CLightManager*, bool) {}

CObjectBase* CObjectBase::FindChildByPath(const char*)
{
    return nullptr;
}

bool CObjectBase::OnAdd()
{
    SetFlags(ObjectFlags::Added);
    if (CClassBase* record = GetClassRecord())
        m_namespace = record->m_namespace;
    return true;
}

// CObjectBase::Write and WriteFieldLines, which write an object's text, are with the rest of the
// object text (ObjectText.cpp).

CClassBase* CObjectBase::GetClassRecord() const
{
    return &sClassRecord;
}

const char* CObjectBase::CompleteMethodName(const char* text, RHXi32 prefixLength, bool forward)
{
    if (!m_namespace || !text || prefixLength < 0)
        return nullptr;
    return m_namespace->CompleteName(text, static_cast<RHXu32>(prefixLength), forward);
}

namespace
{
// The field of that interned name in the object's class, or null. Inline: every field access by
// name asks it first.
[[gnu::always_inline]] inline const CFieldRecord* FindMemberField(const CObjectBase* object, const char* fieldName)
{
    const CClassBase* record = object->GetClassRecord();
    return record ? record->FindField(fieldName) : nullptr;
}

// Element index of an index text: the decimal reading, and whether it lies within the field.
bool ElementIndex(const CFieldRecord& field, const char* index, RHXu32& element)
{
    const RHXi32 i = index ? Con::readInt(index) : 0;
    if (i < 0 || i >= field.m_count)
        return false;
    element = static_cast<RHXu32>(i);
    return true;
}
} // namespace

void* CObjectBase::FieldAddress(const CFieldRecord& field)
{
    return reinterpret_cast<char*>(this) + field.m_offset;
}

const char* CObjectBase::GetMemberFieldText(const CFieldRecord& field, const char* index)
{
    if (field.IsNameOnly())
        return "";
    // Without an index only a one-element field is read.
    if (!index && field.m_count != 1)
        return "";
    RHXu32 element = 0;
    if (!ElementIndex(field, index, element))
        return "";
    return Con::getTypedData(field.m_type, FieldAddress(field), element, field.m_enumTable, field.m_flagMask);
}

void CObjectBase::SetMemberFieldText(const CFieldRecord& field, const char* fieldName, const char* index,
                                     const char* value)
{
    if (field.IsNameOnly())
        return;
    RHXu32 element = 0;
    if (ElementIndex(field, index, element))
    {
        const char* argv[] = {value ? value : ""};
        Con::setTypedData(field.m_type, FieldAddress(field), element, 1, argv, field.m_enumTable, field.m_flagMask);
    }
    if (field.m_validator)
        field.m_validator->Validate(this, FieldAddress(field));
    OnFieldModified(fieldName);
}

bool CObjectBase::SetDataField(const char* fieldName, const char* value)
{
    if (!fieldName || !*fieldName || !value || !*value || !gStringTable)
        return false;
    const char* name = gStringTable->Lookup(fieldName);
    const CFieldRecord* field = name ? FindMemberField(this, name) : nullptr;
    if (!field || field->IsNameOnly() || field->m_count < 1)
        return false;
    const char* argv[] = {value};
    Con::setTypedData(field->m_type, FieldAddress(*field), 0, 1, argv, field->m_enumTable, field->m_flagMask);
    if (field->m_validator)
        field->m_validator->Validate(this, FieldAddress(*field));
    OnFieldModified(name);
    return true;
}

void CObjectBase::CopyMemberFieldsFrom(CObjectBase* parent)
{
    const CClassBase* record = GetClassRecord();
    if (!record || record != parent->GetClassRecord())
        return;
    for (const CFieldRecord& field : record->m_fields)
    {
        if (field.IsNameOnly())
            continue;
        for (RHXi32 i = 0; i < field.m_count; ++i)
        {
            // The text lives in a shared buffer that the set conversion may reuse.
            const std::string text = Con::getTypedData(field.m_type, parent->FieldAddress(field),
                                                       static_cast<RHXu32>(i), field.m_enumTable, field.m_flagMask);
            const char* argv[] = {text.c_str()};
            Con::setTypedData(field.m_type, FieldAddress(field), static_cast<RHXu32>(i), 1, argv, field.m_enumTable,
                              field.m_flagMask);
        }
    }
}

void CObjectBase::OnRemove()
{
    ClearFlags(ObjectFlags::Added);
}

// ---- registration ----

bool CObjectBase::Register()
{
    if (m_registered)
        return false;
    ClearFlags(ObjectFlags::Deleted | ObjectFlags::Removed);
    if (m_id == 0)
        m_id = ObjectRegistry::TakeDynamicId();
    if (ObjectIdDictionary* ids = ObjectRegistry::IdDictionary())
        ids->Insert(this);
    if (ObjectNameDictionary* names = ObjectRegistry::NameDictionary())
        names->Insert(this);
    m_registered = true;
    if (!OnAdd())
    {
        Unregister();
        return false;
    }
    return true;
}

bool CObjectBase::RegisterWithId(RHXi32 id)
{
    SetId(id);
    return Register();
}

bool CObjectBase::RegisterWithName(const char* name)
{
    AssignName(name);
    return Register();
}

bool CObjectBase::RegisterWithNameAndId(const char* name, RHXi32 id)
{
    SetId(id);
    AssignName(name);
    return Register();
}

void CObjectBase::Unregister()
{
    Unregister(false);
}

void CObjectBase::DeleteObject()
{
    // A deletion asked for from a callback of a running unregistration (or a second deletion) would
    // destroy the object while those steps still use it; it is dropped.
    if (IsDeleted() || m_unregistering)
        return;
    Unregister(true);
    delete this;
}

void CObjectBase::Unregister(bool deleting)
{
    if (m_unregistering)
        return;
    m_unregistering = true;
    SetFlags(deleting ? ObjectFlags::Deleted | ObjectFlags::Removed : ObjectFlags::Removed);
    OnRemove();
    DropOwnWatches();
    if (m_group)
        m_group->RemoveObject(this);
    NotifyWatchers();
    if (ObjectNameDictionary* names = ObjectRegistry::NameDictionary())
        names->Remove(this);
    if (m_registered)
    {
        if (ObjectIdDictionary* ids = ObjectRegistry::IdDictionary())
            ids->Remove(this);
        m_registered = false;
    }
    CancelObjectEvents(this);
    m_unregistering = false;
}

void CObjectBase::AssignName(const char* name)
{
    const char* interned = (name && *name) ? gStringTable->Intern(name) : nullptr;
    CGroupBase* group = m_group;
    // An object that is still entered (renamed from OnAdd or OnRemove) moves with its name too, so
    // that no chain keeps it under a bucket its name no longer hashes to.
    ObjectNameDictionary* names = ObjectRegistry::NameDictionary();
    const bool global = names && (IsAdded() || m_globalDictionaryLink != NotInNameDictionary());
    if (group)
        group->m_children.Remove(this);
    if (global)
        names->Remove(this);
    m_name = interned;
    if (group)
        group->m_children.Insert(this);
    if (global)
        names->Insert(this);
}

void CObjectBase::SetId(RHXi32 id)
{
    // Only an object in the id dictionary moves; any other keeps the id for its registration.
    if (!m_registered)
    {
        m_id = id;
        return;
    }
    ObjectIdDictionary* ids = ObjectRegistry::IdDictionary();
    if (ids)
        ids->Remove(this);
    m_id = id == 0 ? ObjectRegistry::TakeDynamicId() : id;
    if (ids)
        ids->Insert(this);
}

void CObjectBase::AssignDataBlockId()
{
    if (m_id < kFirstDataBlockId || m_id > kLastDataBlockId)
        SetId(DataBlocks::TakeNextId());
}

const char* CObjectBase::GetIdString() const
{
    std::snprintf(gIdString, sizeof gIdString, "%d", m_id);
    return gIdString;
}

// ---- watches ----

void CObjectBase::WatchObject(CObjectBase* other)
{
    if (!other)
        return;
    m_watches = NewWatch(kWatching, other, m_watches);
    other->m_watches = NewWatch(kWatchedBy, this, other->m_watches);
}

void CObjectBase::UnwatchObject(CObjectBase* other)
{
    if (!other)
        return;
    if (RemoveWatch(m_watches, kWatching, other))
        RemoveWatch(other->m_watches, kWatchedBy, this);
}

void CObjectBase::AddPointerWatch(CObjectBase** address)
{
    if (address)
        m_watches = NewWatch(kPointerSlot, address, m_watches);
}

void CObjectBase::RemovePointerWatch(CObjectBase** address)
{
    RemoveWatch(m_watches, kPointerSlot, address);
}

void CObjectBase::DropOwnWatches()
{
    // The own records are taken off in one pass first: ending one may edit this very list (an object
    // that watches itself), which must not happen under a walk.
    DeleteWatchRecord* own = nullptr;
    for (DeleteWatchRecord** link = &m_watches; *link;)
    {
        DeleteWatchRecord* record = *link;
        if (record->kind == kWatching)
        {
            *link = record->next;
            record->next = own;
            own = record;
        }
        else
        {
            link = &record->next;
        }
    }
    while (own)
    {
        DeleteWatchRecord* record = own;
        own = record->next;
        CObjectBase* watched = static_cast<CObjectBase*>(record->other);
        FreeWatch(record);
        RemoveWatch(watched->m_watches, kWatchedBy, this);
    }
}

void CObjectBase::NotifyWatchers()
{
    // One record at a time off the live list: a watcher that goes away inside OnDeleteNotify takes
    // its remaining records from this list itself, so none is left pointing at it.
    while (DeleteWatchRecord* record = m_watches)
    {
        m_watches = record->next;
        const RHXu32 kind = record->kind;
        void* other = record->other;
        FreeWatch(record);
        if (kind == kWatchedBy)
        {
            CObjectBase* watcher = static_cast<CObjectBase*>(other);
            RemoveWatch(watcher->m_watches, kWatching, this);
            watcher->OnDeleteNotify(this);
        }
        else if (kind == kPointerSlot)
        {
            *static_cast<CObjectBase**>(other) = nullptr;
        }
        else if (kind == kWatching)
        {
            // Added during this unregistration, after the object's own watches were dropped.
            RemoveWatch(static_cast<CObjectBase*>(other)->m_watches, kWatchedBy, this);
        }
    }
}

// ---- sets ----

namespace
{
CSetBase* AsSet(CObjectBase* object)
{
    return dynamic_cast<CSetBase*>(object);
}
} // namespace

bool CObjectBase::AddToSet(RHXi32 setId)
{
    CSetBase* set = AsSet(LookupObjectById(setId));
    if (!IsAdded() || !set)
        return false;
    set->AddObject(this);
    return true;
}

bool CObjectBase::AddToSet(const char* setText)
{
    CSetBase* set = AsSet(LookupObject(setText));
    if (!IsAdded() || !set)
        return false;
    set->AddObject(this);
    return true;
}

bool CObjectBase::RemoveFromSet(RHXi32 setId)
{
    CSetBase* set = AsSet(LookupObjectById(setId));
    if (!IsAdded() || !set)
        return false;
    set->RemoveObject(this);
    return true;
}

bool CObjectBase::RemoveFromSet(const char* setText)
{
    CSetBase* set = AsSet(LookupObject(setText));
    if (!IsAdded() || !set)
        return false;
    set->RemoveObject(this);
    return true;
}

// ---- fields by name ----

const char* CObjectBase::GetFieldText(const char* fieldName, const char* index)
{
    if (!fieldName)
        return "";
    if (!index)
        if (const DynamicFieldDictionary::Entry* entry = RememberedField(fieldName))
            return entry->value;
    if (IsFlagSet(ObjectFlags::MemberFieldsOpen))
        if (const CFieldRecord* field = FindMemberField(this, fieldName))
            return GetMemberFieldText(*field, index);
    if (!IsFlagSet(ObjectFlags::DynamicFieldsOpen) || !m_dynamicFields)
        return "";
    if (index)
        return GetIndexedDynamicFieldText(fieldName, index);
    DynamicFieldDictionary::Entry* entry = m_dynamicFields->FindEntry(fieldName);
    if (!entry)
        return "";
    RememberField(fieldName, entry);
    return entry->value;
}

DynamicFieldDictionary::Entry* CObjectBase::FindDynamicEntrySlowly(const char* fieldName)
{
    if (!fieldName || !m_dynamicFields || !IsFlagSet(ObjectFlags::DynamicFieldsOpen))
        return nullptr;
    if (IsFlagSet(ObjectFlags::MemberFieldsOpen) && FindMemberField(this, fieldName))
        return nullptr;
    DynamicFieldDictionary::Entry* entry = m_dynamicFields->FindEntry(fieldName);
    if (entry)
        RememberField(fieldName, entry);
    return entry;
}

const char* CObjectBase::GetIndexedDynamicFieldText(const char* fieldName, const char* index)
{
    const char* value = m_dynamicFields->Find(IndexedFieldName(fieldName, index));
    return value ? value : "";
}

void CObjectBase::SetFieldText(const char* fieldName, const char* index, const char* value)
{
    SetFieldText(fieldName, index, value, value ? std::strlen(value) : 0);
}

void CObjectBase::SetFieldText(const char* fieldName, const char* index, const char* value, std::size_t length)
{
    if (!fieldName)
        return;
    if (!index && length != 0)
        if (DynamicFieldDictionary::Entry* entry = RememberedField(fieldName))
        {
            m_dynamicFields->SetEntry(entry, value, length, false, 0.0);
            return;
        }
    if (IsFlagSet(ObjectFlags::MemberFieldsOpen))
        if (const CFieldRecord* field = FindMemberField(this, fieldName))
        {
            SetMemberFieldText(*field, fieldName, index, value);
            return;
        }
    if (!IsFlagSet(ObjectFlags::DynamicFieldsOpen))
        return;
    if (!m_dynamicFields || index)
        SetDynamicFieldSlowly(fieldName, index, value, length);
    else if (DynamicFieldDictionary::Entry* entry = m_dynamicFields->Set(fieldName, value, length))
        RememberField(fieldName, entry);
}

void CObjectBase::SetDynamicFieldSlowly(const char* fieldName, const char* index, const char* value, std::size_t length)
{
    if (!m_dynamicFields && !index && value && length != 0)
    {
        // The object's first field, in a dictionary of its own.
        m_dynamicFields = new DynamicFieldDictionary;
        if (DynamicFieldDictionary::Entry* entry = m_dynamicFields->AddToEmpty(fieldName, value, length))
            RememberField(fieldName, entry);
        return;
    }
    if (!m_dynamicFields)
        m_dynamicFields = new DynamicFieldDictionary;
    DynamicFieldDictionary::Entry* entry =
        m_dynamicFields->Set(index ? IndexedFieldName(fieldName, index) : fieldName, value, length);
    // The object's first field is remembered as every later one is (SetFieldText), so that the
    // reads that follow a declaration find it at once.
    if (entry && !index)
        RememberField(fieldName, entry);
}

void CObjectBase::CopyFieldsFrom(CObjectBase* parent)
{
    if (!parent || parent == this)
        return;
    CopyMemberFieldsFrom(parent);
    if (parent->m_dynamicFields)
    {
        DynamicFieldDictionary* copy = new DynamicFieldDictionary;
        copy->CopyFrom(*parent->m_dynamicFields);
        delete m_dynamicFields;
        m_dynamicFields = copy;
    }
}

bool CObjectBase::IsLocked()
{
    return Con::textIsTrue(GetFieldText(gStringTable->Intern("locked"), nullptr));
}

bool CObjectBase::IsHidden()
{
    return Con::textIsTrue(GetFieldText(gStringTable->Intern("hidden"), nullptr));
}

void CObjectBase::SetLocked(bool locked)
{
    SetFieldText(gStringTable->Intern("locked"), nullptr, locked ? "true" : "false");
}

void CObjectBase::SetHidden(bool hidden)
{
    SetFieldText(gStringTable->Intern("hidden"), nullptr, hidden ? "true" : "false");
}

// ---- script functions and methods ----

namespace
{
RHXi32 NameToIdFunction(CObjectBase*, RHXi32, const char** argv)
{
    CObjectBase* object = LookupObject(argv[1]);
    return object ? object->GetId() : -1;
}

bool IsObjectFunction(CObjectBase*, RHXi32, const char** argv)
{
    if (!*argv[1] || std::strcmp(argv[1], "0") == 0)
        return false;
    return LookupObject(argv[1]) != nullptr;
}

void SetNameMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (object)
        object->AssignName(argv[2]);
}

const char* GetNameMethod(CObjectBase* object, RHXi32, const char**)
{
    return object && object->GetName() ? object->GetName() : "";
}

const char* GetClassNameMethod(CObjectBase* object, RHXi32, const char**)
{
    const CClassBase* record = object ? object->GetClassRecord() : nullptr;
    return record ? record->m_className : "";
}

RHXi32 GetIdMethod(CObjectBase* object, RHXi32, const char**)
{
    return object ? object->GetId() : 0;
}

RHXi32 GetGroupMethod(CObjectBase* object, RHXi32, const char**)
{
    CGroupBase* group = object ? object->GetGroup() : nullptr;
    return group ? group->GetId() : -1;
}

void DeleteMethod(CObjectBase* object, RHXi32, const char**)
{
    if (object)
        object->DeleteObject();
}

RHXi32 GetTypeMethod(CObjectBase* object, RHXi32, const char**)
{
    return object ? static_cast<RHXi32>(object->GetTypeMask()) : 0;
}

const CConsoleFunctionDecl gNameToIdDecl(nullptr, "nameToID", NameToIdFunction, "nameToID(object)", 2, 2);
const CConsoleFunctionDecl gIsObjectDecl(nullptr, "isObject", IsObjectFunction, "isObject(object)", 2, 2);
const CConsoleFunctionDecl gSetNameDecl("CObjectBase", "setName", SetNameMethod, "obj.setName(newName)", 3, 3);
const CConsoleFunctionDecl gGetNameDecl("CObjectBase", "GetName", GetNameMethod, "obj.GetName()", 2, 2);
const CConsoleFunctionDecl gGetClassNameDecl("CObjectBase", "getClassName", GetClassNameMethod, "obj.getClassName()", 2,
                                             2);
const CConsoleFunctionDecl gGetIdDecl("CObjectBase", "getId", GetIdMethod, "obj.getId()", 2, 2);
const CConsoleFunctionDecl gGetGroupDecl("CObjectBase", "getGroup", GetGroupMethod, "obj.getGroup()", 2, 2);
const CConsoleFunctionDecl gDeleteDecl("CObjectBase", "delete", DeleteMethod, "obj.delete()", 2, 2);
const CConsoleFunctionDecl gGetTypeDecl("CObjectBase", "getType", GetTypeMethod, "obj.getType()", 2, 2);
} // namespace
