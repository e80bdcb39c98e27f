// The video device against a fake display: mode list and choice, start, switches, gamma, activation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "MesaAllocations.h"
#include "Platform/GLContext.h"
#include "Video/VideoDevice.h"

namespace
{

using Mode = Platform::DisplayModeInfo;

std::vector<std::string> gEvents;
void RecordRelease()
{
    gEvents.push_back("release");
}
void RecordRestore()
{
    gEvents.push_back("restore");
}
bool gAppRunning = false;
bool AppRunning()
{
    return gAppRunning;
}
void RecordDeactivate(bool fullScreen)
{
    gEvents.push_back(fullScreen ? "deactivate full" : "deactivate window");
}
void RecordResume()
{
    gEvents.push_back("resume");
}

// The device really loads libGL and libGLU (the fake display only stands in for windows and
// contexts). One extra reference keeps them loaded for the whole program, so that their start-up
// allocations happen once, outside the leak check, and the device's own stay checked.
void KeepGLLibrariesLoaded()
{
    static const bool loaded = []
    {
        ScopedMesaAllocations mesa;
        return Platform::OpenGLLibrary("opengl32") && Platform::OpenGLLibrary("glu32");
    }();
    ASSERT_TRUE(loaded);
}

class VideoDeviceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        KeepGLLibrariesLoaded();
        m_display.modes = {{800, 600, 32, 60}, {1024, 768, 16, 75}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
        Platform::SetDisplay(&m_display);
        VideoState = VideoStateRecord{};
        VideoConfig = VideoConfigVars{};
        VideoConfig.disableSystemProfiling = true;
        VideoHooks = VideoShellHooks{};
        VideoHooks.releaseTextures = RecordRelease;
        VideoHooks.restoreTextures = RecordRestore;
        VideoHooks.isAppRunning = AppRunning;
        VideoHooks.deactivateInput = RecordDeactivate;
        VideoHooks.resumeInput = RecordResume;
        gEvents.clear();
        gAppRunning = false;
        GLLogClear();
    }
    void TearDown() override
    {
        DestroyVideoDevice();
        unbindGLFunctions();
        Platform::SetDisplay(nullptr);
        VideoHooks = VideoShellHooks{};
    }

    // Probes and starts the device at the configured mode.
    bool Start()
    {
        if (!COpenGLVideoDevice::Probe())
            return false;
        return TryStartVideoDevice();
    }

    static bool Logged(const char* prefix)
    {
        for (int i = 0; i < GLLogLineCount(); ++i)
            if (std::strncmp(GLLogLine(i), prefix, std::strlen(prefix)) == 0)
                return true;
        return false;
    }

    FakeDisplay m_display;
};

TEST_F(VideoDeviceTest, modeListKeepsTheThreeSizesAtUsableDepthsOnce)
{
    m_display.modes = {{640, 480, 32, 60},  {800, 600, 8, 60},    {800, 600, 16, 60},
                       {1024, 768, 24, 60}, {800, 600, 16, 60},   {1280, 1024, 32, 75},
                       {1280, 960, 32, 60}, {1600, 1200, 32, 60}, {1024, 768, 24, 70}};
    COpenGLVideoDevice device;
    const std::vector<CDisplayMode> expected = {
        {800, 600, 16, 60}, {1024, 768, 24, 60}, {1280, 1024, 32, 75}, {1024, 768, 24, 70}};
    ASSERT_EQ(device.modes.Count(), expected.size());
    for (RHXu32 i = 0; i < expected.size(); ++i)
        EXPECT_EQ(device.modes[i], expected[i]) << i;
}

struct ChoiceCase
{
    const char* name;
    std::vector<CDisplayMode> modes;
    CDisplayMode desktop;
    bool only16;
    CDisplayMode request;
    bool fullScreen;
    bool ok;
    CDisplayMode expected;
    bool expectedFullScreen;
};

class ModeChoiceTest : public VideoDeviceTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(ModeChoiceTest, picksTheModeTheRulesGive)
{
    const ChoiceCase& c = GetParam();
    m_display.modes.clear();
    COpenGLVideoDevice device;
    for (const CDisplayMode& m : c.modes)
        device.modes.PushBack(m);
    device.only16Bit = c.only16;
    CDisplayMode mode = c.request;
    bool fullScreen = c.fullScreen;
    ASSERT_EQ(device.ChooseMode(mode, fullScreen, c.desktop), c.ok);
    if (!c.ok)
        return;
    EXPECT_EQ(mode, c.expected);
    EXPECT_EQ(fullScreen, c.expectedFullScreen);
}

const std::vector<CDisplayMode> kModes = {
    {800, 600, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 16, 75}, {800, 600, 32, 85}, {1280, 1024, 32, 60}};

INSTANTIATE_TEST_SUITE_P(
    Rules, ModeChoiceTest,
    ::testing::Values(
        // A window takes the desktop's depth and refresh rate.
        ChoiceCase{"windowFits",
                   kModes,
                   {1280, 1024, 24, 70},
                   false,
                   {800, 600, 16, 100},
                   false,
                   true,
                   {800, 600, 24, 70},
                   false},
        // Larger than the desktop: the last listed mode that fits the desktop in all four values.
        ChoiceCase{"windowTooLarge",
                   kModes,
                   {1024, 768, 32, 75},
                   false,
                   {1280, 1024, 32, 60},
                   false,
                   true,
                   {1024, 768, 16, 75},
                   false},
        ChoiceCase{"windowTooLargeNoneFits",
                   kModes,
                   {1024, 768, 8, 50},
                   false,
                   {1280, 1024, 32, 60},
                   false,
                   true,
                   {800, 600, 32, 60},
                   false},
        ChoiceCase{"windowOn16BitDevice",
                   kModes,
                   {1024, 768, 32, 60},
                   true,
                   {1024, 768, 32, 60},
                   false,
                   true,
                   {1024, 768, 16, 75},
                   true},
        ChoiceCase{"fullScreenExact",
                   kModes,
                   {1024, 768, 32, 60},
                   false,
                   {800, 600, 32, 85},
                   true,
                   true,
                   {800, 600, 32, 85},
                   true},
        // 75 Hz at 32 bits: the 60 Hz mode (distance 1) beats the 16-bit one (distance 10).
        ChoiceCase{"fullScreenNearest",
                   {{1024, 768, 32, 60}, {1024, 768, 16, 75}},
                   {1024, 768, 32, 60},
                   false,
                   {1024, 768, 32, 75},
                   true,
                   true,
                   {1024, 768, 32, 60},
                   true},
        // Equal distances: the earliest.
        ChoiceCase{"fullScreenTie",
                   {{800, 600, 32, 60}, {1280, 1024, 32, 60}},
                   {1280, 1024, 32, 60},
                   false,
                   {1040, 812, 32, 60},
                   true,
                   true,
                   {800, 600, 32, 60},
                   true},
        ChoiceCase{"fullScreenOn16BitDevice",
                   kModes,
                   {1024, 768, 32, 60},
                   true,
                   {1024, 768, 32, 75},
                   true,
                   true,
                   {1024, 768, 16, 75},
                   true},
        // No modes at all: the request is refused rather than read from an empty list.
        ChoiceCase{"fullScreenEmptyList", {}, {1024, 768, 32, 60}, false, {1024, 768, 32, 60}, true, false, {}, true},
        ChoiceCase{
            "windowTooLargeEmptyList", {}, {800, 600, 32, 60}, false, {1024, 768, 32, 60}, false, false, {}, false},
        ChoiceCase{"windowFitsEmptyList",
                   {},
                   {1024, 768, 32, 60},
                   false,
                   {800, 600, 32, 60},
                   false,
                   true,
                   {800, 600, 32, 60},
                   false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(VideoDeviceTest, startOpensAWindowWithAContextAtTheDefaultMode)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_display.LiveWindows(), 1);
    FakeDisplay::Window* w = m_display.Find(VideoState.mainWindow);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->style, Platform::WindowStyle::Windowed);
    EXPECT_TRUE(w->shown);
    EXPECT_NE(VideoState.glContext, nullptr);
    EXPECT_EQ(m_display.currentContext, VideoState.glContext);
    EXPECT_EQ(VideoState.currentMode, (CDisplayMode{1024, 768, 32, 60}));
    EXPECT_FALSE(VideoState.fullScreen);
    EXPECT_EQ(VideoConfig.resolution, "1024 768 32 60");
    RHXi32 cw = 0, ch = 0;
    Platform::GetWindowClientSize(cw, ch);
    EXPECT_EQ(cw, 1024);
    EXPECT_EQ(ch, 768);
    RHXi32 ox = 0, oy = 0;
    Platform::GetWindowFrameOffset(ox, oy);
    EXPECT_EQ(ox, FakeDisplay::kBorder);
    EXPECT_EQ(oy, FakeDisplay::kBorder + FakeDisplay::kCaption);
    EXPECT_TRUE(VideoConfig.allowTexGen);
    // The probe's hidden test window is gone.
    EXPECT_EQ(m_display.windows.front().style, Platform::WindowStyle::Hidden);
    EXPECT_FALSE(m_display.windows.front().alive);
}

TEST_F(VideoDeviceTest, unreadableGammaRampIsNoGammaNotAFailedStart)
{
    m_display.gammaReadable = false;
    ASSERT_TRUE(Start());
    EXPECT_FALSE(VideoState.currentRampValid);
    EXPECT_FALSE(VideoState.gammaSaved);
    // The configured exponent is still applied where the display takes it.
    EXPECT_EQ(m_display.rampsSet, 1);
}

struct ResolutionCase
{
    const char* text;
    CDisplayMode expected;
};

class StartResolutionTest : public VideoDeviceTest, public ::testing::WithParamInterface<ResolutionCase>
{
};

TEST_P(StartResolutionTest, readsTheConfiguredResolutionAtStart)
{
    CDisplayMode mode{1024, 768, 32, 60};
    ParseStartResolution(GetParam().text, mode);
    EXPECT_EQ(mode, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, StartResolutionTest,
                         ::testing::Values(ResolutionCase{"1024 768 32 85", {1024, 768, 32, 60}},
                                           ResolutionCase{"1024x768x32x85", {1024, 768, 32, 85}},
                                           ResolutionCase{"800 600", {800, 600, 32, 60}},
                                           ResolutionCase{"1280", {1280, 768, 32, 60}},
                                           ResolutionCase{"", {1024, 768, 32, 60}},
                                           ResolutionCase{"  800x600 16", {800, 600, 16, 60}}));

TEST_F(VideoDeviceTest, storedResolutionNeedsFourNumbers)
{
    CDisplayMode mode{1024, 768, 32, 60};
    EXPECT_FALSE(ParseStoredResolution("800 600 16", mode));
    EXPECT_EQ(mode, (CDisplayMode{1024, 768, 32, 60}));
    EXPECT_TRUE(ParseStoredResolution("800 600 16 75", mode));
    EXPECT_EQ(mode, (CDisplayMode{800, 600, 16, 75}));
}

TEST_F(VideoDeviceTest, modesBelow640x480AreRefusedAndChangeNothing)
{
    ASSERT_TRUE(Start());
    const std::size_t windows = m_display.windows.size();
    GLLogClear();
    EXPECT_FALSE(VideoState.device->SetScreenMode(639, 480, 32, 60, false, true));
    EXPECT_TRUE(Logged("COpenGLVideoDevice::SetScreenMode – Screen mode can not be set below 640x480."));
    EXPECT_EQ(m_display.windows.size(), windows);
    EXPECT_EQ(VideoState.currentMode, (CDisplayMode{1024, 768, 32, 60}));
}

TEST_F(VideoDeviceTest, repeatingTheCurrentModeReturnsAtOnceUnlessForced)
{
    ASSERT_TRUE(Start());
    GLLogClear();
    EXPECT_TRUE(VideoState.device->SetScreenMode(1024, 768, 32, 60, false, false));
    EXPECT_FALSE(Logged("Set screen mode:"));
    EXPECT_TRUE(VideoState.device->SetScreenMode(1024, 768, 32, 60, false, true));
    EXPECT_TRUE(Logged("Set screen mode: 1024x768x32 [60hz](Window)."));
}

TEST_F(VideoDeviceTest, toggleGoesFullScreenAndBackWithoutANewContext)
{
    EXPECT_FALSE(ToggleFullScreen()); // no device yet
    ASSERT_TRUE(Start());
    const int contexts = m_display.contextsCreated;
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_TRUE(IsFullScreen());
    EXPECT_EQ(VideoConfig.fullScreen, std::optional<bool>(true));
    ASSERT_EQ(m_display.fullScreenModes.size(), 1u);
    EXPECT_EQ(m_display.fullScreenModes[0], (Mode{1024, 768, 32, 60}));
    EXPECT_EQ(m_display.Find(VideoState.mainWindow)->style, Platform::WindowStyle::FullScreen);
    EXPECT_EQ(m_display.LiveWindows(), 1); // the curtain is gone
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_FALSE(IsFullScreen());
    EXPECT_EQ(m_display.desktopRestores, 1);
    EXPECT_EQ(m_display.Find(VideoState.mainWindow)->style, Platform::WindowStyle::Windowed);
    EXPECT_EQ(m_display.contextsCreated, contexts);
    EXPECT_TRUE(gEvents.empty()); // textures untouched
}

TEST_F(VideoDeviceTest, refusedFullScreenSwitchReportsAndStaysWindowed)
{
    ASSERT_TRUE(Start());
    m_display.fullScreenResult = Platform::FullScreenResult::BadMode;
    EXPECT_FALSE(VideoState.device->SetScreenMode(1024, 768, 32, 60, true, false));
    EXPECT_FALSE(VideoState.fullScreen);
    EXPECT_EQ(VideoConfig.fullScreen, std::optional<bool>(false));
    EXPECT_EQ(m_display.desktopRestores, 1);
    ASSERT_EQ(m_display.alerts.size(), 1u);
    EXPECT_EQ(m_display.alerts[0],
              "Failed to change display setting .|Your display setting does not support this display mode!");
    EXPECT_TRUE(Logged("COpenGLVideoDevice::SetScreenMode - (Change screen mode failed)!"));
    EXPECT_EQ(m_display.LiveWindows(), 1); // the curtain is gone, the main window stays
    EXPECT_NE(VideoState.glContext, nullptr);
}

TEST_F(VideoDeviceTest, depthChangeRebuildsTheContextBetweenTheTextureHooks)
{
    ASSERT_TRUE(Start());
    const int contexts = m_display.contextsCreated;
    gEvents.clear();
    ASSERT_TRUE(VideoState.device->SetScreenMode(1024, 768, 16, 75, true, false));
    EXPECT_EQ(m_display.contextsCreated, contexts + 1);
    EXPECT_EQ(m_display.contextsDeleted, contexts);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"release", "restore"}));
    EXPECT_EQ(VideoState.currentMode, (CDisplayMode{1024, 768, 16, 75}));
    EXPECT_EQ(VideoConfig.resolution, "1024 768 16 75");
    EXPECT_EQ(m_display.LiveWindows(), 1);
}

TEST_F(VideoDeviceTest, safeModeRebuildsOnEveryFullScreenSwitch)
{
    ASSERT_TRUE(Start());
    VideoConfig.safeModeOn = true;
    const int contexts = m_display.contextsCreated;
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_EQ(m_display.contextsCreated, contexts + 1);
    VideoConfig.deleteContext = false; // abandoned, not deleted
    const int deleted = m_display.contextsDeleted;
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_EQ(m_display.contextsDeleted, deleted);
    EXPECT_EQ(m_display.contextsCreated, contexts + 2);
}

TEST_F(VideoDeviceTest, shutdownKeepsTheWindowWhileTheApplicationRuns)
{
    ASSERT_TRUE(Start());
    gAppRunning = true;
    VideoState.device->Shutdown();
    EXPECT_EQ(VideoState.glContext, nullptr);
    EXPECT_EQ(VideoState.windowDC, nullptr);
    EXPECT_NE(VideoState.mainWindow, nullptr);
    gAppRunning = false;
    DestroyVideoDevice();
    EXPECT_EQ(VideoState.device, nullptr);
    EXPECT_EQ(VideoState.mainWindow, nullptr);
    EXPECT_EQ(m_display.LiveWindows(), 0);
}

TEST_F(VideoDeviceTest, fullScreenLosesItsContextInTheBackgroundAndGetsItBack)
{
    m_display.gammaReadable = true;
    VideoConfig.fullScreen = true;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(VideoState.fullScreen);
    gAppRunning = true;
    gEvents.clear();
    DeactivateVideoDevice();
    EXPECT_EQ(VideoState.glContext, nullptr);
    EXPECT_TRUE(m_display.Find(VideoState.mainWindow)->minimised);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"deactivate full", "release"}));
    gEvents.clear();
    const int ramps = m_display.rampsSet;
    ReactivateVideoDevice();
    EXPECT_NE(VideoState.glContext, nullptr);
    EXPECT_TRUE(VideoState.fullScreen);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"restore", "resume"}));
    EXPECT_EQ(m_display.rampsSet, ramps + 1); // the ramp of before is written back

    // Notices arriving while the device switches are ignored.
    gEvents.clear();
    VideoState.switching = true;
    DeactivateVideoDevice();
    VideoState.switching = false;
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(VideoDeviceTest, windowModeIgnoresTheForegroundExceptForInput)
{
    ASSERT_TRUE(Start());
    gEvents.clear();
    DeactivateVideoDevice();
    ReactivateVideoDevice();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"deactivate window", "resume"}));
    EXPECT_NE(VideoState.glContext, nullptr);
}

TEST_F(VideoDeviceTest, noContextMeansNoStart)
{
    m_display.contextsWork = false;
    EXPECT_FALSE(COpenGLVideoDevice::Probe());
    EXPECT_EQ(VideoState.device, nullptr);
    EXPECT_FALSE(TryStartVideoDevice());
}

TEST_F(VideoDeviceTest, a16BitFormatOnADesktopThatCannotChangeDepthFailsTheProbe)
{
    m_display.format.colorBits = 16;
    EXPECT_FALSE(COpenGLVideoDevice::Probe());
    EXPECT_FALSE(VideoState.canChangeDepth);
    ASSERT_EQ(m_display.alerts.size(), 1u);
    EXPECT_EQ(m_display.alerts[0].substr(0, 19), "Game Error Warning|");
}

TEST_F(VideoDeviceTest, gammaCorrectionBuildsTheRamp)
{
    m_display.gammaReadable = true;
    ASSERT_TRUE(Start());
    SetGammaCorrection(3.0f); // exponent 1: a straight ramp
    EXPECT_FLOAT_EQ(VideoConfig.gammaCorrection, 1.0f);
    EXPECT_EQ(m_display.lastRamp.red[0], 0);
    EXPECT_EQ(m_display.lastRamp.red[128], 32767);
    EXPECT_EQ(m_display.lastRamp.red[255], 65279);
    EXPECT_EQ(m_display.lastRamp.blue[255], 65279);
    SetGammaCorrection(5.0f); // exponent 0: all white
    EXPECT_FLOAT_EQ(VideoConfig.gammaCorrection, 0.0f);
    EXPECT_EQ(m_display.lastRamp.red[0], 65535);
    EXPECT_EQ(m_display.lastRamp.green[200], 65535);
    SetGammaCorrection(-2.0f);
    EXPECT_FLOAT_EQ(VideoConfig.gammaCorrection, 4.0f);

    ASSERT_TRUE(SetGamma(2.2f));
    RHXf32 estimate = 0.0f;
    ASSERT_TRUE(GetGamma(estimate));
    EXPECT_NEAR(estimate, 2.2f, 0.01f);

    // An all-white ramp has no exponent: nothing is estimated.
    SetGamma(0.0f);
    estimate = 7.0f;
    EXPECT_FALSE(GetGamma(estimate));
    EXPECT_FLOAT_EQ(estimate, 7.0f);
}

TEST_F(VideoDeviceTest, cardProfilesNotAvailableLeaveTheModeAlone)
{
    VideoConfig.disableSystemProfiling = false;
    ASSERT_TRUE(Start());
    EXPECT_FALSE(VideoState.fullScreen);
    EXPECT_TRUE(m_display.fullScreenModes.empty());
}

} // namespace
