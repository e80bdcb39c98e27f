// The card-profile pass: driver quality scripts that set the rendering switches for a new driver.
#pragma once

// Runs the profile scripts for the driver's vendor and renderer texts. False when the pass could
// not run: the profile scripts need the script engine, which is not part of the program yet.
bool ApplyCardProfiles(const char* vendor, const char* renderer);
