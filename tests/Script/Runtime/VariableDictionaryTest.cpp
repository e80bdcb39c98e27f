// Variable dictionaries and call frames: values and their readings, removal of emptied globals,
// rehashing, bound variables, export, deletion, completion and backtraces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Runtime/VariableDictionary.h"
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

// Short texts are copied and, when they are plain integers, read as numbers at once; the readings
// must be the ones of the console's number reading, whichever way the text was stored.
TEST_F(VariableDictionaryTest, everyTextReadsAsTheConsoleNumberReadingGives)
{
    const char* const texts[] = {"0", "7", "-0", "007", "42", "-42", "999999999", "-999999999", "1000000000",
                                 "2147483647", "2147483648", "-2147483649", "99999999999", "12.5", "-3.75", "1e3",
                                 "-", "", "+5", "  12", "3x", "12a", "-a", "0x10", "abc", "123456789012345",
                                 "1234567890123456", "-12345678901234567890"};
    CVariableDictionary dict(&gEvalState);
    CVariableEntry* fresh = dict.FindOrAdd(Name("%fresh"));
    CVariableEntry* reused = dict.FindOrAdd(Name("%reused"));
    reused->SetText("a text that leaves a buffer of 48 bytes ......");
    for (const char* text : texts)
    {
        for (CVariableEntry* e : {fresh, reused})
        {
            e->FreeString(); // the fresh entry stores into no buffer, the reused one into its own
            if (e == reused)
                e->SetText("a text that leaves a buffer of 48 bytes ......");
            e->SetText(text);
            const RHXf64 number = Con::readNumber(text);
            EXPECT_STREQ(e->AsText(), text);
            EXPECT_EQ(e->m_type, kVariableString) << text;
            EXPECT_EQ(e->AsInt(), Con::truncToInt(number)) << text;
            const RHXf32 reading = e->AsFloat();
            EXPECT_EQ(reading, static_cast<RHXf32>(number)) << text;
            EXPECT_EQ(std::signbit(reading), std::signbit(number)) << text << ": the sign of -0 is kept";
        }
    }
}

TEST_F(VariableDictionaryTest, aNumberStoredOverATextReadsAsTheNumberAndTheNextTextReadsAsItself)
{
    CVariableDictionary dict(&gEvalState);
    CVariableEntry* e = dict.FindOrAdd(Name("%counter"));
    e->SetText("abc");
    e->SetInt(5);
    EXPECT_STREQ(e->AsText(), "5");
    EXPECT_EQ(e->AsFloat(), 5.0f);
    e->SetText("17");
    EXPECT_STREQ(e->AsText(), "17");
    EXPECT_EQ(e->AsInt(), 17);
    e->SetFloat(-2.5f);
    EXPECT_STREQ(e->AsText(), "-2.5");
    EXPECT_EQ(e->AsInt(), -2);
    e->SetText("x");
    EXPECT_STREQ(e->AsText(), "x");
    EXPECT_EQ(e->AsInt(), 0);
    // A float's integer reading is taken when first read; whatever is stored before that read wins
    // (values whose float reading would truncate to another integer).
    e->SetFloat(-7.75f);
    e->SetText("123456789");
    EXPECT_EQ(e->AsInt(), 123456789);
    e->SetFloat(8.5f);
    e->SetInt(-1);
    EXPECT_EQ(e->AsInt(), -1);
    e->SetFloat(9.5f);
    e->SetText("abc");
    EXPECT_EQ(e->AsInt(), 0);
    e->SetFloat(-7.75f);
    EXPECT_EQ(e->AsFloat(), -7.75f);
    EXPECT_EQ(e->AsInt(), -7);
}

TEST(TruncToIntTest, truncatesTowardZeroAndClampsTheRest)
{
    const struct
    {
        RHXf64 value;
        RHXi32 expected;
    } cases[] = {{0.0, 0},
                 {-0.9, 0},
                 {2.9, 2},
                 {-2.9, -2},
                 {2147483646.9, 2147483646},
                 {2147483647.0, 2147483647},
                 {1e30, 2147483647},
                 {std::numeric_limits<RHXf64>::infinity(), 2147483647},
                 {-2147483647.9, -2147483647},
                 {-2147483648.0, std::numeric_limits<RHXi32>::min()},
                 {-1e30, std::numeric_limits<RHXi32>::min()},
                 {-std::numeric_limits<RHXf64>::infinity(), std::numeric_limits<RHXi32>::min()},
                 {std::numeric_limits<RHXf64>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Con::truncToInt(c.value), c.expected) << c.value;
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

// Removing variables from the middle and adding others leaves every remaining one findable with
// its own value, both in the global variables and in a frame emptied for its next call.
TEST_F(VariableDictionaryTest, variablesRemovedAmongOthersLeaveTheRestIntact)
{
    CVariableDictionary& globals = gEvalState.m_globalVars;
    gEvalState.EnterFrame(Name("removalFunction"), nullptr);
    CVariableDictionary& frame = *gEvalState.TopFrame();
    for (CVariableDictionary* dict : {&globals, &frame})
    {
        const char prefix = dict == &globals ? '$' : '%';
        auto name = [&](int i) { return Name((std::string(1, prefix) + "removal" + std::to_string(i)).c_str()); };
        const RHXu32 before = dict->EntryCount();
        for (int i = 0; i < 12; ++i)
            dict->SetValueText(name(i), std::to_string(i).c_str());
        for (int i : {0, 5, 11, 6})
            EXPECT_TRUE(dict->RemoveByName(name(i))) << i;
        for (int i = 12; i < 16; ++i)
            dict->FindOrAdd(name(i))->SetInt(i);
        EXPECT_EQ(dict->EntryCount(), before + 12u);
        for (int i = 0; i < 16; ++i)
        {
            const bool removed = i == 0 || i == 5 || i == 6 || i == 11;
            CVariableEntry* e = dict->Find(name(i));
            ASSERT_EQ(e == nullptr, removed) << prefix << i;
            if (e)
            {
                EXPECT_EQ(e->AsInt(), i);
            }
        }
        RHXu32 visited = 0;
        dict->ForEach([&](const CVariableEntry*, const char*) { ++visited; });
        EXPECT_EQ(visited, dict->EntryCount());
    }
    gEvalState.LeaveFrame();
    gEvalState.EnterFrame(Name("removalFunction"), nullptr);
    EXPECT_EQ(gEvalState.TopFrame()->EntryCount(), 0u);
    EXPECT_EQ(gEvalState.TopFrame()->Find(Name("%removal1")), nullptr);
    gEvalState.LeaveFrame();
    globals.DeleteMatching("$removal*");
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

// Emptying a frame frees the text buffers above the size spare entries keep (whether a variable
// by name or an element made them) and keeps the small ones for the next variables.
TEST_F(VariableDictionaryTest, anEmptiedFrameFreesItsLargeBuffersAndKeepsItsSmallOnes)
{
    const std::string large(100, 'x');
    for (const bool elementLarge : {false, true})
    {
        SCOPED_TRACE(elementLarge);
        CVariableDictionary frame(&gEvalState, Name("largeBuffers"));
        CVariableEntry* element = nullptr;
        ASSERT_TRUE(frame.SelectElement(Name("%largeArray"), 3, true, element));
        ASSERT_NE(element, nullptr);
        CVariableEntry* named = frame.FindOrAdd(Name("%largeNamed"));
        element->SetText(elementLarge ? large.c_str() : "short text");
        named->SetText(elementLarge ? "short text" : large.c_str());
        ASSERT_GT((elementLarge ? element : named)->m_bufferSize, CVariableEntry::kKeptBufferLimit);
        frame.SpareEntries();
        EXPECT_EQ(frame.EntryCount(), 0u);
        for (CVariableEntry* e : {element, named})
            EXPECT_LE(e->m_bufferSize, CVariableEntry::kKeptBufferLimit);
        EXPECT_GT((elementLarge ? named : element)->m_bufferSize, 0u) << "a small buffer is kept";
    }
}

// A frame whose element table grew for a large array and then holds a few elements clears only
// their buckets when emptied: every element of every kind is gone afterwards, the table still
// works, and clearing the dictionary (its destruction too) walks no freed entry.
TEST_F(VariableDictionaryTest, aFrameThatHeldALargeArrayEmptiesEveryElementOfASmallerOne)
{
    const char* big = Name("%sparseBig");
    const char* other = Name("%sparseOther");
    constexpr RHXi32 kLarge = 4096;
    CVariableDictionary frame(&gEvalState, Name("sparseClear"));
    CVariableEntry* e = nullptr;
    for (RHXi32 i = 0; i < kLarge; ++i)
    {
        ASSERT_TRUE(frame.SelectElement(big, i, true, e));
        e->SetInt(i);
    }
    frame.SpareEntries();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // A few elements of two arrays (one removed again), one by name, one joined by its name.
        for (RHXi32 i = 0; i < 10; ++i)
        {
            ASSERT_TRUE(frame.SelectElement(big, kLarge - 1 - 97 * i, true, e));
            e->SetInt(i);
        }
        ASSERT_TRUE(frame.SelectElement(other, -7, true, e));
        e->SetText("minus seven");
        ASSERT_TRUE(frame.SelectElement(big, 5, true, e));
        frame.Remove(e);
        frame.SetValueText(Name("%sparseNamed"), "named");
        frame.SetValueText(Name("%sparseBig12"), "twelve");
        ASSERT_EQ(frame.EntryCount(), 13u);
        frame.SpareEntries();
        EXPECT_EQ(frame.EntryCount(), 0u);
        for (RHXi32 i = -10; i < kLarge; ++i)
        {
            ASSERT_TRUE(frame.SelectElement(big, i, false, e));
            ASSERT_EQ(e, nullptr) << "element " << i << " left behind";
        }
        ASSERT_TRUE(frame.SelectElement(other, -7, false, e));
        EXPECT_EQ(e, nullptr);
        EXPECT_EQ(frame.FindText("%sparseNamed"), nullptr);
        EXPECT_EQ(frame.FindText("%sparseBig12"), nullptr);
        // The emptied table takes new elements and finds them again.
        for (RHXi32 i = 0; i < 100; ++i)
        {
            ASSERT_TRUE(frame.SelectElement(big, i, true, e));
            e->SetInt(3 * i);
        }
        for (RHXi32 i = 0; i < 100; ++i)
        {
            ASSERT_TRUE(frame.SelectElement(big, i, false, e));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->AsInt(), 3 * i);
        }
        EXPECT_EQ(frame.GetValueText(Name("%sparseBig42")), std::string("126"));
        if (round == 0)
            frame.SpareEntries();
        else
            frame.Clear();
    }
    ASSERT_TRUE(frame.SelectElement(big, 7, false, e));
    EXPECT_EQ(e, nullptr);
    frame.SelectElement(big, 7, true, e);
    e->SetInt(70);
    EXPECT_EQ(frame.GetValueText(Name("%sparseBig7")), std::string("70"));
}

// Elements live in blocks of entries of their own: across many blocks, with elements removed and
// their entries taken again by others, every element keeps its own value, a removed one is gone
// by number and by name, and a lookup by name meets the element whatever the letter case.
TEST_F(VariableDictionaryTest, elementsAcrossBlocksKeepTheirValuesThroughRemovalAndReuse)
{
    const char* base = Name("%blockArray");
    constexpr RHXi32 kCount = 20000; // several blocks, the last ones of the largest size
    CVariableDictionary frame(&gEvalState, Name("elementBlocks"));
    CVariableEntry* e = nullptr;
    for (RHXi32 i = 0; i < kCount; ++i)
    {
        ASSERT_TRUE(frame.StoreElementInt(base, i - 100, 7 * i, e));
        ASSERT_NE(e, nullptr);
    }
    ASSERT_EQ(frame.EntryCount(), static_cast<RHXu32>(kCount));
    // Every third element removed, by number or by its name in another case, then half as many
    // new elements of another array, which take the removed ones' entries first.
    for (RHXi32 i = 0; i < kCount; i += 3)
    {
        if (i % 2)
        {
            ASSERT_TRUE(frame.SelectElement(base, i - 100, false, e));
            frame.Remove(e);
        }
        else
            EXPECT_TRUE(frame.RemoveByName(Name(("%BLOCKARRAY" + std::to_string(i - 100)).c_str())));
    }
    const char* other = Name("%blockOther");
    for (RHXi32 i = 0; i < kCount / 6; ++i)
    {
        ASSERT_TRUE(frame.SelectElement(other, i, true, e));
        e->SetText(("other " + std::to_string(i)).c_str());
    }
    for (RHXi32 i = 0; i < kCount; ++i)
    {
        ASSERT_TRUE(frame.SelectElement(base, i - 100, false, e));
        if (i % 3 == 0)
        {
            ASSERT_EQ(e, nullptr) << "removed element " << i - 100;
            EXPECT_EQ(frame.FindText(("%blockarray" + std::to_string(i - 100)).c_str()), nullptr);
        }
        else
        {
            ASSERT_NE(e, nullptr) << "element " << i - 100;
            ASSERT_EQ(e->AsInt(), 7 * i);
        }
    }
    for (RHXi32 i = 0; i < kCount / 6; ++i)
    {
        const CVariableEntry* found = frame.FindText(("%BlockOther" + std::to_string(i)).c_str());
        ASSERT_NE(found, nullptr) << i;
        ASSERT_EQ(std::string(found->AsText()), "other " + std::to_string(i));
    }
    RHXu32 listed = 0;
    frame.ForEach(
        [&](const CVariableEntry* entry, const char* name)
        {
            ++listed;
            EXPECT_EQ(frame.FindText(name), entry) << name;
        });
    EXPECT_EQ(listed, frame.EntryCount());
}

// The selected variable is cleared when the dictionary holding it empties, whether it is kept by
// name or is an element, and stays when it belongs to another dictionary.
TEST_F(VariableDictionaryTest, emptyingAFrameClearsTheSelectedVariableOnlyWhenItIsTheFramesOwn)
{
    CVariableDictionary frame(&gEvalState, Name("selected"));
    CVariableDictionary other(&gEvalState, Name("selectedOther"));
    CVariableEntry* element = nullptr;
    ASSERT_TRUE(frame.SelectElement(Name("%selArray"), 4, true, element));
    CVariableEntry* named = frame.FindOrAdd(Name("%selNamed"));
    CVariableEntry* otherElement = nullptr;
    ASSERT_TRUE(other.SelectElement(Name("%selArray"), 4, true, otherElement));
    CVariableEntry* otherNamed = other.FindOrAdd(Name("%selNamed"));
    for (CVariableEntry* foreign : {otherElement, otherNamed})
    {
        gEvalState.m_currentVariable = foreign;
        frame.SpareEntries();
        EXPECT_EQ(gEvalState.m_currentVariable, foreign);
        ASSERT_TRUE(frame.SelectElement(Name("%selArray"), 4, true, element));
        named = frame.FindOrAdd(Name("%selNamed"));
    }
    for (CVariableEntry* own : {element, named})
    {
        gEvalState.m_currentVariable = own;
        frame.SpareEntries();
        EXPECT_EQ(gEvalState.m_currentVariable, nullptr);
        ASSERT_TRUE(frame.SelectElement(Name("%selArray"), 4, true, element));
        named = frame.FindOrAdd(Name("%selNamed"));
    }
    gEvalState.m_currentVariable = nullptr;
}

// A frame that ends holding a few small variables is kept for the next call even when a large
// text was made elsewhere meanwhile; one holding a large text of its own is emptied and its
// buffer freed.
TEST_F(VariableDictionaryTest, aFrameIsKeptUnlessItHoldsALargeTextOfItsOwn)
{
    const std::string large(200, 'y');
    CVariableDictionary global(&gEvalState, nullptr);
    for (const bool ownLarge : {false, true})
    {
        SCOPED_TRACE(ownLarge);
        CVariableDictionary frame(&gEvalState, Name("keptFrame"));
        CVariableEntry* first = frame.AddNew(Name("%keptFirst"));
        CVariableEntry* second = frame.AddNew(Name("%keptSecond"));
        first->SetText("small");
        second->SetInt(3);
        global.FindOrAdd(Name("$keptLarge"))->SetText(large.c_str());
        if (ownLarge)
            second->SetText(large.c_str());
        frame.EndCall();
        if (ownLarge)
        {
            EXPECT_EQ(frame.EntryCount(), 0u);
            EXPECT_LE(second->m_bufferSize, CVariableEntry::kKeptBufferLimit);
        }
        else
        {
            ASSERT_EQ(frame.EntryCount(), 2u);
            ASSERT_TRUE(frame.KeptInOrder());
            EXPECT_EQ(frame.KeptEntry(0), first);
            EXPECT_STREQ(frame.KeptEntry(0)->AsText(), "small");
            EXPECT_EQ(frame.KeptEntry(1)->AsInt(), 3);
        }
    }
    EXPECT_EQ(std::string(global.GetValueText(Name("$keptLarge"))), large);
}

// Frames are kept for reuse up to a depth and allocated beyond it; either way a frame entered
// again starts empty, and the selected variable does not outlive its frame.
TEST_F(VariableDictionaryTest, deepFramesKeepTheirOwnLocalsAndStartEmptyWhenEnteredAgain)
{
    constexpr int kDepth = 150; // well beyond the frames kept for reuse
    const char* local = Name("%depth");
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < kDepth; ++i)
        {
            gEvalState.EnterFrame(Name("deepFunction"), nullptr);
            CVariableDictionary* frame = gEvalState.TopFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->Find(local), nullptr) << "frame " << i << " round " << round;
            frame->FindOrAdd(local)->SetInt(i);
            gEvalState.SetTopFramePosition(nullptr, static_cast<RHXu32>(i));
        }
        EXPECT_EQ(gEvalState.FrameCount(), static_cast<RHXu32>(kDepth));
        for (int i = kDepth - 1; i >= 0; --i)
        {
            ASSERT_EQ(gEvalState.FrameCount(), static_cast<RHXu32>(i + 1));
            EXPECT_EQ(gEvalState.TopFrame(), gEvalState.Frame(static_cast<RHXu32>(i)));
            EXPECT_EQ(gEvalState.TopFrame()->Find(local)->AsInt(), i);
            EXPECT_EQ(gEvalState.GetFramePosition(static_cast<RHXu32>(i)).position, static_cast<RHXu32>(i));
            gEvalState.m_currentVariable = gEvalState.TopFrame()->Find(local);
            gEvalState.LeaveFrame();
            EXPECT_EQ(gEvalState.m_currentVariable, nullptr) << "frame " << i;
        }
        EXPECT_EQ(gEvalState.TopFrame(), nullptr);
    }
}

// The parameters noted for a frame's first entries are forgotten by everything that can take an
// entry away or give it another name, and by freed code, whose words another function's may
// replace at the same address; a frame kept at the end of its call keeps them.
TEST_F(VariableDictionaryTest, notedParametersLastUntilAnEntryGoesOrCodeIsFreed)
{
    static const CodeWord names[3] = {};
    const std::uintptr_t key = CVariableDictionary::ParametersKey(names, 2);
    EXPECT_NE(key, CVariableDictionary::ParametersKey(names, 3));
    const struct
    {
        const char* what;
        void (*step)(CVariableDictionary& frame);
        bool kept;
    } cases[] = {
        {"end of call", [](CVariableDictionary& frame) { frame.EndCall(); }, true},
        {"another variable", [](CVariableDictionary& frame) { frame.AddNew(Name("%notedThird")); }, true},
        {"emptied", [](CVariableDictionary& frame) { frame.SpareEntries(); }, false},
        {"removal", [](CVariableDictionary& frame) { frame.RemoveByName(Name("%notedFirst")); }, false},
        {"cleared", [](CVariableDictionary& frame) { frame.Clear(); }, false},
        // The statement's unit is freed, with its code, once it has run.
        {"code freed", [](CVariableDictionary&) { Con::evaluate("$notedCodeFreed = 1;"); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        gEvalState.EnterFrame(Name("notedFunction"), nullptr);
        CVariableDictionary& frame = *gEvalState.TopFrame();
        frame.AddNew(Name("%notedFirst"));
        frame.AddNew(Name("%notedSecond"));
        frame.NoteKeptParameters(names, 2);
        ASSERT_EQ(frame.KeptParameters(), key);
        c.step(frame);
        EXPECT_EQ(frame.KeptParameters(), c.kept ? key : 0u);
        gEvalState.LeaveFrame();
    }
    // No count, or one too large for the key, notes nothing.
    CVariableDictionary frame(&gEvalState, Name("notedFunction"));
    frame.NoteKeptParameters(names, 0);
    EXPECT_EQ(frame.KeptParameters(), 0u);
    frame.NoteKeptParameters(names, CVariableDictionary::kMaxKeyedParameters + 1);
    EXPECT_EQ(frame.KeptParameters(), 0u);
}
} // namespace
