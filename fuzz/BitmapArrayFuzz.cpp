// Cuts an image made of arbitrary bytes into profile pieces: every piece must lie inside the image,
// hold no separator pixel in its first row and column, and a second cut must give the same pieces.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Graphics/GrafX/GraphicImage.h"
#include "UI/Core/UIStyle.h"

namespace
{
// Profile bitmaps are small; larger sides only make each run slower.
constexpr std::size_t kMaxSide = 96;
const RHXu32 kFormats[] = {RGBA, RGB, Intensity, Luminance, Alpha, RGB5551, Palettised};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const RHXu32 width = data[0] % (kMaxSide + 1);
    const RHXu32 height = data[1] % (kMaxSide + 1);
    const RHXu32 format = kFormats[data[2] % (sizeof kFormats / sizeof kFormats[0])];
    CGraphicImage image;
    if (width && height && !image.allocate(width, height, false, format))
        return 0;
    // The pixels repeat the rest of the input (a few bytes give large areas of one colour).
    const std::uint8_t* pixels = data + 3;
    const std::size_t count = size - 3;
    if (width && height && count)
        for (RHXu32 i = 0; i < image.getByteSize(); ++i)
            image.getBits()[i] = pixels[i % count];

    CDynamicArray<CRectI> rects;
    const RHXu32 pieces = CutBitmapArray(image, rects);
    if (pieces != rects.Count())
        std::abort();
    CColorI separator{};
    if (pieces && !image.getColor(0, 0, separator))
        std::abort();
    for (const CRectI& r : rects)
    {
        if (r.point.x < 0 || r.point.y < 0 || r.extent.x <= 0 || r.extent.y <= 0 ||
            RHXu32(r.point.x + r.extent.x) > width || RHXu32(r.point.y + r.extent.y) > height)
            std::abort();
        for (RHXi32 x = r.point.x; x < r.point.x + r.extent.x; ++x)
        {
            CColorI c;
            if (!image.getColor(RHXu32(x), RHXu32(r.point.y), c) || std::memcmp(&c, &separator, sizeof c) == 0)
                std::abort();
        }
        for (RHXi32 y = r.point.y; y < r.point.y + r.extent.y; ++y)
        {
            CColorI c;
            if (!image.getColor(RHXu32(r.point.x), RHXu32(y), c) || std::memcmp(&c, &separator, sizeof c) == 0)
                std::abort();
        }
    }
    CDynamicArray<CRectI> again;
    if (CutBitmapArray(image, again) != pieces || (pieces && std::memcmp(again.Data(), rects.Data(), pieces * sizeof(CRectI))))
        std::abort();
    return 0;
}
