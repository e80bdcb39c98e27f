// The handler of connectionless datagrams (server information and the connect handshake). Not
// built yet: this is the least form the application shell routes to; the handshake issue replaces it.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"

class CPacketStream;

class PacketHandler
{
  public:
    virtual ~PacketHandler() = default;
    // Handles one connectionless datagram by its message type. Not built yet: nothing happens.
    virtual void HandlePacket(const NetAddress& address, RHXu8 messageType, CPacketStream* stream);
    // The one registered handler. Not built yet: none is registered, so null.
    static PacketHandler* GetRegistered();
};
