// Feeds arbitrary bytes to the inflating stream as raw deflate data, read in pieces of the sizes
// the first byte picks, with a rewind and a forward seek; every read must end.
#include <cstdint>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/ZipStream.h"

namespace
{
// Output is capped so a small input that inflates hugely stays quick.
constexpr RHXu32 kMaxOutput = 1u << 22;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const RHXu32 piece = 1u + (data[0] % 16u) * 1021u;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    CZipReadStream zip;
    if (!zip.AttachStream(&stream))
        return 0;
    std::vector<std::uint8_t> out(piece);
    RHXu32 total = 0;
    while (total < kMaxOutput && zip.Read(piece, out.data()))
        total += piece;
    zip.SetUncompressedSize(zip.GetPosition());
    if (zip.SetPosition(0))
        zip.SetPosition(zip.GetStreamSize() / 2);
    zip.Read(piece, out.data());
    zip.DetachStream();
    return 0;
}
