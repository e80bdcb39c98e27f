// The console front end: declarations, calls by name and on objects, variables with their prefixes,
// object paths, file-name expansion, completion and start-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleObjects.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/EvalState.h"

namespace
{
using ConsoleTest::ConsoleFixture;

// Two declarations of one name: the one initialised first is installed last and so wins.
const char* FirstDeclared(CObjectBase*, RHXi32, const char**)
{
    return "first";
}
const char* SecondDeclared(CObjectBase*, RHXi32, const char**)
{
    return "second";
}
CConsoleFunctionDecl gFirstDecl(nullptr, "declaredTwice", FirstDeclared, "declaredTwice()", 1, 1);
CConsoleFunctionDecl gSecondDecl(nullptr, "declaredTwice", SecondDeclared, "declaredTwice()", 1, 1);
// A method of a class that has no record: its namespace is made on installation.
CConsoleFunctionDecl gOrphanMethod("AAOrphanClass", "orphan", FirstDeclared, "obj.orphan()", 2, 2);
// Without a callback a declaration is never installed.
struct NoneDecl : CConsoleFunctionDecl
{
    NoneDecl() { InitNone(nullptr, "neverInstalled", "neverInstalled()", 1, 1); }
} gNoneDecl;

// Records every call: the count, the texts and the current object.
struct Recorded
{
    RHXi32 argc = -1;
    std::vector<std::string> argv;
    CObjectBase* object = nullptr;
};
Recorded gRecorded;
const char* Record(CObjectBase* object, RHXi32 argc, const char** argv)
{
    gRecorded.argc = argc;
    gRecorded.argv.assign(argv, argv + argc);
    gRecorded.object = object;
    return "recorded";
}

// A stand-in object model: objects with an id, a name, a namespace and fields.
struct FakeObject
{
    RHXi32 id;
    const char* name;
    CNamespace* ns;
    const char* position;
    const char* target; // a field that names another object
};
FakeObject gWindow{1027, "MyWindow", nullptr, "10 20", "Other"};
FakeObject gOther{1028, "Other", nullptr, "5 5", ""};
CObjectBase* AsObject(FakeObject& o)
{
    return reinterpret_cast<CObjectBase*>(&o);
}
FakeObject* AsFake(CObjectBase* o)
{
    return reinterpret_cast<FakeObject*>(o);
}

class ConsoleTest : public ConsoleFixture
{
  protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        gRecorded = Recorded{};
        gWindow.ns = Con::findNamespace("AAWindowClass");
        gOther.ns = nullptr;
        Con::ObjectAccess access{};
        access.lookupObject = [](const char* text) -> CObjectBase*
        {
            for (FakeObject* o : {&gWindow, &gOther})
                if (strcasecmp(text, o->name) == 0 || std::to_string(o->id) == text)
                    return AsObject(*o);
            return nullptr;
        };
        access.getName = [](CObjectBase* o) { return AsFake(o)->name; };
        access.getId = [](CObjectBase* o) { return AsFake(o)->id; };
        access.getNamespace = [](CObjectBase* o) { return AsFake(o)->ns; };
        access.getFieldText = [](CObjectBase* o, const char* field, const char*) -> const char*
        {
            if (field == gStringTable->Intern("position"))
                return AsFake(o)->position;
            if (field == gStringTable->Intern("target"))
                return AsFake(o)->target;
            return "";
        };
        Con::setObjectAccess(access);
    }
    void TearDown() override
    {
        Con::setObjectAccess(Con::ObjectAccess{});
        ConsoleFixture::TearDown();
    }
};

TEST_F(ConsoleTest, declaredFunctionsAreInstalledLastDeclaredFirst)
{
    EXPECT_STREQ(Con::callFunction(1, "declaredTwice"), "first");
    EXPECT_TRUE(Con::isFunction("activatePackage"));
    EXPECT_TRUE(Con::isFunction("BACKTRACE")) << "function names ignore letter case";
    EXPECT_FALSE(Con::isFunction("neverInstalled"));
    CNamespace* orphan = Con::findNamespace("AAOrphanClass");
    EXPECT_NE(orphan->FindEntry(gStringTable->Intern("orphan")), nullptr);
}

TEST_F(ConsoleTest, anUnknownFunctionWarnsAndReturnsTheEmptyText)
{
    EXPECT_STREQ(Con::callFunction(1, "foo"), "");
    EXPECT_EQ(Joined(), "foo: Unknown command.");
    EXPECT_EQ(Messages()[0].level, 1);
}

TEST_F(ConsoleTest, callFunctionPassesTheNameAndItsArguments)
{
    Con::addStringFunction("recordIt", Record, "recordIt(a, b)", 3, 3);
    EXPECT_STREQ(Con::callFunction(3, "recordIt", "a", "b"), "recorded");
    EXPECT_EQ(gRecorded.argc, 3);
    EXPECT_EQ(gRecorded.argv, (std::vector<std::string>{"recordIt", "a", "b"}));
    EXPECT_EQ(gRecorded.object, nullptr);

    gRecorded = Recorded{};
    EXPECT_STREQ(Con::callFunction(2, "recordIt", "a"), "");
    EXPECT_EQ(gRecorded.argc, -1);
    EXPECT_EQ(Joined(), "::recordIt - wrong number of arguments. | Usage:\nrecordIt(a, b)");
}

TEST_F(ConsoleTest, callFunctionRefusesMoreTextsThanAnArgumentVectorHolds)
{
    Con::addStringFunction("manyArgs", Record, "manyArgs(...)", 0, 0);
    std::vector<const char*> texts(Con::kMaxCallArgs, "x");
    texts[0] = "manyArgs";
    EXPECT_STREQ(Con::executeGlobal(Con::kMaxCallArgs, texts.data()), "recorded") << "a caller-built vector";
    gRecorded = Recorded{};
    // The count is checked before any argument is read, so none need be passed.
    EXPECT_STREQ(Con::callFunction(Con::kMaxCallArgs + 1, "manyArgs"), "");
    EXPECT_EQ(gRecorded.argc, -1);
    EXPECT_EQ(Joined(), "manyArgs: too many arguments (128, at most 127).");
    ClearMessages();
    EXPECT_STREQ(Con::callMethod(AsObject(gWindow), Con::kMaxCallArgs, "manyArgs"), "");
    EXPECT_EQ(Joined(), "manyArgs: too many arguments (127, at most 126).");
}

TEST_F(ConsoleTest, callMethodPassesTheMethodNameAndTheObjectIdAndMakesItCurrent)
{
    Con::addStringMethod("AAWindowClass", "OnAdd", Record, "obj.OnAdd()", 2, 0);
    EXPECT_STREQ(Con::callMethod(AsObject(gWindow), 1, "OnAdd"), "recorded");
    EXPECT_EQ(gRecorded.argc, 2);
    EXPECT_EQ(gRecorded.argv, (std::vector<std::string>{"OnAdd", "1027"}));
    EXPECT_EQ(gRecorded.object, AsObject(gWindow));
    EXPECT_EQ(gEvalState.m_thisObject, nullptr) << "the previous current object is restored";

    EXPECT_STREQ(Con::callMethod(AsObject(gWindow), 3, "onadd", "p", "q"), "recorded");
    EXPECT_EQ(gRecorded.argv, (std::vector<std::string>{"onadd", "1027", "p", "q"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ConsoleTest, executeRefusesMissingObjectsAndNamespacesAndIgnoresMissingMethods)
{
    const char* argv[] = {"OnAdd", ""};
    EXPECT_STREQ(Con::execute(AsObject(gWindow), 2, argv), "");
    EXPECT_TRUE(Messages().empty()) << "a method the namespace lacks is no error";
    EXPECT_STREQ(Con::execute(AsObject(gWindow), 1, argv), "");
    EXPECT_STREQ(Con::execute(nullptr, 2, argv), "");
    EXPECT_STREQ(Con::execute(AsObject(gOther), 2, argv), "");
    EXPECT_EQ(Joined(), "Con::execute - has no object: OnAdd | Con::execute - 1028 has no namespace: OnAdd");
}

TEST_F(ConsoleTest, variablesGetTheirPrefixAndIgnoreLetterCase)
{
    EXPECT_STREQ(Con::getVariable("Con::Prompt"), "> ");
    EXPECT_STREQ(Con::readVariable("Con::Prompt"), "> ") << "the platform layer reads through the console";
    EXPECT_STREQ(Con::getVariable("$Con::printLevel"), "10");
    Con::setVariable("Pref::Name", "abc");
    EXPECT_STREQ(Con::getVariable("$pref::name"), "abc");
    EXPECT_TRUE(Con::isVariable("pref::NAME"));
    Con::setVariable("$Pref::Name", "");
    EXPECT_FALSE(Con::isVariable("$Pref::Name"));
    EXPECT_FALSE(Con::isVariable("never::seen"));
    EXPECT_EQ(gStringTable->Lookup("$never::seen"), nullptr) << "asking interns nothing";
}

TEST_F(ConsoleTest, typedSettersAndGettersUseTheirFormatsAndDefaults)
{
    Con::setFloatVariable("f", 1.5f);
    EXPECT_STREQ(Con::getVariable("f"), "1.500000");
    EXPECT_FLOAT_EQ(Con::getFloatVariable("f", 9.0f), 1.5f);
    Con::setIntVariable("i", -12);
    EXPECT_STREQ(Con::getVariable("i"), "-12");
    Con::setBoolVariable("b", true);
    EXPECT_STREQ(Con::getVariable("b"), "1");

    struct BoolCase
    {
        const char* value;
        bool defaultValue;
        bool expected;
    };
    for (const BoolCase& c : {BoolCase{"TRUE", false, true}, BoolCase{"0.0", true, false}, BoolCase{"", true, true},
                              BoolCase{"", false, false}, BoolCase{"2", false, true}, BoolCase{"yes", true, false}})
    {
        Con::setVariable("boolCase", c.value);
        EXPECT_EQ(Con::getBoolVariable("boolCase", c.defaultValue), c.expected) << '"' << c.value << '"';
    }
    Con::setVariable("n", "12abc");
    EXPECT_EQ(Con::getIntVariable("n", 5), 12);
    EXPECT_EQ(Con::getIntVariable("missing", 5), 5);
    EXPECT_FLOAT_EQ(Con::getFloatVariable("missing", 2.5f), 2.5f);
}

TEST_F(ConsoleTest, aDottedNameReadsAFieldOfTheNamedObject)
{
    EXPECT_STREQ(Con::getVariable("MyWindow.position"), "10 20");
    EXPECT_STREQ(Con::getVariable("NoSuchObject.position"), "");
    EXPECT_STREQ(Con::getVariable("1028.position"), "5 5");
    EXPECT_STREQ(Con::getVariable("MyWindow.target.position"), "5 5") << "a further part reads the named object";
    EXPECT_STREQ(Con::getVariable("MyWindow.nothing.position"), "");
    Con::setVariable("MyWindow.position", "global");
    EXPECT_STREQ(Con::getVariable("$MyWindow.position"), "global") << "with the \"$\" it is a variable";
}

TEST_F(ConsoleTest, localVariablesNeedACallFrame)
{
    Con::setLocalVariable("x", "1");
    EXPECT_STREQ(Con::getLocalVariable("x"), "");
    EXPECT_EQ(Joined(), "Accessing local variable in global scope... failed: %x | "
                        "Accessing local variable in global scope... failed: %x");
    gEvalState.EnterFrame(gStringTable->Intern("fn"), nullptr);
    Con::setLocalVariable("x", "1");
    EXPECT_STREQ(Con::getLocalVariable("%X"), "1");
    gEvalState.LeaveFrame();
}

TEST_F(ConsoleTest, boundVariablesReadAndWriteNativeStorage)
{
    RHXf32 native = 0.25f;
    Con::bindVariable("Config::TS::detail", TypeF32, &native);
    EXPECT_STREQ(Con::getVariable("$config::ts::DETAIL"), "0.25");
    Con::setVariable("Config::TS::detail", "3");
    EXPECT_FLOAT_EQ(native, 3.0f);
}

struct ExpandCase
{
    const char* running;
    const char* name;
    std::size_t size;
    bool ok;
    const char* expected;
    const char* message;
};

TEST_F(ConsoleTest, fileNamesExpandAgainstTheRunningScript)
{
    const ExpandCase cases[] = {
        {nullptr, "./a.spt", 64, true, "./a.spt", ""},
        {"Client/ui/main.spt", "./a.spt", 64, true, "Client/ui/a.spt", ""},
        {"Client/ui/main.spt", "~/a.spt", 64, true, "Client/a.spt", ""},
        {"Client/ui/main.spt", "Data/b.png", 64, true, "Data/b.png", ""},
        {"Client/ui/main.spt", "Data/b.png", 10, false, "",
         "Buffer overflow attempting to expand filename: Data/b.png"},
        {"Client/ui/main.spt", "./a.spt", 16, true, "Client/ui/a.spt", ""}, // 15 characters and the zero
        {"Client/ui/main.spt", "./ab.spt", 16, false, "", "Buffer overflow attempting to expand filename: ./ab.spt"},
        {"main.spt", "./a.spt", 64, false, "", "Illegal CCodeBlock path detected (no mod directory): main.spt"},
    };
    for (const ExpandCase& c : cases)
    {
        ClearMessages();
        char out[64] = "garbage";
        EXPECT_EQ(Con::expandFileNameFrom(out, c.size, c.name, c.running), c.ok) << c.name << " in " << c.running;
        EXPECT_STREQ(out, c.expected) << c.name;
        EXPECT_EQ(Joined(), c.message) << c.name;
        if (!Messages().empty())
        {
            EXPECT_EQ(Messages()[0].level, 2);
        }
    }
}

TEST_F(ConsoleTest, tabCompletionRunsOverVariablesOrFunctions)
{
    EXPECT_STREQ(Con::tabComplete("", 0, true), "");
    EXPECT_STREQ(Con::tabComplete("$con::pr", 8, true), "$Con::printLevel");
    EXPECT_STREQ(Con::tabComplete("$Con::printLevel", 8, true), "$Con::prompt");
    EXPECT_STREQ(Con::tabComplete("activ", 5, true), "activatePackage");
    EXPECT_EQ(Con::tabComplete("zzzz", 4, true), nullptr);
}

TEST_F(ConsoleTest, packageFunctionsWorkFromScriptNames)
{
    Con::addStringFunction("hello", FirstDeclared, "", 0, 0);
    CNamespace::FindOrCreate(nullptr, gStringTable->Intern("ScriptPackage"))
        ->DefineCallback(gStringTable->Intern("hello"), SecondDeclared, "", 0, 0);
    EXPECT_STREQ(Con::callFunction(2, "isPackage", "scriptpackage"), "1");
    EXPECT_STREQ(Con::callFunction(2, "isPackage", "NeverNamed"), "0");
    Con::callFunction(2, "activatePackage", "SCRIPTPACKAGE");
    EXPECT_STREQ(Con::callFunction(1, "hello"), "second");
    Con::callFunction(2, "deactivatePackage", "ScriptPackage");
    EXPECT_STREQ(Con::callFunction(1, "hello"), "first");
    EXPECT_STREQ(Con::callFunction(1, "activatePackage"), "") << "the package name is required";
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ConsoleTest, shutdownMarksTheConsoleInactiveAndInitStartsAfresh)
{
    EXPECT_TRUE(Con::isActive());
    Con::setVariable("survivor", "1");
    Con::shutdown();
    EXPECT_FALSE(Con::isActive());
    EXPECT_STREQ(Con::readVariable("Con::Prompt"), "") << "the reader is unregistered";
    Con::init();
    EXPECT_STREQ(Con::getVariable("survivor"), "");
    EXPECT_STREQ(Con::getVariable("Con::prompt"), "> ");
    EXPECT_TRUE(Con::isFunction("backtrace"));
}
} // namespace
