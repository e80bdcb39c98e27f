// In-memory bitmap: one pixel format, level 0 and an optional chain of mip levels in one buffer.
#pragma once

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Graphics/GrafX/GraphicPalette.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "Platform/ResourceManager.h"

// Pixel formats, stored on disk as a u32.
enum GraphicFormat : RHXu32
{
    Palettised = 0, // 1 byte: index into the palette
    Intensity = 1,  // 1 byte: grey used for colour and alpha
    RGB = 2,        // bytes R, G, B
    RGBA = 3,       // bytes R, G, B, A
    Alpha = 4,      // 1 byte (grey PNG and JPEG images load as this)
    RGB16 = 5,      // handled exactly like RGB5551
    RGB5551 = 6,    // little-endian word: red 11-15, green 6-10, blue 1-5, alpha bit 0
    Luminance = 7,  // 1 byte grey
};

// Bytes per pixel of a format; 1 for values outside the table.
RHXu32 GraphicFormatBytes(RHXu32 format);

// A resource object: the resource manager builds bitmaps by file extension (see BitmapLoaders.h).
class CGraphicImage : public CVFileBase
{
  public:
    // The offset table holds 10 levels: a full chain for sides up to 512. Larger images stop their
    // chain at 10 levels (the last one then is bigger than 1x1).
    static constexpr RHXu32 kMaxMipLevels = 10;
    static constexpr RHXu32 kNoOffset = 0xFFFFFFFFu;

    CGraphicImage();
    // Copies format, sizes, offsets and pixels; the copy has no palette.
    CGraphicImage(const CGraphicImage& other);
    CGraphicImage(RHXu32 width, RHXu32 height, bool withMips, RHXu32 format);
    ~CGraphicImage() override;
    CGraphicImage& operator=(const CGraphicImage&) = delete;

    // Frees the buffer and the palette; sizes and level count become 0.
    void clear();
    // Sets the format and size and allocates the levels (every byte 0xFF), keeping the start of
    // the previous buffer and the palette. False, with the image cleared, when the buffer would not
    // fit in 32 bits or cannot be allocated.
    bool allocate(RHXu32 width, RHXu32 height, bool withMips, RHXu32 format);

    RHXu32 getWidth(RHXu32 level = 0) const;
    RHXu32 getHeight(RHXu32 level = 0) const;
    RHXu8* getBits(RHXu32 level = 0) { return m_bits + m_mipOffsets[level]; }
    const RHXu8* getBits(RHXu32 level = 0) const { return m_bits + m_mipOffsets[level]; }
    // Address of pixel (x, y) of a level; no bounds check.
    RHXu8* getAddress(RHXu32 x, RHXu32 y, RHXu32 level = 0);

    RHXu32 getFormat() const { return m_format; }
    RHXu32 getNumMipLevels() const { return m_mipLevels; }
    RHXu32 getBytesPerPixel() const { return m_bytesPerPixel; }
    RHXu32 getByteSize() const { return m_byteSize; }
    RHXu32 getMipOffset(RHXu32 level) const { return m_mipOffsets[level]; }
    CGraphicPalette* getPalette() const { return m_palette; }
    // Takes ownership of palette (may be null) and deletes the previous one.
    void setPalette(CGraphicPalette* palette);

    // Reads or writes a pixel of level 0; false out of range, for a palettised image without
    // palette, and for formats this cannot decode. A palettised pixel is never written.
    bool getColor(RHXu32 x, RHXu32 y, CColorI& color) const;
    bool setColor(RHXu32 x, RHXu32 y, const CColorI& color);

    // Fills levels 1.. from the level above with the format's filter (allocating the chain when
    // the image has one level). With clearBorder every lower level gets a frame of zero bytes.
    void buildMipLevels(bool clearBorder = false);
    // For RGB images: a chain whose levels fade toward mid-grey, the last level being grey.
    void buildFadedMipLevels();
    // In place RGB to RGB5551; true when already in the format or for other targets of an RGB image.
    bool convertFormat(RHXu32 format);
    // Copies a rectangle of level 0 of source (same format) to (destX, destY); copies nothing when
    // the formats differ or the rectangle does not fit both images.
    void copyRect(const CGraphicImage& source, const CRectI& rect, const CPoint2I& dest);
    // A new image (same format, with chain) whose level 0 is this image's level 1; null when this
    // image has fewer than two levels. The caller owns it.
    CGraphicImage* extractLowerLevels() const;

    // File formats. Readers replace the image's contents and return false on damaged input,
    // leaving the image cleared.
    bool readDBM(CStream& stream);
    bool writeDBM(CStream& stream) const;
    bool readBM8(CStream& stream);
    bool writeBM8(CStream& stream) const;
    bool readBMP(CStream& stream);
    bool writeBMP(CStream& stream) const;
    bool readPNG(CStream& stream);
    // With search, tries every compression level, strategy and filter set and keeps the smallest.
    bool writePNG(CStream& stream, bool search = false) const;
    bool readJPEG(CStream& stream);
    bool writeJPEG(CStream& stream) const;
    bool readGIF(CStream& stream);

  private:
    void setOffsetsFrom(RHXu32 levelCount);

    RHXu8* m_bits = nullptr;
    RHXu32 m_format = RGB;
    RHXu32 m_width = 0;
    RHXu32 m_height = 0;
    RHXu32 m_mipLevels = 0;
    RHXu32 m_bytesPerPixel = 0;
    RHXu32 m_byteSize = 0;
    RHXu32 m_mipOffsets[kMaxMipLevels];
    CGraphicPalette* m_palette = nullptr;
};
