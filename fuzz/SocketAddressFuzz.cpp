// Fuzz target: address texts as the socket layer splits them ("host[:port]") and writes them back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Network/NetAddress.h"
#include "Network/SocketLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.size() > kMaxAddressText)
        return 0;
    char host[kMaxAddressText + 1];
    RHXu16 port = 0;
    SplitAddressText(text.c_str(), host, port);
    NetAddress address{};
    address.type = kNetAddressIp;
    std::memcpy(address.netNum, host, 4);
    address.port = port;
    char back[kAddressTextSize];
    NetAddressToText(address, back);
    return 0;
}
