// What start-up calls of the lighting kit: the global shadow detail and the light-object table.
#pragma once

#include "Graphics/Lighting/LightObject.h"

class CShadow
{
  public:
    // Sets the global shadow detail (0..1). Not built yet: there are no shadows, so nothing
    // happens.
    static void setGlobalShadowDetailLevel(float level);
};
