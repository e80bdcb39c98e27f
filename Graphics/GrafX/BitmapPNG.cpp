// PNG files through libpng: reading with the expansions the image formats need, writing with an
// optional search over compression settings for the smallest file.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/GrafX/BitmapStreamIO.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ResourceManager.h"

namespace
{
constexpr RHXu32 kSignatureBytes = 8;
// The row table of the reader holds 2048 rows; taller images are refused.
constexpr RHXu32 kMaxReadRows = 2048;
// Only images below this height are written.
constexpr RHXu32 kMaxWriteRows = 4096;
constexpr RHXu32 kSearchScratchBytes = 4 * 1024 * 1024;
constexpr int kDefaultLevel = 6;

// Passed to libpng as its io and error pointer: the stream of this transfer and how to report.
struct PngContext
{
    CStream* stream;
    bool reading;
    bool quiet; // the compression search expects attempts that overflow its scratch stream
};

// The path of the resource being loaded, for the report; empty outside a resource load.
const char* LoadPath()
{
    const char* path = gResourceManager ? gResourceManager->CurrentLoadPath() : nullptr;
    return path ? path : "";
}

[[noreturn]] void PngError(png_structp png, png_const_charp message)
{
    const auto* context = static_cast<const PngContext*>(png_get_error_ptr(png));
    // A damaged file fails its load and is reported; it stays on disk and the client goes on.
    if (context && !context->quiet)
    {
        if (context->reading)
            BitmapIO::LogError("System failed to identify document %s\n %s, please restart the game to update the "
                               "current document.:",
                               LoadPath(), message);
        else
            BitmapIO::LogError("PNG write failed: %s", message);
    }
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
}

void PngRead(png_structp png, png_bytep data, png_size_t length)
{
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (BitmapIO::BridgeRead(*context->stream, data, length) != length)
        png_error(png, "unexpected end of data");
}

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (!BitmapIO::BridgeWrite(*context->stream, data, length))
        png_error(png, "stream write failed");
}

void PngFlush(png_structp)
{
}

struct PngHeader
{
    png_uint_32 width, height;
    RHXu32 format;
    png_size_t rowBytes;
};

// Reads the header and sets the transformations; false on a library error. Only C objects live in
// this frame, so the error jump leaves nothing undestroyed.
bool ReadPngHeader(png_structp png, png_infop info, PngHeader& out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_sig_bytes(png, kSignatureBytes);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    if (depth == 16)
        png_set_strip_16(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency)
        png_set_expand(png);
    switch (colourType)
    {
    case PNG_COLOR_TYPE_PALETTE:
        png_set_expand(png);
        out.format = transparency ? RGBA : RGB;
        break;
    case PNG_COLOR_TYPE_GRAY:
        png_set_expand(png);
        out.format = Alpha;
        // Grey with a transparency chunk expands to grey and alpha, which Alpha cannot hold: it
        // loads as RGBA.
        if (transparency)
        {
            png_set_gray_to_rgb(png);
            out.format = RGBA;
        }
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        out.format = RGBA;
        break;
    case PNG_COLOR_TYPE_RGB:
        png_set_expand(png);
        out.format = transparency ? RGBA : RGB;
        break;
    default: // PNG_COLOR_TYPE_RGB_ALPHA
        png_set_expand(png);
        out.format = RGBA;
        break;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = width;
    out.height = height;
    out.rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_infop info, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

struct PngAttempt
{
    int level;
    int strategy;
    int filters;
};

bool WritePngOnce(const CGraphicImage& image, CStream& stream, const PngAttempt& attempt, bool quiet,
                  png_bytep* rows)
{
    PngContext context{&stream, false, quiet};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &context, PngWrite, PngFlush);
    png_set_compression_strategy(png, attempt.strategy);
    png_set_compression_window_bits(png, 15);
    png_set_compression_level(png, attempt.level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, attempt.filters);
    const int colourType = image.getFormat() == RGB    ? PNG_COLOR_TYPE_RGB
                           : image.getFormat() == RGBA ? PNG_COLOR_TYPE_RGB_ALPHA
                                                       : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, image.getWidth(), image.getHeight(), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool CGraphicImage::readPNG(CStream& stream)
{
    png_byte signature[kSignatureBytes];
    if (!stream.Read(kSignatureBytes, signature) || png_sig_cmp(signature, 0, kSignatureBytes) != 0)
    {
        BitmapIO::LogError("PNG: not a PNG file");
        return false;
    }
    PngContext context{&stream, true, false};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &context, PngRead);
    // Sizes beyond what the readers accept are refused by the library before it allocates.
    png_set_user_limits(png, BitmapIO::kMaxSide, BitmapIO::kMaxSide);
    clear();
    PngHeader header{};
    bool ok = ReadPngHeader(png, info, header);
    if (ok && header.height > kMaxReadRows)
    {
        BitmapIO::LogError("Error, cannot load pngs taller than 1024 pixels!");
        ok = false;
    }
    if (ok && (!BitmapIO::SizeAllowed(header.width, header.height) ||
               header.rowBytes != RHXu64(header.width) * GraphicFormatBytes(header.format)))
    {
        BitmapIO::LogError("PNG: unsupported size %ux%u", unsigned(header.width), unsigned(header.height));
        ok = false;
    }
    if (ok)
        ok = allocate(header.width, header.height, false, header.format);
    if (ok)
    {
        std::vector<png_bytep> rows(header.height);
        for (png_uint_32 i = 0; i < header.height; ++i)
            rows[i] = getBits() + RHXu64(i) * header.rowBytes;
        ok = ReadPngRows(png, info, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        clear();
    return ok;
}

bool CGraphicImage::writePNG(CStream& stream, bool search) const
{
    if (!m_bits || !(m_format == RGB || m_format == RGBA || m_format == Alpha) || m_height >= kMaxWriteRows)
        return false;
    std::vector<png_bytep> rows(m_height);
    for (RHXu32 i = 0; i < m_height; ++i)
        rows[i] = const_cast<png_bytep>(m_bits + RHXu64(i) * m_width * m_bytesPerPixel);
    PngAttempt best{kDefaultLevel, Z_DEFAULT_STRATEGY, PNG_ALL_FILTERS};
    if (search)
    {
        static const int kStrategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED};
        static const int kFilterSets[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                                          PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
        std::vector<RHXu8> scratch(kSearchScratchBytes);
        CMemoryStream memory(kSearchScratchBytes, scratch.data(), true, true);
        RHXu32 bestSize = 0;
        bool found = false;
        for (int level = 0; level <= 9; ++level)
            for (int strategy : kStrategies)
                for (int filters : kFilterSets)
                {
                    memory.SetPosition(0);
                    const PngAttempt attempt{level, strategy, filters};
                    // An attempt that overflows the scratch stream takes no part; the first of
                    // equal sizes wins.
                    if (!WritePngOnce(*this, memory, attempt, true, rows.data()))
                        continue;
                    const RHXu32 size = memory.GetPosition();
                    if (!found || size < bestSize)
                    {
                        best = attempt;
                        bestSize = size;
                        found = true;
                    }
                }
    }
    return WritePngOnce(*this, stream, best, false, rows.data());
}
