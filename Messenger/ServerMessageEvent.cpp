// CServerMessageEvent: chat lines to the map server, and the script function ChatToAll.
#include "Messenger/ServerMessageEvent.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/IniFile.h"
#include "Common/Memory.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"

IMPLEMENT_NET_EVENT(CServerMessageEvent, kEventDirectionClientToServer);

CServerMessageEvent::CServerMessageEvent(RHXi32, const char* text)
{
    SetText(text);
}

CServerMessageEvent::CServerMessageEvent(const char*, const char* text)
{
    SetText(text);
}

CServerMessageEvent::~CServerMessageEvent()
{
    MemFree(m_text);
}

void CServerMessageEvent::SetText(const char* text)
{
    MemFree(m_text);
    m_text = nullptr;
    if (!text)
        return;
    const std::string cut(text, strnlen(text, kMaxText));
    m_text = STR_DUP(cut.c_str());
}

void CServerMessageEvent::Pack(CNetConn*, CPacketStream* stream)
{
    stream->WriteInt(static_cast<RHXu32>(m_type), kTypeBits);
    stream->WriteString(GetText(), kMaxText);
}

void CServerMessageEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    m_type = static_cast<RHXi32>(stream->ReadInt(kTypeBits));
    char buffer[256] = {};
    stream->ReadString(buffer);
    buffer[sizeof buffer - 1] = '\0';
    SetText(buffer);
}

namespace
{
// "<$Config::Player::Name>: <message>", the message without leading and trailing spaces, tabs
// and line feeds, as a chat line on the game connection; nothing without one.
void ChatToAll(CObjectBase*, RHXi32, const char** argv)
{
    CGameConn* connection = GetServerGameConn();
    if (!connection)
        return;
    std::string message = argv[1] ? argv[1] : "";
    TrimChars(message, " \t\n", TrimMode::Both);
    char line[1024];
    std::snprintf(line, sizeof line, "%s: %s", Con::getVariable("$Config::Player::Name"), message.c_str());
    connection->PostNetEvent(new CServerMessageEvent(CServerMessageEvent::Chat, line));
}

const CConsoleFunctionDecl gChatToAll(nullptr, "ChatToAll", ChatToAll, "ChatToAll(message)", 2, 2);
} // namespace
