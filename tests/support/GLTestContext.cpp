// A real GL context on Mesa through the display layer, for tests that draw and read pixels back.
#include "GLTestContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Common/FileStream.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Math/Matrix.h"
#include "Math/Rect.h"
#include "SourceDir.h"

GLTestContext::GLTestContext(int width, int height) : m_width(width), m_height(height)
{
    Platform::CDisplay& display = Platform::GetDisplay();
    if (!display.Open() || !bindGLFunctions("opengl32", "glu32"))
        return;
    m_window = display.CreateWindow("test", width, height, Platform::WindowStyle::Hidden, {32, 24, 8});
    if (!m_window)
        return;
    m_context = display.CreateGLContext(m_window);
    if (!m_context || !display.MakeCurrent(m_window, m_context))
    {
        display.DeleteGLContext(m_context);
        m_context = nullptr;
        return;
    }
    initGLExtensions();
    Platform::SetWindowClientSize(width, height);
    // Draw into the back buffer and read it back from there: nothing is presented.
    GLActiveTable.glDrawBuffer(GL_BACK);
    GLActiveTable.glReadBuffer(GL_BACK);
    GLActiveTable.glViewport(0, 0, width, height);
}

GLTestContext::~GLTestContext()
{
    Platform::CDisplay& display = Platform::GetDisplay();
    if (m_context)
    {
        display.MakeCurrent(nullptr, nullptr);
        display.DeleteGLContext(m_context);
    }
    display.DestroyWindow(m_window);
    unbindGLFunctions();
}

void GLTestContext::ReadPixel(int x, int y, unsigned char rgba[4]) const
{
    GLActiveTable.glFinish();
    GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLActiveTable.glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLTestContext::ExpectPixels(const std::vector<PixelCheck>& checks, int tolerance) const
{
    for (const PixelCheck& c : checks)
    {
        unsigned char px[4];
        ReadPixel(c.x, c.y, px);
        EXPECT_LE(std::abs(px[0] - c.expected.r), tolerance) << "pixel " << c.x << "," << c.y;
        EXPECT_LE(std::abs(px[1] - c.expected.g), tolerance) << "pixel " << c.x << "," << c.y;
        EXPECT_LE(std::abs(px[2] - c.expected.b), tolerance) << "pixel " << c.x << "," << c.y;
    }
}

void GLTestContext::ExpectMatchesGolden(const char* goldenPath, const char* keepVariable) const
{
    const RHXu32 w = static_cast<RHXu32>(m_width), h = static_cast<RHXu32>(m_height);
    CGraphicImage shot(w, h, false, RGBA);
    for (RHXu32 y = 0; y < h; ++y)
        for (RHXu32 x = 0; x < w; ++x)
        {
            unsigned char rgba[4];
            ReadPixel(static_cast<int>(x), static_cast<int>(y), rgba);
            shot.setColor(x, y, CColorI{rgba[0], rgba[1], rgba[2], 255});
        }
    if (const char* keep = std::getenv(keepVariable))
    {
        CFileStream out;
        ASSERT_TRUE(out.Open(keep, CFileStream::ModeWrite));
        EXPECT_TRUE(shot.writePNG(out));
    }
    const std::string path = std::string(ZEV_SOURCE_DIR) + "/" + goldenPath;
    CFileStream in;
    ASSERT_TRUE(in.Open(path.c_str(), CFileStream::ModeRead)) << path;
    CGraphicImage golden;
    ASSERT_TRUE(golden.readPNG(in));
    ASSERT_EQ(golden.getWidth(), w);
    ASSERT_EQ(golden.getHeight(), h);
    RHXu32 differing = 0;
    for (RHXu32 y = 0; y < h; ++y)
        for (RHXu32 x = 0; x < w; ++x)
        {
            CColorI a{}, b{};
            shot.getColor(x, y, a);
            golden.getColor(x, y, b);
            if (std::abs(a.r - b.r) > 16 || std::abs(a.g - b.g) > 16 || std::abs(a.b - b.b) > 16)
                ++differing;
        }
    EXPECT_LE(differing, w * h / 200) << "set " << keepVariable << "=/some/file.png to see it";
}

void GLTestContext::LookAlongY(const CPoint3F& at, double halfSize) const
{
    CRectI rect;
    rect.Set(0, 0, m_width, m_height);
    GSurface::setViewport(rect);
    GLActiveTable.glMatrixMode(GL_PROJECTION);
    GLActiveTable.glLoadIdentity();
    GSurface::setFrustum(-halfSize, halfSize, -halfSize, halfSize, 1.0, 1000.0);
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    CMatrixF view;
    view.Identity();
    view.SetColumn(3, {-at.x, -at.y, -at.z});
    GSurface::setWorldMatrix(view);
    GLActiveTable.glDisable(GL_DEPTH_TEST);
    GLActiveTable.glDisable(GL_LIGHTING);
    GLActiveTable.glDisable(GL_CULL_FACE);
    GLActiveTable.glClearColor(0, 0, 0, 1);
    GLActiveTable.glClearDepth(1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
