// Ports on the loopback address for tests that listen or send there.
#include "LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

std::uint16_t FreeLoopbackPort(int type)
{
    // Binding to port 0 lets the kernel pick a free one; it is released again at once.
    const int probe = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}
