// The video device on a real display: Mesa through SDL's offscreen driver, and a real X window
// under Xvfb (the VideoXvfbSmoke test, run through xvfb-run).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "MesaAllocations.h"
#include "Platform/Display.h"
#include "Video/VideoDevice.h"

namespace
{

// The drawn box and the cleared colour around it, read from a buffer.
void ExpectDrawn(GLenum buffer, RHXi32 height)
{
    GLActiveTable.glReadBuffer(buffer);
    GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    unsigned char inside[4] = {}, outside[4] = {};
    GLActiveTable.glReadPixels(120, height - 1 - 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    GLActiveTable.glReadPixels(10, height - 1 - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    EXPECT_EQ(inside[0], 255) << (buffer == GL_FRONT ? "front" : "back");
    EXPECT_EQ(inside[1], 255);
    EXPECT_EQ(inside[2], 0);
    EXPECT_EQ(outside[0], 0);
    EXPECT_EQ(outside[2], 255);
}

// What the X server shows in the window: the presented frame.
void ExpectPresented()
{
    GLActiveTable.glFinish();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(VideoState.mainWindow), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* x = info.info.x11.display;
    XSync(x, False);
    XImage* image = XGetImage(x, info.info.x11.window, 0, 0, 200, 200, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const unsigned long inside = XGetPixel(image, 120, 120);
    const unsigned long outside = XGetPixel(image, 10, 10);
    XDestroyImage(image);
    EXPECT_EQ(inside & 0xFFFFFF, 0xFFFF00u);  // yellow box
    EXPECT_EQ(outside & 0xFFFFFF, 0x0000FFu); // blue clear colour
}

// A new X window shows what is drawn only once the server has mapped it.
void WaitUntilExposed()
{
    constexpr int kTries = 200;
    constexpr Uint32 kStepMs = 10;
    for (int i = 0; i < kTries; ++i)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                return;
        SDL_Delay(kStepMs);
    }
}

// Starts the device, clears, draws, presents and, where the display shows it, reads back what is
// on screen.
void StartClearAndPresent(bool presented)
{
    ScopedMesaAllocations mesa;
    VideoState = VideoStateRecord{};
    VideoConfig = VideoConfigVars{};
    VideoConfig.disableSystemProfiling = true;
    VideoConfig.resolution = "800 600";
    ASSERT_TRUE(Platform::GetDisplay().Open());
    ASSERT_TRUE(COpenGLVideoDevice::Probe());
    ASSERT_TRUE(TryStartVideoDevice());
    ASSERT_NE(VideoState.glContext, nullptr);
    EXPECT_EQ(VideoState.currentMode.width, 800u);
    EXPECT_EQ(VideoState.currentMode.height, 600u);
    RHXi32 w = 0, h = 0;
    Platform::GetWindowClientSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(gGLExtensionFlags.hasMultitexture);

    if (presented)
        WaitUntilExposed();
    GLActiveTable.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    CRectI all;
    all.Set(0, 0, w, h);
    GSurface::setClipRect(all);
    CRectI box;
    box.Set(100, 100, 50, 40);
    GSurface::drawRectFill(box, CColorI{255, 255, 0, 255});
    ExpectDrawn(GL_BACK, h);
    EXPECT_TRUE(VideoState.device->SwapBuffers());
    if (presented)
        ExpectPresented();
    DestroyVideoDevice();
    EXPECT_EQ(VideoState.mainWindow, nullptr);
    EXPECT_EQ(VideoState.glContext, nullptr);
    unbindGLFunctions();
}

TEST(VideoOffscreenTest, startsOnMesaDrawsAndPresents)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "runs on the offscreen driver";
    // The offscreen driver presents nowhere: only the start, the draw and the swap are checked.
    StartClearAndPresent(false);
}

TEST(VideoXvfbSmoke, DISABLED_realWindowOpensClearsAndPresents)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::strcmp(driver, "x11") == 0) << "run through xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_TRUE(Platform::GetDisplay().Open());
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    StartClearAndPresent(true);
}

// Without an X display only SDL's modifier state holds Caps Lock.
TEST(VideoOffscreenTest, capsLockIsSdlsModifierState)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "runs on the offscreen driver";
    Platform::CDisplay& display = Platform::GetSDLDisplay();
    display.SetCapsLockState(true);
    EXPECT_TRUE(display.GetCapsLockState());
    EXPECT_NE(SDL_GetModState() & KMOD_CAPS, 0);
    display.SetCapsLockState(false);
    EXPECT_FALSE(display.GetCapsLockState());
}

// On X11 the keyboard itself is locked: another client of the display sees it.
TEST(VideoXvfbSmoke, DISABLED_capsLockLocksTheXKeyboard)
{
    ASSERT_TRUE(Platform::GetDisplay().Open());
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    const auto locked = [x] {
        XkbStateRec state{};
        XkbGetState(x, XkbUseCoreKbd, &state);
        return (state.locked_mods & LockMask) != 0;
    };
    for (bool on : {true, false})
    {
        Platform::GetDisplay().SetCapsLockState(on);
        EXPECT_EQ(locked(), on);
        EXPECT_EQ(Platform::GetDisplay().GetCapsLockState(), on);
    }
    XCloseDisplay(x);
    Platform::GetDisplay().Close();
}

TEST(VideoXvfbSmoke, DISABLED_fullScreenTakesTheServersOnlyModeAndComesBack)
{
    ScopedMesaAllocations mesa;
    VideoState = VideoStateRecord{};
    VideoConfig = VideoConfigVars{};
    VideoConfig.disableSystemProfiling = true;
    VideoConfig.resolution = "800 600";
    ASSERT_TRUE(COpenGLVideoDevice::Probe());
    ASSERT_TRUE(TryStartVideoDevice());
    ASSERT_GT(VideoState.device->modes.Count(), 0u) << "Xvfb offers its screen size as the one mode";
    const CDisplayMode only = VideoState.device->modes[0];
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_TRUE(IsFullScreen());
    EXPECT_EQ(VideoState.currentMode, only);
    RHXi32 w = 0, h = 0;
    Platform::GetWindowClientSize(w, h);
    EXPECT_EQ(static_cast<RHXu32>(w), only.width);
    EXPECT_EQ(static_cast<RHXu32>(h), only.height);
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_FALSE(IsFullScreen());
    DestroyVideoDevice();
    unbindGLFunctions();
}

} // namespace
