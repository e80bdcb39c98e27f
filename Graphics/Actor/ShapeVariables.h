// The shape library's settings: the $Config::TS:: detail variables and their native storage.
#pragma once

#include "Common/Types.h"

// Read by the detail selection of every shape instance (main thread only).
struct ShapeConfigVars
{
    // Projected sizes are multiplied by this before a level is chosen ($Config::TS::detailAdjust).
    RHXf32 detailAdjust = 1.0f;
    // The number of finest levels never chosen ($Config::TS::skipDetailLevels; the name is the
    // project's own). Clamped to the shape's levels when used: the last level is always allowed.
    RHXi32 skipDetailLevels = 0;
};
extern ShapeConfigVars ShapeConfig;

// Binds $Config::TS::detailAdjust (float, 1.0) and $Config::TS::skipDetailLevels (integer, 0),
// keeping values the scripts gave them before. $Config::TS::fogTexture and skipFirstFog belong to
// the video layer, which binds them; they are not bound again here. Nothing without a console.
void RegisterShapeVariables();
