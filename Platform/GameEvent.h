// The event records that reach the application object, and the point through which producers
// below the application shell hand them over.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Type codes of the event records.
enum GameEventType : RHXu16
{
    GameEventInput = 0,
    GameEventMouseMove = 1,
    GameEventPacketReceive = 2,
    GameEventTime = 3,
    GameEventQuit = 4,
    GameEventConsole = 5,
    GameEventTcpReceive = 6,
    GameEventTcpAccept = 7,
    GameEventTcpState = 8,
    GameEventUser = 9,
};

// The header of every record; the size counts the whole record, header included.
struct CGameEvent
{
    RHXu16 type;
    RHXu16 size;
};

// The socket layer's address record: kind (1 = IPv4, the only kind produced), the four address
// bytes in the order they are written as text, six reserved node bytes (compared only for other
// kinds, never filled) and the port in host byte order. 16 bytes; it travels inside events.
struct NetAddress
{
    RHXu32 type;
    RHXu8 netNum[4];
    RHXu8 nodeNum[6];
    RHXu16 port;
};
constexpr RHXu32 kNetAddressIp = 1;

// Datagrams and TCP chunks are read at most this many bytes at a time.
constexpr std::size_t kMaxEventData = 1500;
// A console line holds at most this many characters and its terminating zero.
constexpr std::size_t kMaxConsoleLine = 511;

// Type 0: a key, button, axis or character.
struct InputEvent
{
    CGameEvent header;
    RHXu32 deviceInst;
    RHXf32 fValue;
    RHXu16 deviceType;
    RHXu16 objType;
    RHXu16 ascii;
    RHXu16 secondByte;
    RHXu16 objInst;
    RHXu8 action;
    RHXu8 modifier;
};

// Type 1: the mouse position in client coordinates.
struct MouseMoveEvent
{
    CGameEvent header;
    RHXi32 xPos;
    RHXi32 yPos;
    RHXu8 modifier;
};

// Type 2: one UDP datagram; size = 20 + datagram length.
struct PacketReceiveEvent
{
    CGameEvent header;
    NetAddress sourceAddress;
    RHXu8 data[kMaxEventData];
};
constexpr RHXu16 kPacketReceiveHeaderSize = 20;

// Type 3: milliseconds elapsed since the previous time event.
struct TimeEvent
{
    CGameEvent header;
    RHXu32 elapsedTime;
};

// Type 5: one console line; size = 4 + text length + 1.
struct ConsoleLineEvent
{
    CGameEvent header;
    char data[kMaxConsoleLine + 1];
};
constexpr RHXu16 kConsoleLineHeaderSize = 4;

// Type 6: bytes received on a TCP socket; size = 8 + byte count.
struct TcpReceiveEvent
{
    CGameEvent header;
    RHXu32 tcpSocket;
    RHXu8 data[kMaxEventData];
};
constexpr RHXu16 kTcpReceiveHeaderSize = 8;

// Type 7: a connection accepted on a listening socket; size 28.
struct TcpAcceptEvent
{
    CGameEvent header;
    RHXu32 portTag;
    RHXu32 connectionTag;
    NetAddress address;
};

// States carried by the TCP state event.
enum TcpSocketState : RHXu32
{
    TcpNameLookupComplete = 0, // name resolved, connect started
    TcpDnsFailed = 1,          // name lookup failed, or the connect could not start
    TcpConnected = 2,
    TcpConnectFailed = 3,
    TcpDisconnected = 4,
};

// Type 8: a change of a TCP socket's state; size 12.
struct TcpStateEvent
{
    CGameEvent header;
    RHXu32 state;
    RHXu32 tcpSocket;
};

static_assert(sizeof(NetAddress) == 16 && offsetof(NetAddress, port) == 14);
static_assert(sizeof(InputEvent) == 24 && offsetof(InputEvent, modifier) == 23);
static_assert(sizeof(MouseMoveEvent) == 16);
static_assert(offsetof(PacketReceiveEvent, data) == kPacketReceiveHeaderSize);
static_assert(sizeof(TimeEvent) == 8);
static_assert(offsetof(ConsoleLineEvent, data) == kConsoleLineHeaderSize);
static_assert(offsetof(TcpReceiveEvent, data) == kTcpReceiveHeaderSize);
static_assert(sizeof(TcpAcceptEvent) == 28);
static_assert(sizeof(TcpStateEvent) == 12);

// The application object registers its event entry at start-up; producers below it call
// DispatchGameEvent synchronously and may reuse the record as soon as it returns, so the
// handler must not keep the pointer. Main thread only.
using GameEventHandler = void (*)(const CGameEvent* event);
void SetGameEventHandler(GameEventHandler handler);
GameEventHandler GetGameEventHandler();
// Hands the record to the registered handler; false (and nothing happens) when none is registered.
bool DispatchGameEvent(const CGameEvent* event);
