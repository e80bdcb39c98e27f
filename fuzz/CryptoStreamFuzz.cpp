// Feeds arbitrary bytes to the XOR crypto stream as a check value, a key and the data behind its
// check value: a stream whose check differs stays closed, an open one reads and seeks inside its
// data only.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/CryptoStream.h"
#include "Common/MemoryStream.h"

// Input: 4 bytes of expected check value, 16 bytes of key, a byte picking the piece size, then the
// inner stream (its own 4-byte check value first).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kFixed = CCryptoStream::kCheckSize + CCryptoStream::kKeySize + 1;
    if (size < kFixed)
        return 0;
    const std::uint8_t* check = data;
    const std::uint8_t* key = data + CCryptoStream::kCheckSize;
    const RHXu32 piece = 1u + data[kFixed - 1] % 64u;
    std::vector<std::uint8_t> bytes(data + kFixed, data + size);
    CMemoryStream inner(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    CCryptoStream stream(&inner, check, key, false);
    std::vector<std::uint8_t> out(piece);
    if (stream.GetStatus() != CStream::StreamOk)
    {
        if (stream.Read(1, out.data()))
            std::abort(); // a closed stream reads nothing
        return 0;
    }
    if (stream.GetStreamSize() + CCryptoStream::kCheckSize != bytes.size())
        std::abort();
    RHXu32 total = 0;
    while (stream.Read(piece, out.data()))
        if ((total += piece) > stream.GetStreamSize())
            std::abort();
    stream.SetPosition(stream.GetStreamSize() / 2);
    stream.Read(piece, out.data());
    stream.SetPosition(stream.GetStreamSize() + 1);
    stream.Read(piece, out.data());
    return 0;
}
