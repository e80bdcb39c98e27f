// Script side of the video device: ToggleFullScreen, SetGammaCorrection, IsFullScreen and the video settings.
#pragma once

#include "Common/Types.h"

// Console types of the settings the device keeps as a std::string (the resolution and the
// profiled driver texts) and as an optional bool ($Config::Video::fullScreen, whose default
// depends on where it is read: an empty text leaves it unset). The ids lie above the built-in
// types (0 to 14) and the math library's (15 to 23). When another type holds one of them, a console
// error says so and the settings of that type stay unbound.
constexpr RHXi32 TypeVideoString = 200;
constexpr RHXi32 TypeVideoOptionalBool = 201;

// Binds the $Config::Video:: settings, $Config::OpenGL::GammaCorrection and allowTexGen and
// $DisableSystemProfiling to VideoConfig, the card-profile switches to CardProfileConfig, and the
// GL layer's settings to theirs. Values the scripts
// set before are carried into the native fields. Nothing without a running console.
void bindVideoConsoleVariables();

// Registers the device's script functions ToggleFullScreen, SetGammaCorrection and IsFullScreen
// and binds the settings (bindVideoConsoleVariables). RegisterVideoFunctions calls it. Nothing
// without a running console.
void registerVideoScriptFunctions();
