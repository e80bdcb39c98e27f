// Code generation: golden code words worked out by hand, tables, line breaks and warnings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Script/Runtime/Instructions.h"
#include "ScriptTestSupport.h"

namespace
{
struct GoldenCase
{
    const char* text;
    const char* code;
};

class GoldenCode : public ::testing::TestWithParam<GoldenCase>
{
};

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST_P(GoldenCode, shouldEmitTheHandWorkedWords)
{
    ScriptTest::MessageCapture quiet;
    const auto result = ScriptTest::Compile(GetParam().text);
    ASSERT_FALSE(result.syntaxError) << GetParam().text;
    EXPECT_FALSE(result.sizeMismatch);
    // Identifiers are interned in the one global table, which keeps the letter case it saw first
    // in the whole test program; script names are case-blind, so compare without case.
    EXPECT_EQ(LowerAscii(ScriptTest::Disassemble(result)), LowerAscii(GetParam().code)) << GetParam().text;
}

// Operands: jump targets and table slots as numbers, identifiers in quotes. Float and string slots
// follow the order in which the counting pass meets the constants (right operand first for the
// integer operators, left first for the float ones).
const GoldenCase kGoldenCases[] = {
    // 1 + (2 * 3): right operands are pushed first; floats [1, 2, 3].
    {"%a = 1 + 2 * 3;", "PushFloatConstant 2 PushFloatConstant 1 FloatMultiply PushFloatConstant 0 FloatAdd "
                        "SelectVariableCreate \"%a\" StoreVariableFloat DiscardFloat Return"},
    // Increment: the float constant 1.0 added to the variable.
    {"%x++;", "PushFloatConstant 0 SelectVariableCreate \"%x\" LoadVariableFloat FloatAdd StoreVariableFloat "
              "DiscardFloat Return"},
    {"while (%k) %k--;",
     "SelectVariable \"%k\" LoadVariableFloat JumpIfFloatZero 18 PushFloatConstant 0 SelectVariableCreate \"%k\" "
     "LoadVariableFloat FloatSubtract StoreVariableFloat DiscardFloat SelectVariable \"%k\" LoadVariableFloat "
     "JumpIfFloatNonZero 5 Return"},
    {"%o.f[%i] += 2;",
     "PushFloatConstant 0 SelectVariable \"%i\" LoadVariableString StringAdvance SelectVariable \"%o\" "
     "LoadVariableString SelectObject SelectField \"f\" StringTerminateRewind SelectFieldIndex LoadFieldFloat FloatAdd "
     "StoreFieldFloat DiscardFloat Return"},
    // The concatenation is compared: "@" binds tighter than "$=".
    {"%a = %b @ %c $= %d;",
     "SelectVariable \"%b\" LoadVariableString StringAdvance SelectVariable \"%c\" LoadVariableString StringRewind "
     "StringAdvanceTerminate SelectVariable \"%d\" LoadVariableString StringCompare SelectVariableCreate \"%a\" "
     "StoreVariableInt DiscardInt Return"},
    // The conditional groups to the left: (%b ? 1 : %c) ? 2 : 3.
    {"%a = %b ? 1 : %c ? 2 : 3;",
     "SelectVariable \"%b\" LoadVariableFloat JumpIfFloatZero 9 PushIntConstant 1 Jump 12 SelectVariable \"%c\" "
     "LoadVariableInt JumpIfIntZero 18 PushIntConstant 2 Jump 20 PushIntConstant 3 SelectVariableCreate \"%a\" "
     "StoreVariableInt DiscardInt Return"},
    // "." binds tighter than unary minus: the field is negated.
    {"%a = -%b.f;",
     "SelectVariable \"%b\" LoadVariableString SelectObject SelectField \"f\" LoadFieldFloat FloatNegate "
     "SelectVariableCreate \"%a\" StoreVariableFloat DiscardFloat Return"},
    // The else belongs to the inner if.
    {"if (%a) if (%b) x(); else y();",
     "SelectVariable \"%a\" LoadVariableFloat JumpIfFloatZero 24 SelectVariable \"%b\" LoadVariableFloat "
     "JumpIfFloatZero 18 PushArgumentFrame CallResolve \"x\" 0 0 DiscardString Jump 24 PushArgumentFrame CallResolve "
     "\"y\" 0 0 DiscardString Return"},
    {"if (%s $= \"x\") x();",
     "SelectVariable \"%s\" LoadVariableString StringAdvanceTerminate PushStringConstant 3 StringCompare JumpIfIntZero "
     "15 PushArgumentFrame CallResolve \"x\" 0 0 DiscardString Return"},
    {"if (%f) x();",
     "SelectVariable \"%f\" LoadVariableFloat JumpIfFloatZero 11 PushArgumentFrame CallResolve \"x\" 0 0 DiscardString "
     "Return"},
    // "&&" and "||" keep the deciding operand's value.
    {"%r = %a && %b;",
     "SelectVariable \"%a\" LoadVariableInt JumpIfIntZeroKeep 8 SelectVariable \"%b\" LoadVariableInt "
     "SelectVariableCreate \"%r\" StoreVariableInt DiscardInt Return"},
    {"%r = %a || %b;",
     "SelectVariable \"%a\" LoadVariableInt JumpIfIntNonZeroKeep 8 SelectVariable \"%b\" LoadVariableInt "
     "SelectVariableCreate \"%r\" StoreVariableInt DiscardInt Return"},
    // A switch is an if chain: (%x == 1) || (%x == 2), the subject evaluated for every value. The
    // counting pass meets 2 before 1 (right operand of "||" first), so 1.0 is float slot 1.
    {"switch (%x) { case 1 or 2: a(); default: b(); }",
     "PushFloatConstant 1 SelectVariable \"%x\" LoadVariableFloat CompareEqual JumpIfIntNonZeroKeep 14 "
     "PushFloatConstant 0 SelectVariable \"%x\" LoadVariableFloat CompareEqual JumpIfIntZero 24 PushArgumentFrame "
     "CallResolve \"a\" 0 0 DiscardString Jump 30 PushArgumentFrame CallResolve \"b\" 0 0 DiscardString Return"},
    {"switch$ (%s) { case \"a\": x(); case \"b\": y(); }",
     "SelectVariable \"%s\" LoadVariableString StringAdvanceTerminate PushStringConstant 3 StringCompare JumpIfIntZero "
     "17 PushArgumentFrame CallResolve \"x\" 0 0 DiscardString Jump 32 SelectVariable \"%s\" LoadVariableString "
     "StringAdvanceTerminate PushStringConstant 7 StringCompare JumpIfIntZero 32 PushArgumentFrame CallResolve \"y\" 0 "
     "0 DiscardString Return"},
    // Method call: the object is the first argument. Strings: doIt 0, %obj 5, "1" 10, "s" 12.
    {"%obj.doIt(1, \"s\");",
     "PushArgumentFrame SelectVariable \"%obj\" LoadVariableString PushArgument PushStringConstant 10 PushArgument "
     "PushStringConstant 12 PushArgument Call \"doIt\" 0 1 DiscardString Return"},
    {"Parent::onAdd(%this);",
     "PushArgumentFrame SelectVariable \"%this\" LoadVariableString PushArgument Call \"onAdd\" \"Parent\" 2 "
     "DiscardString Return"},
    {"Spc::fn();", "PushArgumentFrame CallResolve \"fn\" \"Spc\" 0 DiscardString Return"},
    // Object declaration: the outer body spans 2..43 (failure position 44), the sub-object 27..41.
    {"new Foo(Bar : Baz, 1) { f = 1; new Sub() {}; };",
     "PushIntConstant 0 PushArgumentFrame PushIdentifier \"Foo\" PushArgument PushIdentifier \"Bar\" PushArgument "
     "PushStringConstant 4 PushArgument CreateObject \"Baz\" 0 44 PushStringConstant 4 StringAdvance SelectNewObject "
     "SelectField \"f\" StringTerminateRewind StoreFieldString DiscardString AddObject 1 PushArgumentFrame "
     "PushIdentifier \"Sub\" PushArgument PushStringConstant 16 PushArgument CreateObject \"\" 0 42 AddObject 0 "
     "EndObject 0 EndObject 1 DiscardInt Return"},
    {"datablock D(N : P) { f = 1; };",
     "PushIntConstant 0 PushArgumentFrame PushIdentifier \"D\" PushArgument PushIdentifier \"N\" PushArgument "
     "CreateObject \"P\" 1 26 PushStringConstant 8 StringAdvance SelectNewObject SelectField \"f\" "
     "StringTerminateRewind StoreFieldString DiscardString AddObject 1 EndObject 1 DiscardInt Return"},
    // Indexed variables: the name with the index text appended; a comma joins with "_".
    {"%a[1] = %b[1, 2];",
     "PushIdentifier \"%b\" StringAdvance PushStringConstant 3 StringAdvanceUnderscore PushStringConstant 5 "
     "StringRewind StringRewind SelectArrayVariable LoadVariableString StringAdvance PushIdentifier \"%a\" "
     "StringAdvance PushStringConstant 3 StringRewind SelectArrayVariableCreate StringTerminateRewind "
     "StoreVariableString DiscardString Return"},
    {"%o.f = \"v\";",
     "PushStringConstant 2 StringAdvance SelectVariable \"%o\" LoadVariableString SelectObject SelectField \"f\" "
     "StringTerminateRewind StoreFieldString DiscardString Return"},
    // continue goes to the end-of-iteration expression (23), break past the final test (39).
    {"for (%i = 0; %i < 3; %i++) { if (%i) continue; break; }",
     "PushIntConstant 0 SelectVariableCreate \"%i\" StoreVariableInt DiscardInt PushFloatConstant 0 SelectVariable "
     "\"%i\" LoadVariableFloat CompareLess JumpIfIntZero 39 SelectVariable \"%i\" LoadVariableFloat JumpIfFloatZero 21 "
     "Jump 23 Jump 39 PushFloatConstant 1 SelectVariableCreate \"%i\" LoadVariableFloat FloatAdd StoreVariableFloat "
     "DiscardFloat PushFloatConstant 0 SelectVariable \"%i\" LoadVariableFloat CompareLess JumpIfIntNonZero 14 Return"},
    // An empty body is declared with the has-body flag 0.
    {"function f() {}", "DeclareFunction \"f\" 0 0 0 8 0 Return Return"},
    {"function add(%a, %b) { return %a + %b; }",
     "DeclareFunction \"add\" 0 0 1 19 2 \"%a\" \"%b\" SelectVariable \"%b\" LoadVariableFloat SelectVariable \"%a\" "
     "LoadVariableFloat FloatAdd FloatToString Return Return Return"},
    {"%a = !%b; %c = !\"s\"; %d = ~%e;",
     "SelectVariable \"%b\" LoadVariableInt LogicalNot SelectVariableCreate \"%a\" StoreVariableInt DiscardInt "
     "PushFloatConstant 0 FloatLogicalNot SelectVariableCreate \"%c\" StoreVariableInt DiscardInt SelectVariable "
     "\"%e\" "
     "LoadVariableInt BitNot SelectVariableCreate \"%d\" StoreVariableInt DiscardInt Return"},
    {"%a = %b NL %c; %d = %e SPC 2.5;",
     "SelectVariable \"%b\" LoadVariableString StringAdvanceChar 10 SelectVariable \"%c\" LoadVariableString "
     "StringRewind SelectVariableCreate \"%a\" StoreVariableString DiscardString SelectVariable \"%e\" "
     "LoadVariableString StringAdvanceChar 32 PushStringConstant 12 StringRewind SelectVariableCreate \"%d\" "
     "StoreVariableString DiscardString Return"},
    {"%a = %b % 3 << 1;",
     "PushIntConstant 1 PushIntConstant 3 SelectVariable \"%b\" LoadVariableInt Remainder ShiftLeft "
     "SelectVariableCreate \"%a\" StoreVariableInt DiscardInt Return"},
    {"%a = %b = 1;",
     "PushIntConstant 1 SelectVariableCreate \"%b\" StoreVariableInt SelectVariableCreate \"%a\" StoreVariableInt "
     "DiscardInt Return"},
    {"%a = *%b;", "SelectVariableCreate \"%a\" StoreVariableString DiscardString Return"},
    // The empty parent name is entered first and shared by the empty object name; the body
    // starts at 2 and takes 15 words.
    {"$x = new Foo();",
     "PushIntConstant 0 PushArgumentFrame PushIdentifier \"Foo\" PushArgument PushStringConstant 0 PushArgument "
     "CreateObject \"\" 0 17 AddObject 1 EndObject 1 SelectVariableCreate \"$x\" StoreVariableInt DiscardInt Return"},
    {"%o.f = {1, 2};",
     "PushStringConstant 2 StringAdvance SelectVariable \"%o\" LoadVariableString SelectObject SelectField \"f\" "
     "StringTerminateRewind StoreFieldString DiscardString Return"},
};

INSTANTIATE_TEST_SUITE_P(Table, GoldenCode, ::testing::ValuesIn(kGoldenCases));

TEST(CodeGen, shouldShareEqualStringsAndSeparateCaseAndTags)
{
    const auto result = ScriptTest::Compile("$t = 'x' @ \"x\" @ \"A\" @ \"a\" @ \"x\";");
    // Tagged "x" takes 7 bytes at 0, untagged "x" 7, "A" 9, "a" 11, the second "x" shares 7.
    const char expected[] = "x\0\0\0\0\0\0x\0A\0a\0$t";
    ASSERT_EQ(result.globalStrings.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(result.globalStrings.data(), expected, sizeof(expected)), 0);
    EXPECT_EQ(ScriptTest::Disassemble(result),
              "PushTaggedString 0 StringAdvance PushStringConstant 7 StringRewind StringAdvance PushStringConstant 9 "
              "StringRewind StringAdvance PushStringConstant 11 StringRewind StringAdvance PushStringConstant 7 "
              "StringRewind SelectVariableCreate \"$t\" StoreVariableString DiscardString Return");
}

TEST(CodeGen, shouldShareEqualFloatsAndWidenIntegersWantedAsFloats)
{
    const auto result = ScriptTest::Compile("$f = 5 + 1 + 5.0;");
    ASSERT_EQ(result.globalFloats.size(), 2u);
    EXPECT_EQ(result.globalFloats[0], 5.0);
    EXPECT_EQ(result.globalFloats[1], 1.0);
}

TEST(CodeGen, shouldKeepFunctionConstantsInTheFunctionTables)
{
    const auto result = ScriptTest::Compile("$g = \"top\" @ 1.5; function f() { return \"inner\" @ 2.5; }");
    const std::string globals(result.globalStrings.begin(), result.globalStrings.end());
    const std::string functions(result.functionStrings.begin(), result.functionStrings.end());
    EXPECT_EQ(globals, std::string("top\0"
                                   "1.5\0"
                                   "$g\0"
                                   "f\0",
                                   13));
    EXPECT_EQ(functions, std::string("inner\0"
                                     "2.5\0",
                                     10));
    EXPECT_TRUE(result.globalFloats.empty());
}

TEST(CodeGen, shouldHoldInternedTextsInIdentifierWordsInMemory)
{
    const auto result = ScriptTest::Compile("$codeGenName = 1;");
    ASSERT_GE(result.codeSize, 4u);
    EXPECT_EQ(result.code[2], Op::SelectVariableCreate);
    EXPECT_EQ(WordToIdentifier(result.code[3]), gStringTable->Intern("$codeGenName"));
    EXPECT_TRUE(result.fixups.empty());
}

// The one-line function of the compiled-file format, worked out by hand from the format: code
// words 00 00 00 00 01 13 02 00 00 24 00 29 24 00 29 1F 3C 0D 0D 0D, one line break (1, 9),
// identifiers %b at 8 and 10, %a at 7 and 13, add at 1, with offsets 7, 4 and 0.
TEST(CodeGen, shouldProduceTheFileFormOfAFunction)
{
    const auto result =
        ScriptTest::Compile("function add(%a, %b) { return %a + %b; }", "add.cs", Compiler::IdentifierForm::File);
    const CodeWord code[] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x13, 0x02, 0x00, 0x00, 0x24,
                             0x00, 0x29, 0x24, 0x00, 0x29, 0x1F, 0x3C, 0x0D, 0x0D, 0x0D};
    ASSERT_EQ(result.codeSize, 20u);
    ASSERT_EQ(result.lineBreakCount, 1u);
    ASSERT_EQ(result.code.size(), 22u);
    for (RHXu32 i = 0; i < 20; ++i)
        EXPECT_EQ(result.code[i], code[i]) << "word " << i;
    EXPECT_EQ(result.code[20], 1u);
    EXPECT_EQ(result.code[21], 9u);
    EXPECT_EQ(std::string(result.globalStrings.begin(), result.globalStrings.end()), std::string("add\0%a\0%b\0", 10));
    EXPECT_TRUE(result.globalFloats.empty());
    EXPECT_TRUE(result.functionStrings.empty());
    EXPECT_TRUE(result.functionFloats.empty());
    ASSERT_EQ(result.fixups.size(), 3u);
    EXPECT_EQ(result.fixups[0].offset, 7u);
    EXPECT_EQ(result.fixups[0].positions, (std::vector<RHXu32>{8, 10}));
    EXPECT_EQ(result.fixups[1].offset, 4u);
    EXPECT_EQ(result.fixups[1].positions, (std::vector<RHXu32>{7, 13}));
    EXPECT_EQ(result.fixups[2].offset, 0u);
    EXPECT_EQ(result.fixups[2].positions, (std::vector<RHXu32>{1}));
}

TEST(CodeGen, shouldListLaterFixupPositionsNewestFirst)
{
    const auto result = ScriptTest::Compile("$q = $q + $q;", "q.cs", Compiler::IdentifierForm::File);
    // $q is selected at 1 (right operand), 4 (left operand) and 8 (store): first, then newest first.
    ASSERT_EQ(result.fixups.size(), 1u);
    EXPECT_EQ(result.fixups[0].positions, (std::vector<RHXu32>{1, 8, 4}));
}

TEST(CodeGen, shouldRecordLineBreaksOfFunctionStatementsOnly)
{
    const char* text = "$top = 1;\n"
                       "function f(%x)\n"
                       "{\n"
                       "   %y = %x;\n"
                       "   if (%y)\n"
                       "      return %y;\n"
                       "   while (%y) break;\n"
                       "}\n";
    const auto result = ScriptTest::Compile(text, "lines.cs");
    ASSERT_EQ(result.lineBreakCount, 5u);
    std::vector<RHXu32> lines;
    for (RHXu32 i = 0; i < result.lineBreakCount; ++i)
        lines.push_back(static_cast<RHXu32>(result.code[result.codeSize + 2 * i]));
    EXPECT_EQ(lines, (std::vector<RHXu32>{4, 5, 6, 7, 7}));
    // Each pair's position is the first word of its statement: the assignment follows the
    // function's seven operand words.
    const RHXu32 declare = 6; // $top = 1; takes 6 words
    EXPECT_EQ(result.code[declare], Op::DeclareFunction);
    EXPECT_EQ(result.code[result.codeSize + 1], declare + 8);
    for (RHXu32 i = 0; i < result.lineBreakCount; ++i)
    {
        const auto position = static_cast<RHXu32>(result.code[result.codeSize + 2 * i + 1]);
        EXPECT_LT(position, result.codeSize);
    }
}

TEST(CodeGen, shouldWarnAndDropBreakAndContinueOutsideLoops)
{
    ScriptTest::MessageCapture capture;
    const auto result = ScriptTest::Compile("break;\ncontinue;\nfunction f() { break; }", "loops.cs");
    EXPECT_EQ(capture.Joined(), "loops.cs (1): break outside of loop... ignoring. | "
                                "loops.cs (2): continue outside of loop... ignoring. | "
                                "loops.cs (3): break outside of loop... ignoring.");
    EXPECT_EQ(ScriptTest::Disassemble(result), "DeclareFunction \"f\" 0 0 1 8 0 Return Return");
    EXPECT_EQ(result.lineBreakCount, 0u);
}

TEST(CodeGen, shouldBreakOutOfTheLoopFromASwitchCase)
{
    const auto result = ScriptTest::Compile("while (1) switch (%a) { case 1: break; }");
    EXPECT_EQ(ScriptTest::Disassemble(result),
              "PushIntConstant 1 JumpIfIntZero 18 PushFloatConstant 0 SelectVariable \"%a\" LoadVariableFloat "
              "CompareEqual JumpIfIntZero 14 Jump 18 PushIntConstant 1 JumpIfIntNonZero 4 Return");
}

TEST(CodeGen, shouldConvertTextsUsedAsNumbersAtCompileTime)
{
    ScriptTest::MessageCapture capture;
    const auto result = ScriptTest::Compile("%a = \"12abc\" + \"true\" + \"FALSE\" + \"zz\" + 2.9 % 2;", "num.cs");
    // Strings give their leading number, "true" 1, "false" 0, anything else 0 with a warning.
    EXPECT_EQ(capture.Joined(), "num.cs (1): string always evaluates to 0.");
    EXPECT_EQ(result.globalFloats, (std::vector<RHXf64>{12, 1, 0}));
    // 2.9 wanted as an integer is truncated toward zero.
    EXPECT_NE(ScriptTest::Disassemble(result).find("PushIntConstant 2 PushIntConstant 2 Remainder"), std::string::npos)
        << ScriptTest::Disassemble(result);
}

TEST(CodeGen, shouldNotWarnAboutTextsOfAnonymousInput)
{
    ScriptTest::MessageCapture capture;
    ScriptTest::Compile("%a = \"zz\" + 1;");
    EXPECT_TRUE(capture.Messages().empty()) << capture.Joined();
}

} // namespace
