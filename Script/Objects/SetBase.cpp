// Sets: member order, watches on members, path resolution and the set-tree iterator.
#include "Script/Objects/SetBase.h"

#include <algorithm>

#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"

CSetBase::~CSetBase() = default;

CClass<CSetBase> CSetBase::sClassRecord("CSetBase");

CClassBase* CSetBase::GetClassRecord() const
{
    return &sClassRecord;
}

RHXi32 CSetBase::IndexOf(const CObjectBase* object) const
{
    // A set holds an object at most once, so the search may go either way: from the end, an object
    // made and deleted again soon (the usual life of a script object in the root group) is found
    // at once instead of after every older member.
    for (RHXu32 i = m_members.Count(); i-- > 0;)
    {
        if (m_members[i] == object)
            return static_cast<RHXi32>(i);
    }
    return -1;
}

void CSetBase::EraseSwapLast(RHXu32 index)
{
    m_members[index] = m_members.Last();
    m_members.PopBack();
}

void CSetBase::SortMembersById()
{
    // Stable, so members of equal ids (a re-used id given by a creator) keep their order.
    std::stable_sort(m_members.begin(), m_members.end(),
                     [](const CObjectBase* a, const CObjectBase* b) { return a->GetId() < b->GetId(); });
}

void CSetBase::OnRemove()
{
    SortMembersById();
    for (RHXu32 i = m_members.Count(); i-- > 0;)
        UnwatchObject(m_members[i]);
    CObjectBase::OnRemove();
}

void CSetBase::OnDeleteNotify(CObjectBase* object)
{
    RemoveObject(object);
}

CObjectBase* CSetBase::FindChildByPath(const char* path)
{
    std::size_t length = 0;
    const char* name = LookupPathElement(path, length);
    if (!name)
        return nullptr;
    for (CObjectBase* member : m_members)
    {
        if (member->GetName() == name)
            return path[length] == '/' ? member->FindChildByPath(path + length + 1) : member;
    }
    return nullptr;
}

void CSetBase::AddObject(CObjectBase* object)
{
    if (!object || IsMember(object))
        return;
    m_members.PushBack(object);
    WatchObject(object);
}

void CSetBase::RemoveObject(CObjectBase* object)
{
    const RHXi32 index = IndexOf(object);
    if (index < 0)
        return;
    EraseSwapLast(static_cast<RHXu32>(index));
    UnwatchObject(object);
}

void CSetBase::PushObject(CObjectBase* object)
{
    if (!object)
        return;
    const RHXi32 index = IndexOf(object);
    if (index >= 0)
    {
        EraseSwapLast(static_cast<RHXu32>(index));
        UnwatchObject(object);
    }
    m_members.PushBack(object);
    WatchObject(object);
}

void CSetBase::PopObject()
{
    if (m_members.Empty())
        return;
    CObjectBase* object = m_members.Last();
    m_members.PopBack();
    UnwatchObject(object);
}

bool CSetBase::MoveBefore(CObjectBase* object, CObjectBase* target)
{
    const RHXi32 index = IndexOf(object);
    if (index < 0)
        return false;
    if (target == object)
        return true;
    if (!target)
    {
        if (static_cast<RHXu32>(index) + 1 == m_members.Count())
            return true;
        m_members.Erase(static_cast<RHXu32>(index));
        m_members.PushBack(object);
        return true;
    }
    if (IndexOf(target) < 0)
        return false;
    m_members.Erase(static_cast<RHXu32>(index));
    m_members.Insert(static_cast<RHXu32>(IndexOf(target)), object);
    return true;
}

// ---- CSetTreeIterator ----

CSetTreeIterator::CSetTreeIterator(CSetBase* set, bool groupsOnly) : m_groupsOnly(groupsOnly)
{
    if (set && !set->Empty())
        Push(set);
}

CSetTreeIterator::~CSetTreeIterator()
{
    SetCurrent(nullptr);
    while (!m_stack.empty())
        Pop();
}

void CSetTreeIterator::Push(CSetBase* set)
{
    Frame* frame = new Frame{set, 0};
    set->AddPointerWatch(&frame->set);
    m_stack.push_back(frame);
}

void CSetTreeIterator::Pop()
{
    Frame* frame = m_stack.back();
    m_stack.pop_back();
    if (frame->set)
        frame->set->RemovePointerWatch(&frame->set);
    delete frame;
}

bool CSetTreeIterator::IsOnStack(const CObjectBase* set) const
{
    for (const Frame* frame : m_stack)
    {
        if (frame->set == set)
            return true;
    }
    return false;
}

void CSetTreeIterator::SetCurrent(CObjectBase* object)
{
    if (m_current)
        m_current->RemovePointerWatch(&m_current);
    m_current = object;
    if (m_current)
        m_current->AddPointerWatch(&m_current);
}

CObjectBase* CSetTreeIterator::Next()
{
    if (!m_started)
    {
        m_started = true;
        if (m_stack.empty())
            return nullptr;
        Frame* top = m_stack.back();
        CSetBase* set = static_cast<CSetBase*>(top->set);
        SetCurrent(set && !set->Empty() ? set->At(0) : nullptr);
        if (m_current)
            return m_current;
    }
    else if (m_current)
    {
        CSetBase* nested = m_groupsOnly ? dynamic_cast<CGroupBase*>(m_current) : dynamic_cast<CSetBase*>(m_current);
        if (nested && !nested->Empty() && !IsOnStack(nested))
        {
            Push(nested);
            SetCurrent(nested->At(0));
            return m_current;
        }
    }
    // Advance the top position, dropping frames whose set ran out or left the registry.
    while (!m_stack.empty())
    {
        Frame* top = m_stack.back();
        CSetBase* set = static_cast<CSetBase*>(top->set);
        if (set && ++top->position < set->Count())
        {
            SetCurrent(set->At(top->position));
            return m_current;
        }
        Pop();
    }
    SetCurrent(nullptr);
    return nullptr;
}

// ---- script methods ----

namespace
{
CSetBase* AsSet(CObjectBase* object)
{
    return dynamic_cast<CSetBase*>(object);
}

void AddMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CSetBase* set = AsSet(object);
    if (!set)
        return;
    for (RHXi32 i = 2; i < argc; ++i)
    {
        if (CObjectBase* member = LookupObject(argv[i]))
            set->AddObject(member);
        else
            Con::printf("Set::add: Object \"%s\" doesn't exist", argv[i]);
    }
}

void RemoveMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CSetBase* set = AsSet(object);
    if (!set)
        return;
    for (RHXi32 i = 2; i < argc; ++i)
    {
        CObjectBase* member = LookupObject(argv[i]);
        if (member && set->IsMember(member))
            set->RemoveObject(member);
        else
            Con::printf("Set::remove: Object \"%s\" does not exist in set", argv[i]);
    }
}

void ClearMethod(CObjectBase* object, RHXi32, const char**)
{
    CSetBase* set = AsSet(object);
    while (set && !set->Empty())
    {
        const RHXu32 before = set->Count();
        set->RemoveObject(set->First());
        // A group leaves members that are not its children (pushed there) alone; take them as a set.
        if (set->Count() == before)
            set->CSetBase::RemoveObject(set->First());
    }
}

RHXi32 GetCountMethod(CObjectBase* object, RHXi32, const char**)
{
    CSetBase* set = AsSet(object);
    return set ? static_cast<RHXi32>(set->Count()) : 0;
}

RHXi32 GetObjectMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CSetBase* set = AsSet(object);
    const RHXi32 index = Con::readInt(argv[2]);
    if (!set || index < 0 || static_cast<RHXu32>(index) >= set->Count())
    {
        Con::printf("Set::getObject index out of range.");
        return -1;
    }
    return set->At(static_cast<RHXu32>(index))->GetId();
}

bool IsMemberMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CSetBase* set = AsSet(object);
    CObjectBase* member = LookupObject(argv[2]);
    if (!member)
    {
        Con::printf("CSetBase::isMember: %s is not an object.", argv[2]);
        return false;
    }
    return set && set->IsMember(member);
}

void ListObjectsMethod(CObjectBase* object, RHXi32, const char**)
{
    CSetBase* set = AsSet(object);
    if (!set)
        return;
    for (CObjectBase* member : *set)
    {
        const CClassBase* record = member->GetClassRecord();
        const char* className = record ? record->m_className : "";
        const char* marker = AsSet(member) ? "(g)" : "";
        if (member->GetName())
            Con::printf("   %d,\"%s\": %s %s", member->GetId(), member->GetName(), className, marker);
        else
            Con::printf("   %d: %s %s", member->GetId(), className, marker);
    }
}

void BringToFrontMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CSetBase* set = AsSet(object);
    CObjectBase* member = LookupObject(argv[2]);
    if (set && !set->Empty() && member)
        set->MoveBefore(member, set->First());
}

void PushToBackMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CSetBase* set = AsSet(object);
    CObjectBase* member = LookupObject(argv[2]);
    if (set && member)
        set->MoveBefore(member, nullptr);
}

const CConsoleFunctionDecl gAddDecl("CSetBase", "add", AddMethod, "set.add(obj1,...)", 3, 0);
const CConsoleFunctionDecl gRemoveDecl("CSetBase", "remove", RemoveMethod, "set.Remove(obj1,...)", 3, 0);
const CConsoleFunctionDecl gClearDecl("CSetBase", "clear", ClearMethod, "set.Clear()", 2, 2);
const CConsoleFunctionDecl gGetCountDecl("CSetBase", "getCount", GetCountMethod, "set.getCount()", 2, 2);
const CConsoleFunctionDecl gGetObjectDecl("CSetBase", "getObject", GetObjectMethod, "set.getObject(objIndex)", 3, 3);
const CConsoleFunctionDecl gIsMemberDecl("CSetBase", "isMember", IsMemberMethod, "set.isMember(object)", 3, 3);
const CConsoleFunctionDecl gListObjectsDecl("CSetBase", "listObjects", ListObjectsMethod, "set.listObjects();", 2, 2);
const CConsoleFunctionDecl gBringToFrontDecl("CSetBase", "bringToFront", BringToFrontMethod, "set.bringToFront(object)",
                                             3, 3);
const CConsoleFunctionDecl gPushToBackDecl("CSetBase", "pushToBack", PushToBackMethod, "set.pushToBack(object)", 3, 3);
} // namespace
