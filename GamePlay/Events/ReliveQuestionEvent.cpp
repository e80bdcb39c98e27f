// The revive question.
#include "GamePlay/Events/ReliveQuestionEvent.h"

#include <cstdio>

#include "Common/StringUtil.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/Events/ScriptCalls.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ReliveQuestionEvent, kEventDirectionServerToClient);

namespace
{
constexpr const char* kBaseText = "Do you want to return to base to revive immediately?";
}

void ReliveQuestionEvent::Pack(CNetConn* connection, CPacketStream* stream)
{
    auto* game = dynamic_cast<CGameConn*>(connection);
    if (!stream->WriteFlag(game && game->GetControlPlayer()))
        return;
    stream->WriteInt(static_cast<RHXu32>(m_kind), kKindBits);
    if (m_kind == 1)
        stream->WriteString(m_reviver, kNameBytes - 1);
}

void ReliveQuestionEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    const RHXi32 kind = static_cast<RHXi32>(stream->ReadInt(kKindBits));
    char scratch[CPacketStream::kStringBufferBytes] = {};
    if (kind == 1)
        stream->ReadString(scratch);
    if (stream->GetError())
    {
        m_bad = true;
        return;
    }
    m_kind = kind;
    GbkCopy(m_reviver, sizeof m_reviver, scratch);
}

void ReliveQuestionEvent::Process(CNetConn*)
{
    if (m_bad || (m_kind != 0 && m_kind != 1 && m_kind != 3))
        return;
    EventScripts::Call("Pophotkeymap0");
    IEventDialogs& dialogs = IEventDialogs::Get();
    if (m_kind == 1)
    {
        char text[256];
        if (m_reviver[0])
            std::snprintf(text, sizeof text, "%s is trying to revive you, accept?", m_reviver);
        else
            std::snprintf(text, sizeof text, "Revive immediately?");
        dialogs.ShowYesNoDialog(text, "Gameplay::RequestRelive(2);", "Gameplay::CloseReliveMessageBox();");
    }
    else if (m_kind == 3)
        dialogs.ShowDeathDialog(kBaseText, "Gameplay::RequestRelive(3);", "Gameplay::RequestRelive(0);");
    else
        dialogs.ShowDeathDialog(kBaseText, "Gameplay::NoitemMessage();", "Gameplay::RequestRelive(0);");
}
