// The water renderer's report of the eye under a liquid.
#include "Graphics/Landscape/WaterEye.h"

bool eyeUnderWater = false;
RHXi32 eyeLiquidType = 0;
