// Groups: sets that own their members. Each object has at most one group; a group keeps a name
// dictionary of its children, unregisters them when it is unregistered and destroys them with itself.
#pragma once

#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"

class CGroupBase : public CSetBase
{
  public:
    CGroupBase() { SetFlags(ObjectFlags::IsGroup); }
    // Takes the children's names out of the dictionary and destroys the children, highest id first.
    ~CGroupBase() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CGroupBase> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CSetBase::sClassRecord; }
    static void InitPersistFields() { CSetBase::InitPersistFields(); }
    // Any number of extra declaration arguments is accepted.
    bool AcceptArguments(RHXi32 count, const char** texts) override;
    // Unregisters the children, highest id first; they stay listed until the destructor.
    void OnRemove() override;
    // The child that the dictionary finds for the first path element; then recursion.
    CObjectBase* FindChildByPath(const char* path) override;
    // Takes the object from its old group into this one (no watch: children leave by unregistering).
    // The group itself or one of its ancestors is refused with an error: the tree would become a
    // cycle that no group above it destroys.
    void AddObject(CObjectBase* object) override;
    // Only for a child of this group: it leaves the dictionary and the member list, its group is null.
    void RemoveObject(CObjectBase* object) override;

    // The child entered last under an interned name, or null.
    CObjectBase* FindChild(const char* internedName) const { return m_children.Find(internedName); }
    const ObjectNameDictionary& Children() const { return m_children; }
    // Whether the object is this group or one of the groups above it.
    bool IsOrIsWithin(const CObjectBase* object) const;

  private:
    // One child's step of OnRemove: its OnGroupRemove, then its unregistration outside the group.
    void UnregisterChild(CObjectBase* child);

    friend class CObjectBase; // renaming moves a child within the dictionary

    ObjectNameDictionary m_children{ObjectNameDictionary::Link::Group};
};
