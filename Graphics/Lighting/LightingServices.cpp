// The lighting services that start-up calls; the shadows are not built yet.
#include "Graphics/Lighting/LightingServices.h"

void CShadow::setGlobalShadowDetailLevel(float) {}
