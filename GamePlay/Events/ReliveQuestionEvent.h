// ReliveQuestionEvent: the server asks a dead player whether to revive.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client (Pack is the sending side). Wire form: flag (the sender has a control player;
// nothing more when clear); kind (4); for kind 1 the reviver's name (a string of at most 39
// bytes).
class ReliveQuestionEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ReliveQuestionEvent);

  public:
    static constexpr RHXi32 kKindBits = 4;
    static constexpr unsigned kNameBytes = 40;

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Kinds 0 and 3 the death dialogue, kind 1 the yes/no question of the reviver; each first
    // calls "Pophotkeymap0". Other kinds (and a bad read) do nothing.
    void Process(CNetConn* connection) override;

    RHXi32 m_kind = 0;
    char m_reviver[kNameBytes] = {};

  private:
    bool m_bad = false;
};
