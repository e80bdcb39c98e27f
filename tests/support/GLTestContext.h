// A real GL context on Mesa through the display layer, for tests that draw and read pixels back.
#pragma once

#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "MesaAllocations.h"
#include "Platform/Display.h"

// One expected window pixel, counted from the top-left.
struct PixelCheck
{
    int x, y;
    CColorI expected;
};

class GLTestContext
{
  public:
    // Opens a hidden window of the size with a current context and a bound, probed GL table.
    GLTestContext(int width, int height);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool Ok() const { return m_context != nullptr; }
    // The colour of a window pixel, counted from the top-left like the drawing layer does.
    void ReadPixel(int x, int y, unsigned char rgba[4]) const;
    // Expects every listed pixel's red, green and blue within tolerance of its colour.
    void ExpectPixels(const std::vector<PixelCheck>& checks, int tolerance) const;
    // Expects the window to match the golden PNG (a path below the checkout) within 16 per colour
    // channel on all but one pixel in 200; with the environment variable keepVariable set, the
    // window's picture is written to the file it names first, to look at or to become the golden.
    void ExpectMatchesGolden(const char* goldenPath, const char* keepVariable) const;
    // A camera at the point looking down +y (z up) over the whole window, through a frustum of
    // half size halfSize at distance 1 (1: a 90-degree view), with depth testing, lighting and
    // face culling off, the colour cleared to black and the depth buffer cleared.
    void LookAlongY(const CPoint3F& at = {0.0f, 0.0f, 0.0f}, double halfSize = 1.0) const;

    Platform::WindowHandle Window() const { return m_window; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

  private:
    ScopedMesaAllocations m_mesa;
    int m_width;
    int m_height;
    Platform::WindowHandle m_window = nullptr;
    Platform::GLContextHandle m_context = nullptr;
};
