// Groups: ownership of children, the child dictionary and the teardown order (highest id first).
#include "Script/Objects/GroupBase.h"

#include <algorithm>
#include <deque>

#include "Platform/ConsoleOutput.h"
#include "Script/Objects/ClassBase.h"

namespace
{
// Unregistering and destroying a group recurse once per level of nesting. Up to this depth the
// children of every group are torn down inside their group's step, depth first; a group nested
// deeper leaves its children to the outermost teardown, which takes them in turn from a list, so
// that a tree of any depth is torn down with a bounded stack. Each group's children still go
// highest id first.
constexpr RHXu32 kMaxTeardownDepth = 256;

// A child whose unregistration waits for the outermost group's OnRemove.
struct PendingChild
{
    CGroupBase* group;
    CObjectBase* child;
};

struct Teardown
{
    RHXu32 removeDepth = 0;
    RHXu32 destroyDepth = 0;
    std::deque<PendingChild> unregister;
    std::deque<CObjectBase*> destroy; // detached children, owned by this list
};

Teardown& T()
{
    static Teardown teardown;
    return teardown;
}

struct DepthScope
{
    RHXu32& depth;
    explicit DepthScope(RHXu32& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
};
} // namespace

CGroupBase::~CGroupBase()
{
    Teardown& t = T();
    // A group destroyed by a callback while its children wait to be unregistered takes them along.
    if (!t.unregister.empty())
        t.unregister.erase(std::remove_if(t.unregister.begin(), t.unregister.end(),
                                          [this](const PendingChild& p) { return p.group == this; }),
                           t.unregister.end());

    const DepthScope scope(t.destroyDepth);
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
        if (t.destroyDepth > kMaxTeardownDepth)
            t.destroy.push_back(child);
        else
            delete child;
    }
    if (t.destroyDepth == 1)
    {
        while (!t.destroy.empty())
        {
            CObjectBase* child = t.destroy.front();
            t.destroy.pop_front();
            delete child;
        }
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

void CGroupBase::UnregisterChild(CObjectBase* child)
{
    child->OnGroupRemove();
    child->m_group = nullptr;
    child->Unregister();
    child->m_group = this;
}

void CGroupBase::OnRemove()
{
    Teardown& t = T();
    const DepthScope scope(t.removeDepth);
    SortMembersById();
    for (RHXu32 i = m_members.Count(); i-- > 0;)
    {
        // A child removed by a callback of an earlier child shifts the list; skip what is gone or done.
        if (i >= m_members.Count())
            continue;
        CObjectBase* child = m_members[i];
        if (child->IsRemoved() || child->m_group != this)
            continue;
        if (t.removeDepth > kMaxTeardownDepth)
            t.unregister.push_back(PendingChild{this, child});
        else
            UnregisterChild(child);
    }
    ClearFlags(ObjectFlags::Added);
    if (t.removeDepth == 1)
    {
        while (!t.unregister.empty())
        {
            const PendingChild pending = t.unregister.front();
            t.unregister.pop_front();
            // Only a child still in its group (compared by address: a child that left may be gone).
            if (!pending.group->IsMember(pending.child) || pending.child->IsRemoved())
                continue;
            pending.group->UnregisterChild(pending.child);
        }
    }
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

bool CGroupBase::IsOrIsWithin(const CObjectBase* object) const
{
    for (const CGroupBase* group = this; group; group = group->GetGroup())
        if (group == object)
            return true;
    return false;
}

void CGroupBase::AddObject(CObjectBase* object)
{
    if (!object || object->m_group == this)
        return;
    // Only the group itself or a group with children can lie above it: the walk up is skipped for
    // every other object and for a new, empty group, so that adding stays cheap and building a deep
    // tree stays linear.
    if (object->IsFlagSet(ObjectFlags::IsGroup) &&
        (object == this || static_cast<const CGroupBase*>(object)->Count() > 0) && IsOrIsWithin(object))
    {
        Con::error("%s::addObject: %s cannot hold its own ancestor %s", GetClassRecord()->m_className,
                   GetName() ? GetName() : "", object->GetName() ? object->GetName() : "");
        return;
    }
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
