// The lava overlay's least form (not built yet): nothing is drawn.
#include "Graphics/Effects/LavaOverlay.h"

void RenderLavaOverlay() {}
