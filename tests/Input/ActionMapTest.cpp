// Action maps: event and device texts, binding and the queries through the console, press,
// release and move handling over the active set, saving and reading back, and StrToBool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Input/ActionMap.h"
#include "Input/KeyboardLayout.h"
#include "Input/StrToBool.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/GameEvent.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"
#include "TempDir.h"

namespace
{
std::vector<std::string> gPlain;
std::vector<std::string> gErrors;

void CollectPlain(const char* text)
{
    gPlain.emplace_back(text);
}

void CollectErrors(RHXi32 level, const char* text)
{
    // Without the "YYYY-MM-DD hh:mm:ss : " prefix.
    const std::string line = text;
    if (level == Con::kLevelError)
        gErrors.push_back(line.size() >= 22 ? line.substr(22) : line);
}

InputEvent Event(RHXu8 action, RHXu16 code, RHXu8 modifier = 0, RHXf32 value = 1.0f, RHXu16 deviceType = 2,
                 RHXu32 deviceInst = 0)
{
    InputEvent event{};
    event.header.type = GameEventInput;
    event.header.size = sizeof(InputEvent);
    event.deviceType = deviceType;
    event.deviceInst = deviceInst;
    event.objType = 10;
    event.objInst = code;
    event.action = action;
    event.modifier = modifier;
    event.fValue = value;
    return event;
}

InputEvent Press(RHXu16 code, RHXu8 modifier = 0, RHXf32 value = 1.0f)
{
    return Event(1, code, modifier, value);
}

InputEvent Release(RHXu16 code, RHXu8 modifier = 0, RHXf32 value = 0.0f)
{
    return Event(2, code, modifier, value);
}

InputEvent Move(RHXu16 axis, RHXf32 value, RHXu16 deviceType = 1)
{
    InputEvent event = Event(3, 0, 0, value, deviceType);
    event.objType = axis;
    return event;
}

class ActionMapTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir.Path("Data"));
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        const char* mods[] = {"Data"};
        gResourceManager->SetModPaths(1, mods);
        Con::registerBuiltinTypes();
        Con::init();
        Con::setTraceMode(2);
        Con::addConsumer(CollectErrors);
        Con::setPlainOutput(CollectPlain);
        CreateRootSets();
        BuildKeyboardLayoutFrom(UsLayoutKeySyms, nullptr);
        gPlain.clear();
        gErrors.clear();
        Eval("function rec(%v) { $log = $log @ \"rec \" @ %v @ \";\"; }"
             "function other(%v) { $log = $log @ \"other \" @ %v @ \";\"; }"
             "new CActionMap(GlobalActionMap); GlobalActionMap.push();"
             "new CActionMap(TestMap); TestMap.push();");
    }

    void TearDown() override
    {
        CActionMap::ClearBreakTable();
        DeleteRootSets();
        Con::setPlainOutput(nullptr);
        Con::removeConsumer(CollectErrors);
        Con::setTraceMode(0);
        Con::shutdown();
        m_env.reset();
    }

    static std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }
    static CActionMap* Map(const char* name) { return dynamic_cast<CActionMap*>(LookupObject(name)); }
    static std::string Log()
    {
        std::string log = Con::getVariable("$log");
        Con::setVariable("$log", "");
        return log;
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

TEST_F(ActionMapTest, eventTextsParseToModifiersAndCodes)
{
    struct Case
    {
        const char* text;
        bool ok;
        RHXu8 modifiers;
        RHXu8 type;
        RHXu16 code;
    };
    const Case cases[] = {
        {"shift-ctrl a", true, 0x0F, 10, 33},
        {"ctrl-shift a", true, 0x0F, 10, 33},
        {"shift", true, 0, 10, 6},
        {"space", true, 0, 10, 10},
        {" ", false, 0, 0, 0},
        {"A", true, 0, 10, 33},
        {"a", true, 0, 10, 33},
        {"Z", true, 0, 10, 58},
        {"0", true, 0, 10, 23},
        {"9", true, 0, 10, 32},
        {"=", true, 0, 10, 61},
        {"grave", true, 0, 10, 59},
        {"tilde", true, 0, 10, 59},
        {"`", true, 0, 10, 59},
        {"comma", true, 0, 10, 67},
        {"Return", true, 0, 10, 3},
        {"enter", true, 0, 10, 3},
        {"cmd f1", true, 0x30, 10, 87},
        {"alt-opt x", true, 0xF0, 10, 56},
        {"SHIFT-bogus numpadenter", true, 0x03, 10, 86},
        {"button1", true, 0, 2, 257},
        {"zaxis", true, 0, 3, 525},
        {"rpov2", true, 0, 3, 535},
        {"anykey", true, 0, 10, 0xFFFE},
        {"f24", true, 0, 10, 110},
        {"shift ", false, 0, 0, 0},
        {"nokey", false, 0, 0, 0},
        {"\x01", false, 0, 0, 0},
        {"\xE9", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EventDescriptor descriptor;
        ASSERT_EQ(CActionMap::createEventDescriptor(c.text, &descriptor), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(descriptor.modifiers, c.modifiers);
        EXPECT_EQ(descriptor.objectType, c.type);
        EXPECT_EQ(descriptor.objectCode, c.code);
    }
    EventDescriptor descriptor;
    // 255 characters parse, 256 do not.
    EXPECT_TRUE(CActionMap::createEventDescriptor((std::string(253, '-') + " a").c_str(), &descriptor));
    EXPECT_FALSE(CActionMap::createEventDescriptor((std::string(254, '-') + " a").c_str(), &descriptor));
}

TEST_F(ActionMapTest, keyAndModifierStringsNameCodes)
{
    // The keypad's "-" and "/" are the characters of other keys: those keys are named by the table.
    const std::pair<RHXu32, const char*> keys[] = {
        {33, "a"},           {58, "z"},          {23, "0"},         {59, "grave"},       {10, "space"},
        {67, "comma"},       {66, "apostrophe"}, {64, "backslash"}, {61, "="},           {3, "return"},
        {5, "alt"},          {70, "numpad0"},    {80, "*"},         {83, "numpadminus"}, {85, "numpaddivide"},
        {86, "numpadenter"}, {256, "button0"},   {525, "zaxis"},    {0xFFFE, "anykey"},
    };
    for (const auto& [code, name] : keys)
    {
        SCOPED_TRACE(code);
        char text[CActionMap::kMaxDeviceName + 1];
        ASSERT_TRUE(CActionMap::getKeyString(code, text));
        EXPECT_STREQ(text, name);
        // Every name reads back to its code.
        EventDescriptor descriptor;
        ASSERT_TRUE(CActionMap::createEventDescriptor(text, &descriptor));
        EXPECT_EQ(descriptor.objectCode, code);
    }
    char text[CActionMap::kMaxDeviceName + 1];
    EXPECT_FALSE(CActionMap::getKeyString(122, text));
    EXPECT_EQ(gErrors, std::vector<std::string>{"CActionMap::getKeyString: no string for action 122"});

    const std::pair<RHXu32, const char*> modifiers[] = {
        {0, ""},
        {0x01, "shift "},
        {0x02, "shift "},
        {0x04, "ctrl "},
        {0x0F, "shift-ctrl "},
        {0x10, "alt "},
        {0x33, "shift-alt "},
        {0x3C, "ctrl-alt "},
        {0x3F, "shift-ctrl-alt "},
        {0x40, "opt "},
        {0xC3, "shift-opt "},
        {0xCC, "ctrl-opt "},
        {0xCF, "shift-ctrl-opt "},
        {0xF0, ""},
        {0xFF, ""},
    };
    for (const auto& [bits, words] : modifiers)
        EXPECT_STREQ(CActionMap::buildModifierString(bits), words) << bits;

    EXPECT_STREQ(CActionMap::buildEventText(Press(33, 0x05)), "shift-ctrl a");
    EXPECT_STREQ(CActionMap::buildEventText(Press(87)), "f1");
    EXPECT_STREQ(CActionMap::buildEventText(Press(122, 0x01)), "");
}

TEST_F(ActionMapTest, deviceTextsAndNames)
{
    struct Case
    {
        const char* text;
        bool ok;
        RHXu32 type;
        RHXu32 instance;
    };
    const Case cases[] = {
        {"keyboard", true, 2, 0},
        {"KEYBOARD", true, 2, 0},
        {"mouse", true, 1, 0},
        {"mouse2", true, 1, 2},
        {"Mouse-3", true, 1, 0},
        {"joystick1", true, 3, 1},
        {"mouse1234567890", true, 1, 1234567890},
        {"joystick9999999", true, 3, 9999999},
        {"joystick10000000", false, 0, 0},
        {"mouse99999999999999", true, 1, 2147483647},
        {"joystick99999999999", false, 0, 0},
        {"pad", false, 0, 0},
        {"mous", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        RHXu32 type = 0;
        RHXu32 instance = 0;
        ASSERT_EQ(CActionMap::getDeviceTypeAndInstance(c.text, &type, &instance), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(instance, c.instance);
        }
    }
    RHXu32 type = 0;
    RHXu32 instance = 0;
    EXPECT_FALSE(CActionMap::getDeviceTypeAndInstance(("mouse" + std::string(251, '1')).c_str(), &type, &instance));

    char name[CActionMap::kMaxDeviceName + 1];
    ASSERT_TRUE(CActionMap::GetDeviceName(1, 3, name));
    EXPECT_STREQ(name, "mouse3");
    ASSERT_TRUE(CActionMap::GetDeviceName(2, 7, name));
    EXPECT_STREQ(name, "keyboard");
    ASSERT_TRUE(CActionMap::GetDeviceName(3, 0, name));
    EXPECT_STREQ(name, "joystick0");
    EXPECT_FALSE(CActionMap::GetDeviceName(3, 10000000, name));
    EXPECT_FALSE(CActionMap::GetDeviceName(4, 1, name));
    EXPECT_EQ(gErrors.back(), "CActionMap::GetDeviceName: unknown device type specified, 4 (inst: 1)");
}

TEST_F(ActionMapTest, bindingAndTheQueries)
{
    EXPECT_TRUE(GetRootSet(RootSet::ActionMapGroup)->IsMember(Map("TestMap")));
    Eval("TestMap.bind(keyboard, \"a\", rec);"
         "TestMap.bind(keyboard, \"shift b\", rec);"
         "TestMap.bind(mouse0, \"xaxis\", \"SDIR\", \"-0.5 0.25\", 2.5, yaw);"
         "TestMap.bindCmd(keyboard, \"ctrl c\", \"$x = 1;\", \"\");");
    // rec moved from "a" to "shift b".
    EXPECT_EQ(Eval("return TestMap.getBinding(REC);"), "keyboard\tshift b");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, \"a\");"), "");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, \"shift b\");"), "rec");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, \"ctrl c\");"), "$x = 1;\t");
    EXPECT_EQ(Eval("return TestMap.getBinding(yaw);"), "mouse0\txaxis");
    EXPECT_EQ(Eval("return TestMap.isInverted(mouse0, xaxis);"), "1");
    EXPECT_EQ(Eval("return TestMap.GetScale(mouse0, xaxis);"), "2.5");
    EXPECT_EQ(Eval("return TestMap.getDeadZone(mouse0, xaxis);"), "-0.500000 0.250000");
    EXPECT_EQ(Eval("return TestMap.getDeadZone(keyboard, \"shift b\");"), "0 0");
    EXPECT_EQ(Eval("return TestMap.isInverted(keyboard, \"shift b\");"), "0");
    EXPECT_EQ(Eval("return TestMap.GetScale(keyboard, \"shift b\");"), "1");
    EXPECT_TRUE(gErrors.empty());
    EXPECT_EQ(Eval("return TestMap.getDeadZone(keyboard, q);"), "");
    EXPECT_EQ(Eval("return TestMap.GetScale(keyboard, nokey);"), "1");
    EXPECT_EQ(gErrors,
              (std::vector<std::string>{"The input event specified by keyboard q is not in this action map!",
                                        "The input event specified by keyboard nokey is not in this action map!"}));

    // Errors of bind go to plain output and bind nothing.
    Eval("TestMap.bind(pad, \"a\", rec);"
         "TestMap.bind(keyboard, \"nokey\", rec);"
         "TestMap.bind(keyboard, \"q\", \"D\", \"0 1\");"
         "TestMap.bind(keyboard, \"q\", \"S\", 2, rec, extra);"
         "TestMap.bindCmd(pad, \"q\", \"\", \"\");");
    EXPECT_EQ(gPlain, (std::vector<std::string>{
                          "processBind: unknown device: pad", "Could not create a description for binding: nokey",
                          "Improperly specified bind for key: D", "Improperly specified bind for key: S",
                          "processBindCmd: unknown device: pad"}));
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, q);"), "");

    // unbind removes the exact binding only: an anykey binding is not matched by a letter.
    Eval("TestMap.bind(keyboard, anykey, other); TestMap.unbind(keyboard, \"x\"); TestMap.unbind(keyboard, \"b\");");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, \"x\");"), "other");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, \"shift b\");"), "rec");
    Eval("TestMap.unbind(keyboard, \"shift b\");");
    EXPECT_EQ(Eval("return TestMap.getBinding(rec);"), "");
}

TEST_F(ActionMapTest, valuesOfPressAndReleaseFollowTheFlags)
{
    struct Case
    {
        const char* bind;
        RHXf32 pressValue;
        const char* log;
    };
    const Case cases[] = {
        {"", 1.0f, "rec 1;rec 0;"},
        {", \"R\"", 1.0f, "rec 1;rec -1;"},
        {", \"I\"", 1.0f, "rec 0;rec 1;"},
        {", \"IR\"", 1.0f, "rec -1;rec 1;"},
        {", \"S\", 2.5", 1.0f, "rec 2.5;rec 0;"},
        {", \"RS\", 3", 0.75f, "rec 1.5;rec -3;"},
        {", \"SD\", \"-1 1\", 0.5", 1.0f, "rec 0;rec 0;"},
        {", \"D\", \"0.5 2\"", 1.0f, "rec 0;rec 0;"},
        {", \"D\", \"junk\"", 1.0f, "rec 1;rec 0;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bind);
        Eval(std::string("TestMap.bind(keyboard, \"a\"") + c.bind + ", rec);");
        CActionMap* map = Map("TestMap");
        EXPECT_TRUE(map->processAction(Press(33, 0, c.pressValue)));
        EXPECT_TRUE(map->processAction(Release(33)));
        EXPECT_EQ(Log(), c.log);
        EXPECT_TRUE(CActionMap::BreakTable().empty());
    }
    EXPECT_TRUE(gPlain.empty());
    // Repeats, characters and releases without a press are not handled.
    CActionMap* map = Map("TestMap");
    EXPECT_FALSE(map->processAction(Release(33)));
    EXPECT_FALSE(map->processAction(Event(4, 33)));
    EXPECT_FALSE(map->processAction(Event(5, 33)));
    EXPECT_FALSE(map->processAction(Press(34)));
    EXPECT_EQ(Log(), "");
}

TEST_F(ActionMapTest, modifiersFallBackAndTheReleaseFollowsThePress)
{
    Eval("TestMap.bind(keyboard, \"a\", rec); TestMap.bind(keyboard, \"ctrl a\", other);");
    CActionMap* map = Map("TestMap");
    // Left control gives the ctrl binding; shift has none and falls back to the plain one.
    EXPECT_TRUE(map->processAction(Press(33, 0x04)));
    EXPECT_TRUE(map->processAction(Release(33, 0x04)));
    EXPECT_TRUE(map->processAction(Press(33, 0x02)));
    // The shift key went up first: the release still finds the press.
    EXPECT_TRUE(map->processAction(Release(33, 0)));
    EXPECT_EQ(Log(), "other 1;other 0;rec 1;rec 0;");

    // bindCmd runs its texts; an empty function swallows press and release without a call.
    Eval("TestMap.bindCmd(keyboard, \"b\", \"$log = $log @ \\\"make;\\\";\", \"$log = $log @ \\\"break;\\\";\");"
         "TestMap.bind(keyboard, \"c\", \"\");");
    EXPECT_TRUE(map->processAction(Press(34)));
    EXPECT_TRUE(map->processAction(Release(34)));
    EXPECT_TRUE(map->processAction(Press(35)));
    EXPECT_TRUE(map->processAction(Release(35)));
    EXPECT_EQ(Log(), "make;break;");
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(ActionMapTest, anyKeyCatchesCodes33To126Only)
{
    Eval("TestMap.bind(keyboard, anykey, rec);");
    CActionMap* map = Map("TestMap");
    for (RHXu16 code : {33, 58, 59, 69, 70, 87, 111, 113, 118, 126})
    {
        EXPECT_TRUE(map->processAction(Press(code))) << code;
        EXPECT_TRUE(map->processAction(Release(code))) << code;
    }
    for (RHXu16 code : {23, 32, 3, 10, 22, 127, 128, 256})
        EXPECT_FALSE(map->processAction(Press(code))) << code;
    EXPECT_FALSE(map->processAction(Event(1, 256, 0, 1.0f, 1)));
    EXPECT_EQ(Log().size(), std::string("rec 1;rec 0;").size() * 10);
}

TEST_F(ActionMapTest, aReleaseIsAnsweredFromTheCopyTakenAtThePress)
{
    Eval("TestMap.bind(keyboard, \"a\", \"R\", rec);"
         "TestMap.bindCmd(keyboard, \"b\", \"\", \"$log = $log @ \\\"break;\\\";\");"
         "TestMap.bind(keyboard, \"c\", other);");
    EXPECT_TRUE(CActionMap::processOtherMaps(Press(33)));
    EXPECT_TRUE(CActionMap::processOtherMaps(Press(34)));
    EXPECT_TRUE(CActionMap::processOtherMaps(Press(35)));
    EXPECT_EQ(CActionMap::BreakTable().size(), 3u);
    // Rebound, popped and deleted before the releases.
    Eval("TestMap.bind(keyboard, \"a\", rec2); TestMap.bindCmd(keyboard, \"b\", \"\", \"\"); TestMap.pop();");
    EXPECT_EQ(GetRootSet(RootSet::ActiveActionMapSet)->Count(), 1u);
    Eval("TestMap.delete();");
    EXPECT_EQ(Map("TestMap"), nullptr);
    EXPECT_TRUE(CActionMap::processFirstMap(Release(33)));
    EXPECT_TRUE(CActionMap::processFirstMap(Release(34)));
    EXPECT_TRUE(CActionMap::processFirstMap(Release(35)));
    EXPECT_FALSE(CActionMap::processFirstMap(Release(35)));
    EXPECT_EQ(Log(), "rec 1;other 1;rec -1;break;other 0;");
    // A release is matched by device type, instance and key only.
    Eval("GlobalActionMap.bind(keyboard, \"d\", rec);");
    EXPECT_TRUE(CActionMap::processFirstMap(Press(36)));
    EXPECT_FALSE(CActionMap::processFirstMap(Event(2, 36, 0, 0.0f, 2, 1)));
    EXPECT_FALSE(CActionMap::processFirstMap(Event(2, 36, 0, 0.0f, 3, 0)));
    EXPECT_TRUE(CActionMap::processFirstMap(Release(36, 0x30)));

    // A binding whose script deletes its own map.
    Eval("new CActionMap(DoomedMap); DoomedMap.push();"
         "DoomedMap.bindCmd(keyboard, \"e\", \"DoomedMap.delete();\", \"$log = \\\"gone;\\\";\");");
    EXPECT_TRUE(CActionMap::processOtherMaps(Press(37)));
    EXPECT_EQ(Map("DoomedMap"), nullptr);
    EXPECT_TRUE(CActionMap::processFirstMap(Release(37)));
    EXPECT_EQ(Log(), "gone;");
}

TEST_F(ActionMapTest, axisMovesCallTheirFunction)
{
    Eval("TestMap.bind(mouse0, zaxis, \"IDS\", \"-5 5\", 2, rec);"
         "TestMap.bind(joystick0, xaxis, \"D\", \"-0.5 0.5\", other);"
         "TestMap.bindCmd(mouse0, yaxis, \"$log = \\\"bad\\\";\", \"\");"
         "TestMap.bind(mouse0, xaxis, \"\");");
    CActionMap* map = Map("TestMap");
    // The mouse's dead zone is not applied; the joystick's is.
    EXPECT_TRUE(map->processAction(Move(525, 1.5f)));
    EXPECT_TRUE(map->processAction(Move(523, 4.0f, 3)));
    EXPECT_TRUE(map->processAction(Move(523, 0.25f, 3)));
    EXPECT_TRUE(map->processAction(Move(524, 1.0f)));
    EXPECT_TRUE(map->processAction(Move(523, 1.0f)));
    EXPECT_FALSE(map->processAction(Move(526, 1.0f)));
    EXPECT_EQ(Log(), "rec -3;other 4;other 0;");
    EXPECT_TRUE(CActionMap::BreakTable().empty());
}

TEST_F(ActionMapTest, theActiveSetIsOfferedFirstMapThenTheOthersFromTheTop)
{
    Eval("new CActionMap(TopMap); TopMap.push();"
         "GlobalActionMap.bind(keyboard, \"g\", rec);"
         "TestMap.bind(keyboard, \"a\", rec); TestMap.bind(keyboard, \"b\", rec);"
         "TopMap.bind(keyboard, \"a\", other); TopMap.bind(keyboard, \"b\", \"\");");
    EXPECT_TRUE(CActionMap::processFirstMap(Press(39)));
    EXPECT_FALSE(CActionMap::processFirstMap(Press(33)));
    EXPECT_FALSE(CActionMap::processOtherMaps(Press(39)));
    EXPECT_TRUE(CActionMap::processOtherMaps(Press(33)));
    // The top map's empty binding blocks the map below it.
    EXPECT_TRUE(CActionMap::processOtherMaps(Press(34)));
    EXPECT_EQ(Log(), "rec 1;other 1;");
    // Pushing again moves a map to the top.
    Eval("TestMap.push();");
    EXPECT_TRUE(CActionMap::processOtherMaps(Press(34)));
    EXPECT_EQ(Log(), "rec 1;");
    // The global map is never one of the others.
    Eval("TestMap.pop(); TopMap.pop();");
    EXPECT_FALSE(CActionMap::processOtherMaps(Press(39)));
    Eval("GlobalActionMap.pop();");
    EXPECT_FALSE(CActionMap::processFirstMap(Press(39)));
    EXPECT_TRUE(GetRootSet(RootSet::ActionMapGroup)->IsMember(Map("TopMap")));
}

TEST_F(ActionMapTest, copyBindAndBlockBind)
{
    Eval("new CActionMap(OtherMap);"
         "OtherMap.bind(mouse0, \"shift xaxis\", \"I\", yaw);"
         "OtherMap.bind(keyboard, \"f\", \"SD\", \"0.1 0.2\", 3, fire);"
         "TestMap.CopyBind(OtherMap, yaw); TestMap.CopyBind(OtherMap, fire);"
         "TestMap.BlockBind(OtherMap, fire); TestMap.CopyBind(OtherMap, nothing); TestMap.CopyBind(NoMap, yaw);");
    EXPECT_EQ(Eval("return TestMap.getBinding(yaw);"), "mouse0\tshift xaxis");
    EXPECT_EQ(Eval("return TestMap.isInverted(mouse0, \"shift xaxis\");"), "1");
    EXPECT_EQ(Eval("return TestMap.getDeadZone(mouse0, \"shift xaxis\");"), "0.000000 0.000000");
    // BlockBind replaced the copied fire binding with an empty one.
    EXPECT_EQ(Eval("return TestMap.getBinding(fire);"), "");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, f);"), "");
    EXPECT_TRUE(Map("TestMap")->processAction(Press(38)));
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(ActionMapTest, saveWritesScriptThatReadsBackToTheSameBindings)
{
    Eval("TestMap.bind(keyboard, \"shift-ctrl a\", \"SRDI\", \"-0.25 0.5\", 1.5, rec);"
         "TestMap.bind(keyboard, \"tilde\", \"Toggle::console\");"
         "TestMap.bind(mouse0, \"button1\", \"\");"
         "TestMap.bind(keyboard, \"b\", \"a();quit()\");"
         "TestMap.bindCmd(keyboard, \"space\", \"echo(\\\"hi\\\\there\\\");\\n$x=1;\", \"\");");
    Eval("TestMap.save(\"Data/binds.spt\");");
    EXPECT_EQ(m_dir.ReadFile("Data/binds.spt"),
              "// RHX Input Action Map File\n"
              "TestMap.delete();\n"
              "new CActionMap(TestMap);\n"
              "TestMap.bind(keyboard, \"shift-ctrl a\", SRDI, \"-0.250000 0.500000\", 1.500000, rec);\n"
              "TestMap.bind(keyboard, \"grave\", \"Toggle::console\");\n"
              "TestMap.bindCmd(keyboard, \"space\", \"echo(\\\"hi\\\\there\\\");\\n$x=1;\", \"\");\n"
              "TestMap.bind(mouse0, \"button1\", \"\");\n");
    ASSERT_EQ(gErrors.size(), 1u);
    EXPECT_EQ(gErrors[0], "CActionMap::save: the binding of keyboard \"b\" is not saved: \"a();quit()\" is not a "
                          "plain function name.");

    // Read back: the same bindings in a fresh map of the same name.
    Eval("TestMap.delete(); new CActionMap(TestMap); TestMap.bind(keyboard, z, stale);");
    Eval("exec(\"Data/binds.spt\");");
    CActionMap* map = Map("TestMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Eval("return TestMap.getBinding(stale);"), "");
    EXPECT_EQ(Eval("return TestMap.getBinding(rec);"), "keyboard\tshift-ctrl a");
    EXPECT_EQ(Eval("return TestMap.getDeadZone(keyboard, \"ctrl-shift a\");"), "-0.250000 0.500000");
    EXPECT_EQ(Eval("return TestMap.GetScale(keyboard, \"ctrl-shift a\");"), "1.5");
    EXPECT_EQ(Eval("return TestMap.isInverted(keyboard, \"ctrl-shift a\");"), "1");
    EXPECT_EQ(Eval("return TestMap.getBinding(\"Toggle::console\");"), "keyboard\tgrave");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, space);"), "echo(\"hi\\there\");\n$x=1;\t");
    EXPECT_EQ(Eval("return TestMap.getCommand(keyboard, b);"), "");
    EXPECT_TRUE(map->processAction(Event(1, 257, 0, 1.0f, 1)));
    EXPECT_EQ(Log(), "");

    // Appending writes no header; the listing without a file goes to plain output, unescaped.
    Eval("TestMap.save(\"Data/binds.spt\", \"TRUE\");");
    const std::string text = m_dir.ReadFile("Data/binds.spt");
    const std::string tail = "TestMap.delete();\nnew CActionMap(TestMap);\nTestMap.bind(keyboard, \"shift-ctrl a\"";
    EXPECT_EQ(text.rfind("// RHX"), 0u);
    EXPECT_NE(text.find("\n" + tail, 200), std::string::npos);
    gPlain.clear();
    Eval("TestMap.save();");
    EXPECT_EQ(gPlain, (std::vector<std::string>{
                          "TestMap.bind(keyboard, \"shift-ctrl a\", SRDI, \"-0.250000 0.500000\", 1.500000, rec);",
                          "TestMap.bind(keyboard, \"grave\", Toggle::console);",
                          "TestMap.bindCmd(keyboard, \"space\", \"echo(\"hi\\there\");\n$x=1;\", \"\");",
                          "TestMap.bind(mouse0, \"button1\", );",
                      }));
}

TEST_F(ActionMapTest, aLetterBindWithoutALayoutCharacterIsSavedByItsLetterAndReadsBack)
{
    // A layout that gives no key a character: letters are named from their codes.
    BuildKeyboardLayoutFrom([](void*, RHXu8, KeySymLevels*) { return false; }, nullptr);
    char text[CActionMap::kMaxDeviceName + 1];
    ASSERT_TRUE(CActionMap::getKeyString(33, text));
    EXPECT_STREQ(text, "a");
    ASSERT_TRUE(CActionMap::getKeyString(58, text));
    EXPECT_STREQ(text, "z");

    Eval("TestMap.bind(keyboard, \"ctrl q\", rec);");
    ASSERT_EQ(Eval("return TestMap.getBinding(rec);"), "keyboard\tctrl q");
    Eval("TestMap.save(\"Data/letters.spt\");");
    EXPECT_NE(m_dir.ReadFile("Data/letters.spt").find("TestMap.bind(keyboard, \"ctrl q\", rec);\n"), std::string::npos);
    Eval("TestMap.delete(); exec(\"Data/letters.spt\");");
    EXPECT_EQ(Eval("return TestMap.getBinding(rec);"), "keyboard\tctrl q");
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(ActionMapTest, saveRefusesBadPathsAndMapsWithoutAPlainName)
{
    Eval("TestMap.bind(keyboard, a, rec);");
    m_dir.WriteFile("Data/keep.spt", "kept");
    gErrors.clear();
    Eval("TestMap.save(\"../outside.spt\"); TestMap.save(\"/tmp/zev_actionmap.spt\");");
    EXPECT_EQ(gErrors, (std::vector<std::string>{"Unable to Open file '../outside.spt' for writing.",
                                                 "Unable to Open file '/tmp/zev_actionmap.spt' for writing."}));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("../outside.spt")));

    gErrors.clear();
    Eval("$m = new CActionMap(); $m.bind(keyboard, a, rec); $m.save(\"Data/keep.spt\");"
         "new CActionMap(\"bad;name\");");
    ASSERT_NE(Map("bad;name"), nullptr);
    Map("bad;name")->save("Data/keep.spt", false);
    ASSERT_EQ(gErrors.size(), 2u);
    EXPECT_EQ(gErrors[0],
              "CActionMap::save: the map " + Eval("return $m;") + " has no plain object name and is not saved.");
    EXPECT_EQ(m_dir.ReadFile("Data/keep.spt"), "kept");
}

TEST(StrToBool, readsTrueAndLeadingNumbers)
{
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true},   {"1", true},  {"0", false},   {"12abc", true}, {"abc", false},
        {"", false},    {"false", false}, {"-3", true}, {"0.0", false}, {"0x1", false},  {nullptr, false},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrToBool(text), value) << (text ? text : "(null)");
}
} // namespace
