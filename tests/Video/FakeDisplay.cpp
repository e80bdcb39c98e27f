// A display made of settings and records, for the video device's rules without a screen.
#include "FakeDisplay.h"

#include <cstdint>

int FakeDisplay::LiveWindows() const
{
    int n = 0;
    for (const Window& w : windows)
        n += w.alive ? 1 : 0;
    return n;
}

FakeDisplay::Window* FakeDisplay::Find(Platform::WindowHandle handle)
{
    const std::uintptr_t i = reinterpret_cast<std::uintptr_t>(handle);
    if (i == 0 || i > windows.size() || !windows[i - 1].alive)
        return nullptr;
    return &windows[i - 1];
}

bool FakeDisplay::GetDisplayMode(RHXu32 index, Platform::DisplayModeInfo& out)
{
    if (index >= modes.size())
        return false;
    out = modes[index];
    return true;
}

bool FakeDisplay::SetDesktopDepth(RHXu32 bitDepth)
{
    if (!canChangeDepth && bitDepth != desktop.bitDepth)
        return false;
    desktop.bitDepth = bitDepth;
    return true;
}

Platform::FullScreenResult FakeDisplay::SetFullScreenMode(const Platform::DisplayModeInfo& mode)
{
    fullScreenModes.push_back(mode);
    inFullScreen = fullScreenResult == Platform::FullScreenResult::Ok;
    return fullScreenResult;
}

void FakeDisplay::RestoreDesktopMode()
{
    ++desktopRestores;
    inFullScreen = false;
}

Platform::WindowHandle FakeDisplay::CreateWindow(const char* title, RHXi32 width, RHXi32 height,
                                                 Platform::WindowStyle style, const Platform::PixelFormatRequest&)
{
    windows.push_back({title ? title : "", width, height, style, true, false, false});
    return Handle(windows.size() - 1);
}

void FakeDisplay::DestroyWindow(Platform::WindowHandle window)
{
    if (Window* w = Find(window))
        w->alive = false;
}

bool FakeDisplay::SetWindowStyle(Platform::WindowHandle window, Platform::WindowStyle style)
{
    Window* w = Find(window);
    if (!w)
        return false;
    w->style = style;
    return true;
}

void FakeDisplay::GetWindowFrame(Platform::WindowHandle, RHXi32 clientWidth, RHXi32 clientHeight, RHXi32& left,
                                 RHXi32& top, RHXi32& outerWidth, RHXi32& outerHeight)
{
    left = -kBorder;
    top = -(kBorder + kCaption);
    outerWidth = clientWidth + 2 * kBorder;
    outerHeight = clientHeight + 2 * kBorder + kCaption;
}

bool FakeDisplay::PlaceWindow(Platform::WindowHandle window, RHXi32, RHXi32, RHXi32 width, RHXi32 height, bool)
{
    Window* w = Find(window);
    if (!w)
        return false;
    const bool framed = w->style == Platform::WindowStyle::Windowed;
    w->width = framed ? width - 2 * kBorder : width;
    w->height = framed ? height - 2 * kBorder - kCaption : height;
    return true;
}

void FakeDisplay::GetClientSize(Platform::WindowHandle window, RHXi32& width, RHXi32& height)
{
    Window* w = Find(window);
    width = w && !w->minimised ? w->width : 0;
    height = w && !w->minimised ? w->height : 0;
}

void FakeDisplay::ShowWindow(Platform::WindowHandle window)
{
    if (Window* w = Find(window))
    {
        w->shown = true;
        w->minimised = false;
    }
}

void FakeDisplay::MinimizeWindow(Platform::WindowHandle window)
{
    if (Window* w = Find(window))
        w->minimised = true;
}

bool FakeDisplay::GetGammaRamp(Platform::WindowHandle window, Platform::GammaRamp& ramp)
{
    if (!gammaReadable || !Find(window))
        return false;
    ramp = lastRamp;
    return true;
}

bool FakeDisplay::SetGammaRamp(Platform::WindowHandle window, const Platform::GammaRamp& ramp)
{
    if (!Find(window))
        return false;
    lastRamp = ramp;
    ++rampsSet;
    return true;
}

Platform::GLContextHandle FakeDisplay::CreateGLContext(Platform::WindowHandle window)
{
    if (!contextsWork || !Find(window))
        return nullptr;
    ++contextsCreated;
    currentWindow = window;
    currentContext = reinterpret_cast<void*>(static_cast<std::uintptr_t>(contextsCreated));
    return currentContext;
}

void FakeDisplay::DeleteGLContext(Platform::GLContextHandle context)
{
    if (context)
        ++contextsDeleted;
    if (context == currentContext)
        currentContext = currentWindow = nullptr;
}

bool FakeDisplay::MakeCurrent(Platform::WindowHandle window, Platform::GLContextHandle context)
{
    currentWindow = window;
    currentContext = context;
    return true;
}

bool FakeDisplay::DescribePixelFormat(Platform::WindowHandle window, Platform::PixelFormatInfo& out)
{
    if (!Find(window))
        return false;
    out = format;
    return true;
}

bool FakeDisplay::SwapBuffers(Platform::WindowHandle window)
{
    if (!Find(window))
        return false;
    ++swaps;
    return true;
}

bool FakeDisplay::SetSwapInterval(RHXi32 interval)
{
    swapIntervals.push_back(interval);
    return swapControl;
}
