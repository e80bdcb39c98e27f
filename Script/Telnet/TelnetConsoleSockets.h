// The socket services that the telnet console and the telnet debugger use. The socket layer sits
// above the script engine, so it registers its implementation here at start-up; tests register
// the real one or a double.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"

// Results of a receive or send.
enum TelnetSocketResult : RHXi32
{
    TelnetSocketOk = 0,
    TelnetSocketWouldBlock = 1,
    TelnetSocketFailed = 2,
};

// Every operation may be called with the invalid socket -1 and then fails without effect.
class ITelnetSockets
{
  public:
    virtual ~ITelnetSockets() = default;
    // A non-blocking TCP socket listening on the port with a backlog of 4, bound to 127.0.0.1
    // unless $Config::BindAddress names another address; -1 when any step fails.
    virtual RHXi32 OpenListener(RHXi32 port) = 0;
    // One pending connection as a non-blocking socket with its peer's address, or -1 when none.
    virtual RHXi32 Accept(RHXi32 listener, NetAddress& peer) = 0;
    // One receive of at most size bytes; with TelnetSocketOk, count 0 means the peer closed.
    virtual TelnetSocketResult Receive(RHXi32 socket, void* buffer, RHXi32 size, RHXi32& count) = 0;
    // One send; a partial send is not repeated.
    virtual TelnetSocketResult Send(RHXi32 socket, const void* bytes, RHXi32 length) = 0;
    virtual void Close(RHXi32 socket) = 0;
};

// The registered implementation, or null; the telnet services do nothing (they never listen)
// while none is registered. The registrant keeps ownership.
void SetTelnetSockets(ITelnetSockets* sockets);
ITelnetSockets* GetTelnetSockets();

// Moves a telnet service's listener to a new port: closes the old listener, then listens on port
// unless it is -1 or 0. Without a password (anybody could run script) or without sockets nothing
// listens and the port becomes -1, so a later call with a password can open it. Returns the new
// listener or -1; port receives the port in force.
RHXi32 ReopenTelnetListener(RHXi32 listener, RHXi32& port, RHXi32 newPort, bool havePassword);
