// Binding the GL function table at run time and probing the extensions of the current context.
#include "Graphics/GrafX/GLFunctionTable.h"

#include <cstring>
#include <string>

#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/GLScriptFunctions.h"
#include "Platform/Display.h"
#include "Platform/GLContext.h"

GLFunctionTable GLActiveTable{};
GLExtensionFlags gGLExtensionFlags{};
GLConfigVars gGLConfig{};
bool nPatchEnabled = false;
RHXi32 nPatchLevel = 2;

namespace
{

Platform::GLLibraryHandle gGLLibrary = nullptr;
Platform::GLLibraryHandle gGLULibrary = nullptr;
std::string gHiddenExtensions;
std::string gProbedExtensions;

// The context entries: the platform display layer behind the names the renderer calls.
bool DescribePixelFormat(Platform::WindowHandle window, Platform::PixelFormatInfo& out)
{
    return Platform::GetDisplay().DescribePixelFormat(window, out);
}
bool SwapBuffers(Platform::WindowHandle window)
{
    return Platform::GetDisplay().SwapBuffers(window);
}
Platform::GLContextHandle CreateContext(Platform::WindowHandle window)
{
    return Platform::GetDisplay().CreateGLContext(window);
}
bool DeleteContext(Platform::GLContextHandle context)
{
    if (!context)
        return false;
    Platform::GetDisplay().DeleteGLContext(context);
    return true;
}
Platform::GLContextHandle GetCurrentContext()
{
    return Platform::GetDisplay().GetCurrentContext();
}
Platform::WindowHandle GetCurrentWindow()
{
    return Platform::GetDisplay().GetCurrentWindow();
}
void* GetProcAddress(const char* name)
{
    return Platform::GetDisplay().GetProcAddress(name);
}
bool MakeCurrent(Platform::WindowHandle window, Platform::GLContextHandle context)
{
    return Platform::GetDisplay().MakeCurrent(window, context);
}
bool SetSwapInterval(RHXi32 interval)
{
    return Platform::GetDisplay().SetSwapInterval(interval);
}

template <typename T> void Resolve(T& entry, Platform::GLLibraryHandle library, const char* name)
{
    entry = reinterpret_cast<T>(Platform::GetGLLibrarySymbol(library, name));
}

template <typename T> void ResolveExtension(T& entry, const char* name)
{
    entry = GLActiveTable.wglGetProcAddress ? reinterpret_cast<T>(GLActiveTable.wglGetProcAddress(name)) : nullptr;
}

enum ExtensionGroup
{
    PalettedTexture,
    CompiledVertexArray,
    Multitexture,
    VertexArrayRange,
    FogCoord,
    TextureCompression,
    Gamma3DFX,
    VertexBuffer,
    SwapControl,
    VertexProgram,
    RegisterCombiners,
    RegisterCombiners2,
    PNTriangles,
};

// Resolves every entry of a group through the context, or nulls them all.
void ResolveGroup(ExtensionGroup group, bool present)
{
#define ZEV_GLEXT(name, type, entryGroup)                                                                              \
    if (entryGroup == group)                                                                                           \
    {                                                                                                                  \
        if (present)                                                                                                   \
            ResolveExtension(GLActiveTable.name, #name);                                                               \
        else                                                                                                           \
            GLActiveTable.name = nullptr;                                                                              \
    }
#include "Graphics/GrafX/GLExtensionList.inl"
#undef ZEV_GLEXT
}

void NullCoreEntries()
{
#define ZEV_GL11(ret, name, params) GLActiveTable.name = nullptr;
#define ZEV_GLU(ret, name, params) GLActiveTable.name = nullptr;
#include "Graphics/GrafX/GLFunctionList.inl"
#undef ZEV_GL11
#undef ZEV_GLU
    GLActiveTable.wglDescribePixelFormat = nullptr;
    GLActiveTable.wglSwapBuffers = nullptr;
    GLActiveTable.wglCreateContext = nullptr;
    GLActiveTable.wglDeleteContext = nullptr;
    GLActiveTable.wglGetCurrentContext = nullptr;
    GLActiveTable.wglGetCurrentDC = nullptr;
    GLActiveTable.wglGetProcAddress = nullptr;
    GLActiveTable.wglMakeCurrent = nullptr;
}

// Plain substring search: a name also matches inside a longer one, as drivers have always been read.
bool Has(const char* extensions, const char* name)
{
    return extensions && std::strstr(extensions, name);
}

// The driver's string less every hidden name (whole blank-separated words).
std::string FilterHidden(const char* extensions)
{
    std::string out;
    const char* p = extensions;
    while (*p)
    {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        if (end == p)
            break;
        const std::string word(p, end);
        bool hidden = false;
        for (std::size_t pos = 0; pos < gHiddenExtensions.size();)
        {
            const std::size_t stop = std::min(gHiddenExtensions.find(' ', pos), gHiddenExtensions.size());
            if (gHiddenExtensions.compare(pos, stop - pos, word) == 0 && stop > pos)
                hidden = true;
            pos = stop + 1;
        }
        if (!hidden)
        {
            if (!out.empty())
                out += ' ';
            out += word;
        }
        p = end;
    }
    return out;
}

} // namespace

bool bindGLFunctions(const char* glName, const char* gluName)
{
    if (gGLLibrary && gGLULibrary)
        return true;
    if (!gGLLibrary)
    {
        gGLLibrary = Platform::OpenGLLibrary(glName);
        if (!gGLLibrary)
            return false;
    }
    if (!gGLULibrary)
    {
        gGLULibrary = Platform::OpenGLLibrary(gluName);
        if (!gGLULibrary)
            return false;
    }

#define ZEV_GL11(ret, name, params) Resolve(GLActiveTable.name, gGLLibrary, #name);
#define ZEV_GLU(ret, name, params) Resolve(GLActiveTable.name, gGLULibrary, #name);
#include "Graphics/GrafX/GLFunctionList.inl"
#undef ZEV_GL11
#undef ZEV_GLU

    GLActiveTable.wglDescribePixelFormat = DescribePixelFormat;
    GLActiveTable.wglSwapBuffers = SwapBuffers;
    GLActiveTable.wglCreateContext = CreateContext;
    GLActiveTable.wglDeleteContext = DeleteContext;
    GLActiveTable.wglGetCurrentContext = GetCurrentContext;
    GLActiveTable.wglGetCurrentDC = GetCurrentWindow;
    GLActiveTable.wglGetProcAddress = GetProcAddress;
    GLActiveTable.wglMakeCurrent = MakeCurrent;
    return true;
}

bool isGLBound()
{
    return gGLLibrary != nullptr;
}

void unbindGLFunctions()
{
    Platform::CloseGLLibrary(gGLLibrary);
    Platform::CloseGLLibrary(gGLULibrary);
    gGLLibrary = nullptr;
    gGLULibrary = nullptr;
    gGLExtensionFlags.hasSwapControl = false;
    NullCoreEntries();

    // The extension groups whose entries die with the library. The paletted-texture, swap-interval,
    // PN-triangle and 3DFX gamma entries and the other flags stay until the next probe.
    const ExtensionGroup dying[] = {Multitexture,  CompiledVertexArray, VertexArrayRange,
                                    FogCoord,      TextureCompression,  VertexBuffer,
                                    VertexProgram, RegisterCombiners,   RegisterCombiners2};
    for (ExtensionGroup group : dying)
        ResolveGroup(group, false);
}

void setHiddenGLExtensions(const char* names)
{
    gHiddenExtensions = names ? names : "";
}

const char* getProbedGLExtensions()
{
    return gProbedExtensions.c_str();
}

bool initGLExtensions()
{
    GLFunctionTable& t = GLActiveTable;
    GLExtensionFlags& f = gGLExtensionFlags;
    // The settings the probe reads and writes are script variables; values the scripts set carry over.
    bindGLConsoleVariables();

    const char* driverString = t.glGetString ? reinterpret_cast<const char*>(t.glGetString(GL_EXTENSIONS)) : nullptr;
    gProbedExtensions = driverString ? FilterHidden(driverString) : std::string();
    // A null string clears every flag: every test below fails on it.
    const char* ext = driverString ? gProbedExtensions.c_str() : nullptr;

    f.arrayStateOwner = 0;

    f.hasPalettedTexture = Has(ext, "GL_EXT_paletted_texture");
    ResolveGroup(PalettedTexture, f.hasPalettedTexture);

    ResolveGroup(CompiledVertexArray, Has(ext, "GL_EXT_compiled_vertex_array"));
    f.hasCompiledVertexArray = t.glLockArraysEXT && t.glUnlockArraysEXT;
    if (!f.hasCompiledVertexArray)
        ResolveGroup(CompiledVertexArray, false);

    f.hasMultitexture = Has(ext, "GL_ARB_multitexture");
    ResolveGroup(Multitexture, f.hasMultitexture);

    f.hasNVVertexArrayRange = Has(ext, "GL_NV_vertex_array_range");
    ResolveGroup(VertexArrayRange, f.hasNVVertexArrayRange);

    f.hasFogCoord = Has(ext, "GL_EXT_fog_coord");
    ResolveGroup(FogCoord, f.hasFogCoord);

    f.hasARBTextureCompression = Has(ext, "GL_ARB_texture_compression");
    ResolveGroup(TextureCompression, f.hasARBTextureCompression);

    f.hasFXT1 = Has(ext, "GL_3DFX_texture_compression_FXT1");
    f.hasS3TC = Has(ext, "GL_EXT_texture_compression_s3tc");

    ResolveGroup(Gamma3DFX, Has(ext, "WGL_3DFX_gamma_control"));

    f.hasEXTVertexBuffer = Has(ext, "GL_EXT_vertex_buffer");
    ResolveGroup(VertexBuffer, f.hasEXTVertexBuffer);

    f.hasPackedPixels = Has(ext, "GL_EXT_packed_pixels");
    f.hasTexEnvCombine = Has(ext, "GL_EXT_texture_env_combine");
    f.hasTexEnvCombine4 = Has(ext, "GL_EXT_texture_env_combine4");
    f.hasEdgeClamp = Has(ext, "GL_EXT_texture_edge_clamp") || Has(ext, "GL_SGIS_texture_edge_clamp");
    f.hasTexEnvAdd = Has(ext, "GL_ARB_texture_env_add") || Has(ext, "GL_EXT_texture_env_add");

    f.hasTextureCubeMap = Has(ext, "GL_ARB_texture_cube_map");
    f.hasTextureLodBias = Has(ext, "GL_EXT_texture_lod_bias");
    f.hasTextureRectangle = Has(ext, "GL_NV_texture_rectangle");
    f.hasTextureBorderClamp = Has(ext, "GL_ARB_texture_border_clamp");
    f.hasNVTextureShader = Has(ext, "GL_NV_texture_shader");
    f.hasNVTextureShader2 = Has(ext, "GL_NV_texture_shader2");
    f.hasAnisotropicFilter = Has(ext, "GL_EXT_texture_filter_anisotropic");
    if (f.hasAnisotropicFilter && t.glGetFloatv)
        t.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &f.maxAnisotropy);

    f.maxTextureUnits = 1;
    if (f.hasMultitexture && t.glGetIntegerv)
    {
        GLint units = 1;
        t.glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        f.maxTextureUnits = units;
    }

    // The swap interval belongs to the context layer on this platform: a GLX or EGL context's
    // string never names the Windows extension, so the context layer is asked as well.
    t.wglSwapIntervalEXT = nullptr;
    if (Has(ext, "WGL_EXT_swap_control") || (ext && Platform::GetDisplay().HasSwapControl()))
        t.wglSwapIntervalEXT = SetSwapInterval;
    f.hasSwapControl = t.wglSwapIntervalEXT != nullptr;

    f.hasNVVertexProgram = Has(ext, "GL_NV_vertex_program");
    ResolveGroup(VertexProgram, f.hasNVVertexProgram);

    f.hasRegisterCombiners = Has(ext, "GL_NV_register_combiners");
    ResolveGroup(RegisterCombiners, f.hasRegisterCombiners);

    f.hasRegisterCombiners2 = Has(ext, "GL_NV_register_combiners2");
    ResolveGroup(RegisterCombiners2, f.hasRegisterCombiners2);

    f.hasPNTriangles = false;
    if (Has(ext, "GL_ATI_pn_triangles"))
    {
        GLint maxLevel = 0;
        if (t.glGetIntegerv)
            t.glGetIntegerv(GL_MAX_PN_TRIANGLES_TESSELATION_LEVEL_ATI, &maxLevel);
        f.maxPNTriangleLevel = maxLevel;
        ResolveGroup(PNTriangles, true);
        if (t.glPNTrianglesiATI && maxLevel != 0)
        {
            f.hasPNTriangles = true;
            nPatchEnabled = gGLConfig.nPatch;
            nPatchLevel = gGLConfig.nPatchLevel;
        }
    }
    else
        ResolveGroup(PNTriangles, false);

    struct Missing
    {
        bool present;
        const char* text;
    };
    const Missing report[] = {
        {f.hasMultitexture, "  ARB_multitexture"},
        {f.hasPalettedTexture, "  EXT_paletted_texture"},
        {f.hasCompiledVertexArray, "  EXT_compiled_vertex_array"},
        {f.hasNVVertexArrayRange, "  NV_vertex_array_range"},
        {f.hasTexEnvCombine, "  EXT_texture_env_combine"},
        {f.hasPackedPixels, "  EXT_packed_pixels"},
        {f.hasFogCoord, "  EXT_fog_coord"},
        {f.hasARBTextureCompression, "  ARB_texture_compression"},
        {f.hasS3TC, "  EXT_texture_compression_s3tc"},
        {f.hasFXT1, "  3DFX_texture_compression_FXT1"},
        {f.hasTexEnvAdd, "  (ARB|EXT)_texture_env_add"},
        {f.hasAnisotropicFilter, "  EXT_texture_filter_anisotropic"},
        {f.hasSwapControl, "  WGL_EXT_swap_control"},
        {f.hasNVVertexProgram, "  GL_NV_vertex_program"},
        {f.hasTextureCubeMap, "  GL_ARB_texture_cube_map"},
        {f.hasRegisterCombiners, "  GL_NV_register_combiners"},
        {f.hasRegisterCombiners2, "  GL_NV_register_combiners2"},
        {f.hasTextureLodBias, "  GL_EXT_texture_lod_bias"},
        {f.hasTextureRectangle, "  GL_NV_texture_rectangle"},
        {f.hasTextureBorderClamp, "  GL_ARB_texture_border_clamp"},
        {f.hasNVTextureShader, "  GL_NV_texture_shader"},
        {f.hasNVTextureShader2, "  GL_NV_texture_shader2"},
        {f.hasPNTriangles, "  NPatch tessellation"},
    };
    // The present ones go to the plain output (which the console discards), the missing ones warn.
    GLLogPrint("OpenGL Init: Enabled Extensions");
    constexpr std::size_t kMultitextureLine = 0, kAnisotropyLine = 11;
    for (std::size_t i = 0; i < sizeof(report) / sizeof(report[0]); ++i)
    {
        if (!report[i].present)
            continue;
        if (i == kMultitextureLine)
            GLLogPrint("  ARB_multitexture (Max Texture Units: %d)", f.maxTextureUnits);
        else if (i == kAnisotropyLine)
            GLLogPrint("  EXT_texture_filter_anisotropic (Max anisotropy: %f)", f.maxAnisotropy);
        else
            GLLogPrint("%s", report[i].text);
    }
    GLLogWarning("OpenGL Init: Disabled Extensions");
    for (const Missing& m : report)
        if (!m.present)
            GLLogWarning("%s", m.text);

    publishGLExtensionVariables();

    if (!f.hasPalettedTexture && gGLConfig.forcePalettedTexture)
    {
        gGLConfig.forcePalettedTexture = false;
        gGLConfig.force16BitTexture = true;
    }
    return true;
}
