// The screen overlay drawn while the camera is inside lava: two layers of the lava textures over
// the whole window, their texture coordinates rippling with the event clock and sliding with the
// camera's heading and pitch.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"

class CTextureRef;

// The grid the overlay is drawn on for a viewport.
struct LavaOverlayGrid
{
    // The whole-number quotient width / height (0 for a portrait window).
    RHXi32 aspect = 0;
    RHXi32 rows = 50;
    // aspect x rows; no grid is drawn without columns.
    RHXi32 columns = 0;
};

// What one frame of the overlay is drawn from.
struct LavaOverlayFrame
{
    LavaOverlayGrid grid;
    RHXf32 phase1 = 0.0f;
    RHXf32 phase2 = 0.0f;
    RHXf32 yawOffset = 0.0f;
    RHXf32 pitchOffset = 0.0f;
};

LavaOverlayGrid ComputeLavaOverlayGrid(RHXi32 width, RHXi32 height);
// The set-up of a frame: the grid of the viewport, the phases of the event clock (ms) and the yaw
// and pitch offsets of the camera transform's second row (0 without a camera).
LavaOverlayFrame ComputeLavaOverlayFrame(RHXi32 width, RHXi32 height, RHXu32 eventClockMs, const CMatrixF* camera);
// The texture coordinate of grid column i of row r.
void LavaOverlayTexCoord(const LavaOverlayFrame& frame, RHXi32 column, RHXi32 row, RHXf32& s, RHXf32& t);

// Draws the overlay once over the current viewport with the two lava textures (entries 0 and 1 of
// the water's lava texture table): the camera is the game connection's control camera. Leaves
// depth writes on, texturing and blending off, the environment at replace and both matrices as
// they were. Main thread only.
void RenderLavaOverlay(const CTextureRef& first, const CTextureRef& second);
// The same with a given frame set-up (the tests).
void RenderLavaOverlayFrame(LavaOverlayFrame frame, const CTextureRef& first, const CTextureRef& second);
