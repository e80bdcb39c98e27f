// In-memory bitmap: allocation, mip chains and their filters, conversions and rectangle copies.
#include "Graphics/GrafX/GraphicImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Common/Memory.h"

RHXu32 GraphicFormatBytes(RHXu32 format)
{
    switch (format)
    {
    case RGB:
        return 3;
    case RGBA:
        return 4;
    case RGB16:
    case RGB5551:
        return 2;
    default:
        return 1;
    }
}

CGraphicImage::CGraphicImage()
{
    std::fill(std::begin(m_mipOffsets), std::end(m_mipOffsets), kNoOffset);
}

CGraphicImage::CGraphicImage(const CGraphicImage& other)
    : m_format(other.m_format), m_width(other.m_width), m_height(other.m_height), m_mipLevels(other.m_mipLevels),
      m_bytesPerPixel(other.m_bytesPerPixel), m_byteSize(other.m_byteSize)
{
    std::copy(std::begin(other.m_mipOffsets), std::end(other.m_mipOffsets), std::begin(m_mipOffsets));
    if (other.m_bits && m_byteSize)
    {
        m_bits = static_cast<RHXu8*>(MEM_ALLOC(m_byteSize));
        if (m_bits)
            std::memcpy(m_bits, other.m_bits, m_byteSize);
        else
            clear();
    }
}

CGraphicImage::CGraphicImage(RHXu32 width, RHXu32 height, bool withMips, RHXu32 format) : CGraphicImage()
{
    allocate(width, height, withMips, format);
}

CGraphicImage::~CGraphicImage()
{
    MemFree(m_bits);
    delete m_palette;
}

void CGraphicImage::clear()
{
    MemFree(m_bits);
    m_bits = nullptr;
    delete m_palette;
    m_palette = nullptr;
    m_width = m_height = m_mipLevels = m_byteSize = 0;
}

bool CGraphicImage::allocate(RHXu32 width, RHXu32 height, bool withMips, RHXu32 format)
{
    const RHXu32 bpp = GraphicFormatBytes(format);
    RHXu32 offsets[kMaxMipLevels];
    RHXu32 count = 1;
    offsets[0] = 0;
    RHXu64 size = RHXu64(width) * height * bpp;
    if (withMips)
    {
        RHXu64 w = width, h = height;
        while (count < kMaxMipLevels)
        {
            offsets[count] = RHXu32(std::min<RHXu64>(offsets[count - 1] + w * h * bpp, kNoOffset));
            ++count;
            const RHXu64 nw = std::max<RHXu64>(1, w >> 1), nh = std::max<RHXu64>(1, h >> 1);
            size += nw * nh * bpp;
            if (w < 4 && h < 4)
                break;
            w = nw;
            h = nh;
        }
    }
    // Sizes and offsets are u32 in memory and on disk; an image beyond that cannot be described.
    RHXu8* bits = size <= 0xFFFFFFFFu ? static_cast<RHXu8*>(MEM_ALLOC(size ? size : 1)) : nullptr;
    if (!bits)
    {
        clear();
        return false;
    }
    std::memset(bits, 0xFF, size);
    if (m_bits)
    {
        std::memcpy(bits, m_bits, std::min<RHXu64>(size, m_byteSize));
        MemFree(m_bits);
    }
    m_bits = bits;
    m_format = format;
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bpp;
    m_mipLevels = count;
    m_byteSize = RHXu32(size);
    std::copy(offsets, offsets + count, m_mipOffsets);
    return true;
}

RHXu32 CGraphicImage::getWidth(RHXu32 level) const
{
    return level < 32 ? std::max<RHXu32>(1, m_width >> level) : 1;
}

RHXu32 CGraphicImage::getHeight(RHXu32 level) const
{
    return level < 32 ? std::max<RHXu32>(1, m_height >> level) : 1;
}

RHXu8* CGraphicImage::getAddress(RHXu32 x, RHXu32 y, RHXu32 level)
{
    return m_bits + m_mipOffsets[level] + (RHXu64(x) + RHXu64(y) * getWidth(level)) * m_bytesPerPixel;
}

void CGraphicImage::setPalette(CGraphicPalette* palette)
{
    if (palette != m_palette)
        delete m_palette;
    m_palette = palette;
}

void CGraphicImage::setOffsetsFrom(RHXu32 levelCount)
{
    m_mipOffsets[0] = 0;
    for (RHXu32 i = 1; i < levelCount; ++i)
        m_mipOffsets[i] = m_mipOffsets[i - 1] + getWidth(i - 1) * getHeight(i - 1) * m_bytesPerPixel;
}

namespace
{
// Source coordinates of a 2x2 block: a level one pixel wide (or high) uses its column (row) twice.
struct BlockIndex
{
    RHXu32 x0, x1, y0, y1;
};

BlockIndex Block(RHXu32 x, RHXu32 y, RHXu32 srcW, RHXu32 srcH)
{
    BlockIndex b;
    b.x0 = srcW == 1 ? 0 : 2 * x;
    b.x1 = srcW == 1 ? 0 : 2 * x + 1;
    b.y0 = srcH == 1 ? 0 : 2 * y;
    b.y1 = srcH == 1 ? 0 : 2 * y + 1;
    return b;
}

// Box filter of byte channels with rounding: (a + b + c + d + 2) >> 2. The channel count is a
// template argument so that the compiler can unroll and vectorise the inner loop.
template <RHXu32 Channels> void BoxFilterBytes(const RHXu8* src, RHXu32 srcW, RHXu32 srcH, RHXu8* dst)
{
    const RHXu32 dstW = std::max<RHXu32>(1, srcW >> 1), dstH = std::max<RHXu32>(1, srcH >> 1);
    const RHXu64 stride = RHXu64(srcW) * Channels;
    for (RHXu32 y = 0; y < dstH; ++y)
    {
        const RHXu32 y0 = srcH == 1 ? 0 : 2 * y, y1 = srcH == 1 ? 0 : 2 * y + 1;
        const RHXu8* row0 = src + y0 * stride;
        const RHXu8* row1 = src + y1 * stride;
        RHXu8* out = dst + RHXu64(y) * dstW * Channels;
        if (srcW == 1)
        {
            for (RHXu32 c = 0; c < Channels; ++c)
                out[c] = RHXu8((2 * row0[c] + 2 * row1[c] + 2) >> 2);
            continue;
        }
        for (RHXu32 x = 0; x < dstW; ++x)
        {
            const RHXu8* a = row0 + RHXu64(2 * x) * Channels;
            const RHXu8* b = row1 + RHXu64(2 * x) * Channels;
            for (RHXu32 c = 0; c < Channels; ++c)
                out[c] = RHXu8((a[c] + a[c + Channels] + b[c] + b[c + Channels] + 2) >> 2);
            out += Channels;
        }
    }
}

RHXu16 LoadWord(const RHXu8* p)
{
    return RHXu16(p[0] | (p[1] << 8));
}

void StoreWord(RHXu8* p, RHXu32 v)
{
    p[0] = RHXu8(v);
    p[1] = RHXu8(v >> 8);
}

// Box filter of 5-bit channels without rounding; the result's alpha bit is 0.
void BoxFilter5551(const RHXu8* src, RHXu32 srcW, RHXu32 srcH, RHXu8* dst)
{
    const RHXu32 dstW = std::max<RHXu32>(1, srcW >> 1), dstH = std::max<RHXu32>(1, srcH >> 1);
    for (RHXu32 y = 0; y < dstH; ++y)
        for (RHXu32 x = 0; x < dstW; ++x)
        {
            const BlockIndex b = Block(x, y, srcW, srcH);
            const RHXu32 p[4] = {LoadWord(src + (RHXu64(b.y0) * srcW + b.x0) * 2),
                                 LoadWord(src + (RHXu64(b.y0) * srcW + b.x1) * 2),
                                 LoadWord(src + (RHXu64(b.y1) * srcW + b.x0) * 2),
                                 LoadWord(src + (RHXu64(b.y1) * srcW + b.x1) * 2)};
            RHXu32 r = 0, g = 0, bl = 0;
            for (RHXu32 v : p)
            {
                r += (v >> 11) & 31;
                g += (v >> 6) & 31;
                bl += (v >> 1) & 31;
            }
            StoreWord(dst + (RHXu64(y) * dstW + x) * 2, ((r >> 2) << 11) | ((g >> 2) << 6) | ((bl >> 2) << 1));
        }
}

RHXu32 RGBTo5551(const RHXu8* p)
{
    return (RHXu32(p[0] >> 3) << 11) | (RHXu32(p[1] >> 3) << 6) | (RHXu32(p[2] >> 3) << 1) | 1;
}
} // namespace

void CGraphicImage::buildMipLevels(bool clearBorder)
{
    if (!m_bits)
        return;
    if (m_mipLevels == 1 && !allocate(m_width, m_height, true, m_format))
        return;
    for (RHXu32 i = 1; i < m_mipLevels; ++i)
    {
        const RHXu8* src = getBits(i - 1);
        RHXu8* dst = getBits(i);
        const RHXu32 srcW = getWidth(i - 1), srcH = getHeight(i - 1);
        switch (m_format)
        {
        case RGB:
            BoxFilterBytes<3>(src, srcW, srcH, dst);
            break;
        case RGBA:
            BoxFilterBytes<4>(src, srcW, srcH, dst);
            break;
        case RGB5551:
            BoxFilter5551(src, srcW, srcH, dst);
            break;
        case Palettised:
            std::memset(dst, 0, RHXu64(getWidth(i)) * getHeight(i));
            break;
        default:
            // No filter for the one-byte and 16-bit formats: their levels keep what they hold.
            break;
        }
    }
    if (!clearBorder)
        return;
    for (RHXu32 i = 1; i < m_mipLevels; ++i)
    {
        const RHXu32 w = getWidth(i), h = getHeight(i), bpp = m_bytesPerPixel;
        RHXu8* bits = getBits(i);
        const RHXu64 stride = RHXu64(w) * bpp;
        if (w < 3 || h < 3)
        {
            std::memset(bits, 0, stride * h);
            continue;
        }
        std::memset(bits, 0, stride);
        std::memset(bits + stride * (h - 1), 0, stride);
        for (RHXu32 y = 1; y + 1 < h; ++y)
        {
            std::memset(bits + stride * y, 0, bpp);
            std::memset(bits + stride * y + stride - bpp, 0, bpp);
        }
    }
}

void CGraphicImage::buildFadedMipLevels()
{
    // The fade works on three-byte pixels; other formats would be read past their levels.
    if (!m_bits || m_format != RGB)
        return;
    if (m_mipLevels == 1 && !allocate(m_width, m_height, true, m_format))
        return;
    for (RHXu32 i = 1; i < m_mipLevels; ++i)
        BoxFilterBytes<3>(getBits(i - 1), getWidth(i - 1), getHeight(i - 1), getBits(i));
    for (RHXu32 i = 1; i + 1 < m_mipLevels; ++i)
    {
        const RHXu32 bias = ((1u << i) - 1) * 128;
        RHXu8* bits = getBits(i);
        const RHXu64 n = RHXu64(getWidth(i)) * getHeight(i) * 3;
        for (RHXu64 k = 0; k < n; ++k)
            bits[k] = RHXu8((bits[k] + bias) >> i);
    }
    const RHXu32 last = m_mipLevels - 1;
    std::memset(getBits(last), 128, RHXu64(getWidth(last)) * getHeight(last) * 3);
}

bool CGraphicImage::convertFormat(RHXu32 format)
{
    if (format == m_format)
        return true;
    if (m_format != RGB)
        return false;
    if (format != RGB5551 || !m_bits)
        return true;
    RHXu64 pixels = 0;
    for (RHXu32 i = 0; i < m_mipLevels; ++i)
        pixels += RHXu64(getWidth(i)) * getHeight(i);
    // Two-byte results are written over the three-byte sources from the start: the write never
    // overtakes the read.
    for (RHXu64 k = 0; k < pixels; ++k)
        StoreWord(m_bits + 2 * k, RGBTo5551(m_bits + 3 * k));
    m_format = RGB5551;
    m_bytesPerPixel = 2;
    setOffsetsFrom(m_mipLevels);
    return true;
}

void CGraphicImage::copyRect(const CGraphicImage& source, const CRectI& rect, const CPoint2I& dest)
{
    const RHXi32 x = rect.point.x, y = rect.point.y, width = rect.extent.x, height = rect.extent.y;
    const RHXi32 destX = dest.x, destY = dest.y;
    if (source.m_format != m_format || !source.m_bits || !m_bits || width <= 0 || height <= 0)
        return;
    auto fits = [&](RHXi32 px, RHXi32 py, const CGraphicImage& image) {
        return px >= 0 && py >= 0 && RHXi64(px) + width <= RHXi64(image.m_width) &&
               RHXi64(py) + height <= RHXi64(image.m_height);
    };
    if (!fits(x, y, source) || !fits(destX, destY, *this))
        return;
    const RHXu64 rowBytes = RHXu64(width) * m_bytesPerPixel;
    for (RHXi32 row = 0; row < height; ++row)
    {
        const RHXu8* from = source.m_bits + (RHXu64(y + row) * source.m_width + RHXu32(x)) * m_bytesPerPixel;
        RHXu8* to = m_bits + (RHXu64(destY + row) * m_width + RHXu32(destX)) * m_bytesPerPixel;
        std::memmove(to, from, rowBytes);
    }
}

bool CGraphicImage::getColor(RHXu32 x, RHXu32 y, CColorI& color) const
{
    if (!m_bits || x >= m_width || y >= m_height)
        return false;
    const RHXu8* p = m_bits + (RHXu64(y) * m_width + x) * m_bytesPerPixel;
    switch (m_format)
    {
    case Palettised:
    {
        if (!m_palette)
            return false;
        const RHXu8* entry = m_palette->getEntry(p[0]);
        color.Set(entry[0], entry[1], entry[2], entry[3]);
        return true;
    }
    case Intensity:
    case Alpha:
    case Luminance:
        color.Set(p[0], p[0], p[0], p[0]);
        return true;
    case RGB:
        color.Set(p[0], p[1], p[2], 255);
        return true;
    case RGBA:
        color.Set(p[0], p[1], p[2], p[3]);
        return true;
    case RGB5551:
    {
        // The raw 5-bit channels (0..31), not scaled to bytes.
        const RHXu32 word = LoadWord(p);
        color.Set(RHXu8((word >> 11) & 31), RHXu8((word >> 6) & 31), RHXu8((word >> 1) & 31), (word & 1) ? 255 : 0);
        return true;
    }
    default:
        return false;
    }
}

bool CGraphicImage::setColor(RHXu32 x, RHXu32 y, const CColorI& color)
{
    if (!m_bits || x >= m_width || y >= m_height)
        return false;
    RHXu8* p = m_bits + (RHXu64(y) * m_width + x) * m_bytesPerPixel;
    switch (m_format)
    {
    case Palettised:
        // A colour has no index: the pixel is not written.
        return false;
    case Intensity:
    case Alpha:
    case Luminance:
        p[0] = color.a;
        return true;
    case RGB:
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        return true;
    case RGBA:
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        p[3] = color.a;
        return true;
    case RGB5551:
        // The channels are stored unscaled, as getColor gives them back.
        StoreWord(p, (RHXu32(color.r & 31) << 11) | (RHXu32(color.g & 31) << 6) | (RHXu32(color.b & 31) << 1) |
                         (color.a != 0 ? 1 : 0));
        return true;
    default:
        return false;
    }
}

CGraphicImage* CGraphicImage::extractLowerLevels() const
{
    if (!m_bits || m_mipLevels < 2)
        return nullptr;
    auto* image = new CGraphicImage();
    if (!image->allocate(getWidth(1), getHeight(1), true, m_format))
    {
        delete image;
        return nullptr;
    }
    const RHXu32 available = m_byteSize - m_mipOffsets[1];
    std::memcpy(image->m_bits, m_bits + m_mipOffsets[1], std::min(available, image->m_byteSize));
    return image;
}
