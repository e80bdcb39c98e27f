// CClientGamePlayEvent: the argument setters, the packed request and posting it.
#include "GamePlay/Events/ClientGamePlayEvent.h"

#include "GamePlay/Events/EventArguments.h"

#include <cstdarg>
#include <cstring>

#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(CClientGamePlayEvent, kEventDirectionClientToServer);

CClientGamePlayEvent::CClientGamePlayEvent(RHXu32 requestCode) : m_requestCode(requestCode) {}

void CClientGamePlayEvent::SetShortArgs(RHXi32 count, ...)
{
    m_shortCount = EventArguments::CutCount(count, kMaxSentShortArgs);
    va_list args;
    va_start(args, count);
    EventArguments::TakeInts(args, m_shortCount, m_shortArgs);
    va_end(args);
}

void CClientGamePlayEvent::SetIntArgs(RHXi32 count, ...)
{
    m_intCount = EventArguments::CutCount(count, kMaxSentIntArgs);
    va_list args;
    va_start(args, count);
    EventArguments::TakeInts(args, m_intCount, m_intArgs);
    va_end(args);
}

void CClientGamePlayEvent::SetStringArgs(RHXi32 count, ...)
{
    m_stringCount = EventArguments::CutCount(count, kMaxSentStringArgs);
    va_list args;
    va_start(args, count);
    for (RHXi32 i = 0; i < m_stringCount; ++i)
    {
        const char* text = va_arg(args, const char*);
        std::memset(m_stringArgs[i], 0, kStringSlot);
        if (text)
            std::memcpy(m_stringArgs[i], text, strnlen(text, kStringSlot));
    }
    va_end(args);
}

void CClientGamePlayEvent::SetShortArgArray(const RHXi32* values, RHXi32 count)
{
    m_shortCount = EventArguments::CutCount(count, kMaxSentShortArgs);
    for (RHXi32 i = 0; i < m_shortCount; ++i)
        m_shortArgs[i] = values ? values[i] : 0;
}

void CClientGamePlayEvent::SetIntArgArray(const RHXi32* values, RHXi32 count)
{
    m_intCount = EventArguments::CutCount(count, kMaxSentIntArgs);
    for (RHXi32 i = 0; i < m_intCount; ++i)
        m_intArgs[i] = values ? values[i] : 0;
}

void CClientGamePlayEvent::SetStringArgArray(const char* const* texts, RHXi32 count)
{
    m_stringCount = EventArguments::CutCount(count, kMaxSentStringArgs);
    for (RHXi32 i = 0; i < m_stringCount; ++i)
    {
        const char* text = texts ? texts[i] : nullptr;
        std::memset(m_stringArgs[i], 0, kStringSlot);
        if (text)
            std::memcpy(m_stringArgs[i], text, strnlen(text, kStringSlot));
    }
}

void CClientGamePlayEvent::Pack(CNetConn*, CPacketStream* stream)
{
    stream->WriteInt(m_requestCode, 8);
    stream->WriteInt(static_cast<RHXu32>(m_shortCount), kShortCountBits);
    for (RHXi32 i = 0; i < m_shortCount; ++i)
        stream->WriteSignedInt(m_shortArgs[i], 16);
    stream->WriteInt(static_cast<RHXu32>(m_intCount), kIntCountBits);
    for (RHXi32 i = 0; i < m_intCount; ++i)
        stream->WriteSignedInt(m_intArgs[i], 32);
    stream->WriteInt(static_cast<RHXu32>(m_stringCount), kStringCountBits);
    for (RHXi32 i = 0; i < m_stringCount; ++i)
    {
        // A full slot has no terminator of its own.
        char text[kStringSlot + 1];
        std::memcpy(text, m_stringArgs[i], kStringSlot);
        text[kStringSlot] = '\0';
        stream->WriteString(text, kStringSlot);
    }
}

bool PostClientGamePlayEvent(CNetConn* connection, CClientGamePlayEvent* event)
{
    if (!event)
        return false;
    if (!connection)
    {
        delete event;
        return false;
    }
    return connection->PostNetEvent(event);
}

bool PostClientGamePlayEvent(CClientGamePlayEvent* event)
{
    return PostClientGamePlayEvent(GetServerGameConn(), event);
}
