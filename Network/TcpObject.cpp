// The TCP object's least form (not built yet): no object exists, so none is ever found.
#include "Network/TcpObject.h"

RHXi32 CTcpObject::OnReceive(const RHXu8*, RHXi32)
{
    return 0;
}

void CTcpObject::OnConnected() {}

void CTcpObject::OnConnectFailed() {}

void CTcpObject::OnDisconnect() {}

CTcpObject* FindTcpObjectBySocket(RHXi32)
{
    return nullptr;
}
