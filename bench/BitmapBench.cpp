// Bitmap decoding and mip-chain building: our stream bridges against libpng's and libjpeg-turbo's
// own decoding from memory, and the box filters against memcpy bandwidth and gluBuild2DMipmaps.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/GrafX/GraphicImage.h"

#if ZEV_BENCH_GLU
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glu.h>
#endif

namespace
{
constexpr RHXu32 kSide = 512;
using Bytes = std::vector<unsigned char>;

// A photograph-like test image: smooth gradients with a little noise, so both codecs work for it.
CGraphicImage MakeImage(RHXu32 format)
{
    CGraphicImage image(kSide, kSide, false, format);
    RHXu32 seed = 12345;
    for (RHXu32 y = 0; y < kSide; ++y)
        for (RHXu32 x = 0; x < kSide; ++x)
        {
            seed = seed * 1664525 + 1013904223;
            RHXu8* p = image.getAddress(x, y);
            for (RHXu32 c = 0; c < image.getBytesPerPixel(); ++c)
                p[c] = RHXu8((x * (c + 1) + y * (3 - c) + ((seed >> 24) & 15)) & 0xFF);
        }
    return image;
}

template <typename Writer> Bytes Encode(Writer write)
{
    Bytes scratch(8 << 20);
    CMemoryStream stream(RHXu32(scratch.size()), scratch.data(), false, true);
    if (!write(stream))
        std::abort();
    scratch.resize(stream.GetPosition());
    return scratch;
}

const Bytes& PngFile()
{
    static const Bytes file = Encode([](CStream& s) { return MakeImage(RGB).writePNG(s); });
    return file;
}

const Bytes& JpegFile()
{
    static const Bytes file = Encode([](CStream& s) { return MakeImage(RGB).writeJPEG(s); });
    return file;
}

void BM_PngDecodeThroughStream(benchmark::State& state)
{
    Bytes file = PngFile();
    for (auto _ : state)
    {
        CMemoryStream stream(RHXu32(file.size()), file.data(), true, false);
        CGraphicImage image;
        if (!image.readPNG(stream))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.getBits());
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(BM_PngDecodeThroughStream);

struct MemoryReader
{
    const Bytes* file;
    std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->position + length > reader->file->size())
        png_error(png, "end of data");
    std::memcpy(data, reader->file->data() + reader->position, length);
    reader->position += length;
}

// libpng's own decoding of the same file from memory into one buffer, with the same transforms.
void BM_PngDecodeLibpngFromMemory(benchmark::State& state)
{
    const Bytes& file = PngFile();
    std::vector<png_bytep> rows(kSide);
    for (auto _ : state)
    {
        // Every load decodes into a new buffer, as the reader does.
        Bytes pixels(kSide * kSide * 3);
        for (RHXu32 y = 0; y < kSide; ++y)
            rows[y] = pixels.data() + y * kSide * 3;
        MemoryReader reader{&file, 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_read_struct(&png, &info, nullptr);
            state.SkipWithError("decode failed");
            break;
        }
        png_set_read_fn(png, &reader, ReadFromMemory);
        png_read_info(png, info);
        png_set_strip_16(png);
        png_set_expand(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, info);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(BM_PngDecodeLibpngFromMemory);

void BM_JpegDecodeThroughStream(benchmark::State& state)
{
    Bytes file = JpegFile();
    for (auto _ : state)
    {
        CMemoryStream stream(RHXu32(file.size()), file.data(), true, false);
        CGraphicImage image;
        if (!image.readJPEG(stream))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.getBits());
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(BM_JpegDecodeThroughStream);

// libjpeg-turbo's own memory source over the same file.
void BM_JpegDecodeLibjpegFromMemory(benchmark::State& state)
{
    const Bytes& file = JpegFile();
    for (auto _ : state)
    {
        // Every load decodes into a new buffer, as the reader does.
        Bytes pixels(kSide * kSide * 3);
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), file.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.data() + info.output_scanline * kSide * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(BM_JpegDecodeLibjpegFromMemory);

// Building the chain of a 512x512 image; the image already has its chain, so only the filters run.
void BM_BuildMipLevels(benchmark::State& state)
{
    CGraphicImage image = MakeImage(RHXu32(state.range(0)));
    image.buildMipLevels();
    for (auto _ : state)
    {
        image.buildMipLevels();
        benchmark::DoNotOptimize(image.getBits(1));
    }
    state.SetBytesProcessed(state.iterations() * RHXu64(kSide) * kSide * image.getBytesPerPixel());
}
BENCHMARK(BM_BuildMipLevels)->Arg(RGB)->Arg(RGBA)->Arg(RGB5551);

// Copying level 0 once: the memory bandwidth the filters are measured against.
void BM_MemcpyLevelZero(benchmark::State& state)
{
    const RHXu64 bytes = RHXu64(kSide) * kSide * RHXu64(state.range(0));
    Bytes from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MemcpyLevelZero)->Arg(3)->Arg(4);

#if ZEV_BENCH_GLU
// GLU needs a current GL context: a surfaceless Mesa one. The time includes GLU's own halving and
// the software driver's texture uploads of every level.
bool MakeGLContext()
{
    static bool made = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay display = getPlatformDisplay
                                 ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                 : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
            return false;
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0)
            return false;
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
        return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    }();
    return made;
}

void BM_GluBuild2DMipmaps(benchmark::State& state)
{
    if (!MakeGLContext())
    {
        state.SkipWithError("no surfaceless GL context");
        return;
    }
    const bool rgba = state.range(0) == RGBA;
    CGraphicImage image = MakeImage(RHXu32(state.range(0)));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        const GLint result = gluBuild2DMipmaps(GL_TEXTURE_2D, rgba ? GL_RGBA : GL_RGB, kSide, kSide,
                                               rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, image.getBits());
        if (result != 0)
            state.SkipWithError("gluBuild2DMipmaps failed");
    }
    glDeleteTextures(1, &texture);
    state.SetBytesProcessed(state.iterations() * RHXu64(kSide) * kSide * image.getBytesPerPixel());
}
BENCHMARK(BM_GluBuild2DMipmaps)->Arg(RGB)->Arg(RGBA);

// Our chain plus the same uploads, level by level: the like-for-like partner of the GLU run.
void BM_BuildMipLevelsAndUpload(benchmark::State& state)
{
    if (!MakeGLContext())
    {
        state.SkipWithError("no surfaceless GL context");
        return;
    }
    const bool rgba = state.range(0) == RGBA;
    CGraphicImage image = MakeImage(RHXu32(state.range(0)));
    image.buildMipLevels();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        image.buildMipLevels();
        for (RHXu32 i = 0; i < image.getNumMipLevels(); ++i)
            glTexImage2D(GL_TEXTURE_2D, GLint(i), rgba ? GL_RGBA : GL_RGB, GLsizei(image.getWidth(i)),
                         GLsizei(image.getHeight(i)), 0, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, image.getBits(i));
    }
    glFinish();
    glDeleteTextures(1, &texture);
    state.SetBytesProcessed(state.iterations() * RHXu64(kSide) * kSide * image.getBytesPerPixel());
}
BENCHMARK(BM_BuildMipLevelsAndUpload)->Arg(RGB)->Arg(RGBA);
#endif
} // namespace

BENCHMARK_MAIN();
