// The connection to one peer over the game socket. Not built yet: this is the least form the
// application shell calls (datagram routing, the per-frame send); the connection issue replaces it.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"

class CPacketStream;

class CNetConn
{
  public:
    virtual ~CNetConn() = default;
    // The connection whose peer address equals the address. Not built yet: no connection exists,
    // so null.
    static CNetConn* FindByAddress(const NetAddress& address);
    // Reads one received connection packet. Not built yet: nothing is read.
    virtual void ProcessRawPacket(CPacketStream* stream);
    // Sends a data packet when one is due. Not built yet: nothing is sent.
    void CheckPacketSend();
    // Keep-alive pings sent without an answer. Not built yet: 0.
    RHXu32 GetPingCount() const { return 0; }
};

// CheckPacketSend on the game connection; nothing without one. Not built yet: nothing is sent.
void SendServerConnection();
