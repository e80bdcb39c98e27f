// Conversions of the socket layer's address record: text, comparison and IPv4 socket addresses.
#pragma once

#include <netinet/in.h>

#include "Platform/GameEvent.h"

// The port used when an address text carries none.
constexpr RHXu16 kDefaultNetPort = 3180;
// Address texts longer than this are refused.
constexpr std::size_t kMaxAddressText = 255;
// NetAddressToText writes into a buffer of this size.
constexpr std::size_t kAddressTextSize = 256;

// "host" or "host:port": fills type 1, the first IPv4 address of the host and the port (3180 when
// none is given). A non-numeric host is resolved by a blocking lookup. False for texts longer
// than 255 characters or hosts that cannot be resolved; the record is then unchanged.
bool NetAddressFromText(const char* text, NetAddress& out);
// Writes "a.b.c.d:port" into a buffer of at least kAddressTextSize bytes.
void NetAddressToText(const NetAddress& address, char* out);
// Type, the four address bytes and the port; the node bytes too for a type other than 1.
bool NetAddressEquals(const NetAddress& a, const NetAddress& b);
void NetAddressToSockAddr(const NetAddress& address, sockaddr_in& out);
void SockAddrToNetAddress(const sockaddr_in& address, NetAddress& out);
