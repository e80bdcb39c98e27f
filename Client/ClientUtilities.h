// The client's utility script functions around the game world, their variables and their load-time
// registration.
#pragma once

#include <string>

#include "Common/Types.h"

// The limits of setVisibleDistanceMod.
constexpr RHXf32 kMinVisibleDistanceMod = 0.3f;
constexpr RHXf32 kMaxVisibleDistanceMod = 1.0f;
// A cleaned player name has at most this many bytes.
constexpr RHXu32 kPlayerNameLength = 16;

// The native sides of the script functions (texts are copied to the caller).
std::string StrToPlayerName(const char* text);
std::string StripTrailingSpaces(const char* text);
RHXf32 ClampVisibleDistanceMod(const char* text);
// The lightScene flag words: "forceAlways" sets 1 and "forceWritable" 2, in any letter case.
RHXu32 LightSceneFlags(RHXi32 wordCount, const char* const* words);
// "%g.%g" of the whole speed and its first decimal digit; "0" without a ghost control object.
std::string ControlObjectSpeedText();
// "%g" of the whole height above the terrain (never below 0); "0" without a ghost control object.
std::string ControlObjectAltitudeText();

// At load, once: the shape path texts emptied, the variables bound and the load-time functions
// added in their fixed order, then the collision test's variables.
void RegisterClientUtilities();
