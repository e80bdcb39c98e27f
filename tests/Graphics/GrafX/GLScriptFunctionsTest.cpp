// The GL binding's script functions and variables, called through the console against a scripted driver.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Namespace.h"

namespace
{

// The scripted driver: its extension string, whether it exports the PN-triangle entry, its limits
// and the PN-triangle calls it received.
std::string gExtensions;
bool gExportsPNTriangles = false;
std::map<GLenum, GLint> gIntegers;
std::map<GLenum, GLint> gPNCalls;

void APIENTRY FakeStub() {}
const GLubyte* APIENTRY FakeGetString(GLenum name)
{
    return name == GL_EXTENSIONS ? reinterpret_cast<const GLubyte*>(gExtensions.c_str()) : nullptr;
}
void APIENTRY FakeGetIntegerv(GLenum name, GLint* out)
{
    auto it = gIntegers.find(name);
    if (it != gIntegers.end())
        *out = it->second;
}
void APIENTRY FakeGetFloatv(GLenum, GLfloat* out)
{
    *out = 8.0f;
}
GLenum APIENTRY FakeGetError()
{
    return GL_NO_ERROR;
}
void APIENTRY FakePNTrianglesi(GLenum name, GLint value)
{
    gPNCalls[name] = value;
}
// Every extension entry resolves, except the PN-triangle one unless the driver exports it.
void* FakeGetProcAddress(const char* name)
{
    if (std::strcmp(name, "glPNTrianglesiATI") == 0)
        return gExportsPNTriangles ? reinterpret_cast<void*>(&FakePNTrianglesi) : nullptr;
    return reinterpret_cast<void*>(&FakeStub);
}

// What a test's own setNPatchBadge received.
std::vector<std::string> gBadges;
void RecordBadge(CObjectBase*, RHXi32, const char** argv)
{
    gBadges.push_back(argv[1]);
}
std::vector<std::string> gReplacedSetNPatch;
void RecordSetNPatch(CObjectBase*, RHXi32 argc, const char** argv)
{
    for (RHXi32 i = 1; i < argc; ++i)
        gReplacedSetNPatch.push_back(argv[i]);
}

class GLScriptFunctionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_savedTable = GLActiveTable;
        m_savedFlags = gGLExtensionFlags;
        GLActiveTable = GLFunctionTable{};
        GLActiveTable.glGetString = FakeGetString;
        GLActiveTable.glGetIntegerv = FakeGetIntegerv;
        GLActiveTable.glGetFloatv = FakeGetFloatv;
        GLActiveTable.glGetError = FakeGetError;
        GLActiveTable.wglGetProcAddress = FakeGetProcAddress;
        gExtensions.clear();
        gExportsPNTriangles = false;
        gIntegers.clear();
        gPNCalls.clear();
        gBadges.clear();
        gReplacedSetNPatch.clear();
        gGLConfig = GLConfigVars{};
        nPatchEnabled = false;
        nPatchLevel = 2;
        setHiddenGLExtensions("");

        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        Con::addVoidFunction("setNPatchBadge", RecordBadge, "setNPatchBadge(on)", 2, 2);
    }
    void TearDown() override
    {
        Con::shutdown();
        CStringTable::Destroy();
        GLActiveTable = m_savedTable;
        gGLExtensionFlags = m_savedFlags;
        gGLConfig = GLConfigVars{};
        setHiddenGLExtensions("");
    }

    // A driver with PN triangles up to the level.
    static void ProbePNTriangles(GLint maxLevel)
    {
        gExtensions = "GL_ATI_pn_triangles";
        gExportsPNTriangles = true;
        gIntegers[GL_MAX_PN_TRIANGLES_TESSELATION_LEVEL_ATI] = maxLevel;
        ASSERT_TRUE(initGLExtensions());
        ASSERT_TRUE(gGLExtensionFlags.hasPNTriangles);
    }
    static const char* Call(std::vector<const char*> argv)
    {
        return Con::executeGlobal(RHXi32(argv.size()), argv.data());
    }
    static std::string Var(const char* name) { return Con::getVariable(name); }

    GLFunctionTable m_savedTable;
    GLExtensionFlags m_savedFlags;
};

struct Declaration
{
    const char* name;
    const char* usage;
    RHXi32 minArgs;
    RHXi32 maxArgs;
};

TEST_F(GLScriptFunctionsTest, theFivePNTriangleFunctionsAreDeclaredWithTheirUsageAndCounts)
{
    const Declaration expected[] = {
        {"SetNPatch",
         "SetNPatch(enable, level)\n    Set enable NPatch and associated NPatch level.\nParameters:\n    enable - "
         "whether enable NPatch or not.\n\tlevel - NPatch level.",
         3, 3},
        {"ToggleNPatch", "toggleNPatch()", 1, 1},
        {"increaseNPatch", "increaseNPatch()", 1, 1},
        {"decreaseNPatch", "decreaseNPatch()", 1, 1},
        {"Borneck", "Borneck()\n    Open the crazy mode for Borneck's RED AD computer.", 1, 1},
    };
    for (const Declaration& d : expected)
    {
        SCOPED_TRACE(d.name);
        CNamespaceEntry* entry = Con::findNamespace(nullptr)->FindEntry(gStringTable->Intern(d.name));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_kind, EntryVoidCallback);
        EXPECT_STREQ(entry->m_usage, d.usage);
        EXPECT_EQ(entry->m_minArgs, d.minArgs);
        EXPECT_EQ(entry->m_maxArgs, d.maxArgs);
    }
}

struct EnableCase
{
    const char* text;
    bool enabled;
};

TEST_F(GLScriptFunctionsTest, SetNPatchReadsTheConsoleBooleanAndClampsTheLevel)
{
    ProbePNTriangles(4);
    const EnableCase cases[] = {{"true", true},   {"TRUE", true}, {"1", true},    {"-2", true}, {"0.5", true},
                                {"false", false}, {"0", false},   {"abc", false}, {"", false}};
    for (const EnableCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        nPatchEnabled = !c.enabled;
        Call({"SetNPatch", c.text, "3"});
        EXPECT_EQ(nPatchEnabled, c.enabled);
        EXPECT_EQ(Var("$Config::OpenGL::nPatch"), c.enabled ? "1" : "0");
    }
    Call({"SetNPatch", "true", "9"});
    EXPECT_EQ(nPatchLevel, 4);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI], 4);
    Call({"SetNPatch", "true", "-5"});
    EXPECT_EQ(nPatchLevel, 0);
    Call({"SetNPatch", "true", "2"});
    EXPECT_EQ(nPatchLevel, 2);
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI], 2);

    // The argument counts are the function name and exactly two arguments.
    Call({"SetNPatch", "false"});
    Call({"SetNPatch", "false", "1", "1"});
    EXPECT_TRUE(nPatchEnabled);
    EXPECT_EQ(nPatchLevel, 2);
}

TEST_F(GLScriptFunctionsTest, withoutTheExtensionOnlySetNPatchActsAndItSwitchesTessellationOff)
{
    // Named, but with a maximum level of 0: no tessellation.
    gExtensions = "GL_ATI_pn_triangles";
    gExportsPNTriangles = true;
    initGLExtensions();
    ASSERT_FALSE(gGLExtensionFlags.hasPNTriangles);
    Con::setVariable("$Config::TradeshowDemo", "1");

    nPatchEnabled = true;
    Call({"SetNPatch", "true", "3"});
    EXPECT_FALSE(nPatchEnabled);
    EXPECT_EQ(Var("$Config::OpenGL::nPatch"), "0");
    Call({"ToggleNPatch"});
    EXPECT_FALSE(nPatchEnabled);
    EXPECT_EQ(gBadges, std::vector<std::string>{"false"}); // from SetNPatch only
    EXPECT_TRUE(gPNCalls.empty());
}

TEST_F(GLScriptFunctionsTest, theTradeshowBadgeFollowsTheSwitchOnlyInTheDemo)
{
    ProbePNTriangles(3);
    Call({"SetNPatch", "true", "1"});
    Call({"ToggleNPatch"});
    EXPECT_TRUE(gBadges.empty());

    Con::setVariable("$Config::TradeshowDemo", "2");
    Call({"SetNPatch", "true", "1"});
    Call({"ToggleNPatch"});
    Call({"ToggleNPatch"});
    Call({"increaseNPatch"});
    EXPECT_EQ(gBadges, (std::vector<std::string>{"true", "false", "true"}));
    EXPECT_TRUE(nPatchEnabled);
    EXPECT_EQ(Var("$Config::OpenGL::nPatch"), "1");
}

TEST_F(GLScriptFunctionsTest, levelStepsStopAtTheDriversRangeAndAreStored)
{
    ProbePNTriangles(2);
    Call({"SetNPatch", "true", "1"});
    Call({"increaseNPatch"});
    EXPECT_EQ(nPatchLevel, 2);
    EXPECT_EQ(Var("$Config::OpenGL::nPatchLevel"), "2");
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI], 2);
    Call({"increaseNPatch"}); // at the maximum
    EXPECT_EQ(nPatchLevel, 2);
    Call({"decreaseNPatch"});
    Call({"decreaseNPatch"});
    EXPECT_EQ(nPatchLevel, 0);
    EXPECT_EQ(Var("$Config::OpenGL::nPatchLevel"), "0");
    EXPECT_EQ(gPNCalls[GL_PN_TRIANGLES_TESSELATION_LEVEL_ATI], 0);
    Call({"decreaseNPatch"}); // at 0
    EXPECT_EQ(nPatchLevel, 0);
    Call({"increaseNPatch", "extra"}); // refused by its count
    EXPECT_EQ(nPatchLevel, 0);
}

TEST_F(GLScriptFunctionsTest, BorneckCallsTheScriptFunctionSetNPatchAtTheMaximum)
{
    ProbePNTriangles(6);
    Call({"SetNPatch", "false", "1"});
    Call({"Borneck"});
    EXPECT_TRUE(nPatchEnabled);
    EXPECT_EQ(nPatchLevel, 6);

    // It goes through the console, so a replacement of SetNPatch receives the call.
    Con::addVoidFunction("SetNPatch", RecordSetNPatch, "replaced", 3, 3);
    Call({"Borneck"});
    EXPECT_EQ(gReplacedSetNPatch, (std::vector<std::string>{"true", "6"}));
}

struct SupportCase
{
    const char* extensions;
    const char* hidden;
    const char* fog;
    const char* compression;
    const char* anisotropy;
    const char* paletted;
    const char* swapInterval;
};

TEST_F(GLScriptFunctionsTest, theProbePublishesTheFiveCapabilities)
{
    const char* all = "GL_EXT_fog_coord GL_ARB_texture_compression GL_EXT_texture_filter_anisotropic "
                      "GL_EXT_paletted_texture WGL_EXT_swap_control";
    const SupportCase cases[] = {
        {all, "", "1", "1", "1", "1", "1"},
        {"", "", "0", "0", "0", "0", "0"},
        {all, "GL_EXT_fog_coord GL_EXT_paletted_texture", "0", "1", "1", "0", "1"},
        {"GL_ARB_texture_compression GL_EXT_texture_filter_anisotropic", "", "0", "1", "1", "0", "0"},
    };
    for (const SupportCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.extensions) + " less " + c.hidden);
        gExtensions = c.extensions;
        setHiddenGLExtensions(c.hidden);
        initGLExtensions();
        EXPECT_EQ(Var("$FogCoordSupported"), c.fog);
        EXPECT_EQ(Var("$TextureCompressionSupported"), c.compression);
        EXPECT_EQ(Var("$AnisotropySupported"), c.anisotropy);
        EXPECT_EQ(Var("$PalettedTextureSupported"), c.paletted);
        EXPECT_EQ(Var("$SwapIntervalSupported"), c.swapInterval);
    }
}

TEST_F(GLScriptFunctionsTest, settingsTheScriptsGaveBeforeTheProbeReachIt)
{
    // The saved configuration runs before the device starts: its values must not be lost.
    Con::setVariable("$Config::OpenGL::nPatch", "1");
    Con::setVariable("$Config::OpenGL::nPatchLevel", "3");
    Con::setVariable("$Config::OpenGL::forcePalettedTexture", "true");
    ProbePNTriangles(5);
    EXPECT_TRUE(nPatchEnabled);
    EXPECT_EQ(nPatchLevel, 3);
    // No paletted textures: the probe turns the forced palette into forced 16-bit textures.
    EXPECT_FALSE(gGLConfig.forcePalettedTexture);
    EXPECT_EQ(Var("$Config::OpenGL::forcePalettedTexture"), "0");
    EXPECT_EQ(Var("$Config::OpenGL::force16BitTexture"), "1");
    // A second probe binds again and keeps what the variables hold.
    initGLExtensions();
    EXPECT_EQ(Var("$Config::OpenGL::nPatchLevel"), "3");
    EXPECT_TRUE(gGLConfig.force16BitTexture);
}

struct SwitchCase
{
    const char* name;
    bool GLConfigVars::*field;
};

TEST_F(GLScriptFunctionsTest, theExtensionSwitchesAndWorkaroundsAreBoundBothWays)
{
    initGLExtensions();
    const SwitchCase cases[] = {
        {"$Config::OpenGL::disableEXTPalettedTexture", &GLConfigVars::disableEXTPalettedTexture},
        {"$Config::OpenGL::disableEXTCompiledVertexArray", &GLConfigVars::disableEXTCompiledVertexArray},
        {"$Config::OpenGL::disableARBMultitexture", &GLConfigVars::disableARBMultitexture},
        {"$Config::OpenGL::disableEXTFogCoord", &GLConfigVars::disableEXTFogCoord},
        {"$Config::OpenGL::disableEXTTexEnvCombine", &GLConfigVars::disableEXTTexEnvCombine},
        {"$Config::OpenGL::disableARBTextureCompression", &GLConfigVars::disableARBTextureCompression},
        {"$Config::OpenGL::noEnvColor", &GLConfigVars::noEnvColor},
        {"$Config::OpenGL::noDrawArraysAlpha", &GLConfigVars::noDrawArraysAlpha},
        {"$Config::OpenGL::forcePalettedTexture", &GLConfigVars::forcePalettedTexture},
        {"$Config::OpenGL::force16BitTexture", &GLConfigVars::force16BitTexture},
        {"$Config::OpenGL::nPatch", &GLConfigVars::nPatch},
    };
    for (const SwitchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Var(c.name), "0"); // the default, false
        Con::setVariable(c.name, "True");
        EXPECT_TRUE(gGLConfig.*c.field);
        gGLConfig.*c.field = false;
        EXPECT_EQ(Var(c.name), "0");
    }
    // Only the named switch moved.
    Con::setVariable("$Config::OpenGL::noEnvColor", "1");
    EXPECT_TRUE(gGLConfig.noEnvColor);
    EXPECT_FALSE(gGLConfig.noDrawArraysAlpha);
    EXPECT_EQ(Var("$Config::OpenGL::nPatchLevel"), "2");
}

} // namespace
