// Datablocks: static descriptions shared by many objects, with ids 3 to 1026, the group that holds
// them and the modification key that tells a connection which datablocks changed.
#pragma once

#include <cstddef>

#include "Script/Objects/GroupBase.h"

class CPacketStream;

class CDataBlockObject : public CObjectBase
{
  public:
    // Opens both the persistent and the dynamic fields to scripts.
    CDataBlockObject();

    CClassBase* GetClassRecord() const override;
    static CClass<CDataBlockObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }
    // Added flag and class namespace, a new modification key, and, for an id in 3 to 1026,
    // membership of DataBlockGroup (when it exists).
    bool OnAdd() override;
    void OnFieldModified(const char* fieldName) override;

    // Resolves what the datablock refers to; false with a text in errorText (errorTextSize bytes)
    // when it cannot. True in this class.
    virtual bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize);
    // Writes (reads) the fields for transfer, in one order; empty in this class.
    virtual void Pack(CPacketStream& stream);
    virtual void Unpack(CPacketStream& stream);

    // The key counter's current value, then the counter counts up.
    void RenewModifyKey();
    RHXi32 GetModifyKey() const { return m_modifyKey; }

  private:
    RHXi32 m_modifyKey = 0;
};

class CDataBlockGroup : public CGroupBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClass<CDataBlockGroup> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGroupBase::sClassRecord; }
    static void InitPersistFields() { CGroupBase::InitPersistFields(); }
    // When the key counter moved since the last sort, sorts the members by ascending key.
    void SortByModifyKey();

  private:
    RHXi32 m_lastSortKey = 0;
};

namespace DataBlocks
{
// The next datablock id (the counter value, then counter + 1); the counter starts at 3.
RHXi32 TakeNextId();
RHXi32 PeekNextId();
// The global modification key counter (0 at start).
RHXi32 GetKeyCounter();
// Deletes every member of DataBlockGroup from the last to the first, then resets the id counter to 3
// and the key counter to 0.
void DeleteDataBlocks();
} // namespace DataBlocks
