// The PN-triangle settings as the script functions change them (SetNPatch, ToggleNPatch, ...).
#pragma once

#include "Common/Types.h"

// nPatchEnabled := the extension is present; with it: enabled := enable, stored in the
// configuration, and the level clamped to 0..maxPNTriangleLevel applied.
void SetNPatch(bool enable, RHXi32 level);
// With the extension: flips nPatchEnabled and stores it in the configuration.
void ToggleNPatch();
// One level up (below the maximum) or down (from 1), applied and stored in the configuration.
void increaseNPatch();
void decreaseNPatch();
// SetNPatch at the highest level the driver offers.
void Borneck();
