// The TCP object: one account or chat connection, found by its socket. Not built yet: this is the
// least form the application shell's TCP event routing calls; the TCP object issue replaces it.
#pragma once

#include "Common/Types.h"

class CTcpObject
{
  public:
    virtual ~CTcpObject() = default;
    // Not built yet: nothing is received; 0.
    virtual RHXi32 OnReceive(const RHXu8* bytes, RHXi32 length);
    // Not built yet: nothing happens.
    virtual void OnConnected();
    virtual void OnConnectFailed();
    virtual void OnDisconnect();
};

// The TCP object that owns the socket, or null. Not built yet: no object owns a socket, so null.
CTcpObject* FindTcpObjectBySocket(RHXi32 socket);
