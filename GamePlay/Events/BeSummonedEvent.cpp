// The summon offer.
#include "GamePlay/Events/BeSummonedEvent.h"

#include <cstdio>
#include <string>

#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "Network/PacketStream.h"
#include "UI/Core/UIMainWnd.h"

IMPLEMENT_NET_EVENT(BeSummonedEvent, kEventDirectionServerToClient);

void BeSummonedEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag() || !GetEventPlayer(connection))
        return;
    const RHXi32 mapId = static_cast<RHXi32>(stream->ReadInt(32));
    if (stream->GetError())
        return;
    m_mapId = mapId;
    const std::string mapName = CUIMainWnd::LookupMapNameById(m_mapId);
    char text[512];
    std::snprintf(text, sizeof text, "Transmission Data Accessed......Confirm to transport to %s", mapName.c_str());
    IEventDialogs::Get().ShowConfirmDialog(text, "OnYesToSummon();", "");
}
