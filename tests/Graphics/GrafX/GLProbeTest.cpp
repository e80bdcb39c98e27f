// The extension probe against a scripted driver: flags, entries, limits, hidden names, warnings.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/GSurface.h"

namespace
{

// The scripted driver: its extension string, its exports and its limits.
std::string gExtensions;
bool gNullExtensions = false;
std::set<std::string> gExports;
std::map<GLenum, GLint> gIntegers;
std::map<GLenum, GLfloat> gFloats;
std::map<GLenum, GLint> gPNCalls;
GLenum gEnabledCap = 0, gDisabledCap = 0;
GLenum gError = GL_NO_ERROR;

void APIENTRY FakeStub() {}

const GLubyte* APIENTRY FakeGetString(GLenum name)
{
    if (name != GL_EXTENSIONS || gNullExtensions)
        return nullptr;
    return reinterpret_cast<const GLubyte*>(gExtensions.c_str());
}
void APIENTRY FakeGetIntegerv(GLenum name, GLint* out)
{
    auto it = gIntegers.find(name);
    if (it != gIntegers.end())
        *out = it->second;
}
void APIENTRY FakeGetFloatv(GLenum name, GLfloat* out)
{
    auto it = gFloats.find(name);
    if (it != gFloats.end())
        *out = it->second;
}
void APIENTRY FakePNTrianglesi(GLenum name, GLint value)
{
    gPNCalls[name] = value;
}
void APIENTRY FakeEnable(GLenum cap)
{
    gEnabledCap = cap;
}
void APIENTRY FakeDisable(GLenum cap)
{
    gDisabledCap = cap;
}
GLenum APIENTRY FakeGetError()
{
    return gError;
}
void* FakeGetProcAddress(const char* name)
{
    if (std::strcmp(name, "glPNTrianglesiATI") == 0 && gExports.count(name))
        return reinterpret_cast<void*>(&FakePNTrianglesi);
    return gExports.count(name) ? reinterpret_cast<void*>(&FakeStub) : nullptr;
}

class GLProbeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_savedTable = GLActiveTable;
        m_savedConfig = gGLConfig;
        GLActiveTable = GLFunctionTable{};
        GLActiveTable.glGetString = FakeGetString;
        GLActiveTable.glGetIntegerv = FakeGetIntegerv;
        GLActiveTable.glGetFloatv = FakeGetFloatv;
        GLActiveTable.glEnable = FakeEnable;
        GLActiveTable.glDisable = FakeDisable;
        GLActiveTable.glGetError = FakeGetError;
        GLActiveTable.wglGetProcAddress = FakeGetProcAddress;
        gExtensions.clear();
        gNullExtensions = false;
        gExports.clear();
        gIntegers.clear();
        gFloats.clear();
        gPNCalls.clear();
        gEnabledCap = gDisabledCap = 0;
        gError = GL_NO_ERROR;
        setHiddenGLExtensions("");
        GLLogClear();
    }
    void TearDown() override
    {
        GLActiveTable = m_savedTable;
        gGLConfig = m_savedConfig;
        setHiddenGLExtensions("");
    }

    static bool Logged(const char* text)
    {
        for (int i = 0; i < GLLogLineCount(); ++i)
            if (std::strcmp(GLLogLine(i), text) == 0)
                return true;
        return false;
    }

    GLFunctionTable m_savedTable;
    GLConfigVars m_savedConfig;
};

TEST_F(GLProbeTest, compiledVertexArrayNeedsBothEntryPoints)
{
    gExtensions = "GL_EXT_compiled_vertex_array";
    gExports = {"glLockArraysEXT"};
    initGLExtensions();
    EXPECT_FALSE(gGLExtensionFlags.hasCompiledVertexArray);
    EXPECT_EQ(GLActiveTable.glLockArraysEXT, nullptr);
    EXPECT_EQ(GLActiveTable.glUnlockArraysEXT, nullptr);
    EXPECT_TRUE(Logged("  EXT_compiled_vertex_array"));

    gExports = {"glLockArraysEXT", "glUnlockArraysEXT"};
    initGLExtensions();
    EXPECT_TRUE(gGLExtensionFlags.hasCompiledVertexArray);
    EXPECT_NE(GLActiveTable.glUnlockArraysEXT, nullptr);
}

TEST_F(GLProbeTest, namesMatchInsideLongerNames)
{
    gExtensions = "GL_NV_texture_shader2 GL_EXT_texture_env_combine4 GL_SGIS_texture_edge_clamp GL_EXT_texture_env_add";
    initGLExtensions();
    const GLExtensionFlags& f = gGLExtensionFlags;
    EXPECT_TRUE(f.hasNVTextureShader);
    EXPECT_TRUE(f.hasNVTextureShader2);
    EXPECT_TRUE(f.hasTexEnvCombine);
    EXPECT_TRUE(f.hasTexEnvCombine4);
    EXPECT_TRUE(f.hasEdgeClamp);
    EXPECT_TRUE(f.hasTexEnvAdd);
    EXPECT_FALSE(f.hasMultitexture);
    EXPECT_FALSE(f.hasS3TC);
}

TEST_F(GLProbeTest, limitsComeFromTheDriverOnlyWithTheirExtension)
{
    gIntegers[GL_MAX_TEXTURE_UNITS_ARB] = 4;
    gFloats[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16.0f;
    gExtensions = "GL_EXT_texture_filter_anisotropic";
    initGLExtensions();
    EXPECT_EQ(gGLExtensionFlags.maxTextureUnits, 1);
    EXPECT_FLOAT_EQ(gGLExtensionFlags.maxAnisotropy, 16.0f);
    EXPECT_EQ(GLActiveTable.glActiveTextureARB, nullptr);

    gExtensions = "GL_ARB_multitexture";
    gExports = {"glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord2fARB"};
    initGLExtensions();
    EXPECT_TRUE(gGLExtensionFlags.hasMultitexture);
    EXPECT_EQ(gGLExtensionFlags.maxTextureUnits, 4);
    EXPECT_NE(GLActiveTable.glActiveTextureARB, nullptr);
    EXPECT_EQ(GLActiveTable.glMultiTexCoord4fvARB, nullptr); // not exported: stays null
}

TEST_F(GLProbeTest, hiddenExtensionsDriveTheFallbackPaths)
{
    gExtensions = "GL_ARB_multitexture GL_EXT_fog_coord GL_ARB_texture_compression";
    gExports = {"glActiveTextureARB", "glFogCoordfEXT"};
    gIntegers[GL_MAX_TEXTURE_UNITS_ARB] = 8;
    setHiddenGLExtensions("GL_ARB_multitexture  GL_EXT_fog");
    initGLExtensions();
    EXPECT_FALSE(gGLExtensionFlags.hasMultitexture);
    EXPECT_EQ(GLActiveTable.glActiveTextureARB, nullptr);
    EXPECT_EQ(gGLExtensionFlags.maxTextureUnits, 1);
    // A hidden name must be the whole name: "GL_EXT_fog" hides nothing.
    EXPECT_TRUE(gGLExtensionFlags.hasFogCoord);
    EXPECT_TRUE(gGLExtensionFlags.hasARBTextureCompression);
    EXPECT_STREQ(getProbedGLExtensions(), "GL_EXT_fog_coord GL_ARB_texture_compression");
    EXPECT_TRUE(Logged("  ARB_multitexture"));
}

TEST_F(GLProbeTest, aNullStringClearsEveryFlag)
{
    gExtensions = "GL_ARB_multitexture GL_EXT_paletted_texture GL_EXT_texture_compression_s3tc";
    initGLExtensions();
    ASSERT_TRUE(gGLExtensionFlags.hasPalettedTexture);
    gNullExtensions = true;
    EXPECT_TRUE(initGLExtensions());
    EXPECT_FALSE(gGLExtensionFlags.hasMultitexture);
    EXPECT_FALSE(gGLExtensionFlags.hasPalettedTexture);
    EXPECT_FALSE(gGLExtensionFlags.hasS3TC);
    EXPECT_FALSE(gGLExtensionFlags.hasSwapControl);
    EXPECT_EQ(gGLExtensionFlags.maxTextureUnits, 1);
}

TEST_F(GLProbeTest, missingPalettedTexturesTurnForcedPalettesInto16BitTextures)
{
    gGLConfig.forcePalettedTexture = true;
    gGLConfig.force16BitTexture = false;
    gExtensions = "GL_EXT_paletted_texture";
    initGLExtensions();
    EXPECT_TRUE(gGLConfig.forcePalettedTexture);
    gExtensions = "";
    initGLExtensions();
    EXPECT_FALSE(gGLConfig.forcePalettedTexture);
    EXPECT_TRUE(gGLConfig.force16BitTexture);
}

TEST_F(GLProbeTest, pnTrianglesNeedANonZeroMaximumLevel)
{
    gExtensions = "GL_ATI_pn_triangles";
    gExports = {"glPNTrianglesiATI"};
    gIntegers[GL_MAX_PN_TRIANGLES_TESSELATION_LEVEL_ATI] = 0;
    initGLExtensions();
    EXPECT_FALSE(gGLExtensionFlags.hasPNTriangles);
    EXPECT_TRUE(Logged("  NPatch tessellation"));
    EXPECT_EQ(GSurface::setPNTriangleLevel(3), GL_NO_ERROR);
    EXPECT_TRUE(gPNCalls.empty());
    GSurface::enablePNTriangles(true);
    EXPECT_EQ(gEnabledCap, 0u);

    gGLConfig.nPatch = true;
    gGLConfig.nPatchLevel = 5;
    gIntegers[GL_MAX_PN_TRIANGLES_TESSELATION_LEVEL_ATI] = 7;
    initGLExtensions();
    EXPECT_TRUE(gGLExtensionFlags.hasPNTriangles);
    EXPECT_EQ(gGLExtensionFlags.maxPNTriangleLevel, 7);
    EXPECT_TRUE(nPatchEnabled);
    EXPECT_EQ(nPatchLevel, 5);
}

struct LevelCase
{
    RHXi32 requested;
    GLint applied;
};

class PNTriangleLevelTest : public GLProbeTest, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(PNTriangleLevelTest, levelIsClampedToTheDriversRange)
{
    gExtensions = "GL_ATI_pn_triangles";
    gExports = {"glPNTrianglesiATI"};
    gIntegers[GL_MAX_PN_TRIANGLES_TESSELATION_LEVEL_ATI] = 7;
    initGLExtensions();
    gError = GL_INVALID_VALUE;
    EXPECT_EQ(GSurface::setPNTriangleLevel(GetParam().requested), static_cast<GLenum>(GL_INVALID_VALUE));
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI], GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(Levels, PNTriangleLevelTest,
                         ::testing::Values(LevelCase{-3, 0}, LevelCase{0, 0}, LevelCase{4, 4}, LevelCase{7, 7},
                                           LevelCase{12, 7}));

TEST_F(GLProbeTest, pnTriangleModesAndSwitchReachTheDriver)
{
    gExtensions = "GL_ATI_pn_triangles";
    gExports = {"glPNTrianglesiATI"};
    gIntegers[GL_MAX_PN_TRIANGLES_TESSELATION_LEVEL_ATI] = 3;
    initGLExtensions();
    GSurface::setPNTriangleModes(true, false);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_POINT_MODE_ATI], GL_PN_TRIANGLES_POINT_MODE_CUBIC_ATI);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_NORMAL_MODE_ATI], GL_PN_TRIANGLES_NORMAL_MODE_LINEAR_ATI);
    GSurface::setPNTriangleModes(false, true);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_POINT_MODE_ATI], GL_PN_TRIANGLES_POINT_MODE_LINEAR_ATI);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_NORMAL_MODE_ATI], GL_PN_TRIANGLES_NORMAL_MODE_QUADRATIC_ATI);
    GSurface::enablePNTriangles(true);
    EXPECT_EQ(gEnabledCap, static_cast<GLenum>(GL_PN_TRIANGLES_ATI));
    GSurface::enablePNTriangles(false);
    EXPECT_EQ(gDisabledCap, static_cast<GLenum>(GL_PN_TRIANGLES_ATI));
}

} // namespace

#include "Graphics/GrafX/GLNPatch.h"

namespace
{

TEST_F(GLProbeTest, nPatchSettingsFollowTheExtension)
{
    // Without the extension SetNPatch still forces the switch off, and the rest do nothing.
    gExtensions = "";
    initGLExtensions();
    nPatchEnabled = true;
    SetNPatch(true, 3);
    EXPECT_FALSE(nPatchEnabled);
    EXPECT_FALSE(gGLConfig.nPatch);
    ToggleNPatch();
    EXPECT_FALSE(nPatchEnabled);
    EXPECT_TRUE(gPNCalls.empty());

    gExtensions = "GL_ATI_pn_triangles";
    gExports = {"glPNTrianglesiATI"};
    gIntegers[GL_MAX_PN_TRIANGLES_TESSELATION_LEVEL_ATI] = 4;
    initGLExtensions();
    SetNPatch(true, 9);
    EXPECT_TRUE(nPatchEnabled);
    EXPECT_TRUE(gGLConfig.nPatch);
    EXPECT_EQ(nPatchLevel, 4);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI], 4);

    increaseNPatch(); // at the maximum: nothing
    EXPECT_EQ(nPatchLevel, 4);
    decreaseNPatch();
    EXPECT_EQ(nPatchLevel, 3);
    EXPECT_EQ(gGLConfig.nPatchLevel, 3);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI], 3);
    SetNPatch(false, -2);
    EXPECT_FALSE(nPatchEnabled);
    EXPECT_EQ(nPatchLevel, 0);
    decreaseNPatch(); // at 0: nothing
    EXPECT_EQ(nPatchLevel, 0);
    ToggleNPatch();
    EXPECT_TRUE(nPatchEnabled);
    EXPECT_TRUE(gGLConfig.nPatch);
    Borneck();
    EXPECT_EQ(nPatchLevel, 4);
    EXPECT_TRUE(nPatchEnabled);
}

} // namespace
