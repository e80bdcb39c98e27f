// The trade state event.
#include "GamePlay/Events/TradeStateEvent.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(TradeStateEvent, kEventDirectionServerToClient);

void TradeStateEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag() || !GetEventPlayer(connection))
        return;
    GetClientGameplayState().SetPurchasePending(false);
}
