// What the water renderer reports to the camera overlay: the eye under a liquid during this frame.
#pragma once

#include "Common/Types.h"

// The liquid kinds of a water block: 0-3 water, 4-6 the lavas, 7 quicksand.
namespace LiquidKind
{
constexpr RHXi32 kLastWater = 3;
constexpr RHXi32 kLastLava = 6;
constexpr RHXi32 kQuicksand = 7;
} // namespace LiquidKind

// Set during the world render by the water block that holds the camera (with that block's liquid
// kind); read and cleared by the shell's camera overlay after the world. Main thread only.
extern bool eyeUnderWater;
extern RHXi32 eyeLiquidType;
