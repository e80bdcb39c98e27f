// The under-lava screen effect that the camera overlay asks for. Not built yet: this is the least
// form of the call; the effects issue replaces it.
#pragma once

// Draws the full-screen lava layers once. Not built yet: nothing is drawn.
void RenderLavaOverlay();
