// The script grammar: texts it must accept and reject, precedence, and the first-error stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptTestSupport.h"

namespace
{
struct GrammarCase
{
    const char* text;
    bool accepted;
};

class Grammar : public ::testing::TestWithParam<GrammarCase>
{
};

TEST_P(Grammar, shouldAcceptExactlyTheLanguage)
{
    ScriptTest::MessageCapture quiet;
    const auto result = ScriptTest::Compile(GetParam().text);
    EXPECT_EQ(!result.syntaxError, GetParam().accepted) << GetParam().text;
    EXPECT_FALSE(result.sizeMismatch) << GetParam().text;
}

const GrammarCase kGrammarCases[] = {
    // accepted
    {"", true},
    {"// only a comment", true},
    {"%a = 1 + 2 * 3;", true},
    {"if (%a) if (%b) x(); else y();", true},
    {"if (%a) { x(); } else { y(); z(); }", true},
    {"while (%i < 3) %i++;", true},
    {"for (%i = 0; %i < 3; %i++) { continue; break; }", true},
    {"switch (%x) { case 1 or 2: a(); default: b(); }", true},
    {"switch$ (%s) { case \"a\": a(); case \"b\" or \"c\": b(); }", true},
    {"switch (%x) { case 1: default: }", true},
    {"new Foo(Bar : Baz, 1, 2) { f = 1; new Sub() {}; };", true},
    {"new Foo();", true},
    {"new (%cls)(%name);", true},
    {"%o = new Foo(Name) { a[1, 2] = 3; datablock = D; new A(); new B() { x = 1; }; };", true},
    {"datablock D(N : P) { f = 1; datablock = 2; g[1,2] = 3; };", true},
    {"datablock D(N) { f = 1; };", true},
    {"function f() {}", true},
    {"function a::b(%x, $y) { return; }", true},
    {"package P { function a() {} function N::b() { return 1; } };", true},
    {"Parent::onAdd(%this);", true},
    {"PARENT::onAdd(%this);", true},
    {"%obj.method(1, \"s\");", true},
    {"x(1, 2).y().z = 5;", true},
    {"1.foo();", true},
    {"%o.f[1] = {1, 2, 3};", true},
    {"%o.f += 2; %o.f++; %o.g[%i] <<= 1;", true},
    {"%a[1, 2]--; %a <<= 2; %a >>= 1; %a %= 3; %a &= 1; %a |= 2; %a ^= 3; %a *= 2; %a /= 2; %a -= 1;", true},
    {"%x = %a ? %b : %c ? 1 : 2;", true},
    {"%a = -%b.f; %a = *%b; %x = break; %a = !~%b;", true},
    {"%a = 'tag' @ \"s\" NL \"t\" TAB %u SPC %v;", true},
    {"%a = %b $= %c; %a = %b !$= %c; %a = %b == %c || %d != %e && %f <= %g;", true},
    {"%a = %b = %c = 1;", true},
    {"%x = %y + (%z = 3);", true},
    {"return;", true},
    {"return %a;", true},
    {"break;", true},
    {"$Config::OpenGL::nPatch = true;", true},
    // rejected
    {"%a = 0x1F + 1.5e3 - .5;", false}, // ".5" is "." and 5
    {"for (;;) {}", false},
    {"for (%i = 0; %i < 3) {}", false},
    {"package P { };", false},
    {"package P { function a() {} }", false},
    {"datablock D(N) { };", false},
    {"datablock D(N, 1) { f = 1; };", false},
    {"function a() { function b() {} }", false},
    {"a::b::c();", false},
    {"function a::b::c() {}", false},
    {"%a + 1;", false},
    {"1;", false},
    {"%a;", false},
    {"if (", false},
    {"%a = ;", false},
    {"x()", false},
    {"%a = 1", false},
    {"new Foo;", false},
    {"$ = 1;", false},
    {"%1a = 2;", false},
    {"# x;", false},
    {"\xB5\xC7();", false},
    {"x(\"unterminated);", false},
    {"x(\"\\x4\");", false},
    {"function () {}", false},
    {"switch (%a) { default: a(); }", false},
    {"switch (%a) { }", false},
    {"case 1: a();", false},
    {"%a++ ++;", false},
    {"{ a(); }", false},
    {"else x();", false},
    {"%a = (1;", false},
    {"a.b::c();", false},
    {"%a = 1 ? 2;", false},
    {"new Foo() { new Sub() {}; f = 1; };", false},
    {"%a = /* no block comments */ 1;", false},
    {"%a = ++%b;", false},
};

INSTANTIATE_TEST_SUITE_P(Table, Grammar, ::testing::ValuesIn(kGrammarCases));

TEST(Parser, shouldParseAnEmptyTextToNoStatements)
{
    const auto result = ScriptTest::Compile("");
    EXPECT_FALSE(result.syntaxError);
    EXPECT_EQ(result.statementCount, 0u);
    EXPECT_TRUE(result.code.empty());
}

TEST(Parser, shouldKeepDeclarationsCompletedBeforeTheFirstError)
{
    ScriptTest::MessageCapture quiet;
    const auto result = ScriptTest::Compile("$p1 = 1;\n$p2 = 2;\n$p3 = ;\n$p4 = 4;");
    EXPECT_TRUE(result.syntaxError);
    EXPECT_EQ(result.statementCount, 2u);
    // The first error ends the parse: one report only.
    EXPECT_EQ(quiet.Messages().size(), 1u) << quiet.Joined();
}

TEST(Parser, shouldCountPackageFunctionsAsDeclarations)
{
    const auto result = ScriptTest::Compile("package P { function a() {} function b() {} };");
    EXPECT_EQ(result.statementCount, 2u);
    EXPECT_EQ(ScriptTest::Disassemble(result),
              "DeclareFunction \"a\" 0 \"P\" 0 8 0 Return DeclareFunction \"b\" 0 \"P\" 0 16 0 Return Return");
}

TEST(Parser, shouldReportParseStackOverflowWithoutCrashing)
{
    ScriptTest::MessageCapture quiet;
    const std::string shallow = "%a = " + std::string(100, '(') + "1" + std::string(100, ')') + ";";
    EXPECT_FALSE(ScriptTest::Compile(shallow.c_str()).syntaxError);
    const std::string deep = "%a = " + std::string(400, '(') + "1" + std::string(400, ')') + ";";
    EXPECT_TRUE(ScriptTest::Compile(deep.c_str()).syntaxError);
    const std::string deepIfs = []
    {
        std::string s;
        for (int i = 0; i < 400; ++i)
            s += "if (1) ";
        return s + "x();";
    }();
    EXPECT_TRUE(ScriptTest::Compile(deepIfs.c_str()).syntaxError);
}
} // namespace

namespace
{
struct DeclarationCase
{
    const char* text;
    bool declarationsOnly;
};

bool AcceptAnyClass(const char*, RHXu32, void*)
{
    return true;
}

// Records "class@depth" for every declaration seen; refuses the class named "Refused".
bool RecordClass(const char* className, RHXu32 depth, void* data)
{
    static_cast<std::vector<std::string>*>(data)->push_back(std::string(className) + "@" + std::to_string(depth));
    return std::string(className) != "Refused";
}
} // namespace

TEST(Parser, declarationOnlyTextIsObjectDeclarationsWithLiteralFieldsAndNothingElse)
{
    const DeclarationCase cases[] = {
        {"new CSetBase(guiClipboard) { new CUIControlBase() { text = \"a\"; extent = \"1 2\"; }; };", true},
        {"new A(x) { f[0] = \"1\"; g = 5; h = 1.5; i = bare; }; new B();", true},
        {"", false},
        {"// nothing", false},
        {"echo(\"x\");", false},
        {"$x = 1;", false},
        {"new A() { f = quit(); };", false},
        {"new A() { f = $x; };", false},
        {"new A() { f = \"a\" @ \"b\"; };", false},
        {"new A() { f = 'tagged'; };", false},
        {"new A() { f[$i] = 1; };", false},
        {"new A(%name);", false},
        {"new A(n, 1);", false},
        {"new A(n : Template);", false},
        {"new (%class)(n);", false},
        {"datablock D(N) { f = 1; };", false},
        {"new A(); function f() {}", false},
        {"new A() { new B() { x = foo(); }; };", false},
        {"new A() {", false},
    };
    ScriptTest::MessageCapture quiet;
    for (const DeclarationCase& c : cases)
        EXPECT_EQ(Compiler::IsDeclarationOnlyText(c.text, AcceptAnyClass, nullptr), c.declarationsOnly) << c.text;

    std::vector<std::string> seen;
    EXPECT_TRUE(Compiler::IsDeclarationOnlyText("new S(s) { new C() { new D(); }; new E(); };", RecordClass, &seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"S@0", "C@1", "D@2", "E@1"}));
    seen.clear();
    EXPECT_FALSE(Compiler::IsDeclarationOnlyText("new S(s) { new Refused(); };", RecordClass, &seen));
    // A refused check compiles nothing: the next compilation starts clean.
    EXPECT_FALSE(ScriptTest::Compile("%a = 1;").syntaxError);
}
