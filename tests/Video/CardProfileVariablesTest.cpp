// The script variables of the card-profile pass: each one reads and writes the native switch it
// names, a value set before binding is kept, and a real pass is visible to the scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Platform/Processor.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "TempDir.h"
#include "Video/CardProfiles.h"
#include "Video/VideoDevice.h"
#include "Video/VideoScriptFunctions.h"

namespace
{

class CardProfileVariables : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        VideoConfig = VideoConfigVars{};
        CardProfileConfig = CardProfileConfigVars{};
        gGLConfig = GLConfigVars{};
        gGLExtensionFlags = GLExtensionFlags{};
        m_savedProcessor = gProcessor;
        gProcessor.name = "Intel Pentium III";
        gProcessor.clock = 500;
        Con::registerBuiltinTypes();
        Con::init();
    }
    void TearDown() override
    {
        Con::shutdown();
        Con::clearTypes();
        gProcessor = m_savedProcessor;
        VideoConfig = VideoConfigVars{};
        CardProfileConfig = CardProfileConfigVars{};
        gGLConfig = GLConfigVars{};
        m_env.reset();
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    ProcessorRecord m_savedProcessor{};
};

struct BoolVariable
{
    const char* name;
    bool* field;
};

// Every switch the pass writes, with the native field it lives in.
const BoolVariable kSwitches[] = {
    {"$Config::Video::safeModeOn", &VideoConfig.safeModeOn},
    {"$Config::OpenGL::disableEXTCompiledVertexArray", &gGLConfig.disableEXTCompiledVertexArray},
    {"$Config::OpenGL::disableSubImage", &CardProfileConfig.disableSubImage},
    {"$Config::TS::fogTexture", &CardProfileConfig.fogTexture},
    {"$Config::OpenGL::noEnvColor", &gGLConfig.noEnvColor},
    {"$Config::Video::clipHigh", &CardProfileConfig.clipHigh},
    {"$Config::Video::deleteContext", &VideoConfig.deleteContext},
    {"$Config::OpenGL::disableARBTextureCompression", &gGLConfig.disableARBTextureCompression},
    {"$Config::Indoor::lockArrays", &CardProfileConfig.interiorLockArrays},
    {"$Config::TS::skipFirstFog", &CardProfileConfig.skipFirstFog},
    {"$Config::Video::only16", &VideoConfig.only16},
    {"$Config::OpenGL::noDrawArraysAlpha", &gGLConfig.noDrawArraysAlpha},
    {"$Config::Video::allowOpenGL", &CardProfileConfig.allowOpenGL},
    {"$Config::Video::allowD3D", &CardProfileConfig.allowD3D},
    {"$Config::Video::preferOpenGL", &CardProfileConfig.preferOpenGL},
};

struct TextVariable
{
    const char* name;
    std::string* field;
};

const TextVariable kDriverTexts[] = {
    {"$Config::Video::profiledVendor", &VideoConfig.profiledVendor},
    {"$Config::Video::profiledRenderer", &VideoConfig.profiledRenderer},
    {"$Config::Video::defaultsVendor", &CardProfileConfig.defaultsVendor},
    {"$Config::Video::defaultsRenderer", &CardProfileConfig.defaultsRenderer},
};

TEST_F(CardProfileVariables, everyVariableOfThePassReadsAndWritesItsField)
{
    bindVideoConsoleVariables();
    for (const BoolVariable& v : kSwitches)
    {
        SCOPED_TRACE(v.name);
        Con::setVariable(v.name, "1");
        EXPECT_TRUE(*v.field);
        *v.field = false;
        EXPECT_STREQ(Con::getVariable(v.name), "0");
        Con::setVariable(v.name, "true");
        EXPECT_TRUE(*v.field);
        EXPECT_STREQ(Con::getVariable(v.name), "1");
    }
    for (const TextVariable& v : kDriverTexts)
    {
        SCOPED_TRACE(v.name);
        Con::setVariable(v.name, "Mesa/X.org");
        EXPECT_EQ(*v.field, "Mesa/X.org");
        *v.field = "llvmpipe";
        EXPECT_STREQ(Con::getVariable(v.name), "llvmpipe");
    }
}

TEST_F(CardProfileVariables, valuesSetBeforeBindingAreCarriedIntoTheFields)
{
    // Each switch gets the opposite of its native default, as a saved configuration would.
    for (const BoolVariable& v : kSwitches)
        Con::setVariable(v.name, *v.field ? "0" : "1");
    for (const TextVariable& v : kDriverTexts)
        Con::setVariable(v.name, v.name + 15); // the text after "$Config::Video:"
    const CardProfileConfigVars defaults;
    const VideoConfigVars videoDefaults;
    const GLConfigVars glDefaults;
    EXPECT_EQ(CardProfileConfig.allowD3D, defaults.allowD3D); // not bound yet

    bindVideoConsoleVariables();
    EXPECT_NE(CardProfileConfig.allowD3D, defaults.allowD3D);
    EXPECT_NE(CardProfileConfig.fogTexture, defaults.fogTexture);
    EXPECT_NE(VideoConfig.safeModeOn, videoDefaults.safeModeOn);
    EXPECT_NE(gGLConfig.noEnvColor, glDefaults.noEnvColor);
    for (const BoolVariable& v : kSwitches)
    {
        SCOPED_TRACE(v.name);
        EXPECT_STREQ(Con::getVariable(v.name), *v.field ? "1" : "0");
    }
    EXPECT_EQ(CardProfileConfig.defaultsVendor, ":defaultsVendor");
    EXPECT_EQ(VideoConfig.profiledRenderer, ":profiledRenderer");
}

// A real pass run by the console: the profile's switches and the driver bookkeeping are visible
// to scripts, and a quality script that writes a switch changes the native field.
TEST_F(CardProfileVariables, aPassRunByTheConsoleIsVisibleThroughTheVariables)
{
    bindVideoConsoleVariables();
    m_dir.WriteFile("3DDriver/CardProfiles.spt",
                    "addCardProfile(\"Mesa\", \"*\", false, true, false, true, false, true, false, true, false, true,"
                    " false, true, \"Quality\");\n"
                    "addOSCardProfile(\"Mesa\", \"*\", 1, 0, 0);\n");
    m_dir.WriteFile("3DDriver/Quality.spt", "$Config::Indoor::lockArrays = true;\n");
    const char* names[] = {"3DDriver"};
    gResourceManager->SetModPaths(1, names);

    ASSERT_TRUE(ApplyCardProfiles("Mesa/X.org", "llvmpipe"));
    EXPECT_STREQ(Con::getVariable("$Config::Video::safeModeOn"), "0");
    EXPECT_STREQ(Con::getVariable("$Config::OpenGL::disableSubImage"), "1"); // subImage false
    EXPECT_STREQ(Con::getVariable("$Config::TS::fogTexture"), "1");
    EXPECT_STREQ(Con::getVariable("$Config::Video::clipHigh"), "1");
    EXPECT_STREQ(Con::getVariable("$Config::TS::skipFirstFog"), "1");
    EXPECT_STREQ(Con::getVariable("$Config::Video::allowOpenGL"), "1");
    EXPECT_STREQ(Con::getVariable("$Config::Video::allowD3D"), "0");
    EXPECT_STREQ(Con::getVariable("$Config::Video::preferOpenGL"), "0");
    EXPECT_STREQ(Con::getVariable("$Config::Video::defaultsVendor"), "Mesa/X.org");
    EXPECT_STREQ(Con::getVariable("$Config::Video::defaultsRenderer"), "llvmpipe");
    // The record's interiorLock was false; the quality script set it afterwards.
    EXPECT_TRUE(CardProfileConfig.interiorLockArrays);
}

} // namespace
