// CNetConn's ghost layer on the receiving side: the ghost-to table, the ghost section of data
// packets, ghosting messages and ghost-always objects.
#include <cstdio>

#include "Network/GhostEvents.h"
#include "Network/GhostHooks.h"
#include "Network/NetConn.h"
#include "Network/NetObject.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
// The index width field carries w - 3 in 4 bits.
constexpr RHXi32 kIndexWidthBits = 4;
constexpr RHXi32 kMinIndexWidth = 3;
} // namespace

CNetObject* CNetConn::ResolveGhost(RHXi32 index) const
{
    if (index < 0 || index >= kMaxGhostCount || !m_localGhosts)
        return nullptr;
    return m_localGhosts[index];
}

RHXi32 CNetConn::GetGhostIndex(CNetObject* object) const
{
    if (!object)
        return -1;
    if (!m_ghostFrom)
        return object->GetNetIndex();
    return -1;
}

CNetObject* CNetConn::resolveGhostParent(RHXi32 index) const
{
    if (index >= kMaxGhostCount)
    {
        Con::error("CNetConn::resolveGhostParent >MaxGhostCount error!");
        return nullptr;
    }
    return nullptr;
}

void CNetConn::RemoveObject(CObjectBase* object)
{
    if (m_localGhosts)
        if (auto* ghost = dynamic_cast<CNetObject*>(object))
        {
            const RHXi32 index = ghost->GetNetIndex();
            if (index >= 0 && index < kMaxGhostCount && m_localGhosts[index] == ghost)
                m_localGhosts[index] = nullptr;
        }
    CGroupBase::RemoveObject(object);
}

void CNetConn::ghostReadPacket(CPacketStream* stream)
{
    if (!m_ghostTo || !m_localGhosts)
        return;
    if (!stream->ReadFlag())
        return;
    const RHXi32 width = static_cast<RHXi32>(stream->ReadInt(kIndexWidthBits)) + kMinIndexWidth;
    const char* lastEvent = GetLastEventClassName();
    while (stream->ReadFlag())
    {
        const RHXi32 index = static_cast<RHXi32>(stream->ReadInt(width));
        const bool deleted = stream->ReadFlag();
        if (index >= kMaxGhostCount)
        {
            // The width field allows 18 bits; nothing outside the table is touched.
            SetLastNetError("Invalid packet from ghostReadPacket 3 (last EVENT class is %s)", lastEvent);
            return;
        }
        CNetObject*& slot = m_localGhosts[index];
        if (deleted)
        {
            if (CNetObject* ghost = slot)
            {
                GhostHooks::GhostRemoved(ghost);
                slot = nullptr;
                ghost->DeleteObject();
            }
        }
        else if (slot)
            slot->UnpackUpdate(this, stream);
        else
        {
            const RHXi32 classId = static_cast<RHXi32>(stream->ReadInt(CNetObject::kClassIdBits));
            CScriptBase* made = CClassBase::CreateByClassId(classId);
            auto* ghost = dynamic_cast<CNetObject*>(made);
            if (!ghost)
            {
                delete made;
                SetLastNetError("Invalid packet from ghostReadPacket 1 (last EVENT class is %s)", lastEvent);
                return;
            }
            ghost->SetNetFlags(CNetObject::IsGhost);
            ghost->SetNetIndex(index);
            slot = ghost;
            ghost->UnpackUpdate(this, stream);
            if (!ghost->Register())
            {
                // Deleted here and its slot cleared, so no unowned object stays behind.
                slot = nullptr;
                delete ghost;
                if (GetLastError()[0] == '\0')
                    SetLastNetError("Invalid packet from ghostReadPacket 2 (last EVENT class is %s)", lastEvent);
                return;
            }
            AddObject(ghost);
            GhostHooks::GhostAdded(ghost);
        }
        if (GetLastError()[0] != '\0')
            return;
    }
    if (stream->GetError())
        SetLastNetError("Invalid packet from ghostReadPacket 4 (last EVENT class is %s)", lastEvent);
}

void CNetConn::handleGhostMessage(RHXi32 type, RHXu32 sequence, RHXu32 ghostCount)
{
    if (!m_ghostTo && (type == GhostingMessageEvent::GhostAlwaysDone || type == GhostingMessageEvent::EndGhosting ||
                       type == GhostingMessageEvent::GhostAlwaysStarting))
    {
        SetLastNetError("Invalid packet from handleGhostMessage (last EVENT class is %s)", GetLastEventClassName());
        return;
    }
    switch (type)
    {
    case GhostingMessageEvent::GhostAlwaysDone:
        m_ghostingSequence = sequence;
        PostNetEvent(new GhostingMessageEvent(sequence, GhostingMessageEvent::ReadyForNormalGhosts, 0));
        break;
    case GhostingMessageEvent::ReadyForNormalGhosts:
        if (sequence == m_ghostingSequence)
            m_ghosting = true;
        break;
    case GhostingMessageEvent::EndGhosting:
        DeleteLocalGhosts();
        break;
    case GhostingMessageEvent::GhostAlwaysStarting:
    {
        char count[16];
        std::snprintf(count, sizeof count, "%u", ghostCount);
        Con::callFunction(2, "onGhostAlwaysStarted", count);
        break;
    }
    default:
        break;
    }
}

void CNetConn::DeleteLocalGhosts()
{
    if (!m_localGhosts)
        return;
    for (RHXi32 i = 0; i < kMaxGhostCount; ++i)
        if (CNetObject* ghost = m_localGhosts[i])
        {
            GhostHooks::GhostRemoved(ghost);
            m_localGhosts[i] = nullptr;
            ghost->DeleteObject();
        }
}

void CNetConn::SetGhostAlwaysObject(CNetObject* object, RHXi32 index)
{
    if (!object)
        return;
    if (!m_ghostTo || !m_localGhosts || index < 0 || index >= kMaxGhostCount)
    {
        delete object;
        SetLastNetError("Invalid packet from setGhostAlwaysObject 1 (last EVENT class is %s)", GetLastEventClassName());
        return;
    }
    object->SetNetFlags(CNetObject::IsGhost);
    object->SetNetIndex(index);
    if (!object->Register())
    {
        delete object;
        if (GetLastError()[0] == '\0')
            SetLastNetError("Invalid packet from setGhostAlwaysObject 2 (last EVENT class is %s)",
                            GetLastEventClassName());
        return;
    }
    AddObject(object);
    // A ghost already at that index gives way to the new one.
    if (CNetObject* old = m_localGhosts[index])
    {
        GhostHooks::GhostRemoved(old);
        m_localGhosts[index] = nullptr;
        old->DeleteObject();
    }
    m_localGhosts[index] = object;
}

void CNetConn::GhostWriteStartBlock(CPacketStream* stream)
{
    const RHXu8 bytes[4] = {static_cast<RHXu8>(m_ghostingSequence), static_cast<RHXu8>(m_ghostingSequence >> 8),
                            static_cast<RHXu8>(m_ghostingSequence >> 16), static_cast<RHXu8>(m_ghostingSequence >> 24)};
    stream->writeBits(32, bytes);
    if (m_localGhosts)
        for (RHXi32 i = 0; i < kMaxGhostCount; ++i)
            if (CNetObject* ghost = m_localGhosts[i])
            {
                stream->WriteFlag(true);
                stream->WriteInt(static_cast<RHXu32>(i), GhostAlwaysObjectEvent::kIndexBits);
                stream->WriteInt(static_cast<RHXu32>(ghost->GetClassRecord()->m_classId), CNetObject::kClassIdBits);
                RHXu32 remaining2 = 0;
                ghost->PackUpdate(this, ~0u, 0, stream, remaining2);
            }
    stream->WriteFlag(false);
}

void CNetConn::GhostReadStartBlock(CPacketStream* stream)
{
    RHXu8 bytes[4] = {};
    stream->readBits(32, bytes);
    m_ghostingSequence = RHXu32(bytes[0]) | RHXu32(bytes[1]) << 8 | RHXu32(bytes[2]) << 16 | RHXu32(bytes[3]) << 24;
    if (!m_localGhosts)
        return;
    while (stream->ReadFlag())
    {
        const RHXi32 index = static_cast<RHXi32>(stream->ReadInt(GhostAlwaysObjectEvent::kIndexBits));
        const RHXi32 classId = static_cast<RHXi32>(stream->ReadInt(CNetObject::kClassIdBits));
        CScriptBase* made = CClassBase::CreateByClassId(classId);
        auto* ghost = dynamic_cast<CNetObject*>(made);
        if (!ghost)
        {
            delete made;
            SetLastNetError("Invalid packet from ghostReadStartBlock 1 (last EVENT class is %s)", GetLastEventClassName());
            return;
        }
        if (CNetObject* old = m_localGhosts[index])
        {
            GhostHooks::GhostRemoved(old);
            m_localGhosts[index] = nullptr;
            old->DeleteObject();
        }
        ghost->SetNetFlags(CNetObject::IsGhost);
        ghost->SetNetIndex(index);
        m_localGhosts[index] = ghost;
        ghost->UnpackUpdate(this, stream);
        if (!ghost->Register())
        {
            m_localGhosts[index] = nullptr;
            delete ghost;
            if (GetLastError()[0] == '\0')
                SetLastNetError("Invalid packet from ghostReadStartBlock 2 (last EVENT class is %s)",
                                GetLastEventClassName());
            return;
        }
        AddObject(ghost);
    }
}
