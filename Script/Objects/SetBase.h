// Sets: ordered lists of object references that any object may join, many sets at once, and the
// depth-first iterator over nested sets. A member that leaves the registry leaves every set by itself.
#pragma once

#include <vector>

#include "Common/DynamicArray.h"
#include "Script/Objects/ObjectBase.h"

class CSetBase : public CObjectBase
{
  public:
    CSetBase() = default;
    // Frees the member array; the members themselves are not touched.
    ~CSetBase() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CSetBase> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }
    // Sorts the members by ascending id and ends the watch on each (last to first); they stay listed.
    void OnRemove() override;
    // A watched member leaves the registry: it leaves the set.
    void OnDeleteNotify(CObjectBase* object) override;
    // The first member, in member order, whose name is the first path element; then recursion.
    CObjectBase* FindChildByPath(const char* path) override;
    // The set's object text with its members nested one level deeper (ObjectText.cpp).
    void Write(CStream& stream, RHXu32 indent, bool selectedOnly) override;

    // Appends the object unless it is already a member, and watches it.
    virtual void AddObject(CObjectBase* object);
    // A member leaves: the last member takes its place (the order of the others changes).
    virtual void RemoveObject(CObjectBase* object);
    // Appends the object; a member already present is taken out first, so it ends up last.
    virtual void PushObject(CObjectBase* object);
    // Removes the last member; nothing when empty.
    virtual void PopObject();

    // Moves a member to just before target (to the end when target is null), keeping the order of the
    // others. True when the object is a member (also when nothing had to move); false when it is not
    // or the target is not a member.
    bool MoveBefore(CObjectBase* object, CObjectBase* target);

    RHXu32 Count() const { return m_members.Count(); }
    bool Empty() const { return m_members.Empty(); }
    CObjectBase* At(RHXu32 index) const { return m_members[index]; }
    CObjectBase* First() const { return m_members.Empty() ? nullptr : m_members[0]; }
    CObjectBase* Last() const { return m_members.Empty() ? nullptr : m_members[m_members.Count() - 1]; }
    bool IsMember(const CObjectBase* object) const { return IndexOf(object) >= 0; }
    // The member's position, or -1.
    RHXi32 IndexOf(const CObjectBase* object) const;
    CObjectBase* const* begin() const { return m_members.begin(); }
    CObjectBase* const* end() const { return m_members.end(); }

  protected:
    // Takes the member at index out; the last member takes its place.
    void EraseSwapLast(RHXu32 index);
    void SortMembersById();

    CDynamicArray<CObjectBase*> m_members;
};

// Depth-first, pre-order walk over a set and every non-empty set nested in it: a set is returned
// before its members. The walk survives members and sets that leave the registry while it runs (they
// are skipped), and it does not descend into a set that is already being walked (a set that holds
// itself, directly or deeper).
class CSetTreeIterator
{
  public:
    // groupsOnly descends only into groups; other sets are returned but not entered.
    explicit CSetTreeIterator(CSetBase* set, bool groupsOnly = false);
    ~CSetTreeIterator();
    CSetTreeIterator(const CSetTreeIterator&) = delete;
    CSetTreeIterator& operator=(const CSetTreeIterator&) = delete;

    // The next object of the walk, null at the end. The first call returns the set's first member.
    CObjectBase* Next();

  private:
    struct Frame
    {
        CObjectBase* set; // cleared by a pointer watch when the set leaves the registry
        RHXu32 position;
    };
    void Push(CSetBase* set);
    void Pop();
    bool IsOnStack(const CObjectBase* set) const;
    void SetCurrent(CObjectBase* object);

    std::vector<Frame*> m_stack;      // frames live on the heap: their pointer slots must not move
    CObjectBase* m_current = nullptr; // the last object returned, watched likewise
    bool m_started = false;
    bool m_groupsOnly;
};
