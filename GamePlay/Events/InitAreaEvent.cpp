// The area event.
#include "GamePlay/Events/InitAreaEvent.h"

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/AreaTriggerTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"

IMPLEMENT_NET_EVENT(InitAreaEvent, kEventDirectionServerToClient);

void InitAreaEvent::Pack(CNetConn* connection, CPacketStream* stream)
{
    auto* game = dynamic_cast<CGameConn*>(connection);
    if (!stream->WriteFlag(game && game->GetControlPlayer()))
        return;
    for (RHXi32 i = 0; i < kNameBytes; ++i)
        stream->WriteInt(static_cast<unsigned char>(m_areaName[i]), 8);
    if (!AreaTriggerTable::Find(m_areaName))
        Con::error("InitAreaEvent::Pack: %s error area", m_areaName);
}

void InitAreaEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    char name[kNameBytes + 1] = {};
    for (RHXi32 i = 0; i < kNameBytes; ++i)
        name[i] = static_cast<char>(stream->ReadInt(8));
    if (stream->GetError())
        return;
    for (RHXi32 i = 0; i <= kNameBytes; ++i)
        m_areaName[i] = name[i];
    player->SetCurrentArea(m_areaName);
}
