// The immediate drawing layer: colour state, untextured primitives, clip rectangle, viewport and projection.
#pragma once

#include "Graphics/GrafX/GLFunctionTable.h"

namespace GSurface
{

// PN-triangle tessellation around the meshes that use it; each does nothing without the extension
// and otherwise returns glGetError() after its call.
GLenum enablePNTriangles(bool on);
// The level is clamped to 0..maxPNTriangleLevel.
GLenum setPNTriangleLevel(RHXi32 level);
GLenum setPNTriangleModes(bool cubicPoints, bool quadraticNormals);

} // namespace GSurface
