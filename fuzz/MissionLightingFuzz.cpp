// Feeds arbitrary bytes to the mission lighting cache reader as a whole file, in both image forms
// and with the light-map section read or skipped, then writes back whatever it accepted.
#include <cstdint>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Lighting/PersistInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!gStringTable)
        CStringTable::Create();
    std::vector<std::uint8_t> bytes(data, data + size);
    for (int mode = 0; mode < 3; ++mode)
    {
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        PersistInfo info;
        info.rawImages = mode == 1;
        info.vertexLighting = mode == 2;
        if (!info.read(stream))
            continue;
        // An accepted file has a mission chunk first and no other.
        if (info.chunks.empty() || info.chunks[0]->chunkType != PersistInfo::kMissionChunk)
            __builtin_trap();
        std::vector<std::uint8_t> out(size * 4 + (4u << 20));
        CMemoryStream writer(static_cast<RHXu32>(out.size()), out.data(), false, true);
        info.write(writer);
    }
    return 0;
}
