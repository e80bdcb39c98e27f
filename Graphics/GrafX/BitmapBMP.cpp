// Windows bitmap files: 8-bit palettised, 24-bit RGB and 32-bit RGBA read, 8- and 24-bit written.
#include <cstring>
#include <memory>
#include <vector>

#include "Graphics/GrafX/BitmapStreamIO.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
constexpr RHXu32 kFileHeaderBytes = 14;
constexpr RHXu32 kInfoHeaderBytes = 40;
constexpr RHXu32 kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
constexpr RHXu32 kColourTableBytes = 256 * 4;
constexpr RHXu32 kCompressionNone = 0;
constexpr RHXu32 kCompressionBitFields = 3; // 32-bit files name their (B, G, R, A) masks so
// Longer info headers (the later versions of the layout) are skipped; beyond this is no bitmap.
constexpr RHXu32 kMaxInfoHeaderBytes = 1024;

RHXu32 Get32(const RHXu8* p)
{
    return RHXu32(p[0]) | (RHXu32(p[1]) << 8) | (RHXu32(p[2]) << 16) | (RHXu32(p[3]) << 24);
}

RHXu16 Get16(const RHXu8* p)
{
    return RHXu16(p[0] | (p[1] << 8));
}

void Put32(RHXu8* p, RHXu32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = RHXu8(v >> (8 * i));
}

void Put16(RHXu8* p, RHXu32 v)
{
    p[0] = RHXu8(v);
    p[1] = RHXu8(v >> 8);
}

RHXu64 PaddedRow(RHXu64 bytes)
{
    return (bytes + 3) & ~RHXu64(3);
}

bool Skip(CStream& stream, RHXu32 count)
{
    RHXu8 scratch[256];
    while (count)
    {
        const RHXu32 part = std::min<RHXu32>(count, sizeof scratch);
        if (!stream.Read(part, scratch))
            return false;
        count -= part;
    }
    return true;
}
} // namespace

bool CGraphicImage::readBMP(CStream& stream)
{
    clear();
    RHXu8 header[kHeaderBytes];
    if (!stream.Read(kHeaderBytes, header))
    {
        BitmapIO::LogError("BMP: truncated header");
        return false;
    }
    const RHXu32 dataOffset = Get32(header + 10);
    const RHXu32 infoBytes = Get32(header + 14);
    const RHXi32 width = RHXi32(Get32(header + 18));
    const RHXi32 height = RHXi32(Get32(header + 22));
    const RHXu32 bits = Get16(header + 28);
    const RHXu32 compression = Get32(header + 30);
    const RHXu32 coloursUsed = Get32(header + 46);

    RHXu32 format;
    if (bits == 8 && compression == kCompressionNone)
        format = Palettised;
    else if (bits == 24 && compression == kCompressionNone)
        format = RGB;
    else if (bits == 32 && (compression == kCompressionNone || compression == kCompressionBitFields))
        format = RGBA;
    else
    {
        BitmapIO::LogError("BMP: unsupported layout (%u bits, compression %u)", bits, compression);
        return false;
    }
    // Bottom-up rows only: a negative height (top-down rows) or width is refused, as is any size
    // beyond what the readers accept.
    if (width <= 0 || height <= 0 || !BitmapIO::SizeAllowed(RHXu32(width), RHXu32(height)) ||
        (format == Palettised && coloursUsed > 256) || infoBytes > kMaxInfoHeaderBytes)
    {
        BitmapIO::LogError("BMP: bad header (%d x %d, %u colours)", width, height, coloursUsed);
        return false;
    }
    if (infoBytes > kInfoHeaderBytes && !Skip(stream, infoBytes - kInfoHeaderBytes))
        return false;

    std::unique_ptr<CGraphicPalette> palette;
    if (format == Palettised)
    {
        const RHXu32 count = coloursUsed ? coloursUsed : 256;
        RHXu8 quads[kColourTableBytes];
        if (!stream.Read(count * 4, quads))
        {
            BitmapIO::LogError("BMP: truncated colour table");
            return false;
        }
        palette = std::make_unique<CGraphicPalette>();
        for (RHXu32 i = 0; i < CGraphicPalette::kEntryCount; ++i)
        {
            RHXu8* entry = palette->getEntry(i);
            // Entries beyond the file's colour count are not in the file: black.
            const bool present = i < count;
            entry[0] = present ? quads[4 * i + 2] : 0;
            entry[1] = present ? quads[4 * i + 1] : 0;
            entry[2] = present ? quads[4 * i] : 0;
            entry[3] = 255;
        }
    }
    // Rows start at the data offset when it lies further on (longer headers, bit masks, gaps).
    const RHXu32 position = stream.GetPosition();
    if (dataOffset > position && !Skip(stream, dataOffset - position))
    {
        BitmapIO::LogError("BMP: data offset beyond the file");
        return false;
    }

    const RHXu32 bpp = GraphicFormatBytes(format);
    const RHXu64 rowBytes = RHXu64(width) * bpp;
    const RHXu64 padded = PaddedRow(rowBytes);
    if (padded * RHXu64(height) - (padded - rowBytes) > BitmapIO::Remaining(stream))
    {
        BitmapIO::LogError("BMP: pixel rows exceed the file");
        return false;
    }
    if (!allocate(RHXu32(width), RHXu32(height), false, format))
        return false;
    for (RHXi32 row = 0; row < height; ++row)
    {
        RHXu8* dest = getBits() + RHXu64(height - 1 - row) * rowBytes;
        RHXu8 pad[3];
        // The last row's padding may be missing from files that end right after their pixels.
        if (!stream.Read(RHXu32(rowBytes), dest) ||
            (row + 1 < height && !stream.Read(RHXu32(padded - rowBytes), pad)))
        {
            BitmapIO::LogError("BMP: truncated pixel rows");
            clear();
            return false;
        }
    }
    if (format != Palettised)
    {
        const RHXu64 pixels = RHXu64(width) * height;
        RHXu8* p = getBits();
        for (RHXu64 k = 0; k < pixels; ++k, p += bpp)
            std::swap(p[0], p[2]);
    }
    setPalette(palette.release());
    return true;
}

bool CGraphicImage::writeBMP(CStream& stream) const
{
    if (!m_bits || !(m_format == RGB || (m_format == Palettised && m_palette)))
        return false;
    const bool paletted = m_format == Palettised;
    const RHXu32 rowBytes = m_width * m_bytesPerPixel;
    const RHXu32 padded = RHXu32(PaddedRow(rowBytes));
    const RHXu32 imageBytes = padded * m_height;
    const RHXu32 dataOffset = kHeaderBytes + (paletted ? kColourTableBytes : 0);

    RHXu8 header[kHeaderBytes] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, dataOffset + imageBytes);
    Put32(header + 10, dataOffset);
    Put32(header + 14, kInfoHeaderBytes);
    Put32(header + 18, m_width);
    Put32(header + 22, m_height);
    Put16(header + 26, 1);
    Put16(header + 28, paletted ? 8 : 24);
    Put32(header + 34, imageBytes);
    bool ok = stream.Write(kHeaderBytes, header);
    if (paletted)
    {
        RHXu8 table[kColourTableBytes];
        for (RHXu32 i = 0; i < CGraphicPalette::kEntryCount; ++i)
        {
            const RHXu8* entry = m_palette->getEntry(i);
            table[4 * i] = entry[2];
            table[4 * i + 1] = entry[1];
            table[4 * i + 2] = entry[0];
            table[4 * i + 3] = 0;
        }
        ok = stream.Write(kColourTableBytes, table) && ok;
    }
    std::vector<RHXu8> rows(imageBytes, 0);
    for (RHXu32 y = 0; y < m_height; ++y)
    {
        const RHXu8* src = m_bits + RHXu64(m_height - 1 - y) * rowBytes;
        RHXu8* dst = rows.data() + RHXu64(y) * padded;
        if (paletted)
            std::memcpy(dst, src, rowBytes);
        else
            for (RHXu32 x = 0; x < m_width; ++x)
            {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
    }
    return stream.Write(imageBytes, rows.data()) && ok;
}
