// The socket layer: the one UDP game socket, TCP connects with asynchronous name lookup, listening
// sockets, and the conversion of everything that arrives into event records dispatched at once.
// Main thread only. Sockets are non-blocking and polled from the main loop (SocketPoll), which
// produces the same records in the same order as socket notices would.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"

// Results of the socket operations. 2 is never produced.
enum NetError : RHXi32
{
    NetErrorNone = 0,
    NetErrorWrongAddressType = 1,
    NetErrorWouldBlock = 3,
    NetErrorInvalidSocket = 4,
    NetErrorOther = 5,
};

constexpr RHXi32 kInvalidSocket = -1;
// Receive and send buffers of the game socket.
constexpr RHXi32 kUdpBufferSize = 32768;
// Backlog of the listening sockets.
constexpr RHXi32 kListenBacklog = 4;
// Datagrams the poll reads from the game socket in one pass; the rest wait for the next pass, so
// that a flood from one host cannot keep the main loop from its other work.
constexpr RHXu32 kMaxDatagramsPerPoll = 256;

// Starts the layer and registers its socket services with the telnet console and debugger.
bool SocketStartup();
// Cancels and frees every pending name lookup, forgets every polled TCP socket, closes the game
// socket and withdraws the telnet socket services.
void SocketShutdown();

// Received datagrams are read but dropped until the main loop switches dispatching on.
void SocketSetDispatching(bool on);

// Opens the game socket on the port (closing an open one first); true when it is open.
bool SocketOpenUdpPort(RHXu16 port);
void SocketCloseUdpPort();
// The game socket's handle (-1 when closed) and the port it was last opened on.
RHXi32 SocketGetUdpSocket();
RHXu16 SocketGetUdpPort();

// Reads every waiting datagram, completes name lookups and polls the TCP sockets of connects,
// accepts and listening ports, dispatching type 2, 6, 7 and 8 records. A handler may open, send
// on or close sockets before its dispatch returns.
void SocketPoll();

NetError SocketSendTo(const NetAddress& address, const void* bytes, RHXi32 length);

// Starts a non-blocking TCP connect to "host" or "host:port" (port 3180 by default); the outcome
// arrives as TCP state records. -1 for "broadcast" (any case), texts over 255 characters, or a
// connect that cannot start.
RHXi32 SocketConnectTo(const char* addressText);
// Closes a socket of SocketConnectTo, cancelling its name lookup when one is pending.
void SocketCloseConnect(RHXi32 socket);
// A listening socket polled for accepts (type 7 records); bound to any address unless
// $Config::BindAddress names one.
RHXi32 SocketOpenListenPort(RHXu16 port);

RHXi32 SocketOpenTcp();
// Binds to the port on $Config::BindAddress, or on every local address when that is empty or
// not a dotted IPv4 address (a warning), with address reuse switched on first.
NetError SocketBind(RHXi32 socket, RHXu16 port);
NetError SocketSetBufferSizes(RHXi32 socket, RHXi32 size);
// A false flag makes the socket non-blocking.
NetError SocketSetBlocking(RHXi32 socket, bool blocking);
NetError SocketListen(RHXi32 socket, RHXi32 backlog);
// One pending connection, or -1; fills the peer address.
RHXi32 SocketAccept(RHXi32 listener, NetAddress& peer);
NetError SocketConnect(RHXi32 socket, const NetAddress& address);
// One receive: 0 with the count (0 when the peer closed), 3 with count -1 when nothing is
// waiting, 5 on any other error.
NetError SocketRecv(RHXi32 socket, void* buffer, RHXi32 size, RHXi32& count);
// One send; a partial send is not repeated.
NetError SocketSend(RHXi32 socket, const void* bytes, RHXi32 length);
// One send that reports how many bytes the socket took: 0 with sent (possibly fewer than length),
// 3 with sent 0 when the socket takes nothing now, 5 on any other error.
NetError SocketSendSome(RHXi32 socket, const void* bytes, RHXi32 length, RHXi32& sent);
// A function SocketPoll runs after its other work (null for none): the TCP objects use it to send
// what their sockets would not take earlier.
void SocketSetPollHook(void (*hook)());
// 4 for the socket -1; otherwise closes it (and stops polling it).
NetError SocketClose(RHXi32 socket);
// 3 when the last socket error means "would block" (or "in progress"), otherwise 5.
NetError SocketLastError();

// Splits "host[:port]" (at most 255 characters) into its host part and port (the default port
// when none is given). A port that is not a number from 1 to 65535 is refused with an error: the
// result is false and port 0.
bool SplitAddressText(const char* text, char* host, RHXu16& port);
