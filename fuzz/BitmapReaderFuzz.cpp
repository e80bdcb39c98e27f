// Feeds arbitrary bytes to one bitmap file reader; what it accepts must describe a consistent image.
// Built once per reader, with BITMAP_READER naming the CGraphicImage read method (readPNG, ...).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/GrafX/GraphicImage.h"

#ifndef BITMAP_READER
#error "BITMAP_READER names the reader under test"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CGraphicImage image;
    if (!image.BITMAP_READER(stream))
        return 0;
    // Every level lies inside the buffer.
    for (RHXu32 i = 0; i < image.getNumMipLevels(); ++i)
        if (RHXu64(image.getMipOffset(i)) + RHXu64(image.getWidth(i)) * image.getHeight(i) * image.getBytesPerPixel() >
            image.getByteSize())
            std::abort();
    // Touch the buffer at every 256th byte and at its last, so that the sanitizer sees a buffer
    // smaller than its size (every byte of an image near the size limit takes seconds), and let
    // the filters run over what was read.
    volatile RHXu32 sum = 0;
    const RHXu32 byteSize = image.getByteSize();
    for (RHXu32 k = 0; k < byteSize; k += 256)
        sum = sum + image.getBits()[k];
    if (byteSize)
        sum = sum + image.getBits()[byteSize - 1];
    if (RHXu64(image.getWidth()) * image.getHeight() <= 256 * 256)
        image.buildMipLevels(true);
    return 0;
}
