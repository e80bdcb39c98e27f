// The connection's least form (not built yet): no connection exists and nothing is sent.
#include "Network/NetConn.h"

CNetConn* CNetConn::FindByAddress(const NetAddress&)
{
    return nullptr;
}

void CNetConn::ProcessRawPacket(CPacketStream*) {}

void CNetConn::CheckPacketSend() {}

void SendServerConnection() {}
