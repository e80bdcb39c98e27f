// The connectionless handler's least form (not built yet): none is registered.
#include "Network/PacketHandler.h"

void PacketHandler::HandlePacket(const NetAddress&, RHXu8, CPacketStream*) {}

PacketHandler* PacketHandler::GetRegistered()
{
    return nullptr;
}
