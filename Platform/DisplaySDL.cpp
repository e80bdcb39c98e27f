// The display on SDL2: screen modes, windows, gamma ramps and GL contexts (GLX under X, EGL offscreen).
#include <SDL2/SDL.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "Platform/Display.h"
#include "Platform/KeyboardLocks.h"

namespace Platform
{
namespace
{

constexpr int kPrimaryDisplay = 0;

// The system's texts are GBK; SDL takes UTF-8.
std::string GbkToUtf8(const char* text)
{
    std::string out;
    if (!text)
        return out;
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text;
    std::size_t inLeft = std::strlen(text);
    out.resize(inLeft * 3 + 4);
    char* in = const_cast<char*>(text);
    char* dst = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0)
    {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1))
        {
            // An invalid byte becomes "?" and the rest is still converted.
            if (outLeft == 0)
                break;
            *dst++ = '?';
            --outLeft;
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

DisplayModeInfo FromSDL(const SDL_DisplayMode& m)
{
    DisplayModeInfo mode;
    mode.width = static_cast<RHXu32>(m.w);
    mode.height = static_cast<RHXu32>(m.h);
    mode.bitDepth = SDL_BYTESPERPIXEL(m.format) * 8;
    mode.refreshRate = static_cast<RHXu32>(m.refresh_rate);
    return mode;
}

class CSDLDisplay final : public CDisplay
{
  public:
    bool Open() override
    {
        if (m_open)
            return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        m_open = true;
        return true;
    }

    void Close() override
    {
        if (!m_open)
            return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_open = false;
        m_fullScreenSet = false;
    }

    DisplayModeInfo GetDesktopMode() override
    {
        SDL_DisplayMode m{};
        if (!Open() || SDL_GetDesktopDisplayMode(kPrimaryDisplay, &m) != 0)
            return {};
        return FromSDL(m);
    }

    bool GetDisplayMode(RHXu32 index, DisplayModeInfo& out) override
    {
        if (!Open())
            return false;
        const int count = SDL_GetNumDisplayModes(kPrimaryDisplay);
        if (count < 0 || index >= static_cast<RHXu32>(count))
            return false;
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(kPrimaryDisplay, static_cast<int>(index), &m) != 0)
            return false;
        out = FromSDL(m);
        return true;
    }

    // SDL leaves the desktop's colour depth to the desktop: a change is always refused.
    bool TestDesktopDepth(RHXu32 bitDepth) override { return bitDepth == GetDesktopMode().bitDepth; }
    bool SetDesktopDepth(RHXu32 bitDepth) override { return bitDepth == GetDesktopMode().bitDepth; }

    FullScreenResult SetFullScreenMode(const DisplayModeInfo& mode) override
    {
        if (!Open())
            return FullScreenResult::Failed;
        // The listed mode of that size and depth, with the same refresh rate when one has it.
        int found = -1;
        DisplayModeInfo listed;
        for (RHXu32 i = 0; GetDisplayMode(i, listed); ++i)
        {
            if (listed.width != mode.width || listed.height != mode.height || listed.bitDepth != mode.bitDepth)
                continue;
            if (found < 0 || listed.refreshRate == mode.refreshRate)
                found = static_cast<int>(i);
            if (listed.refreshRate == mode.refreshRate)
                break;
        }
        if (found < 0 || SDL_GetDisplayMode(kPrimaryDisplay, found, &m_fullScreenMode) != 0)
            return FullScreenResult::BadMode;
        m_fullScreenSet = true;
        for (SDL_Window* w : m_fullScreenWindows)
            if (w)
                SDL_SetWindowDisplayMode(w, &m_fullScreenMode);
        return FullScreenResult::Ok;
    }

    void RestoreDesktopMode() override
    {
        m_fullScreenSet = false;
        for (SDL_Window* w : m_fullScreenWindows)
            if (w)
                SDL_SetWindowFullscreen(w, 0);
        std::memset(m_fullScreenWindows, 0, sizeof(m_fullScreenWindows));
    }

    WindowHandle CreateWindow(const char* title, RHXi32 width, RHXi32 height, WindowStyle style,
                              const PixelFormatRequest& format) override
    {
        if (!Open())
            return nullptr;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (style != WindowStyle::Curtain)
        {
            flags |= SDL_WINDOW_OPENGL;
            SetGLAttributes(format);
        }
        if (style != WindowStyle::Windowed)
            flags |= SDL_WINDOW_BORDERLESS;
        SDL_Window* w = SDL_CreateWindow(GbkToUtf8(title).c_str(), 0, 0, width, height, flags);
        if (!w)
            return nullptr;
        if (style == WindowStyle::FullScreen)
            ApplyFullScreen(w);
        if (style == WindowStyle::Curtain)
            SDL_ShowWindow(w);
        return w;
    }

    void DestroyWindow(WindowHandle window) override
    {
        if (!window)
            return;
        ForgetFullScreen(static_cast<SDL_Window*>(window));
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    }

    bool SetWindowStyle(WindowHandle window, WindowStyle style) override
    {
        SDL_Window* w = static_cast<SDL_Window*>(window);
        if (!w)
            return false;
        if (style == WindowStyle::FullScreen)
        {
            SDL_SetWindowBordered(w, SDL_FALSE);
            return ApplyFullScreen(w);
        }
        ForgetFullScreen(w);
        if (SDL_SetWindowFullscreen(w, 0) != 0)
            return false;
        SDL_SetWindowBordered(w, style == WindowStyle::Windowed ? SDL_TRUE : SDL_FALSE);
        return true;
    }

    void GetWindowFrame(WindowHandle window, RHXi32 clientWidth, RHXi32 clientHeight, RHXi32& left, RHXi32& top,
                        RHXi32& outerWidth, RHXi32& outerHeight) override
    {
        int t = 0, l = 0, b = 0, r = 0;
        if (window)
            SDL_GetWindowBordersSize(static_cast<SDL_Window*>(window), &t, &l, &b, &r);
        left = -l;
        top = -t;
        outerWidth = clientWidth + l + r;
        outerHeight = clientHeight + t + b;
    }

    bool PlaceWindow(WindowHandle window, RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height, bool topmost) override
    {
        SDL_Window* w = static_cast<SDL_Window*>(window);
        if (!w)
            return false;
        // The rectangle is the outer one, frame included; SDL places and sizes the client area.
        int t = 0, l = 0, b = 0, r = 0;
        SDL_GetWindowBordersSize(w, &t, &l, &b, &r);
        SDL_SetWindowAlwaysOnTop(w, topmost ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowPosition(w, x + l, y + t);
        SDL_SetWindowSize(w, width - l - r, height - t - b);
        return true;
    }

    void GetClientSize(WindowHandle window, RHXi32& width, RHXi32& height) override
    {
        width = height = 0;
        SDL_Window* w = static_cast<SDL_Window*>(window);
        if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED))
            return;
        int cw = 0, ch = 0;
        SDL_GL_GetDrawableSize(w, &cw, &ch);
        if (cw == 0 || ch == 0)
            SDL_GetWindowSize(w, &cw, &ch);
        width = cw;
        height = ch;
    }

    void ShowWindow(WindowHandle window) override
    {
        SDL_Window* w = static_cast<SDL_Window*>(window);
        if (!w)
            return;
        SDL_ShowWindow(w);
        SDL_RaiseWindow(w);
    }

    void MinimizeWindow(WindowHandle window) override
    {
        if (window)
            SDL_MinimizeWindow(static_cast<SDL_Window*>(window));
    }

    bool GetGammaRamp(WindowHandle window, GammaRamp& ramp) override
    {
        return window && SDL_GetWindowGammaRamp(static_cast<SDL_Window*>(window), ramp.red, ramp.green, ramp.blue) == 0;
    }

    bool SetGammaRamp(WindowHandle window, const GammaRamp& ramp) override
    {
        return window && SDL_SetWindowGammaRamp(static_cast<SDL_Window*>(window), ramp.red, ramp.green, ramp.blue) == 0;
    }

    CursorHandle CreateColorCursor(const RHXu8* rgba, RHXi32 width, RHXi32 height, RHXi32 hotX, RHXi32 hotY) override
    {
        if (!rgba || width <= 0 || height <= 0)
            return nullptr;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<RHXu8*>(rgba), width, height, 32,
                                                                  width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return nullptr;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        return cursor;
    }

    void ShowCursor(CursorHandle cursor) override
    {
        if (!cursor)
            return;
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
        m_shownCursor = cursor;
    }

    CursorHandle GetShownCursor() override { return m_shownCursor; }

    void DestroyCursor(CursorHandle cursor) override
    {
        if (!cursor)
            return;
        if (cursor == m_shownCursor)
        {
            SDL_SetCursor(SDL_GetDefaultCursor());
            m_shownCursor = nullptr;
        }
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    }

    void ShowSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    bool GetCapsLockState() override { return (SDL_GetModState() & KMOD_CAPS) != 0; }
    // On X11 the keyboard itself is locked, so that every program and SDL's next key events agree;
    // SDL's own modifier state changes at once as well (the only change without an X display).
    void SetCapsLockState(bool on) override
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0)
            SetX11CapsLock(on);
        const SDL_Keymod mods = SDL_GetModState();
        SDL_SetModState(static_cast<SDL_Keymod>(on ? (mods | KMOD_CAPS) : (mods & ~KMOD_CAPS)));
    }

    void Alert(const char* caption, const char* text) override
    {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, GbkToUtf8(caption).c_str(), GbkToUtf8(text).c_str(),
                                 nullptr);
    }

    GLContextHandle CreateGLContext(WindowHandle window) override
    {
        return window ? SDL_GL_CreateContext(static_cast<SDL_Window*>(window)) : nullptr;
    }

    void DeleteGLContext(GLContextHandle context) override
    {
        if (context)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }

    bool MakeCurrent(WindowHandle window, GLContextHandle context) override
    {
        if (!m_open)
            return window == nullptr && context == nullptr;
        return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) == 0;
    }

    GLContextHandle GetCurrentContext() override { return m_open ? SDL_GL_GetCurrentContext() : nullptr; }
    WindowHandle GetCurrentWindow() override { return m_open ? SDL_GL_GetCurrentWindow() : nullptr; }

    bool DescribePixelFormat(WindowHandle window, PixelFormatInfo& out) override
    {
        if (!window || SDL_GL_GetCurrentWindow() != window)
            return false;
        int r = 0, g = 0, b = 0, a = 0, depth = 0, stencil = 0, doubleBuffer = 0;
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
        SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
        SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
        // An 8-8-8 buffer without alpha is stored in 32 bits like one with alpha.
        const int bits = r + g + b + a;
        out.colorBits = (r >= 8 && bits < 32) ? 32 : bits;
        out.depthBits = depth;
        out.stencilBits = stencil;
        out.doubleBuffered = doubleBuffer != 0;
        return true;
    }

    bool SwapBuffers(WindowHandle window) override
    {
        if (!window)
            return false;
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
        return true;
    }

    bool HasSwapControl() override
    {
        if (!m_open || !SDL_GL_GetCurrentContext())
            return false;
        return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
    }

    bool SetSwapInterval(RHXi32 interval) override { return m_open && SDL_GL_SetSwapInterval(interval) == 0; }

    void* GetProcAddress(const char* name) override { return m_open ? SDL_GL_GetProcAddress(name) : nullptr; }

  private:
    static constexpr int kMaxFullScreenWindows = 4;

    static void SetGLAttributes(const PixelFormatRequest& format)
    {
        const int channel = format.colorBits <= 16 ? 5 : 8;
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.colorBits <= 16 ? 6 : 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The renderer is fixed-function GL 1.x with extensions: a compatibility context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }

    bool ApplyFullScreen(SDL_Window* w)
    {
        if (m_fullScreenSet)
            SDL_SetWindowDisplayMode(w, &m_fullScreenMode);
        if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0)
            return false;
        for (SDL_Window*& slot : m_fullScreenWindows)
            if (!slot || slot == w)
            {
                slot = w;
                break;
            }
        return true;
    }

    void ForgetFullScreen(SDL_Window* w)
    {
        for (SDL_Window*& slot : m_fullScreenWindows)
            if (slot == w)
                slot = nullptr;
    }

    bool m_open = false;
    CursorHandle m_shownCursor = nullptr;
    bool m_fullScreenSet = false;
    SDL_DisplayMode m_fullScreenMode{};
    SDL_Window* m_fullScreenWindows[kMaxFullScreenWindows] = {};
};

CDisplay* gInstalledDisplay = nullptr;

constexpr std::size_t kMaxTitle = 256;
char gWindowTitle[kMaxTitle] = "Tessara Engine";
RHXi32 gFrameOffsetX = 0, gFrameOffsetY = 0;
RHXi32 gClientWidth = 0, gClientHeight = 0;
RHXi32 gRestoredWidth = 0, gRestoredHeight = 0;

} // namespace

CDisplay& GetSDLDisplay()
{
    static CSDLDisplay display;
    return display;
}

CDisplay& GetDisplay()
{
    return gInstalledDisplay ? *gInstalledDisplay : GetSDLDisplay();
}
void SetDisplay(CDisplay* display)
{
    gInstalledDisplay = display;
}

void SetWindowTitle(const char* title)
{
    std::strncpy(gWindowTitle, title ? title : "", kMaxTitle - 1);
    gWindowTitle[kMaxTitle - 1] = '\0';
}
const char* GetWindowTitle()
{
    return gWindowTitle;
}

void SetWindowFrameOffset(RHXi32 x, RHXi32 y)
{
    gFrameOffsetX = x;
    gFrameOffsetY = y;
}
void GetWindowFrameOffset(RHXi32& x, RHXi32& y)
{
    x = gFrameOffsetX;
    y = gFrameOffsetY;
}
void SetWindowClientSize(RHXi32 width, RHXi32 height)
{
    gClientWidth = width;
    gClientHeight = height;
    if (width != 0 && height != 0)
    {
        gRestoredWidth = width;
        gRestoredHeight = height;
    }
}
void GetWindowClientSize(RHXi32& width, RHXi32& height)
{
    width = gClientWidth;
    height = gClientHeight;
}
void GetRestoredWindowSize(RHXi32& width, RHXi32& height)
{
    width = gRestoredWidth;
    height = gRestoredHeight;
}

} // namespace Platform
