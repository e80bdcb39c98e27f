// The GL window of the drawing benchmarks: a hidden window of the size with a current context on
// Mesa (SDL's offscreen driver unless the environment chooses another), the GL table bound and
// probed, and the display layer told the client size.
#pragma once

#include <cstdlib>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Platform/Display.h"

struct BenchGLWindow
{
    Platform::WindowHandle window = nullptr;
    Platform::GLContextHandle context = nullptr;
    bool Ok() const { return context != nullptr; }
};

// The window with its context current; Ok() is false when a step failed.
inline BenchGLWindow OpenBenchGLWindow(int width, int height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    BenchGLWindow gl;
    Platform::CDisplay& display = Platform::GetDisplay();
    if (!display.Open() || !bindGLFunctions("opengl32", "glu32"))
        return gl;
    gl.window = display.CreateWindow("bench", width, height, Platform::WindowStyle::Hidden, {32, 24, 8});
    gl.context = gl.window ? display.CreateGLContext(gl.window) : nullptr;
    if (!gl.context || !display.MakeCurrent(gl.window, gl.context))
    {
        gl.context = nullptr;
        return gl;
    }
    initGLExtensions();
    Platform::SetWindowClientSize(width, height);
    return gl;
}

// The context and the window released and the GL table unbound.
inline void CloseBenchGLWindow(BenchGLWindow& gl)
{
    Platform::CDisplay& display = Platform::GetDisplay();
    if (gl.context)
    {
        display.MakeCurrent(nullptr, nullptr);
        display.DeleteGLContext(gl.context);
    }
    display.DestroyWindow(gl.window);
    unbindGLFunctions();
    gl = BenchGLWindow{};
}

// A benchmark's own window, closed when it ends.
class ScopedBenchGLWindow
{
  public:
    ScopedBenchGLWindow(int width, int height) : m_gl(OpenBenchGLWindow(width, height)) {}
    ~ScopedBenchGLWindow() { CloseBenchGLWindow(m_gl); }
    ScopedBenchGLWindow(const ScopedBenchGLWindow&) = delete;
    ScopedBenchGLWindow& operator=(const ScopedBenchGLWindow&) = delete;
    bool Ok() const { return m_gl.Ok(); }
    Platform::WindowHandle Window() const { return m_gl.window; }

  private:
    BenchGLWindow m_gl;
};
