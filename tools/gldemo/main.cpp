// gldemo: opens the video device's window, draws 2-D primitives and a 3-D quad, and saves a PNG.
// Usage: gldemo [output.png]   (SDL_VIDEODRIVER=offscreen runs it without a display)
#include <png.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/Display.h"
#include "Video/VideoDevice.h"

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 600;

bool WritePng(const char* path, int width, int height, const std::vector<unsigned char>& rgba)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL rows run bottom-up; PNG rows top-down.
    for (int y = height - 1; y >= 0; --y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<std::size_t>(y) * width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

void Draw()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glClearColor(0.08f, 0.09f, 0.14f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A 3-D quad ahead of the camera, tilted, in the upper half of the window.
    CRectI view;
    view.Set(0, 0, kWidth, kHeight / 2);
    GSurface::setViewport(view);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    GSurface::setFrustum(-0.4, 0.4, -0.1, 0.1, 0.5, 100.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glDisable(GL_BLEND);
    gl.glBegin(GL_QUADS);
    gl.glColor3ub(230, 90, 40);
    gl.glVertex3f(-3, 8, -1);
    gl.glColor3ub(240, 200, 60);
    gl.glVertex3f(3, 8, -1);
    gl.glColor3ub(60, 160, 220);
    gl.glVertex3f(2, 14, 2);
    gl.glColor3ub(120, 60, 200);
    gl.glVertex3f(-2, 14, 2);
    gl.glEnd();

    // 2-D primitives in window pixels, lower half.
    CRectI all;
    all.Set(0, 0, kWidth, kHeight);
    GSurface::setClipRect(all);
    CRectI fill;
    fill.Set(60, 340, 200, 180);
    GSurface::drawRectFill(fill, CColorI{40, 170, 90, 255});
    CRectI frame;
    frame.Set(50, 330, 220, 200);
    GSurface::drawRect(frame, CColorI{255, 255, 255, 255});
    CRectI glass;
    glass.Set(160, 400, 200, 100);
    GSurface::drawRectFill(glass, CColorI{255, 80, 80, 128});
    for (int i = 0; i <= 16; ++i)
    {
        const double a = M_PI * i / 16.0;
        CPoint2I centre, end;
        centre.Set(580, 520);
        end.Set(580 + static_cast<RHXi32>(std::cos(a) * 160), 520 - static_cast<RHXi32>(std::sin(a) * 160));
        GSurface::drawLine(centre, end,
                           CColorI{static_cast<RHXu8>(i * 15), 200, static_cast<RHXu8>(255 - i * 15), 255});
    }
    GSurface::resetRenderState();
}

} // namespace

int main(int argc, char** argv)
{
    const char* output = argc > 1 ? argv[1] : "gldemo.png";
    VideoConfig.disableSystemProfiling = true;
    VideoConfig.resolution = "800 600";
    Platform::SetWindowTitle("gldemo");
    if (!Platform::GetDisplay().Open() || !COpenGLVideoDevice::Probe() || !TryStartVideoDevice())
    {
        std::fprintf(stderr, "gldemo: no OpenGL window could be opened\n");
        return 1;
    }
    Draw();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    GLActiveTable.glFinish();
    GLActiveTable.glReadBuffer(GL_BACK);
    GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLActiveTable.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    VideoState.device->SwapBuffers();
    const bool written = WritePng(output, kWidth, kHeight, pixels);
    DestroyVideoDevice();
    if (!written)
    {
        std::fprintf(stderr, "gldemo: cannot write %s\n", output);
        return 1;
    }
    std::printf("gldemo: wrote %s (%dx%d)\n", output, kWidth, kHeight);
    return 0;
}
