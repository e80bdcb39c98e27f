// The system's own bitmap files: ".dbm" (every level of an image of any format) and ".bm8"
// (a palettised image with its colour table).
#include <algorithm>
#include <memory>

#include "Common/Memory.h"
#include "Graphics/GrafX/BitmapStreamIO.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
constexpr RHXu32 kDbmVersion = 3;
constexpr RHXu32 kLastFormat = Luminance;
// The fields that follow the pixels of a ".dbm": width, height, level count, ten offsets.
constexpr RHXu32 kDbmTrailerBytes = 4 * (3 + CGraphicImage::kMaxMipLevels);
// Stream form of a palette: u32 1, u32 kind, 1024 bytes.
constexpr RHXu32 kPaletteBytes = 8 + CGraphicPalette::kEntryCount * CGraphicPalette::kEntryBytes;

// The stored offsets must describe the packed levels of a width x height image that fit in the
// stored byte count; everything the image does later relies on it.
bool LevelsValid(RHXu32 width, RHXu32 height, RHXu32 levels, RHXu32 bpp, const RHXu32* offsets, RHXu32 byteCount)
{
    if (levels < 1 || levels > CGraphicImage::kMaxMipLevels || !BitmapIO::SizeAllowed(width, height))
        return false;
    RHXu64 expected = 0;
    for (RHXu32 i = 0; i < levels; ++i)
    {
        if (offsets[i] != expected)
            return false;
        expected += RHXu64(std::max<RHXu32>(1, width >> i)) * std::max<RHXu32>(1, height >> i) * bpp;
    }
    return expected <= byteCount;
}

struct MemDeleter
{
    void operator()(RHXu8* p) const { MemFree(p); }
};
using Buffer = std::unique_ptr<RHXu8, MemDeleter>;

Buffer ReadBuffer(CStream& stream, RHXu32 byteCount)
{
    Buffer bits(static_cast<RHXu8*>(MEM_ALLOC(byteCount ? byteCount : 1)));
    if (bits && !stream.Read(byteCount, bits.get()))
        bits.reset();
    return bits;
}
} // namespace

bool CGraphicImage::readDBM(CStream& stream)
{
    clear();
    RHXu32 version = 0, format = 0, byteCount = 0;
    stream.ReadUInt32(version);
    stream.ReadUInt32(format);
    if (!stream.ReadUInt32(byteCount) || format > kLastFormat)
    {
        BitmapIO::LogError("DBM: bad header (format %u)", format);
        return false;
    }
    const RHXu32 tail = kDbmTrailerBytes + (format == Palettised ? kPaletteBytes : 0);
    if (RHXu64(byteCount) + tail > BitmapIO::Remaining(stream))
    {
        BitmapIO::LogError("DBM: byte count %u exceeds the file", byteCount);
        return false;
    }
    Buffer bits = ReadBuffer(stream, byteCount);
    RHXu32 width = 0, height = 0, levels = 0, offsets[kMaxMipLevels];
    stream.ReadUInt32(width);
    stream.ReadUInt32(height);
    stream.ReadUInt32(levels);
    for (RHXu32& offset : offsets)
        stream.ReadUInt32(offset);
    const RHXu32 bpp = GraphicFormatBytes(format);
    if (!bits || stream.GetStatus() != CStream::StreamOk || !LevelsValid(width, height, levels, bpp, offsets, byteCount))
    {
        BitmapIO::LogError("DBM: damaged levels (%ux%u, %u levels, %u bytes)", width, height, levels, byteCount);
        return false;
    }
    std::unique_ptr<CGraphicPalette> palette;
    if (format == Palettised)
    {
        palette = std::make_unique<CGraphicPalette>();
        if (!palette->read(stream))
        {
            BitmapIO::LogError("DBM: damaged palette");
            return false;
        }
    }
    m_bits = bits.release();
    m_format = format;
    m_width = width;
    m_height = height;
    m_mipLevels = levels;
    m_bytesPerPixel = bpp;
    m_byteSize = byteCount;
    std::copy(offsets, offsets + kMaxMipLevels, m_mipOffsets);
    setPalette(palette.release());
    return true;
}

bool CGraphicImage::writeDBM(CStream& stream) const
{
    if (!m_bits || (m_format == Palettised && !m_palette))
        return false;
    bool ok = stream.WriteUInt32(kDbmVersion);
    ok = stream.WriteUInt32(m_format) && ok;
    ok = stream.WriteUInt32(m_byteSize) && ok;
    ok = stream.Write(m_byteSize, m_bits) && ok;
    ok = stream.WriteUInt32(m_width) && ok;
    ok = stream.WriteUInt32(m_height) && ok;
    ok = stream.WriteUInt32(m_mipLevels) && ok;
    for (RHXu32 offset : m_mipOffsets)
        ok = stream.WriteUInt32(offset) && ok;
    if (m_format == Palettised)
        ok = m_palette->write(stream) && ok;
    return ok;
}

bool CGraphicImage::readBM8(CStream& stream)
{
    clear();
    RHXu32 byteCount = 0, width = 0, height = 0, bpp = 0, levels = 0;
    stream.ReadUInt32(byteCount);
    stream.ReadUInt32(width);
    stream.ReadUInt32(height);
    stream.ReadUInt32(bpp);
    if (!stream.ReadUInt32(levels) || levels < 1 || levels > kMaxMipLevels || bpp < 1 || bpp > 4)
    {
        BitmapIO::LogError("BM8: bad header (%u levels, %u bytes per pixel)", levels, bpp);
        return false;
    }
    RHXu32 offsets[kMaxMipLevels];
    std::fill(std::begin(offsets), std::end(offsets), kNoOffset);
    for (RHXu32 i = 0; i < levels; ++i)
        stream.ReadUInt32(offsets[i]);
    auto palette = std::make_unique<CGraphicPalette>();
    const bool paletteOk = palette->read(stream);
    if (!paletteOk || !LevelsValid(width, height, levels, bpp, offsets, byteCount) ||
        byteCount > BitmapIO::Remaining(stream))
    {
        BitmapIO::LogError("BM8: damaged header (%ux%u, %u levels, %u bytes)", width, height, levels, byteCount);
        return false;
    }
    Buffer bits = ReadBuffer(stream, byteCount);
    if (!bits)
    {
        BitmapIO::LogError("BM8: truncated pixels");
        return false;
    }
    m_bits = bits.release();
    m_format = Palettised;
    m_width = width;
    m_height = height;
    m_mipLevels = levels;
    m_bytesPerPixel = bpp;
    m_byteSize = byteCount;
    std::copy(offsets, offsets + kMaxMipLevels, m_mipOffsets);
    setPalette(palette.release());
    return true;
}

bool CGraphicImage::writeBM8(CStream& stream) const
{
    if (!m_bits || m_format != Palettised || !m_palette)
        return false;
    bool ok = stream.WriteUInt32(m_byteSize);
    ok = stream.WriteUInt32(m_width) && ok;
    ok = stream.WriteUInt32(m_height) && ok;
    ok = stream.WriteUInt32(m_bytesPerPixel) && ok;
    ok = stream.WriteUInt32(m_mipLevels) && ok;
    for (RHXu32 i = 0; i < m_mipLevels; ++i)
        ok = stream.WriteUInt32(m_mipOffsets[i]) && ok;
    ok = m_palette->write(stream) && ok;
    return stream.Write(m_byteSize, m_bits) && ok;
}
