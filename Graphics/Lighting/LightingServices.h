// What start-up calls of the lighting kit: the global shadow detail (CShadow) and the light-object
// table.
#pragma once

#include "Graphics/Lighting/LightObject.h"
#include "Graphics/Lighting/Shadow.h"
