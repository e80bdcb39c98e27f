// The card-profile pass: driver quality scripts that set the rendering switches for a new driver.
#pragma once

#include <string>

#include "Common/Types.h"
#include "Graphics/GrafX/GLFunctionTable.h"

// The switches the pass writes that no other native record holds yet ($Config::Video::clipHigh,
// $Config::OpenGL::disableSubImage, $Config::TS::..., $Config::Indoor::lockArrays and the driver
// bookkeeping). The script layer binds the variables to these fields. The others it writes live in
// VideoConfig and gGLConfig.
struct CardProfileConfigVars
{
    bool clipHigh = false;           // $Config::Video::clipHigh
    bool disableSubImage = false;    // $Config::OpenGL::disableSubImage
    bool fogTexture = false;         // $Config::TS::fogTexture
    bool skipFirstFog = false;       // $Config::TS::skipFirstFog
    bool interiorLockArrays = false; // $Config::Indoor::lockArrays
    bool allowOpenGL = true;         // $Config::Video::allowOpenGL
    bool allowD3D = true;            // $Config::Video::allowD3D
    bool preferOpenGL = true;        // $Config::Video::preferOpenGL
    std::string defaultsVendor;      // $Config::Video::defaultsVendor
    std::string defaultsRenderer;    // $Config::Video::defaultsRenderer
};

extern CardProfileConfigVars CardProfileConfig;

// Argument counts of the two script functions, the function name included.
constexpr RHXi32 kAddCardProfileArgs = 16;
constexpr RHXi32 kAddOSCardProfileArgs = 6;
constexpr const char* kAddCardProfileUsage =
    "addCardProfile(vendor,renderer,safeMode,lockArray,subImage,fogTexture,noEnvColor,clipHigh,deleteContext,"
    "texCompress,interiorLock,skipFirstFog,only16,noArraysAlpha,proFile);";
constexpr const char* kAddOSCardProfileUsage = "addOSCardProfile(vendor,renderer,allowOpenGL,allowD3D,preferOpenGL);";

// Driver scripts are read from this folder; their paths are built in this many characters (a name
// that does not fit is skipped).
constexpr const char* kDriverScriptFolder = "3DDriver/";
constexpr RHXu32 kDriverScriptPathSize = 64;

// The native side of the two script functions, argv[0] being the function name. A wrong count
// appends nothing and returns false.
bool addCardProfile(RHXi32 argc, const char* const* argv);
bool addOSCardProfile(RHXi32 argc, const char* const* argv);
void FreeCardProfiles();
void FreeOSCardProfiles();
RHXu32 CardProfileCount();
RHXu32 OSCardProfileCount();

// Evaluates the text of a driver script in place of the console; returns whether the text was
// evaluated. Null (the default) runs the scripts through the console (Con::evaluate); tests set
// their own.
using DriverScriptEvaluator = bool (*)(const char* scriptName, const char* text);
void SetDriverScriptEvaluator(DriverScriptEvaluator evaluator);
// Whether driver scripts can run: an evaluator is set or the console is active.
bool CanRunDriverScripts();

// Opens kDriverScriptFolder + name through the resource manager, reads it whole and evaluates it
// (through the evaluator when one is set, else through the console). A missing file is skipped
// silently (false). Without an evaluator and with the console stopped the script cannot run: false,
// with a console line.
bool RunDriverScript(const char* name);

// The capability score of a driver: 5 x (5 x (multitexture + 1) + 2 x vertex-array-range
// + 3 x compiled-vertex-array + FXT1 + S3TC + ARB compression + packed pixels + env-combine),
// between 25 and 100.
RHXi32 CardCapabilityScore(const GLExtensionFlags& flags);
// The bonus of the first processor-table row whose clock threshold is above the clock (the last
// row's when none is).
RHXi32 ProcessorClockBonus(RHXi32 clockMHz);
// The bonus of the processor's measured clock (DetectProcessor), without waiting out the
// measurement when what has been measured so far already settles it.
RHXi32 MeasuredProcessorClockBonus();
// The quality script of the first row whose threshold is at least the total (the last row's when
// none is).
const char* QualityScriptForScore(RHXi32 total);

// Runs the profile scripts for the driver's vendor and renderer texts, sets the rendering switches,
// runs the chosen quality script and records the driver. True when the pass ran (a missing driver
// script is skipped). False, with nothing changed, while the scripts cannot run
// (CanRunDriverScripts).
bool ApplyCardProfiles(const char* vendor, const char* renderer);
