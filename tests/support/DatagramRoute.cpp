// DatagramRoute: connection datagrams to their connection, the others to the packet handler.
#include "DatagramRoute.h"

#include "Network/NetConn.h"
#include "Network/PacketHandler.h"
#include "Network/PacketStream.h"
#include "Platform/GameEvent.h"

void RouteTestDatagram(const CGameEvent* event)
{
    if (event->type != GameEventPacketReceive)
        return;
    const auto* packet = reinterpret_cast<const PacketReceiveEvent*>(event);
    const RHXi32 length = packet->header.size - kPacketReceiveHeaderSize;
    CPacketStream* stream = SetReceivePacketStream(packet->data, length);
    if (length > 0 && (packet->data[0] & 1) != 0)
    {
        if (CNetConn* connection = CNetConn::FindByAddress(packet->sourceAddress))
            connection->ProcessRawPacket(stream);
        return;
    }
    const RHXu8 kind = static_cast<RHXu8>(stream->ReadInt(8));
    if (PacketHandler* handler = PacketHandler::GetInstance())
        handler->HandlePacket(packet->sourceAddress, kind, stream);
}
