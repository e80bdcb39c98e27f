// PN-triangle tessellation switches of the drawing layer (only with GL_ATI_pn_triangles).
#include "Graphics/GrafX/GSurface.h"

namespace GSurface
{

GLenum enablePNTriangles(bool on)
{
    if (!gGLExtensionFlags.hasPNTriangles)
        return GL_NO_ERROR;
    if (on)
        GLActiveTable.glEnable(GL_PN_TRIANGLES_ATI);
    else
        GLActiveTable.glDisable(GL_PN_TRIANGLES_ATI);
    return GLActiveTable.glGetError();
}

GLenum setPNTriangleLevel(RHXi32 level)
{
    if (!gGLExtensionFlags.hasPNTriangles)
        return GL_NO_ERROR;
    if (level < 0)
        level = 0;
    if (level > gGLExtensionFlags.maxPNTriangleLevel)
        level = gGLExtensionFlags.maxPNTriangleLevel;
    GLActiveTable.glPNTrianglesiATI(GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI, level);
    return GLActiveTable.glGetError();
}

GLenum setPNTriangleModes(bool cubicPoints, bool quadraticNormals)
{
    if (!gGLExtensionFlags.hasPNTriangles)
        return GL_NO_ERROR;
    GLActiveTable.glPNTrianglesiATI(GL_PN_TRIANGLES_POINT_MODE_ATI, cubicPoints
                                                                        ? GL_PN_TRIANGLES_POINT_MODE_CUBIC_ATI
                                                                        : GL_PN_TRIANGLES_POINT_MODE_LINEAR_ATI);
    GLActiveTable.glPNTrianglesiATI(GL_PN_TRIANGLES_NORMAL_MODE_ATI, quadraticNormals
                                                                         ? GL_PN_TRIANGLES_NORMAL_MODE_QUADRATIC_ATI
                                                                         : GL_PN_TRIANGLES_NORMAL_MODE_LINEAR_ATI);
    return GLActiveTable.glGetError();
}

} // namespace GSurface
