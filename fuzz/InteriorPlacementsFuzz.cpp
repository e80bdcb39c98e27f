// Feeds arbitrary bytes to the interior placement reader of a client object list file; the
// stream never runs past the data, every record it keeps is finite with a resource path of at
// most 255 bytes, and the records write back (in the static actors' layout) and read again the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Graphics/Actor/StaticActorPlacementList.h"
#include "Graphics/Indoor/InteriorPlacementList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    std::vector<InteriorPlacement> records;
    readInteriorPlacements(&stream, records);
    if (stream.GetPosition() > bytes.size())
        std::abort();
    std::vector<StaticActorPlacement> copies;
    for (const InteriorPlacement& r : records)
    {
        if (r.name.size() > 255 || (!r.name.empty() && !IsRelativeResourcePath(r.name.c_str())) || r.instance)
            std::abort();
        for (RHXf32 f : r.transform.m)
            if (!std::isfinite(f))
                std::abort();
        StaticActorPlacement copy;
        copy.shapeName = r.name;
        copy.transform = r.transform;
        copy.scale = r.scale;
        copy.flags = r.showTerrainInside ? 1 : 0;
        copies.push_back(copy);
    }
    std::vector<std::uint8_t> out(4 + copies.size() * 352);
    CMemoryStream writer(RHXu32(out.size()), out.data(), false, true);
    if (!StaticActorPlacementList::Write(writer, copies))
        std::abort();
    CMemoryStream again(writer.GetPosition(), out.data(), true, false);
    std::vector<InteriorPlacement> reread;
    if (!readInteriorPlacements(&again, reread) || reread.size() != records.size())
        std::abort();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (reread[i].name != records[i].name || reread[i].showTerrainInside != records[i].showTerrainInside)
            std::abort();
    return 0;
}
