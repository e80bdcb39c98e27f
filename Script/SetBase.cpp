// Sets: member order, watches on members, path resolution and the set-tree iterator.
#include "Script/SetBase.h"

#include <algorithm>

#include "Script/GroupBase.h"
#include "Script/ObjectRegistry.h"

CSetBase::~CSetBase() = default;

CClassBase* CSetBase::GetClassRecord() const
{
    return nullptr;
}

RHXi32 CSetBase::IndexOf(const CObjectBase* object) const
{
    for (RHXu32 i = 0; i < m_members.Count(); ++i)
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
