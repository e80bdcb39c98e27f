// PacketHandler: the handler of connectionless datagrams (those whose first byte has bit 0 clear),
// dispatching them by their message kind byte.
#include "Network/PacketHandler.h"

#include "Platform/ConsoleOutput.h"

PacketHandler* PacketHandler::sInstance = nullptr;

PacketHandler::PacketHandler()
{
    sInstance = this;
}

PacketHandler::~PacketHandler()
{
    if (sInstance == this)
        sInstance = nullptr;
}

void PacketHandler::HandlePacket(const NetAddress& address, RHXu8 kind, CPacketStream* stream)
{
    if (kind == kInfoMessage)
        HandleInfoMessage(address, stream);
    else if (kind == kConnectMessage)
        HandleConnectMessage(address, stream);
    else
        Con::error("PacketHandler::HandlePacket method receive unkonwn msg");
}

void PacketHandler::HandleInfoMessage(const NetAddress&, CPacketStream*) {}

void PacketHandler::HandleConnectMessage(const NetAddress&, CPacketStream*) {}

void PacketHandler::SendConnectMessage(RHXu8, RHXu8) {}
