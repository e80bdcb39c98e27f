// The finished-map event.
#include "GamePlay/Events/MapCompleteFlagEvent.h"

#include <vector>

#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(MapCompleteFlagEvent, kEventDirectionServerToClient);

void MapCompleteFlagEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    const RHXu32 count = stream->ReadInt(16);
    std::vector<RHXu16> maps;
    for (RHXu32 i = 0; i < count && !stream->GetError(); ++i)
        maps.push_back(static_cast<RHXu16>(stream->ReadInt(16)));
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in MapCompleteFlagEvent::Unpack()");
        return;
    }
    player->GetQuests().CompletedMaps().insert(maps.begin(), maps.end());
    if (g_ControllingBot)
        g_ControllingBot->SetEnabled(true);
}
