// Fuzz target: deciphered messages of the chat server (the main and sub number, then the body)
// straight to the dispatch, reaching the chat-line, stored-message, friend, online, login and
// notice handlers that enciphered frames hide from mutation.
#include <cstddef>
#include <cstdint>

#include "FuzzChatFrame.h"
#include "FuzzChatHost.h"
#include "Network/TcpObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = StartChatFuzz();
    (void)started;
    CTcpObject object;
    object.Protocol().m_connected = true;
    DispatchDecipheredMessage(object.Protocol(), data, size);
    return 0;
}
