// The PN-triangle settings as the script functions change them.
#include "Graphics/GrafX/GLNPatch.h"

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/GSurface.h"

namespace
{

RHXi32 ClampLevel(RHXi32 level)
{
    if (level < 0)
        return 0;
    return level > gGLExtensionFlags.maxPNTriangleLevel ? gGLExtensionFlags.maxPNTriangleLevel : level;
}

} // namespace

void SetNPatch(bool enable, RHXi32 level)
{
    nPatchEnabled = gGLExtensionFlags.hasPNTriangles;
    if (!nPatchEnabled)
        return;
    nPatchEnabled = enable;
    gGLConfig.nPatch = enable;
    nPatchLevel = ClampLevel(level);
    GSurface::setPNTriangleLevel(nPatchLevel);
    GLLogPrint("NPatch %s, level %d", nPatchEnabled ? "enabled" : "disabled", nPatchLevel);
}

void ToggleNPatch()
{
    if (!gGLExtensionFlags.hasPNTriangles)
        return;
    nPatchEnabled = !nPatchEnabled;
    gGLConfig.nPatch = nPatchEnabled;
    GLLogPrint("NPatch %s", nPatchEnabled ? "enabled" : "disabled");
}

void increaseNPatch()
{
    if (nPatchLevel >= gGLExtensionFlags.maxPNTriangleLevel)
        return;
    ++nPatchLevel;
    GSurface::setPNTriangleLevel(nPatchLevel);
    gGLConfig.nPatchLevel = nPatchLevel;
    GLLogPrint("NPatch level %d", nPatchLevel);
}

void decreaseNPatch()
{
    if (nPatchLevel < 1)
        return;
    --nPatchLevel;
    GSurface::setPNTriangleLevel(nPatchLevel);
    gGLConfig.nPatchLevel = nPatchLevel;
    GLLogPrint("NPatch level %d", nPatchLevel);
}

void Borneck()
{
    SetNPatch(true, gGLExtensionFlags.maxPNTriangleLevel);
}
