// A display made of settings and records, for the video device's rules without a screen.
#pragma once

#include <string>
#include <vector>

#include "Platform/Display.h"

class FakeDisplay : public Platform::CDisplay
{
  public:
    // What the display offers.
    Platform::DisplayModeInfo desktop{1024, 768, 32, 60};
    std::vector<Platform::DisplayModeInfo> modes;
    bool canChangeDepth = false;
    bool gammaReadable = false;
    Platform::FullScreenResult fullScreenResult = Platform::FullScreenResult::Ok;
    bool contextsWork = true;
    bool swapControl = false;
    Platform::PixelFormatInfo format{32, 24, 8, true};

    // What was done to it.
    struct Window
    {
        std::string title;
        int width, height;
        Platform::WindowStyle style;
        bool alive;
        bool shown;
        bool minimised;
    };
    std::vector<Window> windows;
    int contextsCreated = 0;
    int contextsDeleted = 0;
    Platform::GLContextHandle currentContext = nullptr;
    Platform::WindowHandle currentWindow = nullptr;
    std::vector<std::string> alerts;
    std::vector<Platform::DisplayModeInfo> fullScreenModes;
    int desktopRestores = 0;
    bool inFullScreen = false;
    Platform::GammaRamp lastRamp{};
    int rampsSet = 0;
    int swaps = 0;
    std::vector<int> swapIntervals;

    int LiveWindows() const;
    Window* Find(Platform::WindowHandle handle);

    bool Open() override { return true; }
    void Close() override {}
    Platform::DisplayModeInfo GetDesktopMode() override { return desktop; }
    bool GetDisplayMode(RHXu32 index, Platform::DisplayModeInfo& out) override;
    bool TestDesktopDepth(RHXu32 bitDepth) override { return canChangeDepth || bitDepth == desktop.bitDepth; }
    bool SetDesktopDepth(RHXu32 bitDepth) override;
    Platform::FullScreenResult SetFullScreenMode(const Platform::DisplayModeInfo& mode) override;
    void RestoreDesktopMode() override;
    Platform::WindowHandle CreateWindow(const char* title, RHXi32 width, RHXi32 height, Platform::WindowStyle style,
                                        const Platform::PixelFormatRequest& format) override;
    void DestroyWindow(Platform::WindowHandle window) override;
    bool SetWindowStyle(Platform::WindowHandle window, Platform::WindowStyle style) override;
    void GetWindowFrame(Platform::WindowHandle window, RHXi32 clientWidth, RHXi32 clientHeight, RHXi32& left,
                        RHXi32& top, RHXi32& outerWidth, RHXi32& outerHeight) override;
    bool PlaceWindow(Platform::WindowHandle window, RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height,
                     bool topmost) override;
    void GetClientSize(Platform::WindowHandle window, RHXi32& width, RHXi32& height) override;
    void ShowWindow(Platform::WindowHandle window) override;
    void MinimizeWindow(Platform::WindowHandle window) override;
    bool GetGammaRamp(Platform::WindowHandle window, Platform::GammaRamp& ramp) override;
    bool SetGammaRamp(Platform::WindowHandle window, const Platform::GammaRamp& ramp) override;
    void Alert(const char* caption, const char* text) override { alerts.push_back(std::string(caption) + "|" + text); }
    Platform::GLContextHandle CreateGLContext(Platform::WindowHandle window) override;
    void DeleteGLContext(Platform::GLContextHandle context) override;
    bool MakeCurrent(Platform::WindowHandle window, Platform::GLContextHandle context) override;
    Platform::GLContextHandle GetCurrentContext() override { return currentContext; }
    Platform::WindowHandle GetCurrentWindow() override { return currentWindow; }
    bool DescribePixelFormat(Platform::WindowHandle window, Platform::PixelFormatInfo& out) override;
    bool SwapBuffers(Platform::WindowHandle window) override;
    bool HasSwapControl() override { return swapControl; }
    bool SetSwapInterval(RHXi32 interval) override;
    void* GetProcAddress(const char*) override { return nullptr; }

    // Hardware cursors: each made cursor is recorded; handles are 1-based indices into cursors.
    struct Cursor
    {
        std::vector<RHXu8> rgba;
        RHXi32 width, height, hotX, hotY;
        bool destroyed = false;
    };
    std::vector<Cursor> cursors;
    Platform::CursorHandle shownCursor = nullptr;
    bool systemCursorShown = true;
    Platform::CursorHandle CreateColorCursor(const RHXu8* rgba, RHXi32 width, RHXi32 height, RHXi32 hotX,
                                             RHXi32 hotY) override
    {
        cursors.push_back(
            {std::vector<RHXu8>(rgba, rgba + std::size_t(width) * height * 4), width, height, hotX, hotY});
        return reinterpret_cast<void*>(cursors.size());
    }
    void ShowCursor(Platform::CursorHandle cursor) override
    {
        if (cursor)
            shownCursor = cursor;
    }
    Platform::CursorHandle GetShownCursor() override { return shownCursor; }
    void DestroyCursor(Platform::CursorHandle cursor) override
    {
        if (!cursor)
            return;
        cursors[reinterpret_cast<std::size_t>(cursor) - 1].destroyed = true;
        if (shownCursor == cursor)
            shownCursor = nullptr;
    }
    void ShowSystemCursor(bool show) override { systemCursorShown = show; }

    // The window frame this display draws: 3 pixels around, a 20-pixel caption.
    static constexpr int kBorder = 3;
    static constexpr int kCaption = 20;

  private:
    // Handles are 1-based indices into windows, contexts 1-based counters.
    static Platform::WindowHandle Handle(std::size_t index) { return reinterpret_cast<void*>(index + 1); }
};
