// The display and window side of the platform layer: screen modes, windows, gamma and GL contexts.
#pragma once

#include "Common/Types.h"

namespace Platform
{

// One screen mode as the display reports it. Depth is the storage size of a pixel in bits (32 for
// 8-bit channels with padding, 16 for 5-6-5), the way the video device counts it.
struct DisplayModeInfo
{
    RHXu32 width = 0;
    RHXu32 height = 0;
    RHXu32 bitDepth = 0;
    RHXu32 refreshRate = 0;

    bool operator==(const DisplayModeInfo&) const = default;
};

using WindowHandle = void*;
using GLContextHandle = void*;
using CursorHandle = void*;

enum class WindowStyle
{
    Windowed,   // caption, border and minimise box
    FullScreen, // borderless popup covering the display
    Curtain,    // borderless cover shown while the display mode changes
    Hidden,     // never shown: the GL probe's test window
};

// The GL buffers a window is created for. Colour bits count the whole pixel (16 or 32).
struct PixelFormatRequest
{
    RHXi32 colorBits = 32;
    RHXi32 depthBits = 24;
    RHXi32 stencilBits = 8;
    bool stereo = false;
};

// What a window's GL surface really has, read back once its context is current.
struct PixelFormatInfo
{
    RHXi32 colorBits = 0;
    RHXi32 depthBits = 0;
    RHXi32 stencilBits = 0;
    bool doubleBuffered = false;
};

// Why a switch to a full-screen mode was refused.
enum class FullScreenResult
{
    Ok,
    NeedsRestart, // the system must restart before it can show the mode
    BadMode,      // the display does not offer the mode
    Failed,       // any other refusal
};

// A gamma ramp: red, green and blue, 256 entries each.
constexpr int kGammaRampSize = 256;
struct GammaRamp
{
    RHXu16 red[kGammaRampSize];
    RHXu16 green[kGammaRampSize];
    RHXu16 blue[kGammaRampSize];
};

// The display the program runs on. The SDL2 implementation is the one the program uses; tests
// install a fake with SetDisplay to drive the video device's rules without a screen.
// Main thread only. Handles are opaque; null means "none".
class CDisplay
{
  public:
    virtual ~CDisplay() = default;

    // Starts the video side of the platform; false when no display can be opened.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    virtual DisplayModeInfo GetDesktopMode() = 0;
    // The display's mode of that index; false past the last one.
    virtual bool GetDisplayMode(RHXu32 index, DisplayModeInfo& out) = 0;
    // Whether the desktop could be switched to that colour depth (nothing is applied).
    virtual bool TestDesktopDepth(RHXu32 bitDepth) = 0;
    // Switches the desktop's colour depth for the running session; false when refused.
    virtual bool SetDesktopDepth(RHXu32 bitDepth) = 0;
    // Puts the display into a full-screen mode; windows made or placed full screen afterwards use it.
    virtual FullScreenResult SetFullScreenMode(const DisplayModeInfo& mode) = 0;
    // Returns the display to the desktop mode; full-screen windows become ordinary windows.
    virtual void RestoreDesktopMode() = 0;

    virtual WindowHandle CreateWindow(const char* title, RHXi32 width, RHXi32 height, WindowStyle style,
                                      const PixelFormatRequest& format) = 0;
    virtual void DestroyWindow(WindowHandle window) = 0;
    // Changes an existing window between the windowed and full-screen styles.
    virtual bool SetWindowStyle(WindowHandle window, WindowStyle style) = 0;
    // The outer size and the client area's offset inside it for a client area of the given size.
    virtual void GetWindowFrame(WindowHandle window, RHXi32 clientWidth, RHXi32 clientHeight, RHXi32& left, RHXi32& top,
                                RHXi32& outerWidth, RHXi32& outerHeight) = 0;
    // Moves and sizes the window by its outer rectangle (frame included); topmost keeps it above others.
    virtual bool PlaceWindow(WindowHandle window, RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height, bool topmost) = 0;
    virtual void GetClientSize(WindowHandle window, RHXi32& width, RHXi32& height) = 0;
    // Shows the window, brings it to the front and gives it the keyboard focus.
    virtual void ShowWindow(WindowHandle window) = 0;
    virtual void MinimizeWindow(WindowHandle window) = 0;

    // False when the display has no readable or settable ramp (usual without a real screen).
    virtual bool GetGammaRamp(WindowHandle window, GammaRamp& ramp) = 0;
    virtual bool SetGammaRamp(WindowHandle window, const GammaRamp& ramp) = 0;

    // A modal information box with an OK button (GBK texts).
    virtual void Alert(const char* caption, const char* text) = 0;

    // Creates a GL context (compatibility profile) on the window and makes it current; null on failure.
    virtual GLContextHandle CreateGLContext(WindowHandle window) = 0;
    virtual void DeleteGLContext(GLContextHandle context) = 0;
    // Null window and context make no context current.
    virtual bool MakeCurrent(WindowHandle window, GLContextHandle context) = 0;
    virtual GLContextHandle GetCurrentContext() = 0;
    virtual WindowHandle GetCurrentWindow() = 0;
    virtual bool DescribePixelFormat(WindowHandle window, PixelFormatInfo& out) = 0;
    virtual bool SwapBuffers(WindowHandle window) = 0;
    // Whether the current context can set its swap interval at all.
    virtual bool HasSwapControl() = 0;
    virtual bool SetSwapInterval(RHXi32 interval) = 0;
    // An entry point of the current context's driver; null when it has none.
    virtual void* GetProcAddress(const char* name) = 0;

    // Hardware cursors. A colour cursor from width x height RGBA pixels (rows top first) with its
    // hot spot; null when the display cannot make one (the default).
    virtual CursorHandle CreateColorCursor(const RHXu8* rgba, RHXi32 width, RHXi32 height, RHXi32 hotX, RHXi32 hotY)
    {
        (void)rgba, (void)width, (void)height, (void)hotX, (void)hotY;
        return nullptr;
    }
    // Shows a cursor made above (null changes nothing).
    virtual void ShowCursor(CursorHandle cursor) { (void)cursor; }
    // The cursor shown last through ShowCursor, or null.
    virtual CursorHandle GetShownCursor() { return nullptr; }
    virtual void DestroyCursor(CursorHandle cursor) { (void)cursor; }
    // Shows or hides the system cursor over the window.
    virtual void ShowSystemCursor(bool show) { (void)show; }

    // The Caps Lock toggle state of the keyboard (false for a display without a keyboard).
    virtual bool GetCapsLockState() { return false; }
    // Turns the Caps Lock toggle on or off (a display without a keyboard changes nothing).
    virtual void SetCapsLockState(bool on) { (void)on; }
};

// The display in use: the SDL2 display unless a test installed another. Never null.
CDisplay& GetDisplay();
// Installs a display (not owned) in place of the SDL2 one; null returns to the SDL2 display.
void SetDisplay(CDisplay* display);
// The SDL2 display of the program.
CDisplay& GetSDLDisplay();

// The main window's title, used by the next CreateMainWindow ("Tessara Engine" at start).
void SetWindowTitle(const char* title);
const char* GetWindowTitle();

// The main window's client metrics, recorded by the video device for everything that draws.
void SetWindowFrameOffset(RHXi32 x, RHXi32 y);
void GetWindowFrameOffset(RHXi32& x, RHXi32& y);
// Non-zero sizes also become the restored size.
void SetWindowClientSize(RHXi32 width, RHXi32 height);
// Either is 0 while the window is minimised.
void GetWindowClientSize(RHXi32& width, RHXi32& height);
void GetRestoredWindowSize(RHXi32& width, RHXi32& height);

} // namespace Platform
