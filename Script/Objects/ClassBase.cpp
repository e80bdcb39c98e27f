// Class records: creation by name and by class id, the field builder and the class numbering.
#include "Script/Objects/ClassBase.h"

#include <cstring>
#include <strings.h>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Objects/DynamicFieldDictionary.h"
#include "Script/Runtime/Namespace.h"

namespace
{
// Constant-initialised: records of any translation unit may link before anything else runs.
CClassBase* gClassList = nullptr;
// The record FindByName found last, asked first next time (declarations in a loop name one class
// again and again); forgotten when a record joins the list in front of it or leaves it.
CClassBase* gLastFoundByName = nullptr;
// That record's name as the string table holds it (case-insensitively interned), when the stored
// text is the name exactly, with the table's serial: a text at that address is the name itself, so
// identifiers of compiled code find the record without comparing characters. Null: no such text.
const char* gLastFoundInterned = nullptr;
RHXu64 gLastFoundTableSerial = 0;
CClassBase* gClassIdTable[kClassIdTableSize];
// The field builder, filled while one record's InitClass runs.
CDynamicArray<CFieldRecord> gFieldBuilder;

// The first id past a group's range: the next group's first id.
RHXi32 GroupLimit(RHXi32 idGroup)
{
    if (idGroup < kClassIdGroupDataBlock)
        return kClassIdGroupDataBlock;
    if (idGroup < kClassIdGroupEvent)
        return kClassIdGroupEvent;
    return kClassIdTableSize;
}

int CompareForNumbering(const void* a, const void* b)
{
    const CClassBase* x = *static_cast<CClassBase* const*>(a);
    const CClassBase* y = *static_cast<CClassBase* const*>(b);
    if (x->m_idGroup != y->m_idGroup)
        return x->m_idGroup < y->m_idGroup ? -1 : 1;
    if (x->m_classGroup != y->m_classGroup)
        return x->m_classGroup < y->m_classGroup ? -1 : 1;
    return std::strcmp(x->m_className, y->m_className);
}
} // namespace

CClassBase::CClassBase(const char* name, RHXi32 idGroup, RHXi32 classGroup, RHXi32 direction)
    : m_className(name), m_idGroup(idGroup), m_classGroup(classGroup), m_direction(direction)
{
    LinkClass(this);
}

CClassBase::~CClassBase()
{
    // Records of shorter life than the program (tests) leave the list and the id table.
    if (gLastFoundByName == this)
        gLastFoundByName = nullptr;
    for (CClassBase** link = &gClassList; *link; link = &(*link)->m_next)
        if (*link == this)
        {
            *link = m_next;
            break;
        }
    if (m_classId >= 0 && m_classId < kClassIdTableSize && gClassIdTable[m_classId] == this)
        gClassIdTable[m_classId] = nullptr;
}

void CClassBase::LinkClass(CClassBase* record)
{
    record->m_next = gClassList;
    gClassList = record;
    gLastFoundByName = nullptr;
}

CClassBase* CClassBase::First()
{
    return gClassList;
}

void CClassBase::AddField(const char* name, RHXi32 type, RHXi32 offset, RHXi32 count, const CEnumTable* enumTable)
{
    gFieldBuilder.PushBack(CFieldRecord{gStringTable->Intern(name), type, offset, count, enumTable, 0, nullptr});
}

void CClassBase::AddFlagField(const char* name, RHXi32 offset, RHXu32 flagMask)
{
    gFieldBuilder.PushBack(CFieldRecord{gStringTable->Intern(name), TypeFlag, offset, 1, nullptr, flagMask, nullptr});
}

void CClassBase::AddFieldWithValidator(const char* name, RHXi32 type, RHXi32 offset, CFieldValidator* validator)
{
    if (validator)
        validator->m_fieldIndex = static_cast<RHXi32>(gFieldBuilder.Count());
    gFieldBuilder.PushBack(CFieldRecord{gStringTable->Intern(name), type, offset, 1, nullptr, 0, validator});
}

void CClassBase::AddNameOnlyField(const char* name)
{
    gFieldBuilder.PushBack(
        CFieldRecord{gStringTable->Intern(name), CFieldRecord::kNameOnlyField, 0, 0, nullptr, 0, nullptr});
}

bool CClassBase::RemoveField(const char* name)
{
    for (RHXu32 i = 0; i < gFieldBuilder.Count(); ++i)
        if (strcasecmp(gFieldBuilder[i].m_name, name) == 0)
        {
            gFieldBuilder.Erase(i);
            // Validators of later fields follow their records down.
            for (RHXu32 j = i; j < gFieldBuilder.Count(); ++j)
                if (gFieldBuilder[j].m_validator)
                    gFieldBuilder[j].m_validator->m_fieldIndex = static_cast<RHXi32>(j);
            return true;
        }
    return false;
}

const CFieldRecord* CClassBase::FindFieldByScan(const char* internedName) const
{
    for (const CFieldRecord& field : m_fields)
        if (field.m_name == internedName)
            return &field;
    return nullptr;
}

void CClassBase::BuildFieldIndex()
{
    const RHXu32 count = m_fields.Count();
    RHXu32 bits = 1;
    while ((1u << bits) < count * 2)
        ++bits;
    const RHXu32 size = 1u << bits;
    m_fieldIndex.Resize(size);
    for (RHXi32& slot : m_fieldIndex)
        slot = -1;
    m_fieldIndexMask = size - 1;
    m_fieldIndexShift = 64 - bits;
    m_fieldFilter = 0;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const char* name = m_fields[i].m_name;
        const RHXu64 hash = NameHash(name);
        m_fieldFilter |= RHXu64(1) << (hash >> kFilterShift);
        RHXu32 slot = static_cast<RHXu32>(hash >> m_fieldIndexShift);
        // A later record of a name already entered stays out: FindField answers the first.
        while (m_fieldIndex[slot] >= 0 && m_fields[static_cast<RHXu32>(m_fieldIndex[slot])].m_name != name)
            slot = (slot + 1) & m_fieldIndexMask;
        if (m_fieldIndex[slot] < 0)
            m_fieldIndex[slot] = static_cast<RHXi32>(i);
    }
    m_fieldIndexFor = m_fields.Data();
    m_fieldIndexCount = count;
}

bool CClassBase::DerivesFrom(const CClassBase& base) const
{
    if (!base.m_namespace)
        return false;
    for (const CNamespace* ns = m_namespace; ns; ns = ns->m_parent)
        if (ns == base.m_namespace)
            return true;
    return false;
}

CClassBase* CClassBase::FindByName(const char* text)
{
    if (!text)
        return nullptr;
    if (gLastFoundByName)
    {
        if (text == gLastFoundInterned && gStringTable && gLastFoundTableSerial == gStringTable->Serial())
            return gLastFoundByName;
        if (std::strcmp(gLastFoundByName->m_className, text) == 0)
            return gLastFoundByName;
    }
    for (CClassBase* record = gClassList; record; record = record->m_next)
        if (std::strcmp(record->m_className, text) == 0)
        {
            gLastFoundByName = record;
            const char* interned = gStringTable ? gStringTable->Lookup(record->m_className) : nullptr;
            gLastFoundInterned = interned && std::strcmp(interned, record->m_className) == 0 ? interned : nullptr;
            gLastFoundTableSerial = gStringTable ? gStringTable->Serial() : 0;
            return record;
        }
    return nullptr;
}

CScriptBase* CClassBase::CreateByName(const char* text)
{
    CClassBase* record = FindByName(text);
    return record ? record->CreateInstance() : nullptr;
}

CClassBase* CClassBase::FindByClassId(RHXi32 id)
{
    return id >= 0 && id < kClassIdTableSize ? gClassIdTable[id] : nullptr;
}

CScriptBase* CClassBase::CreateByClassId(RHXi32 id)
{
    CClassBase* record = FindByClassId(id);
    return record ? record->CreateInstance() : nullptr;
}

const char* CClassBase::GetClassNameById(RHXi32 id)
{
    CClassBase* record = FindByClassId(id);
    return record ? record->m_className : nullptr;
}

void CClassBase::InitAllClasses()
{
    // New field lists may give a class a persistent field where objects found a dynamic one.
    ++DynamicFieldDictionary::sEntryGeneration;
    for (CClassBase*& slot : gClassIdTable)
        slot = nullptr;
    for (CClassBase* record = gClassList; record; record = record->m_next)
    {
        record->m_namespace = Con::findNamespace(gStringTable->Intern(record->m_className));
        record->m_namespace->m_classRecord = record;
    }
    CDynamicArray<CClassBase*> networked;
    for (CClassBase* record = gClassList; record; record = record->m_next)
    {
        gFieldBuilder.Clear();
        record->InitClass();
        if (!gFieldBuilder.Empty())
            record->m_fields = gFieldBuilder;
        record->BuildFieldIndex();
        if (record->m_idGroup != kClassIdGroupNone)
            networked.PushBack(record);
    }
    gFieldBuilder.Free();
    if (networked.Count() > 1)
        QuickSort(networked.Data(), networked.Count(), sizeof(CClassBase*), CompareForNumbering);

    const CClassBase* previous = nullptr;
    RHXi32 id = -1;
    for (CClassBase* record : networked)
    {
        id = previous && previous->m_idGroup == record->m_idGroup ? id + 1 : record->m_idGroup;
        previous = record;
        // A group with more classes than its range would number into the next group's ids,
        // which the network would then confuse: such classes stay unnumbered.
        if (id < 0 || id >= GroupLimit(record->m_idGroup))
        {
            Con::error("Class %s: id %d lies outside the range of id group %d.", record->m_className, id,
                       record->m_idGroup);
            record->m_classId = -1;
            continue;
        }
        record->m_classId = id;
        gClassIdTable[id] = record;
    }
}

void CClassBase::ShutdownAllClasses()
{
    for (CClassBase* record = gClassList; record; record = record->m_next)
        record->m_namespace = nullptr;
}

void LinkClassNamespaces(CClassBase* parent, CClassBase* child)
{
    Con::setParentNamespace(parent->m_namespace, child->m_namespace);
}
