// CNetObject: the base of every object the server can ghost to the client, with its dirty masks.
#pragma once

#include "Common/Types.h"
#include "Script/Objects/ObjectBase.h"

class CNetConn;
class CPacketStream;

// The state a ghostable object sends is split into mask bits (two 32-bit masks); SetMaskBits
// marks changed state and puts the object on the global dirty list, which a sending connection
// consumes. On the client every ghost carries net flag 0x2 and its ghost index; the sending side
// (scoping, priorities, ghost records) is not built in the client. Ghostable classes register in
// id group 0 (ids 0-127, sent in 7 bits). Main thread only.
class CNetObject : public CObjectBase
{
  public:
    enum NetFlags : RHXu32
    {
        IsGhost = 0x2,
        ScopeAlways = 0x40,
        ScopeLocal = 0x80,
        Ghostable = 0x100,
    };
    // Ghostable class ids travel in 7 bits.
    static constexpr RHXi32 kClassIdBits = 7;

    CNetObject() = default;
    // Leaves the dirty list.
    ~CNetObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CNetObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() {}

    // The object-system add, then scope-always on when flag 0x40 is set.
    bool OnAdd() override;
    // Leaves the ghost-always set.
    void OnRemove() override;

    // The default priority is the update skips x 0.1.
    virtual RHXf32 GetUpdatePriority(void* scopeQuery, RHXu32 mask, RHXu32 mask2, RHXi32 updateSkips);
    // Writes the state of the masks' bits; returns the bits still to send (the second mask's in
    // remaining2). Nothing in this class.
    virtual RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream, RHXu32& remaining2);
    // Reads what PackUpdate wrote; a reader that finds it bad calls SetLastNetError.
    virtual void UnpackUpdate(CNetConn* connection, CPacketStream* stream);
    // Puts every object allowing scope-always into scope on the connection (a sending side's
    // step; nothing here).
    virtual void OnCameraScopeQuery(CNetConn* connection);

    // ORs the bits in; the first bits of a clean object link it at the head of the dirty list.
    void SetMaskBits(RHXu32 mask, RHXu32 mask2 = 0);
    // Not for deleted objects: clears the bits; a clean object leaves the dirty list.
    void ClearMaskBits(RHXu32 mask, RHXu32 mask2 = 0);
    // Only with flag 0x100 and not on a ghost: sets 0x40 and joins the ghost-always set.
    void SetScopeAlways();
    // Not on a ghost: clears 0x40 and leaves the ghost-always set.
    void ClearScopeAlways();

    RHXu32 GetDirtyMask() const { return m_dirtyMask; }
    RHXu32 GetDirtyMask2() const { return m_dirtyMask2; }
    RHXu32 GetNetFlags() const { return m_netFlags; }
    void SetNetFlags(RHXu32 flags) { m_netFlags = flags; }
    bool IsGhostObject() const { return (m_netFlags & IsGhost) != 0; }
    RHXi32 GetNetIndex() const { return m_netIndex; }
    void SetNetIndex(RHXi32 index) { m_netIndex = index; }
    // The newest dirty object, and the next one.
    static CNetObject* GetDirtyList() { return sDirtyList; }
    CNetObject* GetNextDirty() const { return m_nextDirty; }

  private:
    void LeaveDirtyList();

    CNetObject* m_prevDirty = nullptr;
    CNetObject* m_nextDirty = nullptr;
    RHXu32 m_dirtyMask = 0;
    RHXu32 m_dirtyMask2 = 0;
    // The client keeps neither the matching object of a paired local connection nor ghost
    // records of sending connections: it has neither.
    RHXu32 m_netFlags = 0;
    RHXi32 m_netIndex = -1;
    bool m_onDirtyList = false;

    static CNetObject* sDirtyList;
};
