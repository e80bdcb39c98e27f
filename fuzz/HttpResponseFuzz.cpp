// Fuzz target: an HTTP response through the HTTP object's line splitter, header and chunk parser.
// The first byte chooses the block size (0: one block).
#include <cstddef>
#include <cstdint>

#include "Network/HttpObject.h"

namespace
{
// Starts the parser as a sent request does, without a connection.
class FuzzHttp : public CHttpObject
{
  public:
    void Restart() { OnConnected(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t block = data[0] == 0 ? size : data[0];
    FuzzHttp http;
    http.Restart();
    for (std::size_t at = 1; at < size; at += block)
    {
        const std::size_t count = size - at < block ? size - at : block;
        http.OnReceive(data + at, static_cast<RHXi32>(count));
    }
    return 0;
}
