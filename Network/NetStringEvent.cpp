// NetStringEvent: the id and text of a net string, entered and mapped on the receiver.
#include "Network/NetStringEvent.h"

#include <cstring>

#include "Common/Memory.h"
#include "Network/NetConn.h"
#include "Network/NetStringTable.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(NetStringEvent, kEventDirectionAny);

NetStringEvent::~NetStringEvent()
{
    MemFree(m_text);
}

void NetStringEvent::Pack(CNetConn*, CPacketStream* stream)
{
    stream->WriteInt(m_id, CNetStringTable::kIdBits);
    const char* text = gNetStringTable ? gNetStringTable->GetString(m_id) : nullptr;
    stream->WriteString(text ? text : "", kMaxText);
}

void NetStringEvent::Write(CPacketStream* stream)
{
    stream->WriteInt(m_id, CNetStringTable::kIdBits);
    stream->WriteString(GetText(), kMaxText);
}

void NetStringEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    m_id = stream->ReadInt(CNetStringTable::kIdBits);
    char buffer[256];
    buffer[0] = '\0';
    stream->ReadString(buffer);
    buffer[sizeof buffer - 1] = '\0';
    MemFree(m_text);
    m_text = STR_DUP(buffer);
}

void NetStringEvent::Process(CNetConn* connection)
{
    if (!m_text || !m_text[0] || !gNetStringTable || !connection)
        return;
    const RHXu32 local = gNetStringTable->AddString(m_text);
    if (local)
        connection->MapString(m_id, local);
}
