// CNetObject: dirty masks and the dirty list, scope-always and the empty update steps.
#include "Network/NetObject.h"

#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

CClass<CNetObject> CNetObject::sClassRecord("CNetObject", kClassIdGroupNone);
CNetObject* CNetObject::sDirtyList = nullptr;

CNetObject::~CNetObject()
{
    LeaveDirtyList();
}

bool CNetObject::OnAdd()
{
    if (!CObjectBase::OnAdd())
        return false;
    if (m_netFlags & ScopeAlways)
        SetScopeAlways();
    return true;
}

void CNetObject::OnRemove()
{
    if (m_netFlags & ScopeAlways)
        if (CSetBase* set = GetRootSet(RootSet::GhostAlwaysSet))
            set->RemoveObject(this);
    CObjectBase::OnRemove();
}

RHXf32 CNetObject::GetUpdatePriority(void*, RHXu32, RHXu32, RHXi32 updateSkips)
{
    return static_cast<RHXf32>(updateSkips) * 0.1f;
}

RHXu32 CNetObject::PackUpdate(CNetConn*, RHXu32, RHXu32, CPacketStream*, RHXu32& remaining2)
{
    remaining2 = 0;
    return 0;
}

void CNetObject::UnpackUpdate(CNetConn*, CPacketStream*) {}

void CNetObject::OnCameraScopeQuery(CNetConn*) {}

void CNetObject::SetMaskBits(RHXu32 mask, RHXu32 mask2)
{
    m_dirtyMask |= mask;
    m_dirtyMask2 |= mask2;
    if (!m_onDirtyList && (m_dirtyMask || m_dirtyMask2))
    {
        m_prevDirty = nullptr;
        m_nextDirty = sDirtyList;
        if (sDirtyList)
            sDirtyList->m_prevDirty = this;
        sDirtyList = this;
        m_onDirtyList = true;
    }
}

void CNetObject::ClearMaskBits(RHXu32 mask, RHXu32 mask2)
{
    if (IsDeleted())
        return;
    m_dirtyMask &= ~mask;
    m_dirtyMask2 &= ~mask2;
    if (!m_dirtyMask && !m_dirtyMask2)
        LeaveDirtyList();
}

void CNetObject::LeaveDirtyList()
{
    if (!m_onDirtyList)
        return;
    if (m_prevDirty)
        m_prevDirty->m_nextDirty = m_nextDirty;
    else
        sDirtyList = m_nextDirty;
    if (m_nextDirty)
        m_nextDirty->m_prevDirty = m_prevDirty;
    m_prevDirty = m_nextDirty = nullptr;
    m_onDirtyList = false;
}

void CNetObject::SetScopeAlways()
{
    if (!(m_netFlags & Ghostable) || IsGhostObject())
        return;
    m_netFlags |= ScopeAlways;
    if (IsAdded())
        if (CSetBase* set = GetRootSet(RootSet::GhostAlwaysSet))
            set->AddObject(this);
}

void CNetObject::ClearScopeAlways()
{
    if (IsGhostObject())
        return;
    m_netFlags &= ~ScopeAlways;
    if (CSetBase* set = GetRootSet(RootSet::GhostAlwaysSet))
        set->RemoveObject(this);
}
