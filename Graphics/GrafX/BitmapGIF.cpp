// GIF files through giflib: the first image of the file, placed on its logical screen.
#include <gif_lib.h>

#include <vector>

#include "Graphics/GrafX/BitmapStreamIO.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
int GifRead(GifFileType* gif, GifByteType* buffer, int length)
{
    if (length <= 0)
        return 0;
    return int(BitmapIO::BridgeRead(*static_cast<CStream*>(gif->UserData), buffer, std::size_t(length)));
}

// Closes the decoder on every path out of the reader.
struct GifCloser
{
    GifFileType* gif;
    ~GifCloser()
    {
        int error = 0;
        if (gif)
            DGifCloseFile(gif, &error);
    }
};

// Rows of an interlaced frame arrive in four passes; this is the frame row of the n-th row read.
std::vector<RHXu32> InterlacedRowOrder(RHXu32 height)
{
    static const RHXu32 kStart[4] = {0, 4, 2, 1};
    static const RHXu32 kStep[4] = {8, 8, 4, 2};
    std::vector<RHXu32> order;
    order.reserve(height);
    for (int pass = 0; pass < 4; ++pass)
        for (RHXu32 row = kStart[pass]; row < height; row += kStep[pass])
            order.push_back(row);
    return order;
}
} // namespace

bool CGraphicImage::readGIF(CStream& stream)
{
    clear();
    int error = 0;
    GifCloser closer{DGifOpen(&stream, GifRead, &error)};
    GifFileType* gif = closer.gif;
    if (!gif)
    {
        BitmapIO::LogError("GIF: not a GIF file (%s)", GifErrorString(error));
        return false;
    }
    for (;;)
    {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
        {
            BitmapIO::LogError("GIF: %s", GifErrorString(gif->Error));
            return false;
        }
        if (type == EXTENSION_RECORD_TYPE)
        {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
        {
            BitmapIO::LogError("GIF: no image");
            return false;
        }
        break;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
    {
        BitmapIO::LogError("GIF: %s", GifErrorString(gif->Error));
        return false;
    }
    const RHXi64 screenW = gif->SWidth, screenH = gif->SHeight;
    const GifImageDesc& frame = gif->Image;
    const RHXi64 frameW = frame.Width ? frame.Width : screenW;
    const RHXi64 frameH = frame.Height ? frame.Height : screenH;
    // The frame must lie on the screen, and the screen be a size the readers accept.
    if (!BitmapIO::SizeAllowed(RHXu64(std::max<RHXi64>(screenW, 0)), RHXu64(std::max<RHXi64>(screenH, 0))) ||
        frame.Left < 0 || frame.Top < 0 || frameW <= 0 || frameH <= 0 || frame.Left + frameW > screenW ||
        frame.Top + frameH > screenH)
    {
        BitmapIO::LogError("GIF: frame %lldx%lld at %d,%d outside the %lldx%lld screen", (long long)frameW,
                           (long long)frameH, frame.Left, frame.Top, (long long)screenW, (long long)screenH);
        return false;
    }
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0)
    {
        BitmapIO::LogError("GIF: no colour map");
        return false;
    }
    std::vector<GifPixelType> indices(std::size_t(frameW * frameH));
    for (RHXi64 row = 0; row < frameH; ++row)
        if (DGifGetLine(gif, indices.data() + row * frameW, int(frameW)) == GIF_ERROR)
        {
            BitmapIO::LogError("GIF: %s", GifErrorString(gif->Error));
            return false;
        }
    for (GifPixelType index : indices)
        if (index >= map->ColorCount)
        {
            BitmapIO::LogError("GIF: colour index %u beyond the %d colours of the map", unsigned(index),
                               map->ColorCount);
            return false;
        }
    const RHXu32 background = RHXu32(gif->SBackGroundColor);
    const RHXu32 format = background != 0 ? RGBA : RGB;
    if (!allocate(RHXu32(screenW), RHXu32(screenH), false, format))
        return false;
    const std::vector<RHXu32> order =
        frame.Interlace ? InterlacedRowOrder(RHXu32(frameH)) : std::vector<RHXu32>();
    for (RHXi64 row = 0; row < frameH; ++row)
    {
        const RHXu32 target = frame.Interlace ? order[std::size_t(row)] : RHXu32(row);
        const GifPixelType* src = indices.data() + row * frameW;
        for (RHXi64 x = 0; x < frameW; ++x)
        {
            RHXu8* pixel = getAddress(RHXu32(frame.Left + x), RHXu32(frame.Top + target));
            const GifColorType& colour = map->Colors[src[x]];
            if (format == RGBA && src[x] == background)
            {
                // The background index is the transparent colour key: black, alpha 0.
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
                continue;
            }
            pixel[0] = colour.Red;
            pixel[1] = colour.Green;
            pixel[2] = colour.Blue;
            if (format == RGBA)
                pixel[3] = 255;
        }
    }
    return true;
}
