// PacketHandler: the handler of connectionless datagrams (those whose first byte has bit 0 clear),
// dispatching them by their message kind byte.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"

class CPacketStream;

// One instance is the network layer's handler: the constructor registers it (the one built last
// wins) and the destructor withdraws it. The client's handshake handler derives from it and fills
// the two message handlers; here they do nothing. Main thread only.
class PacketHandler
{
  public:
    // Message kinds of the connectionless datagrams.
    static constexpr RHXu8 kInfoMessage = 2;
    static constexpr RHXu8 kConnectMessage = 6;

    PacketHandler();
    virtual ~PacketHandler();
    PacketHandler(const PacketHandler&) = delete;
    PacketHandler& operator=(const PacketHandler&) = delete;

    // Kind 2 goes to HandleInfoMessage, kind 6 to HandleConnectMessage (the stream is positioned
    // after the kind byte); any other kind is a console error and the datagram is dropped.
    virtual void HandlePacket(const NetAddress& address, RHXu8 kind, CPacketStream* stream);
    virtual void HandleInfoMessage(const NetAddress& address, CPacketStream* stream);
    virtual void HandleConnectMessage(const NetAddress& address, CPacketStream* stream);
    // Sends a connectionless message of the kind and type; nothing here.
    virtual void SendConnectMessage(RHXu8 kind, RHXu8 type);

    // The registered handler, or null.
    static PacketHandler* GetInstance() { return sInstance; }

  private:
    static PacketHandler* sInstance;
};
