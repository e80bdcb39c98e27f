// Feeds arbitrary bytes to the RIFF palette reader; a refused file leaves the palette as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/GrafX/GraphicPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CGraphicPalette palette;
    palette.m_kind = 7;
    std::memset(palette.getEntry(0), 0xAB, 1024);
    if (palette.readRIFF(stream))
    {
        if (palette.m_kind != 0 || palette.getEntry(255)[3] != 0)
            std::abort();
    }
    else if (palette.m_kind != 7 || palette.getEntry(0)[0] != 0xAB)
        std::abort();
    return 0;
}
