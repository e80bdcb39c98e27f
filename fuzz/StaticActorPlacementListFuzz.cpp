// Feeds arbitrary bytes to the static-actor section reader of a client object list file; every
// record it keeps must be finite, must write back, and must read again to the same records.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/Actor/StaticActorPlacementList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    std::vector<StaticActorPlacement> records;
    StaticActorPlacementList::Read(stream, records);
    if (stream.GetPosition() > bytes.size())
        std::abort();
    for (const StaticActorPlacement& r : records)
    {
        if (r.shapeName.empty() || r.shapeName.size() > 255 || !std::isfinite(r.scale.x) || !std::isfinite(r.scale.y) ||
            !std::isfinite(r.scale.z))
            std::abort();
        for (float e : r.transform.m)
            if (!std::isfinite(e))
                std::abort();
    }
    std::vector<std::uint8_t> out(4 + records.size() * (1 + 255 + 64 + 12 + 1));
    CMemoryStream writer(RHXu32(out.size()), out.data(), false, true);
    if (!StaticActorPlacementList::Write(writer, records))
        std::abort();
    CMemoryStream again(writer.GetPosition(), out.data(), true, false);
    std::vector<StaticActorPlacement> reread;
    if (!StaticActorPlacementList::Read(again, reread) || reread.size() != records.size())
        std::abort();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (reread[i].shapeName != records[i].shapeName || reread[i].flags != records[i].flags)
            std::abort();
    return 0;
}
