// The OpenGL video device: the main window's GL context, screen modes, activation and gamma.
#pragma once

#include <optional>
#include <string>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Platform/Display.h"

// One screen mode. Two modes are equal when all four fields are.
struct CDisplayMode
{
    RHXu32 width = 0;
    RHXu32 height = 0;
    RHXu32 bitDepth = 0; // 16, 24 or 32
    RHXu32 refreshRate = 0;

    bool operator==(const CDisplayMode&) const = default;
};

// The device of the process (one, reached through VideoState.device). Main thread only.
class COpenGLVideoDevice
{
  public:
    // Empties the mode list and enumerates the display's modes.
    COpenGLVideoDevice();

    // Checks that GL contexts can be made in a hidden test window; on success creates the device
    // and stores it in VideoState.device.
    static bool Probe();

    // Fills modes: 16, 24 or 32 bits at 800 x 600, 1024 x 768 or 1280 x 1024, each once, in the
    // display's order.
    void EnumerateModes();

    // Tears any context down, binds GL afresh, sets the mode with force, logs the driver, probes
    // the extensions and, when due, runs the card profiles.
    bool Activate(RHXu32 width, RHXu32 height, RHXu32 bitDepth, RHXu32 refreshRate, bool fullScreen);

    // Chooses the nearest supported mode, switches the display and (re)creates window and context
    // as needed. False on any failure; what was torn down by then stays torn down.
    bool SetScreenMode(RHXu32 width, RHXu32 height, RHXu32 bitDepth, RHXu32 refreshRate, bool fullScreen, bool force);

    // Restores the desktop ramp, releases the context, destroys the window once the application has
    // stopped running and restores the desktop mode after full screen.
    void Shutdown();

    bool SwapBuffers();
    // False without swap control.
    bool SetVerticalSync(bool on);

    // The mode rules of SetScreenMode: the mode a request gets on this device, the desktop given.
    // A window request on a 16-bit-only device becomes a full-screen one (fullScreen is updated).
    // False when there is no mode to choose from (empty list where the rules need it).
    bool ChooseMode(CDisplayMode& mode, bool& fullScreen, const CDisplayMode& desktop) const;

    bool only16Bit = false;
    CDynamicArray<CDisplayMode> modes;
};

// Process-wide values of the device.
struct VideoStateRecord
{
    COpenGLVideoDevice* device = nullptr;
    Platform::WindowHandle mainWindow = nullptr;
    // The window's drawing surface while a context exists (the window itself on this platform).
    Platform::WindowHandle windowDC = nullptr;
    Platform::GLContextHandle glContext = nullptr;
    CDisplayMode currentMode;
    bool fullScreen = false;
    // Set while a switch, activation or shutdown started by the device runs: activation notices
    // arriving meanwhile are ignored.
    bool switching = false;
    bool gammaSaved = false;
    Platform::GammaRamp desktopRamp{};
    // False when the display's ramp could not be read: there is then no ramp to restore.
    bool currentRampValid = false;
    Platform::GammaRamp currentRamp{};
    bool canChangeDepth = true;
    bool cgCapableDriver = true;
};

extern VideoStateRecord VideoState;

// The video settings of the configuration ($Config::Video::..., $Config::OpenGL::...), native
// values with their defaults; the script layer binds the variables to these fields.
struct VideoConfigVars
{
    std::string resolution;                       // $Config::Video::resolution, "%d %d %d %d"
    std::optional<bool> fullScreen;               // $Config::Video::fullScreen: unset reads false at start
    bool safeModeOn = false;                      // $Config::Video::safeModeOn
    bool deleteContext = true;                    // $Config::Video::deleteContext
    bool disableVerticalSync = false;             // $Config::Video::disableVerticalSync
    bool only16 = false;                          // $Config::Video::only16
    std::string profiledVendor;                   // $Config::Video::profiledVendor
    std::string profiledRenderer;                 // $Config::Video::profiledRenderer
    RHXf32 gammaCorrection = 1.1707299947738647f; // $Config::OpenGL::GammaCorrection
    bool allowTexGen = false;                     // $Config::OpenGL::allowTexGen
    bool disableSystemProfiling = false;          // $DisableSystemProfiling
};

extern VideoConfigVars VideoConfig;

// What the device needs of the application shell, registered by the shell at start-up. Null
// entries do nothing (and a null isAppRunning counts as "not running").
struct VideoShellHooks
{
    void (*releaseTextures)() = nullptr; // zombify every texture before a context goes
    void (*restoreTextures)() = nullptr; // resurrect them once a new one is current
    bool (*isAppRunning)() = nullptr;    // the application object's running flag
    void (*deactivateInput)(bool fullScreen) = nullptr;
    void (*resumeInput)() = nullptr; // also marks the whole canvas dirty
};

extern VideoShellHooks VideoHooks;

// Destroys an existing device, then registers the device's script functions and binds its settings
// (with a running console; see Video/VideoScriptFunctions.h).
void RegisterVideoFunctions();
// Opens the device at the configured mode. True when the window, context and gamma are set up.
bool TryStartVideoDevice();
// TryStartVideoDevice, or a message box and the end of the process (exit code 1).
void StartVideoDevice();
bool OpenVideoDevice(RHXu32 width, RHXu32 height, RHXu32 bitDepth, RHXu32 refreshRate, bool fullScreen);
void DeactivateVideoDevice();
void ReactivateVideoDevice();
void DestroyVideoDevice();

// Builds a ramp of the exponent (i / 256)^g, sets it, and stores g in the configuration.
bool SetGamma(RHXf32 exponent);
// Reads the display's ramp and estimates its exponent; false when the ramp cannot be read or has
// no entry strictly between 0 and 65535 (exponent untouched).
bool GetGamma(RHXf32& exponent);

// The native operations behind the device's script functions.
bool ToggleFullScreen();
// Clamps the value to 0..4 and sets the exponent 4 minus it.
void SetGammaCorrection(RHXf32 value);
bool IsFullScreen();

// The start-up reading of $Config::Video::resolution: width and height end at a blank or "x",
// depth and refresh rate at "x" only; a missing number keeps what the mode held.
void ParseStartResolution(const char* text, CDisplayMode& mode);
// The "%d %d %d %d" reading after the card profiles; fewer than four numbers keep the mode.
bool ParseStoredResolution(const char* text, CDisplayMode& mode);
