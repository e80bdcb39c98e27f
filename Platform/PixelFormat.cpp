// The choice of the GL buffer configuration for a window.
#include "Platform/PixelFormat.h"

#include <EGL/egl.h>
#include <GL/glx.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace Platform
{
namespace
{

constexpr int kMaxFormats = 256;

bool Fits(const PixelFormatConfig& c, const PixelFormatRequest& request)
{
    return c.rgba && c.window && c.openGL && c.doubleBuffer && (!request.stereo || c.stereo);
}

// Whether the candidate replaces the best (colour, then depth, then stencil bits).
bool Replaces(const PixelFormatConfig& candidate, const PixelFormatConfig& best, const PixelFormatRequest& request)
{
    if (best.colorBits != request.colorBits &&
        (candidate.colorBits == request.colorBits || candidate.colorBits > best.colorBits))
        return true;
    if (best.depthBits != request.depthBits &&
        (candidate.depthBits == request.depthBits || candidate.depthBits > best.depthBits))
        return true;
    if (best.stencilBits == request.stencilBits)
        return false;
    return candidate.stencilBits == request.stencilBits ||
           (candidate.stencilBits > best.stencilBits && request.stencilBits > 0);
}

template <typename F> F Symbol(void* library, const char* name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

bool ListEglFormats(std::vector<PixelFormatConfig>& out)
{
    // Loaded once and kept: Mesa's drivers do not unload cleanly, and SDL holds the library too.
    static void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!egl)
        return false;
    auto getProc = Symbol<void* (*)(const char*)>(egl, "eglGetProcAddress");
    auto getDisplay = Symbol<EGLDisplay (*)(EGLNativeDisplayType)>(egl, "eglGetDisplay");
    auto initialize = Symbol<EGLBoolean (*)(EGLDisplay, EGLint*, EGLint*)>(egl, "eglInitialize");
    auto getConfigs = Symbol<EGLBoolean (*)(EGLDisplay, EGLConfig*, EGLint, EGLint*)>(egl, "eglGetConfigs");
    auto attrib = Symbol<EGLBoolean (*)(EGLDisplay, EGLConfig, EGLint, EGLint*)>(egl, "eglGetConfigAttrib");
    bool ok = false;
    if (getProc && getDisplay && initialize && getConfigs && attrib)
    {
        // The display the offscreen driver draws on: Mesa's surfaceless platform when offered.
        EGLDisplay display = EGL_NO_DISPLAY;
        using PlatformDisplay = EGLDisplay (*)(EGLenum, void*, const EGLint*);
        if (auto platformDisplay = reinterpret_cast<PlatformDisplay>(getProc("eglGetPlatformDisplayEXT")))
            display = platformDisplay(0x31DD /* EGL_PLATFORM_SURFACELESS_MESA */, nullptr, nullptr);
        if (display == EGL_NO_DISPLAY)
            display = getDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        // The display stays initialised: SDL may share it, and terminating it would end its contexts.
        if (display != EGL_NO_DISPLAY && initialize(display, &major, &minor))
        {
            EGLConfig configs[kMaxFormats];
            EGLint count = 0;
            if (getConfigs(display, configs, kMaxFormats, &count) && count > 0)
            {
                for (EGLint i = 0; i < count; ++i)
                {
                    EGLint buffer = 0, depth = 0, stencil = 0, caveat = EGL_NONE, surface = 0, renderable = 0,
                           colourType = EGL_RGB_BUFFER;
                    attrib(display, configs[i], EGL_BUFFER_SIZE, &buffer);
                    attrib(display, configs[i], EGL_DEPTH_SIZE, &depth);
                    attrib(display, configs[i], EGL_STENCIL_SIZE, &stencil);
                    attrib(display, configs[i], EGL_CONFIG_CAVEAT, &caveat);
                    attrib(display, configs[i], EGL_SURFACE_TYPE, &surface);
                    attrib(display, configs[i], EGL_RENDERABLE_TYPE, &renderable);
                    attrib(display, configs[i], EGL_COLOR_BUFFER_TYPE, &colourType);
                    PixelFormatConfig c;
                    c.colorBits = buffer;
                    c.depthBits = depth;
                    c.stencilBits = stencil;
                    c.rgba = colourType == EGL_RGB_BUFFER;
                    // Without X the window's surface is a pixel buffer.
                    c.window = (surface & (EGL_WINDOW_BIT | EGL_PBUFFER_BIT)) != 0;
                    c.openGL = (renderable & EGL_OPENGL_BIT) != 0;
                    c.software = caveat == EGL_SLOW_CONFIG;
                    out.push_back(c);
                }
                ok = true;
            }
        }
    }
    return ok;
}

bool ListGlxFormats(std::vector<PixelFormatConfig>& out)
{
    static void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    static void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    bool ok = false;
    auto openDisplay = x11 ? Symbol<::Display* (*)(const char*)>(x11, "XOpenDisplay") : nullptr;
    auto closeDisplay = x11 ? Symbol<int (*)(::Display*)>(x11, "XCloseDisplay") : nullptr;
    auto xFree = x11 ? Symbol<int (*)(void*)>(x11, "XFree") : nullptr;
    auto defaultScreen = x11 ? Symbol<int (*)(::Display*)>(x11, "XDefaultScreen") : nullptr;
    auto getConfigs = gl ? Symbol<GLXFBConfig* (*)(::Display*, int, int*)>(gl, "glXGetFBConfigs") : nullptr;
    auto attrib = gl ? Symbol<int (*)(::Display*, GLXFBConfig, int, int*)>(gl, "glXGetFBConfigAttrib") : nullptr;
    if (openDisplay && closeDisplay && xFree && defaultScreen && getConfigs && attrib)
    {
        if (::Display* display = openDisplay(nullptr))
        {
            int count = 0;
            GLXFBConfig* configs = getConfigs(display, defaultScreen(display), &count);
            if (configs && count > 0)
            {
                for (int i = 0; i < count && i < kMaxFormats; ++i)
                {
                    int buffer = 0, depth = 0, stencil = 0, caveat = GLX_NONE, drawable = 0, render = 0,
                        doubleBuffer = 0, stereo = 0;
                    attrib(display, configs[i], GLX_BUFFER_SIZE, &buffer);
                    attrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
                    attrib(display, configs[i], GLX_STENCIL_SIZE, &stencil);
                    attrib(display, configs[i], GLX_CONFIG_CAVEAT, &caveat);
                    attrib(display, configs[i], GLX_DRAWABLE_TYPE, &drawable);
                    attrib(display, configs[i], GLX_RENDER_TYPE, &render);
                    attrib(display, configs[i], GLX_DOUBLEBUFFER, &doubleBuffer);
                    attrib(display, configs[i], GLX_STEREO, &stereo);
                    PixelFormatConfig c;
                    c.colorBits = buffer;
                    c.depthBits = depth;
                    c.stencilBits = stencil;
                    c.rgba = (render & GLX_RGBA_BIT) != 0;
                    c.window = (drawable & GLX_WINDOW_BIT) != 0;
                    c.openGL = true;
                    c.doubleBuffer = doubleBuffer != 0;
                    c.stereo = stereo != 0;
                    c.software = caveat == GLX_SLOW_CONFIG;
                    out.push_back(c);
                }
                ok = true;
            }
            if (configs)
                xFree(configs);
            closeDisplay(display);
        }
    }
    return ok;
}

} // namespace

PixelFormatRequest FillPixelFormatRequest(RHXi32 colorBits, RHXi32 depthBits, RHXi32 stencilBits, bool stereo)
{
    PixelFormatRequest request;
    request.colorBits = colorBits;
    request.depthBits = depthBits;
    request.stencilBits = stencilBits;
    request.stereo = stereo;
    return request;
}

int SelectPixelFormat(const std::vector<PixelFormatConfig>& configs, PixelFormatRequest& request)
{
    const int count = static_cast<int>(configs.size() < kMaxFormats ? configs.size() : kMaxFormats);
    // Software configurations are the only ones Mesa offers without a GPU: they count only while
    // no hardware configuration fits.
    bool hardware = false;
    for (int i = 0; i < count; ++i)
        hardware |= Fits(configs[i], request) && !configs[i].software;
    int best = 0;
    for (int i = 0; i < count; ++i)
    {
        const PixelFormatConfig& c = configs[i];
        if (!Fits(c, request) || (hardware && c.software))
            continue;
        if (best == 0 || Replaces(c, configs[best - 1], request))
            best = i + 1;
    }
    if (best == 0)
        return 0;
    const PixelFormatConfig& chosen = configs[best - 1];
    request.colorBits = chosen.colorBits;
    request.depthBits = chosen.depthBits;
    request.stencilBits = chosen.stencilBits;
    request.stereo = chosen.stereo;
    return best;
}

bool ListPixelFormats(std::vector<PixelFormatConfig>& out)
{
    out.clear();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::strcmp(driver, "x11") == 0)
        return ListGlxFormats(out);
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0)
        return ListEglFormats(out);
    return false;
}

int SelectPixelFormat(PixelFormatRequest& request)
{
    std::vector<PixelFormatConfig> configs;
    if (!ListPixelFormats(configs))
        return 0;
    PixelFormatRequest chosen = request;
    const int number = SelectPixelFormat(configs, chosen);
    if (number != 0)
        request = chosen;
    return number;
}

} // namespace Platform
