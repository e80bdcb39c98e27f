// Conversions of the socket layer's address record.
#include "Network/NetAddress.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>

#include "Network/SocketLayer.h"

bool NetAddressFromText(const char* text, NetAddress& out)
{
    if (text == nullptr || std::strlen(text) > kMaxAddressText)
        return false;
    char host[kMaxAddressText + 1];
    RHXu16 port = kDefaultNetPort;
    if (!SplitAddressText(text, host, port))
        return false;

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr)
        return false;
    sockaddr_in found{};
    std::memcpy(&found, result->ai_addr, sizeof(found));
    freeaddrinfo(result);

    SockAddrToNetAddress(found, out);
    out.port = port;
    return true;
}

void NetAddressToText(const NetAddress& address, char* out)
{
    std::snprintf(out, kAddressTextSize, "%d.%d.%d.%d:%d", address.netNum[0], address.netNum[1], address.netNum[2],
                  address.netNum[3], address.port);
}

bool NetAddressEquals(const NetAddress& a, const NetAddress& b)
{
    if (a.type != b.type || std::memcmp(a.netNum, b.netNum, sizeof(a.netNum)) != 0 || a.port != b.port)
        return false;
    return a.type == kNetAddressIp || std::memcmp(a.nodeNum, b.nodeNum, sizeof(a.nodeNum)) == 0;
}

void NetAddressToSockAddr(const NetAddress& address, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof(out));
    out.sin_family = AF_INET;
    out.sin_port = htons(address.port);
    std::memcpy(&out.sin_addr.s_addr, address.netNum, sizeof(address.netNum));
}

void SockAddrToNetAddress(const sockaddr_in& address, NetAddress& out)
{
    out.type = kNetAddressIp;
    std::memcpy(out.netNum, &address.sin_addr.s_addr, sizeof(out.netNum));
    out.port = ntohs(address.sin_port);
}
