// The one table of GL, GLU, context and extension entry points bound at run time, and the capability record.
#pragma once

// Types and constants only: no GL function is linked into the program, every call goes through
// GLActiveTable.
#ifndef GL_GLEXT_LEGACY
#define GL_GLEXT_LEGACY
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#undef GL_GLEXT_LEGACY
#include <GL/glext.h>

#include "Common/Types.h"
#include "Platform/Display.h"

// Entry points that have no declaration in the system's headers.
using ZevAllocateMemoryNVProc = void*(APIENTRY*)(GLsizei size, GLfloat readFrequency, GLfloat writeFrequency,
                                                 GLfloat priority);
using ZevFreeMemoryNVProc = void(APIENTRY*)(void* pointer);
using ZevDeviceGammaRamp3DFXProc = GLboolean(APIENTRY*)(void* deviceContext, void* ramp);
using ZevAvailableVertexBufferEXTProc = GLint(APIENTRY*)();
using ZevAllocateVertexBufferEXTProc = GLint(APIENTRY*)(GLsizei size, GLint format, GLboolean preserve);
using ZevLockVertexBufferEXTProc = void*(APIENTRY*)(GLint handle, GLsizei size);
using ZevVertexBufferHandleEXTProc = void(APIENTRY*)(GLint handle);
using ZevOffsetVertexBufferEXTProc = void(APIENTRY*)(GLint handle, GLuint offset);
using ZevFillVertexBufferEXTProc = void(APIENTRY*)(GLint handle, GLint first, GLsizei count);
using ZevSwapIntervalProc = bool (*)(RHXi32 interval);

// One pointer per entry point, named by its API name; null means "not available". The context
// entries carry the "wgl" names the renderer calls them by and reach the platform's display layer
// (window, GL context, swap, entry-point lookup). The Windows font, layer-plane, context-copy and
// list-sharing entries have no counterpart here and are not part of the table.
struct GLFunctionTable
{
#define ZEV_GL11(ret, name, params) ret(APIENTRY* name) params;
#define ZEV_GLU(ret, name, params) ret(APIENTRY* name) params;
#include "Graphics/GrafX/GLFunctionList.inl"
#undef ZEV_GL11
#undef ZEV_GLU

    // Pixel format and presentation.
    bool (*wglDescribePixelFormat)(Platform::WindowHandle window, Platform::PixelFormatInfo& out);
    bool (*wglSwapBuffers)(Platform::WindowHandle window);
    // Context.
    Platform::GLContextHandle (*wglCreateContext)(Platform::WindowHandle window);
    bool (*wglDeleteContext)(Platform::GLContextHandle context);
    Platform::GLContextHandle (*wglGetCurrentContext)();
    Platform::WindowHandle (*wglGetCurrentDC)();
    void* (*wglGetProcAddress)(const char* name);
    bool (*wglMakeCurrent)(Platform::WindowHandle window, Platform::GLContextHandle context);

#define ZEV_GLEXT(name, type, group) type name;
#include "Graphics/GrafX/GLExtensionList.inl"
#undef ZEV_GLEXT
};

extern GLFunctionTable GLActiveTable;

// What the driver of the current context offers, set by every run of initGLExtensions.
struct GLExtensionFlags
{
    bool hasNVTextureShader2;
    bool hasNVTextureShader;
    bool hasTextureBorderClamp;
    bool hasTextureRectangle;
    bool hasTextureLodBias;
    bool hasRegisterCombiners;
    bool hasRegisterCombiners2;
    bool hasNVVertexProgram;
    bool hasTextureCubeMap;
    bool hasMultitexture;
    bool hasPackedPixels;
    bool hasTexEnvAdd;
    bool hasCompiledVertexArray;
    bool hasTexEnvCombine;
    bool hasTexEnvCombine4;
    bool hasNVVertexArrayRange;
    bool hasFogCoord;
    bool hasEdgeClamp;
    bool hasARBTextureCompression;
    bool hasS3TC;
    bool hasFXT1;
    bool hasAnisotropicFilter;
    bool hasPalettedTexture;
    bool hasEXTVertexBuffer;
    bool hasSwapControl;
    bool hasPNTriangles;
    RHXi32 maxPNTriangleLevel;
    // The renderers write a small code here to mark which of them last set up the vertex arrays.
    RHXi32 arrayStateOwner;
    RHXf32 maxAnisotropy;
    RHXi32 maxTextureUnits;
};

extern GLExtensionFlags gGLExtensionFlags;

// The GL settings of the configuration ($Config::OpenGL::...), native values with their defaults.
// The script layer binds the variables to these fields.
struct GLConfigVars
{
    bool nPatch = false;                        // $Config::OpenGL::nPatch
    RHXi32 nPatchLevel = 2;                     // $Config::OpenGL::nPatchLevel
    bool forcePalettedTexture = false;          // $Config::OpenGL::forcePalettedTexture
    bool force16BitTexture = false;             // $Config::OpenGL::force16BitTexture
    bool disableEXTPalettedTexture = false;     // the code that uses an extension tests its flag and
    bool disableEXTCompiledVertexArray = false; // its switch together; the flags ignore these
    bool disableARBMultitexture = false;
    bool disableEXTFogCoord = false;
    bool disableEXTTexEnvCombine = false;
    bool disableARBTextureCompression = false;
    bool noEnvColor = false; // driver workarounds
    bool noDrawArraysAlpha = false;
};

extern GLConfigVars gGLConfig;

// The PN-triangle tessellation settings the mesh renderers read.
extern bool nPatchEnabled;
extern RHXi32 nPatchLevel;

// Loads the GL and GLU libraries that are not loaded yet ("opengl32" and "glu32" are the system's
// libGL and libGLU) and fills the GLU, GL 1.1 and context entries. A missing export leaves its entry
// null. False when a library cannot be loaded. With both loaded already: true, table untouched.
bool bindGLFunctions(const char* glName, const char* gluName);
// Frees both libraries and nulls the core entries and most extension groups.
void unbindGLFunctions();
// Whether bindGLFunctions has loaded the GL library.
bool isGLBound();

// With a context current: reads the extension string, fills the extension entries and the flags,
// sets the PN-triangle settings and logs what is missing. Always true.
bool initGLExtensions();

// Extensions to hide from the probe (names separated by blanks), so the fallback paths can be
// driven on a driver that has them. Takes effect at the next initGLExtensions.
void setHiddenGLExtensions(const char* names);
// The extension string as the probe last saw it, hidden names removed ("" before the first probe).
const char* getProbedGLExtensions();
