// Fuzz target: byte blocks from the account and chat server through the frame cutter and the
// dispatch of every message. The first byte chooses the block size (0: one block).
#include <cstddef>
#include <cstdint>

#include "FuzzChatHost.h"
#include "Network/TcpObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = StartChatFuzz();
    (void)started;
    if (size == 0)
        return 0;
    const std::size_t block = data[0] == 0 ? size : data[0];
    CTcpObject object;
    object.Protocol().m_connected = true;
    for (std::size_t at = 1; at < size; at += block)
    {
        const std::size_t count = size - at < block ? size - at : block;
        object.OnReceive(data + at, static_cast<RHXi32>(count));
    }
    return 0;
}
