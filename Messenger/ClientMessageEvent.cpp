// CClientMessageEvent: the notices of the map server and the script functions they call.
#include "Messenger/ClientMessageEvent.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Network/GameConnHost.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIPlayControl.h"

IMPLEMENT_NET_EVENT(CClientMessageEvent, kEventDirectionServerToClient);

namespace
{
const char* const kTypeNames[] = {"Notification", "ClientJoin",    "ClientLeave", "ConnectionError",
                                  "LoadScene",    "LoadSceneDone", "GmMessage"};
constexpr RHXi32 kTypeCount = 7;

// The first number of "MAP<n>_<m>" (the text already in upper case); false when there is none.
bool ParseSceneNumber(const char* text, long& number)
{
    if (std::strncmp(text, "MAP", 3) != 0)
        return false;
    char* end = nullptr;
    number = std::strtol(text + 3, &end, 10);
    return end != text + 3 && number >= INT_MIN && number <= INT_MAX;
}
} // namespace

RHXi32 CClientMessageEvent::TypeOfName(const char* name)
{
    for (RHXi32 i = 0; name && i < kTypeCount; ++i)
        if (strcasecmp(name, kTypeNames[i]) == 0)
            return i;
    return -1;
}

CClientMessageEvent::CClientMessageEvent(RHXi32 type, const char* text, RHXi32 value)
    : m_value(value), m_type(type >= 0 && type < kTypeCount ? type : Notification)
{
    SetText(text);
}

CClientMessageEvent::CClientMessageEvent(const char* typeName, const char* text, RHXi32 value)
    : m_value(value)
{
    const RHXi32 type = TypeOfName(typeName);
    m_type = type < 0 ? Notification : type;
    SetText(text);
}

void CClientMessageEvent::SetText(const char* text)
{
    std::snprintf(m_text, sizeof m_text, "%s", text ? text : "");
}

void CClientMessageEvent::Pack(CNetConn*, CPacketStream* stream)
{
    stream->WriteInt(static_cast<RHXu32>(m_type), kTypeBits);
    stream->WriteString(m_text, kMaxText);
}

void CClientMessageEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    m_type = static_cast<RHXi32>(stream->ReadInt(kTypeBits));
    m_text[0] = '\0';
    stream->ReadString(m_text);
    m_text[kMaxText] = '\0';
}

void CClientMessageEvent::Process(CNetConn*)
{
    const char* function = nullptr;
    switch (m_type)
    {
    case ClientJoin:
        function = "OnClientJoin";
        break;
    case ClientLeave:
        function = "OnClientLeave";
        break;
    case ConnectionError:
        function = "OnServerNotification";
        break;
    case LoadSceneDone:
        function = "OnLoadSceneDone";
        break;
    case GmMessage:
        function = "OnGmMessage";
        break;
    case LoadScene: {
        for (char* c = m_text; *c; ++c)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        long number = 0;
        char numberText[16] = "";
        if (ParseSceneNumber(m_text, number))
            std::snprintf(numberText, sizeof numberText, "%ld", number);
        IGameConnHost::Get().SetCurrentMapName(m_text);
        Con::callFunction(2, "OnLoadScene", numberText);
        if (IPlayControl* play = IPlayControl::Instance())
            play->ClearSelectedObject();
        return;
    }
    default: // Notification, and any type this client does not know
        return;
    }
    Con::callFunction(2, function, m_text);
}
