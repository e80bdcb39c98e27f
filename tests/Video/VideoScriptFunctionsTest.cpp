// The video device's script functions and variables, called through the console against a fake display.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "FakeDisplay.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "MesaAllocations.h"
#include "Platform/GLContext.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Namespace.h"
#include "Video/VideoDevice.h"
#include "Video/VideoScriptFunctions.h"

namespace
{

// The device really loads libGL and libGLU; one extra reference keeps them loaded for the whole
// program, so their start-up allocations happen once, outside the leak check.
void KeepGLLibrariesLoaded()
{
    static const bool loaded = []
    {
        ScopedMesaAllocations mesa;
        return Platform::OpenGLLibrary("opengl32") && Platform::OpenGLLibrary("glu32");
    }();
    ASSERT_TRUE(loaded);
}

class VideoScriptFunctionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        KeepGLLibrariesLoaded();
        m_display.modes = {{800, 600, 32, 60}, {1024, 768, 16, 75}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
        Platform::SetDisplay(&m_display);
        VideoState = VideoStateRecord{};
        VideoConfig = VideoConfigVars{};
        VideoHooks = VideoShellHooks{};
        gGLConfig = GLConfigVars{};
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
    }
    void TearDown() override
    {
        DestroyVideoDevice();
        unbindGLFunctions();
        Platform::SetDisplay(nullptr);
        Con::shutdown();
        // A test may have put another type into the device's slots.
        Con::clearTypes();
        CStringTable::Destroy();
        VideoConfig = VideoConfigVars{};
        gGLConfig = GLConfigVars{};
    }

    // The start-up order of the shell: register, probe, start.
    bool Start()
    {
        RegisterVideoFunctions();
        return COpenGLVideoDevice::Probe() && TryStartVideoDevice();
    }
    static const char* Call(std::vector<const char*> argv)
    {
        return Con::executeGlobal(RHXi32(argv.size()), argv.data());
    }
    static std::string Var(const char* name) { return Con::getVariable(name); }

    FakeDisplay m_display;
};

struct Declaration
{
    const char* name;
    RHXi32 kind;
    const char* usage;
    RHXi32 minArgs;
    RHXi32 maxArgs;
};

TEST_F(VideoScriptFunctionsTest, registeringDeclaresTheThreeDeviceFunctions)
{
    EXPECT_FALSE(Con::isFunction("ToggleFullScreen"));
    RegisterVideoFunctions();
    const Declaration expected[] = {
        {"ToggleFullScreen", EntryBoolCallback, "ToggleFullScreen();", 1, 1},
        {"SetGammaCorrection", EntryVoidCallback, "SetGammaCorrection(%value);", 2, 2},
        {"IsFullScreen", EntryBoolCallback, "IsFullScreen();", 1, 1},
    };
    for (const Declaration& d : expected)
    {
        SCOPED_TRACE(d.name);
        CNamespaceEntry* entry = Con::findNamespace(nullptr)->FindEntry(gStringTable->Intern(d.name));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_kind, d.kind);
        EXPECT_STREQ(entry->m_usage, d.usage);
        EXPECT_EQ(entry->m_minArgs, d.minArgs);
        EXPECT_EQ(entry->m_maxArgs, d.maxArgs);
    }
}

TEST_F(VideoScriptFunctionsTest, ToggleFullScreenSwitchesAndTheVariablesFollow)
{
    RegisterVideoFunctions();
    EXPECT_STREQ(Call({"ToggleFullScreen"}), "0"); // no device
    EXPECT_STREQ(Call({"IsFullScreen"}), "0");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Var("$Config::Video::resolution"), "1024 768 32 60");
    EXPECT_EQ(Var("$Config::Video::fullScreen"), "0");

    EXPECT_STREQ(Call({"ToggleFullScreen"}), "1");
    EXPECT_STREQ(Call({"IsFullScreen"}), "1");
    EXPECT_EQ(Var("$Config::Video::fullScreen"), "1");
    ASSERT_EQ(m_display.fullScreenModes.size(), 1u);
    EXPECT_EQ(m_display.fullScreenModes[0], (Platform::DisplayModeInfo{1024, 768, 32, 60}));

    // Refused by its count: nothing switches.
    EXPECT_STREQ(Call({"ToggleFullScreen", "now"}), "");
    EXPECT_STREQ(Call({"IsFullScreen", "x"}), "");
    EXPECT_TRUE(VideoState.fullScreen);

    EXPECT_STREQ(Call({"ToggleFullScreen"}), "1");
    EXPECT_STREQ(Call({"IsFullScreen"}), "0");
    EXPECT_EQ(Var("$Config::Video::fullScreen"), "0");
    EXPECT_EQ(m_display.desktopRestores, 1);
}

struct GammaCase
{
    const char* argument;
    RHXf32 exponent;
    RHXu16 red0;
    RHXu16 red255;
};

TEST_F(VideoScriptFunctionsTest, SetGammaCorrectionClampsAndSetsFourMinusTheValue)
{
    m_display.gammaReadable = true;
    ASSERT_TRUE(Start());
    const GammaCase cases[] = {
        {"3", 1.0f, 0, 65279},                             // a straight ramp
        {"5", 0.0f, 65535, 65535},                         // above 4: all white
        {"4", 0.0f, 65535, 65535}, {"-1", 4.0f, 0, 64516}, // below 0: exponent 4
        {"abc", 4.0f, 0, 64516},                           // no number reads as 0
        {"2.5", 1.5f, 0, 65151},
    };
    for (const GammaCase& c : cases)
    {
        SCOPED_TRACE(c.argument);
        Call({"SetGammaCorrection", c.argument});
        EXPECT_FLOAT_EQ(VideoConfig.gammaCorrection, c.exponent);
        EXPECT_FLOAT_EQ(Con::getFloatVariable("$Config::OpenGL::GammaCorrection"), c.exponent);
        EXPECT_EQ(m_display.lastRamp.red[0], c.red0);
        EXPECT_EQ(m_display.lastRamp.red[255], c.red255);
        EXPECT_EQ(m_display.lastRamp.blue[255], c.red255);
    }
    const int rampsSet = m_display.rampsSet;
    Call({"SetGammaCorrection"});
    Call({"SetGammaCorrection", "1", "2"});
    EXPECT_EQ(m_display.rampsSet, rampsSet);
}

TEST_F(VideoScriptFunctionsTest, theSavedConfigurationSetBeforeRegistrationDrivesTheStart)
{
    Con::setVariable("$Config::Video::resolution", "1280 1024 32 60");
    Con::setVariable("$Config::Video::fullScreen", "true");
    Con::setVariable("$Config::OpenGL::GammaCorrection", "2");
    Con::setVariable("$DisableSystemProfiling", "1");
    m_display.gammaReadable = true;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(VideoState.fullScreen);
    EXPECT_EQ(VideoState.currentMode, (CDisplayMode{1280, 1024, 32, 60}));
    EXPECT_TRUE(VideoConfig.disableSystemProfiling);
    // The configured exponent 2 was applied at start: (255 / 256)^2 of full scale.
    EXPECT_EQ(m_display.lastRamp.red[255], 65024);
    EXPECT_EQ(Var("$Config::OpenGL::allowTexGen"), "1");
    EXPECT_EQ(Var("$Config::Video::resolution"), "1280 1024 32 60");
}

TEST_F(VideoScriptFunctionsTest, anUnsetFullScreenReadsEmptyAndKeepsItsDefaultPerUse)
{
    RegisterVideoFunctions();
    EXPECT_EQ(Var("$Config::Video::fullScreen"), "");
    EXPECT_EQ(VideoConfig.fullScreen, std::nullopt);
    Con::setVariable("$Config::Video::fullScreen", "0");
    EXPECT_EQ(VideoConfig.fullScreen, std::optional<bool>(false));
    EXPECT_EQ(Var("$Config::Video::fullScreen"), "0");
    Con::setVariable("$Config::Video::fullScreen", "TRUE");
    EXPECT_EQ(VideoConfig.fullScreen, std::optional<bool>(true));
    Con::setVariable("$Config::Video::fullScreen", "");
    EXPECT_EQ(VideoConfig.fullScreen, std::nullopt);
    // Unset, the start reads window mode.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(VideoState.fullScreen);
}

struct FlagCase
{
    const char* name;
    bool* field;
    const char* defaultText;
};

TEST_F(VideoScriptFunctionsTest, theVideoSettingsAreBoundBothWays)
{
    RegisterVideoFunctions();
    const FlagCase flags[] = {
        {"$Config::Video::safeModeOn", &VideoConfig.safeModeOn, "0"},
        {"$Config::Video::deleteContext", &VideoConfig.deleteContext, "1"},
        {"$Config::Video::disableVerticalSync", &VideoConfig.disableVerticalSync, "0"},
        {"$Config::Video::only16", &VideoConfig.only16, "0"},
        {"$Config::OpenGL::allowTexGen", &VideoConfig.allowTexGen, "0"},
        {"$DisableSystemProfiling", &VideoConfig.disableSystemProfiling, "0"},
    };
    for (const FlagCase& c : flags)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Var(c.name), c.defaultText);
        Con::setVariable(c.name, "1");
        EXPECT_TRUE(*c.field);
        *c.field = false;
        EXPECT_EQ(Var(c.name), "0");
    }
    EXPECT_EQ(Var("$Config::OpenGL::GammaCorrection"), "1.17073");

    struct TextCase
    {
        const char* name;
        std::string* field;
    };
    const TextCase texts[] = {
        {"$Config::Video::resolution", &VideoConfig.resolution},
        {"$Config::Video::profiledVendor", &VideoConfig.profiledVendor},
        {"$Config::Video::profiledRenderer", &VideoConfig.profiledRenderer},
    };
    for (const TextCase& c : texts)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Var(c.name), "");
        Con::setVariable(c.name, "Mesa llvmpipe 1024x768");
        EXPECT_EQ(*c.field, "Mesa llvmpipe 1024x768");
        *c.field = "written natively";
        EXPECT_EQ(Var(c.name), "written natively");
    }
    // The GL layer's settings are bound by the same registration.
    Con::setVariable("$Config::OpenGL::disableARBMultitexture", "1");
    EXPECT_TRUE(gGLConfig.disableARBMultitexture);
}

TEST_F(VideoScriptFunctionsTest, aTypeSlotTakenByAnotherTypeLeavesItsSettingsUnbound)
{
    Con::registerType(
        "Other", TypeVideoString, sizeof(RHXi32), [](void*, const CEnumTable*, RHXu32) { return "other"; },
        [](void*, RHXi32, const char**, const CEnumTable*, RHXu32) {});
    ConsoleCapture capture;
    RegisterVideoFunctions();
    EXPECT_TRUE(capture.Contains("Console type 200 is taken by Other"));
    Con::setVariable("$Config::Video::resolution", "800 600");
    EXPECT_EQ(VideoConfig.resolution, "");
    EXPECT_EQ(Var("$Config::Video::resolution"), "800 600");
    // The other settings are bound as usual.
    Con::setVariable("$Config::Video::fullScreen", "1");
    EXPECT_EQ(VideoConfig.fullScreen, std::optional<bool>(true));
}

} // namespace
