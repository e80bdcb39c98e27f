// InitAreaEvent: the server names the local player's current area.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client (Pack is the sending side); read only with a control player. Wire form: flag
// (the sender has a control player; nothing more when clear); 16 name bytes, 8 bits each, first
// byte first.
class InitAreaEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(InitAreaEvent);

  public:
    static constexpr RHXi32 kNameBytes = 16;

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    // Player::SetCurrentArea with the name.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    char m_areaName[kNameBytes + 1] = {};
};
