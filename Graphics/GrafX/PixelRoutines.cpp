// The bitmap conversion routines' choice: one portable form, nothing to choose.
#include "Graphics/GrafX/PixelRoutines.h"

void SelectPixelRoutines(RHXu32) {}
