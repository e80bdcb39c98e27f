// Variable dictionaries and call frames: values and their readings, removal of emptied globals,
// rehashing, bound variables, export, deletion, completion and backtraces.
#include <gtest/gtest.h>

#include <string>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/EvalState.h"
#include "Script/Namespace.h"
#include "Script/VariableDictionary.h"
#include "Platform/ResourceManager.h"
#include "TempDir.h"

#include <memory>

namespace
{
using ConsoleTest::ConsoleFixture;

const char* Name(const char* text)
{
    return gStringTable->Intern(text);
}

class VariableDictionaryTest : public ConsoleFixture
{
};

TEST_F(VariableDictionaryTest, aTextValueAlsoSetsItsNumberReadings)
{
    CVariableDictionary dict(&gEvalState);
    dict.SetValueText(Name("$v"), "12.7");
    CVariableEntry* e = dict.Find(Name("$v"));
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->AsText(), "12.7");
    EXPECT_EQ(e->AsInt(), 12);
    EXPECT_FLOAT_EQ(e->AsFloat(), 12.7f);
    dict.SetValueText(Name("$v"), "-3.9abc");
    EXPECT_EQ(e->AsInt(), -3) << "truncated toward zero";
    dict.SetValueText(Name("$v"), "abc");
    EXPECT_EQ(e->AsInt(), 0);
    EXPECT_STREQ(e->AsText(), "abc");
}

TEST_F(VariableDictionaryTest, integerAndFloatValuesReadBackAsTextAndTakeTheOtherReading)
{
    CVariableDictionary dict(&gEvalState);
    CVariableEntry* e = dict.FindOrAdd(Name("$n"));
    e->SetInt(-1);
    EXPECT_STREQ(e->AsText(), "-1");
    EXPECT_EQ(e->m_type, kVariableInt);
    EXPECT_FLOAT_EQ(e->AsFloat(), 4294967295.0f) << "the float reading takes the bits as unsigned";
    e->SetFloat(2.75f);
    EXPECT_STREQ(e->AsText(), "2.75");
    EXPECT_EQ(e->AsInt(), 2);
    e->SetFloat(1e20f);
    EXPECT_EQ(e->AsInt(), 2147483647) << "out-of-range floats are clamped, not undefined";
}

TEST_F(VariableDictionaryTest, theTextBufferGrowsInStepsOfSixteen)
{
    CVariableDictionary dict(&gEvalState);
    CVariableEntry* e = dict.FindOrAdd(Name("%buffer"));
    e->SetText("123456789012345"); // 15 characters: (15 + 16) rounded down = 16
    EXPECT_EQ(e->m_bufferSize, 16u);
    e->SetText("short");
    EXPECT_EQ(e->m_bufferSize, 16u) << "a smaller text reuses the buffer";
    e->SetText("1234567890123456"); // 16 characters need 17 bytes: 32
    EXPECT_EQ(e->m_bufferSize, 32u);
    EXPECT_STREQ(e->AsText(), "1234567890123456");
}

TEST_F(VariableDictionaryTest, anEmptiedGlobalIsRemovedButAnEmptiedLocalStays)
{
    CVariableDictionary dict(&gEvalState);
    dict.SetValueText(Name("$x"), "1");
    dict.SetValueText(Name("%y"), "1");
    dict.SetValueText(Name("$x"), "");
    dict.SetValueText(Name("%y"), nullptr);
    EXPECT_EQ(dict.Find(Name("$x")), nullptr);
    ASSERT_NE(dict.Find(Name("%y")), nullptr);
    EXPECT_STREQ(dict.Find(Name("%y"))->AsText(), "");
    bool found = true;
    EXPECT_STREQ(dict.GetValueText(Name("$x"), &found), "");
    EXPECT_FALSE(found);
}

TEST_F(VariableDictionaryTest, theThirtyFirstEntryRehashesFifteenBucketsIntoFiftyNine)
{
    CVariableDictionary dict(&gEvalState);
    for (int i = 0; i < 30; ++i)
        dict.FindOrAdd(Name(("$rehash" + std::to_string(i)).c_str()))->SetInt(i);
    EXPECT_EQ(dict.BucketCount(), 15u);
    dict.FindOrAdd(Name("$rehash30"))->SetInt(30);
    EXPECT_EQ(dict.BucketCount(), 59u);
    EXPECT_EQ(dict.EntryCount(), 31u);
    for (int i = 0; i <= 30; ++i)
        ASSERT_EQ(dict.Find(Name(("$rehash" + std::to_string(i)).c_str()))->AsInt(), i);
}

TEST_F(VariableDictionaryTest, aBoundVariableReadsAndWritesNativeStorage)
{
    RHXi32 native = 7;
    CVariableDictionary dict(&gEvalState);
    CVariableEntry* e = dict.BindEntry("Bound::value", TypeS32, &native);
    EXPECT_EQ(e->m_name, Name("$Bound::value")) << "the \"$\" is added";
    EXPECT_STREQ(dict.GetValueText(Name("$bound::VALUE")), "7");
    dict.SetValueText(Name("$Bound::value"), "42");
    EXPECT_EQ(native, 42);
    dict.SetValueText(Name("$Bound::value"), "");
    EXPECT_EQ(native, 0) << "an empty text sets a bound variable instead of removing it";
    ASSERT_NE(dict.Find(Name("$Bound::value")), nullptr);
    e->SetInt(-5);
    EXPECT_EQ(native, -5);
    native = 9;
    EXPECT_EQ(e->AsInt(), 9);
}

TEST_F(VariableDictionaryTest, deleteMatchingRemovesOnlyMatchingNames)
{
    CVariableDictionary dict(&gEvalState);
    for (const char* n : {"$Pref::a", "$pref::B", "$Other"})
        dict.SetValueText(Name(n), "1");
    dict.DeleteMatching("$PREF::*");
    EXPECT_EQ(dict.EntryCount(), 1u);
    EXPECT_NE(dict.Find(Name("$Other")), nullptr);
}

// Exports write through the resource manager, below the program's own folders.
class VariableExportTest : public VariableDictionaryTest
{
  protected:
    void SetUp() override
    {
        VariableDictionaryTest::SetUp();
        m_dir.WriteFile("Config/.keep", "");
        m_cwd = std::make_unique<ScopedWorkingDir>(m_dir.Path());
        CreateResourceManager();
    }
    void TearDown() override
    {
        DestroyResourceManager();
        m_cwd.reset();
        VariableDictionaryTest::TearDown();
    }
    TempDir m_dir;
    std::unique_ptr<ScopedWorkingDir> m_cwd;
};

TEST_F(VariableExportTest, exportWritesSortedLinesOfEachKindWithEscapedTexts)
{
    CVariableDictionary dict(&gEvalState);
    dict.FindOrAdd(Name("$Config::b"))->SetInt(5);
    dict.FindOrAdd(Name("$config::A"))->SetFloat(0.5f);
    dict.SetValueText(Name("$Config::c"), "say \"hi\"\n");
    bool flag = true;
    dict.BindEntry("$Config::d", TypeBool, &flag);
    dict.SetValueText(Name("$Unrelated"), "x");

    ASSERT_TRUE(dict.ExportMatching("$Config::*", "config/Game.cfg", false));
    EXPECT_EQ(m_dir.ReadFile("Config/Game.cfg"), "$config::A = 0.5;\r\n"
                                                 "$Config::b = 5;\r\n"
                                                 "$Config::c = \"say \\\"hi\\\"\\n\";\r\n"
                                                 "$Config::d = \"1\";\r\n");
    const std::string before = m_dir.ReadFile("Config/Game.cfg");
    ASSERT_TRUE(dict.ExportMatching("$Unrelated", "Config\\Game.cfg", true));
    EXPECT_EQ(m_dir.ReadFile("Config/Game.cfg"), before + "$Unrelated = \"x\";\r\n");
}

TEST_F(VariableExportTest, exportWritesLinesLongerThanALineBufferWhole)
{
    CVariableDictionary dict(&gEvalState);
    const std::string value(3000, 'v');
    dict.SetValueText(Name("$long"), value.c_str());
    ASSERT_TRUE(dict.ExportMatching("$long", "Config/long.cs", false));
    EXPECT_EQ(m_dir.ReadFile("Config/long.cs"), "$long = \"" + value + "\";\r\n");
}

TEST_F(VariableExportTest, exportToARefusedOrUnopenablePathReportsAndWritesNothing)
{
    CVariableDictionary dict(&gEvalState);
    dict.SetValueText(Name("$a"), "1");
    for (const std::string& path : {std::string("Config"), std::string("../outside.cs"), m_dir.Path("Config/abs.cs"),
                                   std::string("Elsewhere/x.cs")})
    {
        EXPECT_FALSE(dict.ExportMatching("$*", path.c_str(), false)) << path;
        EXPECT_EQ(Joined(), "Unable to Open file '" + path + " for writing.") << path;
        EXPECT_EQ(Messages().back().level, 2);
        ClearMessages();
    }
    EXPECT_EQ(m_dir.ReadFile("../outside.cs"), "");
    EXPECT_EQ(m_dir.ReadFile("Config/abs.cs"), "");
}

TEST_F(VariableDictionaryTest, completionRunsOverTheVariableNames)
{
    CVariableDictionary dict(&gEvalState);
    for (const char* n : {"$pref::alpha", "$pref::beta", "$zzz"})
        dict.SetValueText(Name(n), "1");
    const char* first = dict.CompleteName("$pref::", 7, true);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "$pref::alpha");
    EXPECT_STREQ(dict.CompleteName(first, 7, true), "$pref::beta");
    EXPECT_EQ(dict.CompleteName("$pref::beta", 7, true), nullptr);
}

TEST_F(VariableDictionaryTest, framesStackWithTheirScopesAndFreeTheirLocals)
{
    // Names no other test interns, since the global table keeps the first form it saw.
    CNamespace* frameSpace = Con::findNamespace("FrameSpace");
    gEvalState.EnterFrame(Name("main"), Con::findNamespace(nullptr));
    gEvalState.TopFrame()->SetValueText(Name("%outer"), "1");
    gEvalState.EnterFrame(Name("frameFunction"), frameSpace);
    EXPECT_EQ(gEvalState.FrameCount(), 2u);
    EXPECT_EQ(gEvalState.TopFrame()->Find(Name("%outer")), nullptr) << "each frame has its own locals";
    EXPECT_EQ(gEvalState.BuildBacktrace(), "->main->FrameSpace::frameFunction");
    EXPECT_EQ(Con::getCallDepth(), 2u) << "the console output reads the depth from the frames";
    gEvalState.LeaveFrame();
    EXPECT_STREQ(gEvalState.TopFrame()->GetValueText(Name("%outer")), "1");
    gEvalState.LeaveFrame();
    gEvalState.LeaveFrame();
    EXPECT_EQ(gEvalState.TopFrame(), nullptr);
}
} // namespace
