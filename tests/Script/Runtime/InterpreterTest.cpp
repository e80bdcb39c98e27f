// The interpreter: argument binding, variables in and out of frames, calls and their failures,
// native result kinds, tagged strings, object declarations, and the checked limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Runtime/Namespace.h"
#include "Network/NetStringTable.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/ScriptObject.h"
#include "Script/Objects/SetBase.h"

namespace
{
class InterpreterTest : public ConsoleTest::ConsoleFixture
{
  protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        CNetStringTable::Create();
        CreateRootSets();
        // Keep the script object class linked into the test program.
        (void)&CScriptObject::sClassRecord;
    }
    void TearDown() override
    {
        EXPECT_EQ(Interpreter::IntStackDepth(), 0u);
        EXPECT_EQ(Interpreter::FloatStackDepth(), 0u);
        EXPECT_EQ(Interpreter::ExecDepth(), 0u);
        DeleteRootSets();
        ConsoleFixture::TearDown();
        CNetStringTable::Destroy();
    }
    static std::string Eval(const char* text) { return Con::evaluate(text); }
    static std::string Var(const char* name) { return Con::getVariable(name); }
};

TEST_F(InterpreterTest, parametersBindTheSuppliedArgumentsOnly)
{
    Eval("function two(%a, %b) { $gotA = %a; $gotB = %b; return %a @ \"|\" @ %b; }");
    EXPECT_EQ(Eval("return two(1, 2, 3);"), "1|2");
    EXPECT_EQ(Eval("return two(7);"), "7|");
    EXPECT_EQ(Var("$gotB"), "");
    EXPECT_EQ(Joined(), "");
}

TEST_F(InterpreterTest, localVariablesAtTopLevelWarnAndReadEmpty)
{
    EXPECT_EQ(Eval("%x = 5; return %x @ \"end\";"), "end");
    EXPECT_EQ(Joined(), "Accessing local variable in global scope... failed: %x");
}

TEST_F(InterpreterTest, aMissingFunctionWarnsAndGivesTheEmptyText)
{
    Eval("$r = \"old\"; $r = nothingHere(1, 2);");
    EXPECT_EQ(Var("$r"), "");
    EXPECT_EQ(Joined(), "<input> (0): Unable to find function nothingHere");
    ClearMessages();
    Eval("$r = Space::nothing();");
    EXPECT_EQ(Joined(), "<input> (0): Unable to find function Space::nothing");
}

RHXi32 gIntCalls = 0;
RHXi32 NativeInt(CObjectBase*, RHXi32 argc, const char**)
{
    ++gIntCalls;
    return -5 + argc;
}
RHXf32 NativeFloat(CObjectBase*, RHXi32, const char** argv)
{
    return static_cast<RHXf32>(std::atof(argv[1])) * 0.5f;
}
bool NativeBool(CObjectBase*, RHXi32, const char** argv)
{
    return argv[1][0] == 'y';
}
void NativeVoid(CObjectBase*, RHXi32, const char**) {}
const char* NativeText(CObjectBase*, RHXi32 argc, const char** argv)
{
    char* out = Con::returnBuffer(64);
    std::snprintf(out, 64, "%s:%d", argv[argc - 1], argc);
    return out;
}

TEST_F(InterpreterTest, nativeResultsArePlacedByKind)
{
    Con::addIntFunction("nInt", NativeInt, "nInt(...)", 1, 0);
    Con::addFloatFunction("nFloat", NativeFloat, "nFloat(x)", 2, 2);
    Con::addBoolFunction("nBool", NativeBool, "nBool(x)", 2, 2);
    Con::addVoidFunction("nVoid", NativeVoid, "nVoid()", 1, 1);
    Con::addStringFunction("nText", NativeText, "nText(...)", 0, 0);
    EXPECT_EQ(Eval("return nInt(1, 2) + 10;"), "8");
    EXPECT_EQ(Eval("return nInt() @ \"\";"), "-4");
    EXPECT_EQ(Eval("return nFloat(3) * 2;"), "3");
    EXPECT_EQ(Eval("return nFloat(3);"), "1.5");
    EXPECT_EQ(Eval("return nBool(yes) @ nBool(no);"), "10");
    EXPECT_EQ(Eval("return nText(a, bc);"), "bc:3");
    EXPECT_EQ(Eval("nVoid();"), "");
    EXPECT_EQ(Joined(), "");
    Eval("$v = nVoid();");
    EXPECT_EQ(Joined(), "<input> (0): Call to nVoid in  uses result of void function call.");
}

TEST_F(InterpreterTest, argumentCountsOutsideTheLimitsAreRefused)
{
    gIntCalls = 0;
    Con::addIntFunction("limited", NativeInt, "limited(a)", 2, 2);
    EXPECT_EQ(Eval("return limited();"), "");
    EXPECT_EQ(Eval("return limited(1, 2);"), "");
    EXPECT_EQ(gIntCalls, 0);
    EXPECT_NE(Joined().find("::limited"), std::string::npos);
    EXPECT_NE(Joined().find("correct way is: \nlimited(a)."), std::string::npos);
}

TEST_F(InterpreterTest, methodCallsOnMissingObjectsWarn)
{
    EXPECT_EQ(Eval("return NoSuchThing.doIt(1);"), "");
    EXPECT_EQ(Joined(), "<input> (0): Unable to find object: 'NoSuchThing' attempting to call function 'doIt'");
}

TEST_F(InterpreterTest, objectDeclarationsSetFieldsAndYieldTheId)
{
    const std::string id = Eval("return new CScriptObject(Thing) { size = 3; list[2] = \"two\"; };");
    CObjectBase* thing = LookupObject("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(id, std::to_string(thing->GetId()));
    EXPECT_EQ(Eval("return Thing.size * 2 @ Thing.list[2];"), "6two");
    EXPECT_EQ(Eval("Thing.size = Thing.size + 1; return Thing.size;"), "4");
    EXPECT_EQ(thing->GetGroup(), GetRootGroup());
    EXPECT_EQ(Joined(), "");

    EXPECT_EQ(Eval("return new NoSuchClass(Other);"), "0");
    EXPECT_EQ(Joined(), "<input> (0): Unable to instantiate non-conobject class NoSuchClass.");
}

TEST_F(InterpreterTest, aRedeclaredDatablockKeepsItsIdAndTakesTheNewFields)
{
    // A datablock declaration is a statement; its id is read back by name.
    const std::string first = Eval("datablock CDataBlockObject(RedeclaredBlock) { speed = 1; }; return RedeclaredBlock.getId();");
    const std::string second = Eval("datablock CDataBlockObject(RedeclaredBlock) { speed = 2; }; return RedeclaredBlock.getId();");
    EXPECT_GE(std::stoi(first), 3);
    EXPECT_LE(std::stoi(first), 1026);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Eval("return RedeclaredBlock.speed;"), "2");
    Eval("datablock CScriptObject(RedeclaredBlock) { speed = 3; };");
    EXPECT_EQ(Eval("return RedeclaredBlock.speed;"), "2");
    EXPECT_EQ(Joined(), "Cannot re-declare data block RedeclaredBlock with a different class.");
}

TEST_F(InterpreterTest, instantGroupReceivesRootDeclarations)
{
    Eval("new CGroupBase(Holder); $instantGroup = Holder; new CScriptObject(Inside); $instantGroup = \"\";");
    CObjectBase* inside = LookupObject("Inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(static_cast<CObjectBase*>(inside->GetGroup()), LookupObject("Holder"));
}

TEST_F(InterpreterTest, taggedStringsEnterTheNetTableOnce)
{
    Eval("function tag() { return 'hello'; }");
    const std::string first = Eval("return tag();");
    const std::string second = Eval("return tag();");
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], '\x01');
    EXPECT_EQ(first, second);
    const RHXu32 id = static_cast<RHXu32>(std::stoul(first.substr(1)));
    ASSERT_NE(gNetStringTable, nullptr);
    EXPECT_STREQ(gNetStringTable->GetString(id), "hello");
    EXPECT_EQ(gNetStringTable->GetRefCount(id), 1u);
}

TEST_F(InterpreterTest, remainderByZeroGivesZeroWithAWarning)
{
    EXPECT_EQ(Eval("return 7 % 3;"), "1");
    EXPECT_EQ(Eval("return 7 % 0;"), "0");
    EXPECT_EQ(Joined(), "<input> (0): Remainder by zero; the result is 0.");
}

// Overflows stop the whole execution with an error naming the file and line, leave the stacks as
// they were, and later scripts run normally.
struct OverflowCase
{
    const char* name;
    const char* setup;
    const char* run;
    const char* what;
};

class OverflowTest : public InterpreterTest, public testing::WithParamInterface<OverflowCase>
{
};

TEST_P(OverflowTest, unwindsToAnEmptyResult)
{
    const OverflowCase& c = GetParam();
    Con::evaluate(c.setup, false, "overflow.spt");
    ClearMessages();
    EXPECT_EQ(Eval(c.run), "");
    EXPECT_NE(Joined().find(c.what), std::string::npos) << Joined();
    EXPECT_NE(Joined().find("overflow.spt ("), std::string::npos) << Joined();
    ClearMessages();
    EXPECT_EQ(Eval("return 1 + 2;"), "3");
    EXPECT_EQ(Joined(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, OverflowTest,
    testing::Values(
        OverflowCase{"recursion", "function down(%n) {\n return down(%n + 1) + 1;\n}",
                     "$r = down(0); return \"after\";", "overflow"},
        OverflowCase{"returnedArgumentRecursion",
                     "function up(%n) {\n return up(same(%n + 1));\n}\nfunction same(%n) {\n return %n;\n}",
                     "$r = up(0); return \"after\";", "overflow"},
        OverflowCase{"stringRecursion", "function deep(%n) {\n return \"a\" @ deep(%n);\n}", "return deep(1);",
                     "overflow"},
        OverflowCase{"tooManyArguments",
                     "function many() {\n return f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21);\n}",
                     "return many();", "arguments of a call overflow"},
        OverflowCase{"longFieldIndex",
                     "function idx(%o) {\n %i = \"x\"; for (%k = 0; %k < 9; %k++) %i = %i @ %i;\n return %o.f[%i];\n}",
                     "new CScriptObject(Indexed); return idx(Indexed);", "field index text overflow"}),
    [](const testing::TestParamInfo<OverflowCase>& info) { return std::string(info.param.name); });

// The frames an overflow unwinds are entered again by later calls: those start with their own
// arguments only, at every depth the runaway call reached.
TEST_F(InterpreterTest, framesUnwoundByAnOverflowStartEmptyForLaterCalls)
{
    Con::evaluate("function sink(%n) {\n return sink(%n + 1);\n}\n"
                  "function probe(%n) {\n return \"[\" @ %n @ \"]\";\n}\n"
                  "function dive(%n, %stop) {\n if (%n < %stop) return dive(%n + 1, %stop);\n"
                  " return probe() @ probe(%n) @ %n;\n}",
                  false, "frames.spt");
    ClearMessages();
    EXPECT_EQ(Eval("return sink(0);"), "");
    EXPECT_NE(Joined().find("overflow"), std::string::npos) << Joined();
    ClearMessages();
    for (const char* stop : {"0", "1", "30", "200"})
    {
        const std::string call = std::string("return dive(0, ") + stop + ");";
        EXPECT_EQ(Eval(call.c_str()), std::string("[][") + stop + "]" + stop) << call;
    }
    EXPECT_EQ(Joined(), "");
}

// A function whose unit is replaced while it runs finishes in the unit it started in, and its
// caller goes on in its own (the sanitizer build sees a freed unit being read otherwise).
TEST_F(InterpreterTest, aFunctionRedefinedWhileItRunsFinishesAsItStarted)
{
    Eval("function swap(%n) {\n eval(\"function swap(%n) { return \\\"new\\\" @ %n; }\");\n"
         " return \"old\" @ %n;\n}");
    EXPECT_EQ(Eval("return swap(1) SPC swap(2);"), "old1 new2");
    EXPECT_EQ(Joined(), "");
}

TEST_F(InterpreterTest, aNativeCallbackEvaluatingTextKeepsItsArguments)
{
    Con::addStringFunction(
        "nest",
        [](CObjectBase*, RHXi32, const char** argv) -> const char*
        {
            std::string before = argv[1];
            Con::evaluate("$inner = \"a much longer text than the argument\" @ \"more\";");
            return before == argv[1] ? "kept" : "lost";
        },
        "nest(text)", 2, 2);
    EXPECT_EQ(Eval("return nest(\"abc\");"), "kept");
    EXPECT_EQ(Var("$inner"), "a much longer text than the argumentmore");
}

// While an overflow unwinds the executions, text a native evaluates runs nothing, and its unit is
// not left behind (the sanitizer build sees a leak otherwise).
TEST_F(InterpreterTest, textEvaluatedWhileAnOverflowUnwindsRunsNothing)
{
    Eval("function sink(%n) {\n return sink(%n + 1);\n}");
    Con::addStringFunction(
        "twice",
        [](CObjectBase*, RHXi32, const char**) -> const char*
        {
            Con::evaluate("sink(0);");
            Con::evaluate("$afterOverflow = 1;");
            return "";
        },
        "twice()", 1, 1);
    ClearMessages();
    Eval("twice();");
    EXPECT_NE(Joined().find("overflow"), std::string::npos) << Joined();
    EXPECT_EQ(Var("$afterOverflow"), "");
    ClearMessages();
}

TEST_F(InterpreterTest, packagesAndParentCallsReachTheOverriddenFunction)
{
    Eval("function Base::hello(%x) { return \"base\" @ %x; }"
         "function Derived::hello(%x) { return \"derived\" @ Parent::hello(%x); }");
    Con::setParentNamespaceByName(gStringTable->Intern("Base"), gStringTable->Intern("Derived"));
    EXPECT_EQ(Eval("return Derived::hello(1);"), "derivedbase1");
}
} // namespace

namespace
{
// Float results become text exactly as "%g" writes them, whichever way the interpreter takes.
class FloatTextTest : public InterpreterTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(FloatTextTest, matchesPercentG)
{
    const std::string literal = GetParam();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%g", std::strtod(literal.c_str(), nullptr) * 1.0);
    // As a constant of the script (the compiler reads whole numbers beyond 32 bits as integers).
    char* end = nullptr;
    const double value = std::strtod(literal.c_str(), &end);
    if (*end == 0 && end != literal.c_str() && std::fabs(value) < 2147483648.0)
    {
        EXPECT_EQ(Eval(("return " + literal + " * 1.0;").c_str()), expected);
    }
    // Texts read back as numbers give the same value.
    EXPECT_EQ(Eval(("$t = \"" + literal + "\"; return $t * 1.0;").c_str()), expected);
}

INSTANTIATE_TEST_SUITE_P(Interpreter, FloatTextTest,
                         testing::Values("0", "-0", "7", "-7", "999999", "-999999", "1000000", "123456.5", "0.1",
                                         "2147483648", "-2147483649", "1e15", "123456789012345", "1234567890123456",
                                         "00012", "12abc", "-"));
} // namespace

namespace
{
TEST_F(InterpreterTest, traceLinesNameTheFunctionItsArgumentsAndItsResult)
{
    Eval("function foo(%a, %b) { return %a + %b; } function Space::outer(%x) { return foo(%x, 2); }");
    Con::setTraceFlag(true);
    Eval("foo(1, 2);");
    Con::setTraceFlag(false);
    EXPECT_STREQ(Interpreter::LastTraceLine(), "Leaving ::foo - return 3");
    Con::setTraceFlag(true);
    Eval("Space::outer(5, 9);");
    Con::setTraceFlag(false);
    EXPECT_STREQ(Interpreter::LastTraceLine(), "Leaving Space::outer - return 7");
    // The entry line of a nested call is indented by two spaces per frame below it.
    Con::addStringFunction(
        "traceNow", [](CObjectBase*, RHXi32, const char**) -> const char* { return Interpreter::LastTraceLine(); },
        "traceNow()", 1, 1);
    Eval("function inner(%v) { return traceNow(); } function wrap(%v) { return inner(%v); }");
    Con::setTraceFlag(true);
    const std::string entered = Eval("return wrap(4);");
    Con::setTraceFlag(false);
    EXPECT_EQ(entered, "  Entering ::inner(4)");
    Eval("function foo2(%a, %b) { return traceNow(); }");
    Con::setTraceFlag(true);
    EXPECT_EQ(Eval("return foo2(1, 2, 3);"), "Entering ::foo2(1, 2)");
    Con::setTraceFlag(false);
    Con::setTraceFlag(true);
    EXPECT_EQ(Eval("return foo(1, 2, 3) @ traceNow();"), "3Leaving ::foo - return 3");
    Con::setTraceFlag(false);
    // Whole numbers that calls hand over as numbers are reported by their texts.
    Eval("function inner2(%v, %w) { return traceNow(); } function twice2(%v) { return %v * 2; }");
    Con::setTraceFlag(true);
    EXPECT_EQ(Eval("$x = 4; return inner2($x + 1, $x * -3);"), "Entering ::inner2(5, -12)");
    EXPECT_EQ(Eval("return (twice2($x) + 1) @ traceNow();"), "9Leaving ::twice2 - return 8");
    Con::setTraceFlag(false);
}
} // namespace

namespace
{
TEST_F(InterpreterTest, nextTokenSplitsOffTheFirstToken)
{
    EXPECT_EQ(Eval("return nextToken(\"  alpha beta  gamma\", \"word\", \" \");"), "beta  gamma");
    EXPECT_EQ(Var("$word"), "alpha");
    EXPECT_EQ(Eval("return nextToken(\"a;;,b\", \"$w\", \";,\");"), "b");
    EXPECT_EQ(Var("$w"), "a");
    EXPECT_EQ(Eval("return nextToken(\"whole text\", \"all\", \"\");"), "");
    EXPECT_EQ(Var("$all"), "whole text");
    Eval("function split(%text) { %rest = nextToken(%text, \"tok\", \",\"); return %tok @ \"|\" @ %rest; }");
    EXPECT_EQ(Eval("return split(\"x,y,z\");"), "x|y,z");
    EXPECT_EQ(Var("$tok"), "");
    // Native callers may pass texts that must not be written.
    EXPECT_STREQ(Con::callFunction(4, "nextToken", "left right", "side", " "), "right");
    EXPECT_EQ(Var("$side"), "left");
    EXPECT_EQ(Eval("return nextToken(\"a\");"), "");
    EXPECT_NE(Joined().find("nextToken(str,token,delim)"), std::string::npos);
}
} // namespace

namespace
{
TEST_F(InterpreterTest, subObjectsJoinTheirEnclosingGroupOrSet)
{
    const std::string groupId =
        Eval("return new CGroupBase(Outer) { tag = 1; new CScriptObject(InGroup) { tag = 2; }; };");
    CObjectBase* outer = LookupObject("Outer");
    CObjectBase* inGroup = LookupObject("InGroup");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inGroup, nullptr);
    EXPECT_EQ(groupId, std::to_string(outer->GetId()));
    EXPECT_EQ(static_cast<CObjectBase*>(inGroup->GetGroup()), outer);
    EXPECT_EQ(Eval("return InGroup.tag @ Outer.tag;"), "21");

    Eval("new CSetBase(Bag) { new CScriptObject(InSet); };");
    CObjectBase* inSet = LookupObject("InSet");
    auto* bag = dynamic_cast<CSetBase*>(LookupObject("Bag"));
    ASSERT_NE(inSet, nullptr);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(inSet->GetGroup(), GetRootGroup());
    bool member = false;
    for (RHXu32 i = 0; i < bag->Count(); ++i)
        member = member || bag->At(i) == inSet;
    EXPECT_TRUE(member);
    EXPECT_EQ(Joined(), "");
}
} // namespace

TEST_F(InterpreterTest, aResolvedCallReachesAFunctionDefinedLaterInANearerNamespace)
{
    // Child inherits from Base: the first call of Child::who finds Base's function and remembers
    // it at the call site; a Child::who defined afterwards must be what the same call reaches.
    CNamespace* child = CNamespace::FindOrCreate(gStringTable->Intern("Child"), nullptr);
    ASSERT_TRUE(child->SetParent(CNamespace::FindOrCreate(gStringTable->Intern("Base"), nullptr)));
    Con::evaluate("function Base::who() { return \"base\"; } function ask() { return Child::who(); }");
    EXPECT_EQ(std::string(Con::evaluate("return ask();")), "base");
    Con::evaluate("function Child::who() { return \"child\"; }");
    EXPECT_EQ(std::string(Con::evaluate("return ask();")), "child");
    Con::evaluate("package Later { function Child::who() { return \"package\"; } };");
    Con::evaluate("activatePackage(Later);");
    EXPECT_EQ(std::string(Con::evaluate("return ask();")), "package");
    Con::evaluate("deactivatePackage(Later);");
    EXPECT_EQ(std::string(Con::evaluate("return ask();")), "child");
}

TEST_F(InterpreterTest, theCombinedCallFormsFollowAFunctionReplacedByANativeAndBack)
{
    // Each call form that runs a script function directly (a first argument worked out with locals
    // after it, a call's result as the last argument, a lone worked-out argument) remembers at its
    // call site whether the entry is a script function: the native that takes the name's place,
    // and the script function defined after it, must be what the same calls reach.
    Con::evaluate("function pick(%a, %b, %c) { return %a; }"
                  "function withLocals(%n) { return pick(%n - 1, %n, %n); }"
                  "function withResults(%n) { return pick(%n, %n, pick(%n + 1, %n, %n)); }"
                  "function alone(%n) { return pick(%n * 2); }");
    const auto results = [] { return Eval("return withLocals(5) SPC withResults(5) SPC alone(5);"); };
    EXPECT_EQ(results(), "4 5 10");
    Con::addStringFunction("pick", NativeText, "pick(...)", 0, 0);
    EXPECT_EQ(results(), "5:4 5:4:4 10:2");
    Con::evaluate("function pick(%a, %b, %c) { return %b @ %c; }");
    EXPECT_EQ(results(), "55 555 ");
    EXPECT_EQ(Joined(), "");
}
