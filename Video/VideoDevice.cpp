// The OpenGL video device: probe, mode list and choice, activation, mode switches, shutdown and gamma.
#include "Video/VideoDevice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Platform/PixelFormat.h"
#include "Video/CardProfiles.h"
#include "Video/VideoScriptFunctions.h"

VideoStateRecord VideoState;
VideoConfigVars VideoConfig;
VideoShellHooks VideoHooks;

namespace
{

constexpr const char* kGLLibrary = "opengl32";
constexpr const char* kGLULibrary = "glu32";

// The smallest mode the interface is laid out for.
constexpr RHXu32 kMinWidth = 640;
constexpr RHXu32 kMinHeight = 480;

// The probe's test window and its pixel formats.
constexpr RHXi32 kProbeWidth = 800;
constexpr RHXi32 kProbeHeight = 600;
constexpr Platform::PixelFormatRequest kProbeFormat16{16, 16, 8};
constexpr Platform::PixelFormatRequest kProbeFormat32{32, 24, 8};
constexpr RHXi32 kWindowDepthBits = 24;
constexpr RHXi32 kWindowStencilBits = 8;

// Mode-choice distance: a different depth weighs as much as ten pixels, a different refresh rate one.
constexpr RHXu32 kDepthMismatchCost = 10;
constexpr RHXu32 kRefreshMismatchCost = 1;

// The gamma ramp spans 0..65535 over 256 steps of i / 256.
constexpr double kRampMax = 65535.0;
constexpr double kRampSteps = 256.0;
constexpr RHXf32 kMaxGammaCorrection = 4.0f;

constexpr const char* kErrorCaption = "Game Error Warning";
constexpr const char* k16BitText =
    "You must play the game under the 16bit color mode, \n please quit the game first and then set your computer "
    "to 16bit color mode!";

Platform::CDisplay& Display()
{
    return Platform::GetDisplay();
}

CDisplayMode DesktopMode()
{
    const Platform::DisplayModeInfo d = Display().GetDesktopMode();
    return {d.width, d.height, d.bitDepth, d.refreshRate};
}

void ReleaseTextures()
{
    if (VideoHooks.releaseTextures)
        VideoHooks.releaseTextures();
}

void RestoreTextures()
{
    if (VideoHooks.restoreTextures)
        VideoHooks.restoreTextures();
}

bool IsAppRunning()
{
    return VideoHooks.isAppRunning && VideoHooks.isAppRunning();
}

// Whether a GL context can be made on the window with its pixel format; out receives the format.
bool TryContext(Platform::WindowHandle window, Platform::PixelFormatInfo& out)
{
    if (!window)
        return false;
    Platform::GLContextHandle context = Display().CreateGLContext(window);
    if (!context)
        return false;
    bool ok = Display().MakeCurrent(window, context) && Display().DescribePixelFormat(window, out);
    Display().MakeCurrent(nullptr, nullptr);
    Display().DeleteGLContext(context);
    return ok;
}

// The decimal number at the start of a text: leading blanks skipped, digits up to the first other.
RHXu32 LeadingNumber(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    RHXu32 value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + static_cast<RHXu32>(*text++ - '0');
    return value;
}

const char* StateText(bool fullScreen)
{
    return fullScreen ? "Full screen" : "Window";
}

// Destroys the curtain window when the switch ends, however it ends.
struct CurtainGuard
{
    Platform::WindowHandle window = nullptr;
    ~CurtainGuard()
    {
        if (window)
            Display().DestroyWindow(window);
    }
};

} // namespace

COpenGLVideoDevice::COpenGLVideoDevice()
{
    modes.Clear();
    EnumerateModes();
}

void COpenGLVideoDevice::EnumerateModes()
{
    for (RHXu32 index = 0;; ++index)
    {
        Platform::DisplayModeInfo info; // freshly cleared for every index
        if (!Display().GetDisplayMode(index, info))
            break;
        const CDisplayMode mode{info.width, info.height, info.bitDepth, info.refreshRate};
        const bool depthOk = mode.bitDepth == 16 || mode.bitDepth == 24 || mode.bitDepth == 32;
        const bool sizeOk = (mode.width == 800 && mode.height == 600) || (mode.width == 1024 && mode.height == 768) ||
                            (mode.width == 1280 && mode.height == 1024);
        if (!depthOk || !sizeOk)
            continue;
        bool listed = false;
        for (const CDisplayMode& m : modes)
            listed = listed || m == mode;
        if (!listed)
            modes.PushBack(mode);
    }
}

bool COpenGLVideoDevice::Probe()
{
    if (!Display().Open())
        return false;
    const CDisplayMode desktop = DesktopMode();
    if (!Display().TestDesktopDepth(desktop.bitDepth == 16 ? 32 : 16))
        VideoState.canChangeDepth = false;

    if (isGLBound())
        unbindGLFunctions();
    if (!bindGLFunctions(kGLLibrary, kGLULibrary))
        return false;

    Platform::PixelFormatInfo format;
    Platform::WindowHandle window =
        Display().CreateWindow("", kProbeWidth, kProbeHeight, Platform::WindowStyle::Hidden, kProbeFormat16);
    bool ok = TryContext(window, format);
    bool only16 = false;
    if (ok)
    {
        if (desktop.bitDepth != 16 && !VideoState.canChangeDepth)
        {
            Display().DestroyWindow(window);
            window =
                Display().CreateWindow("", kProbeWidth, kProbeHeight, Platform::WindowStyle::Hidden, kProbeFormat32);
            if (TryContext(window, format) && format.colorBits <= 16)
            {
                Display().Alert(kErrorCaption, k16BitText);
                ok = false;
            }
        }
    }
    else if (desktop.bitDepth != 16)
    {
        if (VideoState.canChangeDepth)
        {
            Display().DestroyWindow(window);
            window = nullptr;
            if (Display().SetDesktopDepth(16))
            {
                window = Display().CreateWindow("OpenGLTest", kProbeWidth, kProbeHeight, Platform::WindowStyle::Hidden,
                                                kProbeFormat16);
                ok = TryContext(window, format);
                only16 = ok;
            }
            Display().SetDesktopDepth(desktop.bitDepth);
        }
        else
            Display().Alert(kErrorCaption, k16BitText);
    }
    Display().DestroyWindow(window);
    unbindGLFunctions();

    if (!ok)
        return false;
    COpenGLVideoDevice* device = new COpenGLVideoDevice();
    device->only16Bit = only16;
    VideoState.device = device;
    return true;
}

bool COpenGLVideoDevice::ChooseMode(CDisplayMode& mode, bool& fullScreen, const CDisplayMode& desktop) const
{
    if (!fullScreen && only16Bit)
    {
        GLLogWarning("COpenGLVideoDevice::SetScreenMode – Window mode is not allowed in device or desktop color "
                     "depth.");
        fullScreen = true;
    }
    if (!fullScreen)
    {
        if (mode.width <= desktop.width && mode.height <= desktop.height)
        {
            mode.bitDepth = desktop.bitDepth;
            mode.refreshRate = desktop.refreshRate;
            return true;
        }
        GLLogWarning("COpenGLVideoDevice::SetScreenMode – Can not switch to mode with higher resolution than "
                     "desktop!");
        if (modes.Empty())
            return false;
        RHXu32 pick = 0;
        for (RHXu32 i = 0; i < modes.Count(); ++i)
        {
            const CDisplayMode& m = modes[i];
            if (m.width <= desktop.width && m.height <= desktop.height && m.bitDepth <= desktop.bitDepth &&
                m.refreshRate <= desktop.refreshRate)
                pick = i;
        }
        mode = modes[pick];
        return true;
    }

    if (only16Bit && mode.bitDepth != 16)
        mode.bitDepth = 16;
    if (modes.Empty())
        return false;
    for (const CDisplayMode& m : modes)
        if (m == mode)
            return true;
    RHXu32 best = 0;
    RHXu32 bestDistance = ~0u;
    for (RHXu32 i = 0; i < modes.Count(); ++i)
    {
        const CDisplayMode& m = modes[i];
        const RHXu32 distance = static_cast<RHXu32>(std::abs(static_cast<RHXi64>(m.width) - mode.width) +
                                                    std::abs(static_cast<RHXi64>(m.height) - mode.height)) +
                                (m.bitDepth != mode.bitDepth ? kDepthMismatchCost : 0) +
                                (m.refreshRate != mode.refreshRate ? kRefreshMismatchCost : 0);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    mode = modes[best];
    return true;
}

bool COpenGLVideoDevice::SetScreenMode(RHXu32 width, RHXu32 height, RHXu32 bitDepth, RHXu32 refreshRate,
                                       bool fullScreen, bool force)
{
    if (width < kMinWidth || height < kMinHeight)
    {
        GLLogError("COpenGLVideoDevice::SetScreenMode – Screen mode can not be set below 640x480.");
        return false;
    }
    const bool safe = VideoConfig.safeModeOn;
    const CDisplayMode desktop = DesktopMode();
    CDisplayMode mode{width, height, bitDepth, refreshRate};
    if (!ChooseMode(mode, fullScreen, desktop))
    {
        // No listed mode to fall back on: refuse rather than guess.
        GLLogError("COpenGLVideoDevice::SetScreenMode – No supported screen mode to switch to.");
        return false;
    }
    if (!force && mode == VideoState.currentMode && fullScreen == VideoState.fullScreen)
        return true;

    GLLogPrint("Set screen mode: %ux%ux%u [%uhz](%s).", mode.width, mode.height, mode.bitDepth, mode.refreshRate,
               StateText(fullScreen));

    bool released = false;
    const bool rebuild = mode.bitDepth != VideoState.currentMode.bitDepth ||
                         (safe && (fullScreen != VideoState.fullScreen || fullScreen));
    if (rebuild)
    {
        if (VideoState.glContext)
        {
            GLLogPrint("Open TextureManager.....");
            ReleaseTextures();
            released = true;
            GLLogPrint("Make sure current rendering device empty.....");
            if (!GLActiveTable.wglMakeCurrent(nullptr, nullptr))
                return false;
            GLLogPrint("Delete current rendering device....");
            if (VideoConfig.deleteContext && !GLActiveTable.wglDeleteContext(VideoState.glContext))
                return false;
            VideoState.glContext = nullptr; // abandoned when not deleted
        }
        VideoState.windowDC = nullptr;
        if (VideoState.mainWindow)
        {
            Display().DestroyWindow(VideoState.mainWindow);
            VideoState.mainWindow = nullptr;
        }
    }
    else if (fullScreen != VideoState.fullScreen && VideoState.mainWindow)
    {
        if (!Display().SetWindowStyle(VideoState.mainWindow,
                                      fullScreen ? Platform::WindowStyle::FullScreen : Platform::WindowStyle::Windowed))
            GLLogError("Error! Change window mode fail!");
    }

    CurtainGuard curtain;
    if (fullScreen)
    {
        curtain.window = Display().CreateWindow("", static_cast<RHXi32>(mode.width), static_cast<RHXi32>(mode.height),
                                                Platform::WindowStyle::Curtain, {});
        GLLogPrint("Change display mode to %ux%ux %uBits %uhz.", mode.width, mode.height, mode.bitDepth,
                   mode.refreshRate);
        const Platform::FullScreenResult result =
            Display().SetFullScreenMode({mode.width, mode.height, mode.bitDepth, mode.refreshRate});
        if (result != Platform::FullScreenResult::Ok)
        {
            VideoState.fullScreen = false;
            VideoConfig.fullScreen = false;
            Display().RestoreDesktopMode();
            GLLogError("COpenGLVideoDevice::SetScreenMode - (Change screen mode failed)!");
            const char* text = result == Platform::FullScreenResult::NeedsRestart
                                   ? "You must restart to get this display mode!"
                               : result == Platform::FullScreenResult::BadMode
                                   ? "Your display setting does not support this display mode!"
                                   : "Failed to switch to this display mode!";
            Display().Alert("Failed to change display setting .", text);
            return false;
        }
        VideoState.fullScreen = true;
    }
    else if (VideoState.fullScreen)
    {
        GLLogPrint("Change display mode to %ux%ux %uBits %uhz.", desktop.width, desktop.height, desktop.bitDepth,
                   desktop.refreshRate);
        Display().RestoreDesktopMode();
        VideoState.fullScreen = false;
    }
    VideoConfig.fullScreen = VideoState.fullScreen;

    const RHXi32 w = static_cast<RHXi32>(mode.width);
    const RHXi32 h = static_cast<RHXi32>(mode.height);
    bool newWindow = false;
    if (!VideoState.mainWindow)
    {
        GLLogPrint("Create a %s window...", fullScreen ? "Full screen" : "");
        // The display's best configuration for the mode; the request as it is when none can be listed.
        Platform::PixelFormatRequest format = Platform::FillPixelFormatRequest(
            static_cast<RHXi32>(mode.bitDepth), kWindowDepthBits, kWindowStencilBits, false);
        Platform::SelectPixelFormat(format);
        VideoState.mainWindow =
            Display().CreateWindow(Platform::GetWindowTitle(), w, h,
                                   fullScreen ? Platform::WindowStyle::FullScreen : Platform::WindowStyle::Windowed,
                                   format);
        if (!VideoState.mainWindow)
            return false;
        newWindow = true;
    }

    if (!fullScreen)
    {
        RHXi32 left = 0, top = 0, outerWidth = w, outerHeight = h;
        Display().GetWindowFrame(VideoState.mainWindow, w, h, left, top, outerWidth, outerHeight);
        Platform::SetWindowFrameOffset(-left, -top);
        const RHXi32 x = mode.width == desktop.width ? 0 : (static_cast<RHXi32>(desktop.width) - outerWidth) / 2;
        const RHXi32 y = mode.height == desktop.height ? 0 : (static_cast<RHXi32>(desktop.height) - outerHeight) / 2;
        if (!Display().PlaceWindow(VideoState.mainWindow, x, y, outerWidth, outerHeight, false))
            return false;
    }
    else if (!newWindow)
    {
        Platform::SetWindowFrameOffset(0, 0);
        if (!Display().PlaceWindow(VideoState.mainWindow, 0, 0, w, h, true))
            return false;
    }

    bool newDC = false;
    if (!VideoState.windowDC)
    {
        GLLogPrint("Reacquire device description object...");
        VideoState.windowDC = VideoState.mainWindow;
        newDC = true;
    }

    if (!VideoState.glContext)
    {
        GLLogPrint("Create a new rendering device...");
        VideoState.glContext = GLActiveTable.wglCreateContext(VideoState.windowDC);
        if (!VideoState.glContext)
            return false;
        GLLogPrint("Confirm a new rendering device as current device...");
        if (!GLActiveTable.wglMakeCurrent(VideoState.windowDC, VideoState.glContext))
            return false;
        GLActiveTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Platform::PixelFormatInfo format;
        if (newWindow && GLActiveTable.wglDescribePixelFormat(VideoState.windowDC, format))
        {
            GLLogPrint("=============pixel format setting=============");
            GLLogPrint("Color buffer pixel number: %d", format.colorBits);
            GLLogPrint("Depth buffer pixel number: %d", format.depthBits);
            GLLogPrint("Stencil buffer pixel number: %d", format.stencilBits);
        }
        if (released)
        {
            GLLogPrint("Reload TextureManger....");
            RestoreTextures();
        }
    }
    GLActiveTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (newDC && gGLExtensionFlags.hasSwapControl)
        SetVerticalSync(!VideoConfig.disableVerticalSync);

    VideoState.currentMode = mode;
    RHXi32 clientWidth = 0, clientHeight = 0;
    Display().GetClientSize(VideoState.mainWindow, clientWidth, clientHeight);
    Platform::SetWindowClientSize(clientWidth, clientHeight);
    char text[64];
    std::snprintf(text, sizeof(text), "%u %u %u %u", mode.width, mode.height, mode.bitDepth, mode.refreshRate);
    VideoConfig.resolution = text;

    if (curtain.window)
    {
        Display().DestroyWindow(curtain.window);
        curtain.window = nullptr;
    }
    Display().ShowWindow(VideoState.mainWindow);

    if (!fullScreen)
        return true;
    Platform::SetWindowFrameOffset(0, 0);
    return Display().PlaceWindow(VideoState.mainWindow, 0, 0, w, h, true);
}

bool COpenGLVideoDevice::Activate(RHXu32 width, RHXu32 height, RHXu32 bitDepth, RHXu32 refreshRate, bool fullScreen)
{
    GLLogPrint("Activate OpenGL display device.....");
    bool released = false;
    if (VideoState.glContext)
    {
        ReleaseTextures();
        released = true;
        if (!GLActiveTable.wglMakeCurrent(nullptr, nullptr))
            return false;
        if (!GLActiveTable.wglDeleteContext(VideoState.glContext))
            return false;
        VideoState.glContext = nullptr;
    }
    if (VideoState.mainWindow)
    {
        VideoState.windowDC = nullptr;
        Display().DestroyWindow(VideoState.mainWindow);
        VideoState.mainWindow = nullptr;
    }
    if (isGLBound())
        unbindGLFunctions();
    if (!bindGLFunctions(kGLLibrary, kGLULibrary))
        return false;

    if (!SetScreenMode(width, height, bitDepth, refreshRate, fullScreen || only16Bit, true))
        return false;

    VideoState.gammaSaved = Display().GetGammaRamp(VideoState.windowDC, VideoState.desktopRamp);

    const char* vendor = reinterpret_cast<const char*>(GLActiveTable.glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(GLActiveTable.glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(GLActiveTable.glGetString(GL_VERSION));
    GLLogPrint("OpenGL Driver Programme Info:");
    if (vendor)
        GLLogPrint("Manufacture Name: %s.", vendor);
    if (renderer)
        GLLogPrint("Driver Name: %s.", renderer);
    if (version)
        GLLogPrint("Driver Version: %s", version);

    VideoState.cgCapableDriver =
        !(vendor && std::strstr(vendor, "ATI") && std::strtod(version ? version : "0", nullptr) < 2.0);

    if (released)
    {
        GLLogPrint("Reload TextureManger....");
        RestoreTextures();
    }
    initGLExtensions();

    const char* vendorText = vendor ? vendor : "";
    const char* rendererText = renderer ? renderer : "";
    if (!VideoConfig.disableSystemProfiling &&
        (VideoConfig.profiledVendor != vendorText || VideoConfig.profiledRenderer != rendererText))
    {
        // The rest of the pass applies what the profile scripts chose; without them nothing was chosen.
        if (ApplyCardProfiles(vendorText, rendererText))
        {
            if (VideoConfig.only16)
                for (RHXu32 i = modes.Count(); i-- > 0;)
                    if (modes[i].bitDepth == 32)
                        modes.Erase(i);
            CDisplayMode mode = VideoState.currentMode;
            ParseStoredResolution(VideoConfig.resolution.c_str(), mode);
            SetScreenMode(mode.width, mode.height, mode.bitDepth, mode.refreshRate,
                          VideoConfig.fullScreen.value_or(true), false);
        }
    }

    if (gGLExtensionFlags.hasSwapControl)
        SetVerticalSync(!VideoConfig.disableVerticalSync);
    VideoConfig.allowTexGen = true;
    return true;
}

void COpenGLVideoDevice::Shutdown()
{
    GLLogPrint("Close OpenGL display device...");
    if (VideoState.glContext)
    {
        if (VideoState.gammaSaved)
            Display().SetGammaRamp(VideoState.windowDC, VideoState.desktopRamp);
        if (GLActiveTable.wglMakeCurrent)
            GLActiveTable.wglMakeCurrent(nullptr, nullptr);
        else
            Display().MakeCurrent(nullptr, nullptr);
        if (VideoConfig.deleteContext)
        {
            GLLogPrint("Deleting the GL rendering context...");
            Display().DeleteGLContext(VideoState.glContext);
        }
        VideoState.glContext = nullptr;
    }
    if (VideoState.windowDC)
    {
        GLLogPrint("Releasing arrangement description object...");
        VideoState.windowDC = nullptr;
    }
    if (!IsAppRunning() && VideoState.mainWindow)
    {
        GLLogPrint("Close window object...");
        Display().DestroyWindow(VideoState.mainWindow);
        VideoState.mainWindow = nullptr;
    }
    if (VideoState.fullScreen)
    {
        const CDisplayMode desktop = DesktopMode();
        GLLogPrint("Restore desktop set(%ux%ux%u)...", desktop.width, desktop.height, desktop.bitDepth);
        Display().RestoreDesktopMode();
    }
}

bool COpenGLVideoDevice::SwapBuffers()
{
    return VideoState.windowDC && GLActiveTable.wglSwapBuffers && GLActiveTable.wglSwapBuffers(VideoState.windowDC);
}

bool COpenGLVideoDevice::SetVerticalSync(bool on)
{
    if (!gGLExtensionFlags.hasSwapControl || !GLActiveTable.wglSwapIntervalEXT)
        return false;
    return GLActiveTable.wglSwapIntervalEXT(on ? 1 : 0);
}

void RegisterVideoFunctions()
{
    if (VideoState.device)
        DestroyVideoDevice();
    registerVideoScriptFunctions();
}

void ParseStartResolution(const char* text, CDisplayMode& mode)
{
    if (!text)
        return;
    char copy[256];
    std::snprintf(copy, sizeof(copy), "%s", text);
    char* rest = nullptr;
    RHXu32* const fields[] = {&mode.width, &mode.height, &mode.bitDepth, &mode.refreshRate};
    for (int i = 0; i < 4; ++i)
    {
        char* token = strtok_r(i == 0 ? copy : nullptr, i < 2 ? " x" : "x", &rest);
        if (!token)
            break;
        *fields[i] = LeadingNumber(token);
    }
}

bool ParseStoredResolution(const char* text, CDisplayMode& mode)
{
    unsigned w = 0, h = 0, d = 0, r = 0;
    if (!text || std::sscanf(text, "%u %u %u %u", &w, &h, &d, &r) != 4)
        return false;
    mode = {w, h, d, r};
    return true;
}

bool OpenVideoDevice(RHXu32 width, RHXu32 height, RHXu32 bitDepth, RHXu32 refreshRate, bool fullScreen)
{
    if (!VideoState.device)
        return false;
    VideoState.switching = true;
    const bool ok = VideoState.device->Activate(width, height, bitDepth, refreshRate, fullScreen);
    VideoState.switching = false;
    // A display without a readable ramp (no real screen) has no gamma; that is no reason to fail.
    VideoState.currentRampValid = Display().GetGammaRamp(VideoState.windowDC, VideoState.currentRamp);
    if (ok && VideoConfig.gammaCorrection > 0.0f)
        SetGamma(VideoConfig.gammaCorrection);
    return ok;
}

bool TryStartVideoDevice()
{
    const bool fullScreen = VideoConfig.fullScreen.value_or(false);
    const CDisplayMode desktop = DesktopMode();
    CDisplayMode mode;
    mode.width = (desktop.width == 800 && !fullScreen) ? 800 : 1024;
    mode.height = (desktop.width == 800 && !fullScreen) ? 600 : 768;
    mode.bitDepth = desktop.bitDepth;
    mode.refreshRate = desktop.refreshRate;
    ParseStartResolution(VideoConfig.resolution.c_str(), mode);
    return VideoState.device && OpenVideoDevice(mode.width, mode.height, mode.bitDepth, mode.refreshRate, fullScreen);
}

void StartVideoDevice()
{
    if (TryStartVideoDevice())
        return;
    Display().Alert(kErrorCaption, "Failed to find the driver OpenGL, maybe you need to update video card driver. ");
    // The start failed: the exit code says so.
    std::exit(EXIT_FAILURE);
}

void DeactivateVideoDevice()
{
    if (VideoState.switching)
        return;
    if (VideoHooks.deactivateInput)
        VideoHooks.deactivateInput(VideoState.fullScreen);
    if (VideoState.device && VideoState.fullScreen)
    {
        VideoState.switching = true;
        ReleaseTextures();
        VideoState.device->Shutdown();
        Display().MinimizeWindow(VideoState.mainWindow);
        VideoState.switching = false;
    }
}

void ReactivateVideoDevice()
{
    if (VideoState.switching)
        return;
    if (VideoState.device && VideoState.fullScreen)
    {
        VideoState.switching = true;
        const CDisplayMode m = VideoState.currentMode;
        VideoState.device->Activate(m.width, m.height, m.bitDepth, m.refreshRate, true);
        RestoreTextures();
        VideoState.switching = false;
        if (VideoState.currentRampValid)
            Display().SetGammaRamp(VideoState.windowDC, VideoState.currentRamp);
    }
    if (VideoHooks.resumeInput)
        VideoHooks.resumeInput();
}

void DestroyVideoDevice()
{
    if (!VideoState.device)
        return;
    VideoState.switching = true;
    VideoState.device->Shutdown();
    delete VideoState.device;
    VideoState.device = nullptr;
    VideoState.switching = false;
}

bool SetGamma(RHXf32 exponent)
{
    if (!std::isfinite(exponent))
        return false;
    VideoConfig.gammaCorrection = exponent;
    Platform::GammaRamp ramp;
    for (int i = 0; i < Platform::kGammaRampSize; ++i)
    {
        ramp.red[i] = static_cast<RHXu16>(std::pow(i / kRampSteps, static_cast<double>(exponent)) * kRampMax);
        ramp.green[i] = ramp.red[i];
        ramp.blue[i] = ramp.red[i];
    }
    return Display().SetGammaRamp(VideoState.windowDC, ramp);
}

bool GetGamma(RHXf32& exponent)
{
    if (!Display().GetGammaRamp(VideoState.windowDC, VideoState.currentRamp))
        return false;
    VideoState.currentRampValid = true;
    double sum = 0.0;
    int count = 0;
    for (int i = 1; i < Platform::kGammaRampSize; ++i)
    {
        const RHXu16 v = VideoState.currentRamp.red[i];
        if (v == 0 || v == 65535)
            continue;
        sum += std::log(v / kRampMax) / std::log(i / kRampSteps);
        ++count;
    }
    // A ramp that is all black or all white has no exponent to estimate.
    if (count == 0)
        return false;
    exponent = static_cast<RHXf32>(sum / count);
    return true;
}

bool ToggleFullScreen()
{
    if (!VideoState.device)
        return false;
    VideoState.switching = true;
    const CDisplayMode m = VideoState.currentMode;
    const bool ok =
        VideoState.device->SetScreenMode(m.width, m.height, m.bitDepth, m.refreshRate, !VideoState.fullScreen, false);
    VideoState.switching = false;
    return ok;
}

void SetGammaCorrection(RHXf32 value)
{
    RHXf32 original = 0.0f;
    if (GetGamma(original))
        GLLogPrint("Original density value: %.2f.", original);
    if (!(value >= 0.0f)) // NaN too
        value = 0.0f;
    if (value > kMaxGammaCorrection)
        value = kMaxGammaCorrection;
    SetGamma(kMaxGammaCorrection - value);
}

bool IsFullScreen()
{
    return VideoState.fullScreen;
}
