// Fuzz target: the ".ter" reader. The input's first byte is the version; the fixed height and
// square arrays come from a pattern so that the input reaches the names, alpha maps and scripts
// that follow them. A read either fails (null) or gives a file whose named slots are leading and
// each have a map, whose summaries hold their ranges, and whose scripts are terminated texts.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Common/MemoryStream.h"
#include "FuzzConsoleStart.h"
#include "Graphics/Landscape/TerrainFile.h"

namespace
{
using FuzzConsole::Require;
constexpr std::size_t kFixedBytes = 131072 + 65536;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x100000)
        return 0;
    std::vector<std::uint8_t> bytes(1 + kFixedBytes + size - 1);
    bytes[0] = data[0];
    for (std::size_t i = 0; i < kFixedBytes; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    std::memcpy(bytes.data() + 1 + kFixedBytes, data + 1, size - 1);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    std::unique_ptr<CTerrainFile> file(CTerrainFile::read(stream));
    if (!file)
        return 0;
    const RHXu32 named = file->materialCount();
    for (RHXu32 slot = 0; slot < CTerrainFile::kMaterialSlots; ++slot)
    {
        const bool hasName = file->materialNames[slot] && file->materialNames[slot][0];
        Require(hasName == (slot < named));
        Require((file->alphaMaps[slot] != nullptr) == hasName);
    }
    for (RHXu32 k = 0; k < CTerrainFile::kLevelCount; ++k)
        Require(file->levels[k][0].minHeight <= file->levels[k][0].maxHeight);
    Require(std::strlen(file->getTextureScript()) < bytes.size());
    Require(std::strlen(file->getHeightfieldScript()) < bytes.size());
    return 0;
}
