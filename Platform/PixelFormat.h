// The choice of the GL buffer configuration for a window: the request, and the best of the
// configurations the display lists (EGL configs without X, GLX FBConfigs under X11).
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Platform/Display.h"

namespace Platform
{

// One configuration the display offers.
struct PixelFormatConfig
{
    RHXi32 colorBits = 0; // the whole pixel, alpha included
    RHXi32 depthBits = 0;
    RHXi32 stencilBits = 0;
    bool rgba = true;
    bool window = true; // can draw to a window
    bool openGL = true;
    bool doubleBuffer = true;
    bool stereo = false;
    bool software = false; // a slow (software) configuration
};

// A request for drawing to a window with OpenGL, double buffering (and stereo when asked), RGBA
// pixels and the given bit counts.
PixelFormatRequest FillPixelFormatRequest(RHXi32 colorBits, RHXi32 depthBits, RHXi32 stencilBits, bool stereo);

// The number (1-based) of the best configuration for the request, 0 when none fits; the request
// then carries the chosen configuration's sizes. Configurations that are not RGBA or lack a
// requested property are skipped; software ones only while a hardware one fits. Later candidates
// replace the best by colour, then depth, then stencil bits: a count the best already matches
// decides nothing; otherwise an exact or larger count wins (stencil: exact, or larger only when
// stencil bits were requested at all).
int SelectPixelFormat(const std::vector<PixelFormatConfig>& configs, PixelFormatRequest& request);

// The configurations of the display in use; false when none can be read.
bool ListPixelFormats(std::vector<PixelFormatConfig>& out);
// Lists and selects; without a list (or a fit) the request stays as it is. Returns the number.
int SelectPixelFormat(PixelFormatRequest& request);

} // namespace Platform
