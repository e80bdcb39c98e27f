// Feeds arbitrary bytes to the interior resource reader. What it accepts has passed validation:
// it must write out and read back, and the second write must equal the first.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Indoor/BuildingGeometry.h"

namespace
{
// The re-encoded lightmaps can outgrow the input; a write that runs out of room is not a finding.
constexpr std::size_t kMinWriteBuffer = 1 << 20;

bool Write(const CInteriorResource& resource, std::vector<std::uint8_t>& out, std::size_t room)
{
    out.assign(room, 0);
    CMemoryStream stream(RHXu32(out.size()), out.data(), false, true);
    if (!resource.write(stream))
        return false;
    out.resize(stream.GetPosition());
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = []
    {
        CStringTable::Create();
        return true;
    }();
    (void)started;
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CInteriorResource resource;
    if (!resource.read(stream))
        return 0;
    const std::size_t room = kMinWriteBuffer + 16 * size;
    std::vector<std::uint8_t> first;
    if (!Write(resource, first, room))
        return 0;
    CMemoryStream reader(RHXu32(first.size()), first.data(), true, false);
    CInteriorResource again;
    if (!again.read(reader))
        std::abort();
    std::vector<std::uint8_t> second;
    if (!Write(again, second, room) || second != first)
        std::abort();
    return 0;
}
