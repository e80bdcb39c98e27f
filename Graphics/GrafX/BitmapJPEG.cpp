// JPEG files through libjpeg: grey and RGB images, read and written through the stream.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "Graphics/GrafX/BitmapStreamIO.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
constexpr std::size_t kSourceBlockBytes = 4096;
constexpr std::size_t kDestinationBlockBytes = 4096;
constexpr int kQuality = 90;
// Only images no taller than this are written.
constexpr RHXu32 kMaxWriteRows = 4095;

// The library's errors jump back to the caller instead of ending the process.
struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    BitmapIO::LogError("JPEG: %s", message);
    std::longjmp(manager->jump, 1);
}

void JpegOutputMessage(j_common_ptr)
{
    // Warnings about damaged data are not errors; the decoder goes on with what it has.
}

JpegErrorManager* SetupErrors(JpegErrorManager& manager)
{
    jpeg_std_error(&manager.base);
    manager.base.error_exit = JpegErrorExit;
    manager.base.output_message = JpegOutputMessage;
    return &manager;
}

struct JpegSource
{
    jpeg_source_mgr base;
    CStream* stream;
    JOCTET buffer[kSourceBlockBytes];
};

void SourceInit(j_decompress_ptr)
{
}

boolean SourceFill(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    std::size_t got = BitmapIO::BridgeRead(*source->stream, source->buffer, kSourceBlockBytes);
    if (got == 0)
    {
        // The data ended early: an end marker lets the decoder finish with what it has.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = got;
    return TRUE;
}

void SourceSkip(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    while (count > 0)
    {
        if (std::size_t(count) <= source->base.bytes_in_buffer)
        {
            source->base.next_input_byte += count;
            source->base.bytes_in_buffer -= std::size_t(count);
            return;
        }
        count -= long(source->base.bytes_in_buffer);
        SourceFill(info);
    }
}

void SourceTerm(j_decompress_ptr)
{
}

struct JpegDestination
{
    jpeg_destination_mgr base;
    CStream* stream;
    bool failed;
    JOCTET buffer[kDestinationBlockBytes];
};

void DestinationInit(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = kDestinationBlockBytes;
}

boolean DestinationEmpty(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
    if (!BitmapIO::BridgeWrite(*dest->stream, dest->buffer, kDestinationBlockBytes))
        dest->failed = true;
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = kDestinationBlockBytes;
    return TRUE;
}

void DestinationTerm(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
    const std::size_t used = kDestinationBlockBytes - dest->base.free_in_buffer;
    if (used && !BitmapIO::BridgeWrite(*dest->stream, dest->buffer, used))
        dest->failed = true;
}

// The decoding steps that may jump: the frame holds only C objects and the image's own members.
struct JpegRead
{
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    JpegSource source;
};
} // namespace

bool CGraphicImage::readJPEG(CStream& stream)
{
    clear();
    JpegRead state;
    state.info.err = &SetupErrors(state.errors)->base;
    if (setjmp(state.errors.jump))
    {
        jpeg_destroy_decompress(&state.info);
        clear();
        return false;
    }
    jpeg_create_decompress(&state.info);
    state.source.stream = &stream;
    state.source.base.init_source = SourceInit;
    state.source.base.fill_input_buffer = SourceFill;
    state.source.base.skip_input_data = SourceSkip;
    state.source.base.resync_to_restart = jpeg_resync_to_restart;
    state.source.base.term_source = SourceTerm;
    state.source.base.bytes_in_buffer = 0;
    state.source.base.next_input_byte = nullptr;
    state.info.src = &state.source.base;
    jpeg_read_header(&state.info, TRUE);

    RHXu32 format;
    if (state.info.out_color_space == JCS_GRAYSCALE)
        format = Alpha;
    else if (state.info.out_color_space == JCS_RGB)
        format = RGB;
    else
    {
        BitmapIO::LogError("JPEG: unsupported colour space %d", int(state.info.jpeg_color_space));
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    if (!BitmapIO::SizeAllowed(state.info.image_width, state.info.image_height))
    {
        BitmapIO::LogError("JPEG: unsupported size %ux%u", unsigned(state.info.image_width),
                           unsigned(state.info.image_height));
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    jpeg_start_decompress(&state.info);
    const RHXu32 bpp = GraphicFormatBytes(format);
    if (RHXu32(state.info.output_components) != bpp || !allocate(state.info.output_width, state.info.output_height, false, format))
    {
        jpeg_destroy_decompress(&state.info);
        clear();
        return false;
    }
    const RHXu64 stride = RHXu64(state.info.output_width) * bpp;
    while (state.info.output_scanline < state.info.output_height)
    {
        JSAMPROW row = getBits() + stride * state.info.output_scanline;
        jpeg_read_scanlines(&state.info, &row, 1);
    }
    jpeg_finish_decompress(&state.info);
    jpeg_destroy_decompress(&state.info);
    return true;
}

bool CGraphicImage::writeJPEG(CStream& stream) const
{
    if (!m_bits || !(m_format == RGB || m_format == Alpha) || m_height > kMaxWriteRows)
        return false;
    jpeg_compress_struct info;
    JpegErrorManager errors;
    JpegDestination dest;
    info.err = &SetupErrors(errors)->base;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    dest.stream = &stream;
    dest.failed = false;
    dest.base.init_destination = DestinationInit;
    dest.base.empty_output_buffer = DestinationEmpty;
    dest.base.term_destination = DestinationTerm;
    info.dest = &dest.base;
    info.image_width = m_width;
    info.image_height = m_height;
    info.input_components = int(m_bytesPerPixel);
    info.in_color_space = m_format == RGB ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, FALSE);
    jpeg_start_compress(&info, TRUE);
    const RHXu64 stride = RHXu64(m_width) * m_bytesPerPixel;
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(m_bits + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return !dest.failed;
}
