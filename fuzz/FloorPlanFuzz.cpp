// Feeds arbitrary bytes to the floor plan reader. What it accepts must write out and read back to
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/Indoor/FloorMap.h"

namespace
{
bool Write(const FloorPlanResource& plan, std::vector<std::uint8_t>& out, std::size_t room)
{
    out.assign(room, 0);
    CMemoryStream stream(RHXu32(out.size()), out.data(), false, true);
    if (!plan.write(stream))
        return false;
    out.resize(stream.GetPosition());
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    FloorPlanResource plan;
    if (!plan.read(stream))
        return 0;
    // Everything read is written again: the input less its tail, with the writer's three words.
    std::vector<std::uint8_t> first;
    if (!Write(plan, first, size + 16))
        std::abort();
    CMemoryStream reader(RHXu32(first.size()), first.data(), true, false);
    FloorPlanResource again;
    std::vector<std::uint8_t> second;
    if (!again.read(reader) || !Write(again, second, size + 16) || second != first)
        std::abort();
    return 0;
}
