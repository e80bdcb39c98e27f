// Array elements kept by number: every access by index and every lookup by name (plain names,
// eval, export, deleteVariables, completion, the debugger's evaluation, bound globals) meet the
// same variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LibraryTestSupport.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Telnet/TelnetDebuggerHost.h"

namespace
{
// Evaluates its text the way the debugger does in a stopped frame, and returns $dbgResult.
const char* HostEvaluate(CObjectBase*, RHXi32, const char** argv)
{
    CTelnetDebuggerHost::Instance().Evaluate(argv[1]);
    return Con::getVariable("$dbgResult");
}
CConsoleFunctionDecl gHostEvaluateDecl(nullptr, "elementTestEvaluate", HostEvaluate, "elementTestEvaluate(text)", 2, 2);

// What a row's statements leave: the read expression's value and, for the global form, the names
// of the variables they made (letters in lower case: which case variant a name is listed in
// depends on the texts interned before).
struct Row
{
    const char* statements; // with "#" where the form's sigil goes
    const char* read;
    const char* value;
    const char* names; // space-separated, without sigil
};
constexpr Row kRows[] = {
    {"#a[5] = \"n\";", "#a5 @ \"|\" @ #a[5]", "n|n", "a5"},
    {"#a5 = \"t\";", "#a[5] @ \"|\" @ #A[5]", "t|t", "a5"},
    {"#A[5] = \"c\"; #a[5] = #a5 @ \"d\";", "#a5", "cd", "a5"},
    {"#a[\"05\"] = \"z\";", "#a05 @ \"|\" @ #a5 @ \"|\" @ #a[5]", "z||", "a05"},
    {"#i = -7; #a[#i] = \"neg\";", "#a[\"-7\"] @ \"|\" @ #a[-7]", "neg|neg", "a-7 i"},
    {"#i = \"12\"; #a[#i] = \"txt\";", "#a12 @ \"|\" @ #a[12]", "txt|txt", "a12 i"},
    {"#i = \"012\"; #a[#i] = \"lead\";", "#a012 @ \"|\" @ #a[12]", "lead|", "a012 i"},
    {"#i = \"-0\"; #a[#i] = \"mz\";", "#a[\"-0\"] @ \"|\" @ #a0 @ \"|\" @ #a[0]", "mz||", "a-0 i"},
    {"#i = 0; #a[#i] = \"zero\";", "#a0 @ \"|\" @ #a[\"0\"]", "zero|zero", "a0 i"},
    {"#i = 1000000; #a[#i] = \"text\";", "#a1000000", "text", "a1000000 i"},
    {"#i = 999999; #i++; #a[#i] = \"big\";", "#a[\"1e+06\"] @ \"|\" @ #a1000000", "big|", "a1e+06 i"},
    {"#i = 123456789; #a[#i] = 9;", "#a123456789", "9", "a123456789 i"},
    {"#i = \"1234567890\"; #a[#i] = 10;", "#a1234567890", "10", "a1234567890 i"},
    {"#i = 7 % 4; #a[#i] = \"int\";", "#a3", "int", "a3 i"},
    {"#i = 3; #j = 4; #a[#i, #j] = \"2d\";", "#a3_4 @ \"|\" @ #a[3, 4]", "2d|2d", "a3_4 i j"},
    {"#a1[2] = \"d\";", "#a[12] @ \"|\" @ #a12", "d|d", "a12"},
    {"#i = 12; #a[#i] = \"e\";", "#a1[2] @ \"|\" @ #a12", "e|e", "a12 i"},
    {"#i = 2; #a[#i] = 1; #a[#i] += 4; #a[#i]++;", "#a2", "6", "a2 i"},
    {"eval(\"#a[7] = 8;\"); #i = 7;", "#a[#i] @ \"|\" @ eval(\"return #a7;\")", "8|8", "a7 i"},
    {"for (#i = 0; #i < 3; #i++) #a[#i] = #i * 2; #a1 = \"x\";", "#a0 @ #a[1] @ #a2", "0x4", "a0 a1 a2 i"},
    {"#i = 4; #a[#i] = \"gone\"; #a4 = \"\";", "#a[#i] @ \"|\" @ #a4", "|", "i"},
    // A remainder stored into an element, and a sum read from elements, each one step.
    {"#i = 3; #a[#i] = #i % 2;", "#a3 @ \"|\" @ #a[\"3\"]", "1|1", "a3 i"},
    {"for (#i = 0; #i < 4; #i++) #a[#i] = #i % 3; #j = 0; for (#i = 0; #i < 4; #i++) #j = #j + #a[#i];",
     "#j @ \"|\" @ #a3", "3|0", "a0 a1 a2 a3 i j"},
    {"#i = 5; #a5 = 1.5; #a5 = #a5 + #a[#i];", "#a[#i]", "3", "a5 i"},
    {"#i = \"012\"; #a012 = 2; #j = 0.5; #j = #j + #a[#i];", "#j", "2.5", "a012 i j"},
    {"#i = -3; #a[#i] = #i % 4; #j = 0.5; #j = #j + #a[#i];", "#a[\"-3\"] @ \"|\" @ #j", "1|1.5", "a-3 i j"},
    {"#i = 3; #A[#i] = #i % 2; #j = 1; #j = #J + #a[#i];", "#a3 @ \"|\" @ #j", "1|2", "a3 i j"},
    {"#i = 999999; #i++; #a[#i] = #i % 7; #j = 1; #j = #j + #a[#i];", "#a[\"1e+06\"] @ \"|\" @ #j", "1|2",
     "a1e+06 i j"},
};

std::string WithSigil(const char* text, char sigil)
{
    std::string out = text;
    std::replace(out.begin(), out.end(), '#', sigil);
    return out;
}

// text as the inside of a script string literal.
std::string Quoted(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The names of a row (with "$"), those beginning with prefix.
std::set<std::string> RowNames(const char* names, const char* prefix = "$")
{
    std::set<std::string> set;
    std::istringstream words(names);
    for (std::string word; words >> word;)
        if (("$" + word).rfind(prefix, 0) == 0)
            set.insert("$" + word);
    return set;
}

class ArrayElementTest : public LibraryTest::LibraryFixture
{
  protected:
    // The names of the globals beginning with prefix, as console completion offers them.
    static std::set<std::string> Completions(const char* prefix)
    {
        std::set<std::string> names;
        const RHXu32 length = static_cast<RHXu32>(std::strlen(prefix));
        for (const char* name = gEvalState.m_globalVars.CompleteName(prefix, length, true); name;
             name = gEvalState.m_globalVars.CompleteName(name, length, true))
            if (!names.insert(Lower(name)).second)
                break;
        return names;
    }
    // The names export writes of the row's globals ($a..., $i, $j).
    std::set<std::string> Exported()
    {
        std::set<std::string> names;
        EXPECT_EQ(Eval("export(\"$*\", \"Data/vars.txt\");"), "");
        std::istringstream lines(m_dir.ReadFile("Data/vars.txt"));
        for (std::string line; std::getline(lines, line);)
        {
            const std::string name = Lower(line.substr(0, line.find(" = ")));
            if (name.rfind("$a", 0) == 0 || name == "$i" || name == "$j")
                names.insert(name);
        }
        return names;
    }
};
} // namespace

TEST_F(ArrayElementTest, elementsByIndexAndVariablesByNameAreTheSameVariablesEverywhere)
{
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.statements);
        // A local: the function's frame, read in it and through the debugger's evaluation.
        const std::string local = WithSigil(row.statements, '%');
        const std::string read = WithSigil(row.read, '%');
        Eval("function elementCase() { " + local + " return " + read + "; }");
        EXPECT_EQ(Call({"elementCase"}), row.value);
        Eval("function elementCaseEval() { " + local + " return elementTestEvaluate(\"" +
             Quoted("$dbgResult = " + read + ";") + "\"); }");
        EXPECT_EQ(Call({"elementCaseEval"}), row.value);

        // A global: made at the top level, read there and through the debugger, exported,
        // completed, tested by name, deleted by pattern.
        Eval(WithSigil(row.statements, '$'));
        const std::string globalRead = WithSigil(row.read, '$');
        EXPECT_EQ(Eval("return " + globalRead + ";"), row.value);
        EXPECT_EQ(Eval("return elementTestEvaluate(\"" + Quoted("$dbgResult = " + globalRead + ";") + "\");"),
                  row.value);
        const std::set<std::string> names = RowNames(row.names);
        EXPECT_EQ(Exported(), names);
        EXPECT_EQ(Completions("$a"), RowNames(row.names, "$a"));
        for (const std::string& name : names)
            EXPECT_TRUE(Con::isVariable(name.c_str())) << name;
        Eval("deleteVariables(\"$a*\"); deleteVariables(\"$i\"); deleteVariables(\"$j\");");
        EXPECT_EQ(Exported(), std::set<std::string>{});
        for (const std::string& name : names)
            EXPECT_FALSE(Con::isVariable(name.c_str())) << name;
    }
}

TEST_F(ArrayElementTest, boundGlobalsAndFramesKeptForTheNextCallMeetElementsByIndex)
{
    // A global bound to native storage, by index before and after the binding.
    RHXi32 bound = 41;
    Con::bindVariable("elementBound7", TypeS32, &bound);
    EXPECT_EQ(Eval("$i = 7; $elementBound[$i]++; return $elementBound[$i];"), "42");
    EXPECT_EQ(bound, 42);
    RHXi32 later = 5;
    EXPECT_EQ(Eval("$i = 8; $elementBound[$i] = 3; return $elementBound8;"), "3");
    Con::bindVariable("elementBound8", TypeS32, &later);
    EXPECT_EQ(Eval("$elementBound[$i] = 9; $elementBound[$i] = \"\"; return $elementBound[$i];"), "0");
    EXPECT_EQ(later, 0);

    // A frame that held an element is not taken over by the next call of the same parameter
    // names (the element's entry must not pass for the parameter "%k").
    Eval("function oneElement(%i) { %k[%i] = \"e\" @ %i; return %k[%i]; }"
         "function twoParameters(%i, %k) { return %i @ \"/\" @ %k @ \"/\" @ %k1; }");
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(Call({"oneElement", "1"}), "e1");
        EXPECT_EQ(Call({"twoParameters", "x", "y"}), "x/y/");
    }
}
