// The scene lighting's least form (not built yet): nothing is lit.
#include "Graphics/Lighting/SceneLighting.h"

bool CSceneLighting::lightScene(const char*, RHXu32)
{
    return false;
}
