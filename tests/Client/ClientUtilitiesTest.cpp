// The client utility functions as scripts call them, against recording services.
#include <gtest/gtest.h>

#include <string>

#include "Client/ClientUtilities.h"
#include "Client/GameCamera.h"
#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/ScriptObject.h"
#include "ShellWorldDoubles.h"

using namespace WorldTest;

namespace
{
class ClientUtilitiesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        SetShellWorldServices(&m_world);
        RegisterClientUtilities();
    }
    void TearDown() override
    {
        SetShellWorldServices(nullptr);
        ResetCameraFov();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // The value of one script expression.
    std::string Eval(const std::string& expression)
    {
        return Con::evaluate(("return " + expression + ";").c_str());
    }
    RecordingWorld m_world;
    CameraConnectionDouble m_connection;
};

struct ScriptCase
{
    const char* expression;
    const char* expected;
};

TEST_F(ClientUtilitiesTest, theTextFunctionsCleanNamesAndTrailingGaps)
{
    const ScriptCase cases[] = {
        {"strToPlayerName(\"  __ab  c_,d\")", "ab c_d"},
        {"strToPlayerName(\"____\")", ""},
        {"strToPlayerName(\"abcdefghijklmnopqrst\")", "abcdefghijklmnop"},
        {"strToPlayerName(\"a.b'c`d\")", "abcd"},
        // The name is cut to 16 bytes before its tags go.
        {"strToPlayerName(\"<color:ff0000>Red\")", "Re"},
        {"strToPlayerName(\"<spush>Red\")", "Red"},
        {"stripTrailingSpaces(\"ab _ \")", "ab"},
        {"stripTrailingSpaces(\"   \")", ""},
        {"stripTrailingSpaces(\"a b\")", "a b"},
    };
    for (const ScriptCase& c : cases)
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    // A double-byte character at the 16-byte limit is not cut in half: 15 letters and "名".
    EXPECT_EQ(StrToPlayerName("abcdefghijklmno名"), "abcdefghijklmno");
    EXPECT_EQ(StrToPlayerName("abcdefghijklmn名x"), "abcdefghijklmn名");
}

TEST_F(ClientUtilitiesTest, theVariablesStartAtTheirValuesAndTheViewDistanceIsClamped)
{
    const ScriptCase initial[] = {
        {"$movementSpeed", "1"},
        {"$Config::OpenGL::disableARBMultitexture", "0"},
        {"$Config::OpenGL::noDrawArraysAlpha", "0"},
        {"$Config::OpenGL::GammaCorrection", "1.17073"},
        {"$Config::TS::autoDetail", "1"},
        {"$Config::visibleDistanceMod", "0.7"},
        {"$cameraFov", "90"},
    };
    for (const ScriptCase& c : initial)
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    const ScriptCase mods[] = {{"0.1", "0.3"}, {"5", "1"}, {"0.5", "0.5"}, {"1", "1"}, {"abc", "0.3"}};
    for (const ScriptCase& c : mods)
    {
        Con::evaluate((std::string("setVisibleDistanceMod(\"") + c.expression + "\");").c_str());
        EXPECT_EQ(Eval("$Config::visibleDistanceMod"), c.expected) << c.expression;
    }
    EXPECT_EQ(m_world.m_log.front(), "collision variables");
}

TEST_F(ClientUtilitiesTest, lightSceneReadsItsFlagWordsAndTheCacheFunctionsReachTheirOwners)
{
    EXPECT_EQ(Eval("lightScene(\"done\", \"forceWritable\", \"forceAlways\")"), "1");
    Con::evaluate("lightScene(\"cb\", \"FORCEALWAYS\", \"other\", \"forceAlways\");");
    Con::evaluate("lightScene();");
    Con::evaluate("purgeResources(); flushTextureCache();");
    const std::vector<std::string> expected = {"collision variables", "light done 3", "light cb 1", "light  0", "purge",
                                               "flush textures"};
    EXPECT_EQ(m_world.m_log, expected);
}

TEST_F(ClientUtilitiesTest, theSpeedAndAltitudeTextsNeedAGhostControlObject)
{
    EXPECT_EQ(Eval("getControlObjectSpeed()"), "0") << "no connection";
    EXPECT_EQ(Eval("getControlObjectAltitude()"), "0");
    ControlProbe probe;
    m_connection.m_control = &probe;
    m_world.m_connection = &m_connection;
    m_connection.m_velocity = {12.37f, 0.0f, 0.0f};
    EXPECT_EQ(Eval("getControlObjectSpeed()"), "0") << "not a ghost";
    probe.MakeGhost(true);
    EXPECT_EQ(Eval("getControlObjectSpeed()"), "12.3");
    m_connection.m_velocity = {3.0f, 4.0f, 0.0f};
    EXPECT_EQ(Eval("getControlObjectSpeed()"), "5.0");

    // Without terrain: the absolute height, never negative.
    probe.Place({1.0f, 2.0f, 7.9f}, {{-1, -1, 0}, {1, 1, 2}}, {1, 1, 1});
    EXPECT_EQ(Eval("getControlObjectAltitude()"), "7");
    probe.Place({1.0f, 2.0f, -3.0f}, {{-1, -1, 0}, {1, 1, 2}}, {1, 1, 1});
    EXPECT_EQ(Eval("getControlObjectAltitude()"), "0");

    // On terrain scaled by 2 and standing 5 above it; a terrain that cannot answer gives the height.
    TerrainDouble terrain;
    terrain.m_scale = {2.0f, 2.0f, 2.0f};
    terrain.m_height = 10.0f;
    m_world.m_terrain = &terrain;
    probe.Place({8.0f, 6.0f, 25.0f}, {{-1, -1, 0}, {1, 1, 2}}, {1, 1, 1});
    EXPECT_EQ(Eval("getControlObjectAltitude()"), "5");
    ASSERT_FALSE(terrain.m_asked.empty());
    EXPECT_FLOAT_EQ(terrain.m_asked.back().x, 4.0f);
    EXPECT_FLOAT_EQ(terrain.m_asked.back().y, 3.0f);
    probe.Place({8.0f, 6.0f, 20.0f}, {{-1, -1, 0}, {1, 1, 2}}, {1, 1, 1});
    EXPECT_EQ(Eval("getControlObjectAltitude()"), "0") << "standing on the terrain";
    terrain.m_answers = false;
    EXPECT_EQ(Eval("getControlObjectAltitude()"), "20");

    // Mounted: the lowest corner of the mount's scaled box.
    m_world.m_terrain = nullptr;
    ControlProbe mount;
    mount.Place({0.0f, 0.0f, 10.0f}, {{-1, -1, -2}, {1, 1, 2}}, {1, 1, 2});
    probe.m_mount = &mount;
    EXPECT_EQ(Eval("getControlObjectAltitude()"), "6");
}

TEST_F(ClientUtilitiesTest, theContainerSearchHandsOutItsResultsOnceInOrder)
{
    EXPECT_EQ(Eval("ContainerFindNext()"), "") << "before any first";
    auto* a = new ControlProbe;
    auto* b = new ControlProbe;
    ASSERT_TRUE(a->Register());
    ASSERT_TRUE(b->Register());
    m_world.m_objects = {a, b};
    EXPECT_EQ(Eval("ContainerFindFirst(4096, \"1 2 3\", -1, 2, \"x\")"), std::to_string(a->GetId()));
    EXPECT_EQ(m_world.m_lastMask, 4096u);
    EXPECT_FLOAT_EQ(m_world.m_lastBox.min.x, 0.0f);
    EXPECT_FLOAT_EQ(m_world.m_lastBox.max.y, 4.0f);
    EXPECT_FLOAT_EQ(m_world.m_lastBox.min.z, 3.0f) << "a half extent that is no number is 0";
    EXPECT_EQ(Eval("ContainerFindNext()"), std::to_string(b->GetId()));
    EXPECT_EQ(Eval("ContainerFindNext()"), "") << "after the last";

    // A second first starts a new list; missing point values are 0; a deleted result is skipped.
    m_world.m_objects = {b, a};
    EXPECT_EQ(Eval("ContainerFindFirst(1, \"5\", 1, 1, 1)"), std::to_string(b->GetId()));
    EXPECT_FLOAT_EQ(m_world.m_lastBox.min.y, -1.0f);
    a->DeleteObject();
    EXPECT_EQ(Eval("ContainerFindNext()"), "");
    m_world.m_objects.clear();
    EXPECT_EQ(Eval("ContainerFindFirst(1, \"\", 1, 1, 1)"), "");
    b->DeleteObject();
}

TEST_F(ClientUtilitiesTest, renderWorldOnceDrawsThePlayControlAndSwapsUnlessTheCanvasDrawsToTheFront)
{
    Con::evaluate("RenderWorldOnce();");
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"collision variables"})) << "no canvas: nothing";
    m_world.m_log.clear();
    m_world.m_canvasWidth = 640;
    m_world.m_canvasHeight = 480;
    m_world.m_hasPlayControl = true;
    Con::evaluate("RenderWorldOnce();");
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"play control 0 0 0 0 640 480", "swap"}));
    m_world.m_log.clear();
    m_world.m_renderFront = true;
    Con::evaluate("RenderWorldOnce();");
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"play control 0 0 0 0 640 480"}));
}

TEST_F(ClientUtilitiesTest, clearLoadInfoDeletesTheMissionInfoObject)
{
    auto* info = new CScriptObject;
    ASSERT_TRUE(info->RegisterWithName("MissionInfo"));
    ASSERT_NE(LookupObject("MissionInfo"), nullptr);
    Con::evaluate("ClearLoadInfo(); ClearLoadInfo();");
    EXPECT_EQ(LookupObject("MissionInfo"), nullptr);
}
} // namespace
