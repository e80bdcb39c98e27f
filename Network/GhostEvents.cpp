// The ghosting events: ghosting messages and ghost-always objects.
#include "Network/GhostEvents.h"

#include "Network/NetConn.h"
#include "Network/NetObject.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

IMPLEMENT_NET_EVENT(GhostingMessageEvent, kEventDirectionAny);
IMPLEMENT_NET_EVENT(GhostAlwaysObjectEvent, kEventDirectionAny);

void GhostingMessageEvent::Pack(CNetConn*, CPacketStream* stream)
{
    // The stream's raw write puts the bytes in little-endian order, as the 32-bit field does.
    const RHXu8 bytes[4] = {static_cast<RHXu8>(m_sequence), static_cast<RHXu8>(m_sequence >> 8),
                            static_cast<RHXu8>(m_sequence >> 16), static_cast<RHXu8>(m_sequence >> 24)};
    stream->writeBits(32, bytes);
    stream->WriteInt(m_type, 3);
    stream->WriteInt(m_ghostCount, 15);
}

void GhostingMessageEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    RHXu8 bytes[4] = {};
    stream->readBits(32, bytes);
    m_sequence = RHXu32(bytes[0]) | RHXu32(bytes[1]) << 8 | RHXu32(bytes[2]) << 16 | RHXu32(bytes[3]) << 24;
    m_type = stream->ReadInt(3);
    m_ghostCount = stream->ReadInt(15);
}

void GhostingMessageEvent::Process(CNetConn* connection)
{
    if (connection)
        connection->handleGhostMessage(static_cast<RHXi32>(m_type), m_sequence, m_ghostCount);
}

GhostAlwaysObjectEvent::GhostAlwaysObjectEvent(CNetObject* object, RHXi32 ghostIndex)
    : m_object(object), m_ghostIndex(ghostIndex)
{
}

GhostAlwaysObjectEvent::~GhostAlwaysObjectEvent()
{
    if (m_ownsObject)
        delete m_object;
}

void GhostAlwaysObjectEvent::Pack(CNetConn* connection, CPacketStream* stream)
{
    stream->WriteInt(static_cast<RHXu32>(m_ghostIndex), kIndexBits);
    CClassBase* record = m_object ? m_object->GetClassRecord() : nullptr;
    if (stream->WriteFlag(record && record->m_classId >= 0))
    {
        stream->WriteInt(static_cast<RHXu32>(record->m_classId), CNetObject::kClassIdBits);
        RHXu32 remaining2 = 0;
        m_object->PackUpdate(connection, ~0u, ~0u, stream, remaining2);
    }
}

void GhostAlwaysObjectEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    m_ghostIndex = static_cast<RHXi32>(stream->ReadInt(kIndexBits));
    if (stream->ReadFlag())
    {
        const RHXi32 classId = static_cast<RHXi32>(stream->ReadInt(CNetObject::kClassIdBits));
        CScriptBase* made = CClassBase::CreateByClassId(classId);
        auto* object = dynamic_cast<CNetObject*>(made);
        if (!object)
        {
            delete made;
            SetLastNetError("Invalid packet from GhostAlwaysObjectEvent (last EVENT class is %s)",
                            CNetConn::GetLastEventClassName());
            return;
        }
        m_object = object;
        m_ownsObject = true;
        m_object->SetNetFlags(CNetObject::IsGhost);
        m_object->UnpackUpdate(connection, stream);
        m_valid = true;
        return;
    }
    m_object = new CNetObject;
    m_ownsObject = true;
}

void GhostAlwaysObjectEvent::Process(CNetConn* connection)
{
    Con::callFunction(1, "onGhostAlwaysObjectReceived");
    if (!connection || !m_ownsObject)
        return;
    m_ownsObject = false;
    connection->SetGhostAlwaysObject(m_object, m_ghostIndex);
    m_object = nullptr;
}
