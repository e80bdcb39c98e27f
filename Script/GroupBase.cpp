// Groups: ownership of children, the child dictionary and the teardown order (highest id first).
#include "Script/GroupBase.h"

CGroupBase::~CGroupBase()
{
    for (CObjectBase* child : m_members)
        m_children.Remove(child);
    SortMembersById();
    // Children are normally unregistered by OnRemove already; one that joined later is unregistered
    // here, so that no dictionary keeps a destroyed object.
    while (!m_members.Empty())
    {
        CObjectBase* child = m_members.Last();
        m_members.PopBack();
        if (child->m_registered)
        {
            child->m_group = nullptr;
            child->Unregister();
        }
        child->m_group = nullptr;
        delete child;
    }
}

CClass<CGroupBase> CGroupBase::sClassRecord("CGroupBase");

CClassBase* CGroupBase::GetClassRecord() const
{
    return &sClassRecord;
}

bool CGroupBase::AcceptArguments(RHXi32, const char**)
{
    return true;
}

void CGroupBase::OnRemove()
{
    SortMembersById();
    for (RHXu32 i = m_members.Count(); i-- > 0;)
    {
        // A child removed by a callback of an earlier child shifts the list; skip what is gone or done.
        if (i >= m_members.Count())
            continue;
        CObjectBase* child = m_members[i];
        if (child->IsRemoved() || child->m_group != this)
            continue;
        child->OnGroupRemove();
        child->m_group = nullptr;
        child->Unregister();
        child->m_group = this;
    }
    ClearFlags(ObjectFlags::Added);
}

CObjectBase* CGroupBase::FindChildByPath(const char* path)
{
    std::size_t length = 0;
    const char* name = LookupPathElement(path, length);
    if (!name)
        return nullptr;
    CObjectBase* child = m_children.Find(name);
    if (child && path[length] == '/')
        return child->FindChildByPath(path + length + 1);
    return child;
}

void CGroupBase::AddObject(CObjectBase* object)
{
    if (!object || object->m_group == this)
        return;
    if (object->m_group)
        object->m_group->RemoveObject(object);
    m_children.Insert(object);
    object->m_group = this;
    m_members.PushBack(object);
    object->OnGroupAdd();
}

void CGroupBase::RemoveObject(CObjectBase* object)
{
    if (!object || object->m_group != this)
        return;
    object->OnGroupRemove();
    m_children.Remove(object);
    const RHXi32 index = IndexOf(object);
    if (index >= 0)
        EraseSwapLast(static_cast<RHXu32>(index));
    object->m_group = nullptr;
}
