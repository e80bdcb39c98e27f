// Generated hostile scripts through the compiler: long chains, deep nesting, long lines, many
// functions. Each compiles or is refused with a syntax error; none may exhaust the stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ConsoleTestSupport.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Console/Console.h"
#include "ScriptTestSupport.h"

namespace
{
// The text of count repetitions of piece.
std::string Repeat(const std::string& piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// "$x = 1 OP 1 OP ... ;" with terms operands.
std::string Chain(const char* op, std::size_t terms)
{
    return "$x = 1" + Repeat(std::string(" ") + op + " 1", terms - 1) + ";";
}

// A long chain is one more tree level per operand; this many is refused.
constexpr std::size_t kHuge = 100000;
// Below the limit with room for the assignment and statement levels above the chain.
constexpr std::size_t kLong = Compiler::kMaxNodeDepth - 10;

struct HostileCase
{
    const char* name;
    std::function<std::string()> text;
    bool accepted;
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

const HostileCase kCases[] = {
    {"longPlusChain", [] { return Chain("+", kLong); }, true},
    {"hugePlusChain", [] { return Chain("+", kHuge); }, false},
    {"hugeConcatChain", [] { return Chain("@", kHuge); }, false},
    {"hugeAndChain", [] { return Chain("&&", kHuge); }, false},
    {"hugeSpaceConcatChain", [] { return Chain("SPC", kHuge); }, false},
    {"hugeStringCompareChain", [] { return Chain("$=", kHuge); }, false},
    {"hugeConditionalChain", [] { return "$x = 1" + Repeat(" ? 1 : 1", kHuge) + ";"; }, false},
    {"hugeFieldChain", [] { return "$x = %o" + Repeat(".a", kHuge) + ";"; }, false},
    {"hugeMethodChain", [] { return "%o" + Repeat(".f()", kHuge) + ";"; }, false},
    {"hugeIndexList", [] { return "$x = $a[1" + Repeat(",1", kHuge) + "];"; }, false},
    {"hugeCaseValueList", [] { return "switch ($x) { case 1" + Repeat(" or 1", kHuge) + ": $y = 1; }"; }, false},
    {"longCaseValueList", [] { return "switch ($x) { case 1" + Repeat(" or 1", 500) + ": $y = 1; }"; }, true},
    {"hugeChainInsideParentheses",
     [] { return "$x = " + Repeat("(", 100) + "1" + Repeat(Repeat(" + 1", 2000) + ")", 100) + ";"; },
     false},
    {"hugeChainsAsArguments",
     [] { return "$x = " + Repeat("f(1, ", 100) + "1" + Repeat(Repeat(" + 1", 2000) + ")", 100) + ";"; },
     false},
    {"deepParentheses", [] { return "$x = " + Repeat("(", kHuge) + "1" + Repeat(")", kHuge) + ";"; }, false},
    {"deepBlocks", [] { return Repeat("if (1) {", kHuge) + Repeat("}", kHuge); }, false},
    {"longElseIfChain", [] { return "if ($x == 0) $y = 0;" + Repeat(" else if ($x == 1) $y = 1;", kHuge); }, false},
    {"deepNegation", [] { return "$x = " + Repeat("!", kHuge) + "1;"; }, false},
    {"deepObjectDeclarations",
     [] { return Repeat("new ScriptObject() { ", kHuge) + Repeat("};", kHuge); }, false},
    {"longLine", [] { return Repeat("$x = $x @ \"abc\"; ", 60000); }, true},
    {"hugeStringLiteral", [] { return "$x = \"" + std::string(1 << 20, 'a') + "\";"; }, false},
    {"manyStatements", [] { return Repeat("$x = $x + 1;\n", kHuge); }, true},
    {"manyFunctions",
     [] {
         std::string text;
         for (std::size_t i = 0; i < 20000; ++i)
             text += "function f" + std::to_string(i) + "(%a) { return %a + " + std::to_string(i) + "; }\n";
         return text;
     },
     true},
    {"manyPackagedFunctions",
     [] {
         std::string text = "package P {\n";
         for (std::size_t i = 0; i < 20000; ++i)
             text += "function f" + std::to_string(i) + "() { return 1; }\n";
         return text + "};";
     },
     true},
    {"manyParameters", [] { return "function f(%p" + Repeat(", %p", kHuge) + ") { return %p; }"; }, true},
    {"manyArguments", [] { return "f(1" + Repeat(", 1", kHuge) + ");"; }, true},
};

class HostileScriptTest : public ConsoleTest::ConsoleFixture, public testing::WithParamInterface<HostileCase>
{
};

TEST_P(HostileScriptTest, compilesOrIsRefusedWithASyntaxError)
{
    const std::string text = GetParam().text();
    const Compiler::CompiledScript result = ScriptTest::Compile(text.c_str(), "hostile.cs");
    EXPECT_EQ(result.syntaxError, !GetParam().accepted);
    EXPECT_FALSE(result.sizeMismatch);
    if (GetParam().accepted)
        EXPECT_GT(result.codeSize, 1u);
    else
        EXPECT_NE(Joined().find("hostile.cs"), std::string::npos) << "the error names the file";
}

INSTANTIATE_TEST_SUITE_P(Generated, HostileScriptTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

class DepthLimitTest : public ConsoleTest::ConsoleFixture
{
};

TEST_F(DepthLimitTest, aChainJustBelowTheDepthLimitRunsAndTheStatementsBeforeARefusedOneAreKept)
{
    EXPECT_EQ(Con::evaluate(("return \"a\"" + Repeat(" @ \"a\"", kLong - 1) + ";").c_str()), std::string(kLong, 'a'));

    const std::string text = "$kept = 7;\n" + Chain("+", kHuge) + "\n$lost = 8;";
    const Compiler::CompiledScript result = ScriptTest::Compile(text.c_str(), "partial.cs");
    EXPECT_TRUE(result.syntaxError);
    EXPECT_EQ(result.statementCount, 1u);
    EXPECT_NE(Joined().find("partial.cs"), std::string::npos);
}
} // namespace
