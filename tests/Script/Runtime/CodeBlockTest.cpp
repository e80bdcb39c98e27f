// Code blocks: the compiled script file byte for byte, refusal of damaged files, break lists, line
// lookup, breakpoints and the unit list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Platform/ResourceManager.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
using Bytes = std::vector<RHXu8>;

void U32(Bytes& out, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<RHXu8>(value >> (8 * i)));
}

// The compiled file of function add(%a, %b) { return %a + %b; }, worked out from the format.
Bytes AddFunctionFile()
{
    Bytes b;
    U32(b, 33);
    U32(b, 10);
    for (char c : std::string("add\0%a\0%b\0", 10))
        b.push_back(static_cast<RHXu8>(c));
    U32(b, 0); // global floats
    U32(b, 0); // function strings
    U32(b, 0); // function floats
    U32(b, 20);
    U32(b, 1);
    const RHXu8 code[] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x13, 0x02, 0x00, 0x00, 0x24,
                          0x00, 0x29, 0x24, 0x00, 0x29, 0x1F, 0x3C, 0x0D, 0x0D, 0x0D};
    b.insert(b.end(), code, code + sizeof code);
    U32(b, 1);
    U32(b, 9);
    U32(b, 3);
    for (RHXu32 v : {7u, 2u, 8u, 10u, 4u, 2u, 7u, 13u, 0u, 1u, 1u})
        U32(b, v);
    return b;
}

Bytes Write(const Compiler::CompiledScript& compiled)
{
    std::vector<RHXu8> buffer(1 << 16);
    CMemoryStream stream(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    EXPECT_TRUE(CCodeBlock::WriteCompiled(stream, compiled));
    buffer.resize(stream.GetPosition());
    return buffer;
}

// The position of the first instruction with the code, or the code size when there is none.
RHXu32 FirstInstruction(const Compiler::CompiledScript& compiled, CodeWord code)
{
    RHXu32 at = 0;
    while (at < compiled.codeSize && compiled.code[at] != code)
        at += Op::Length(compiled.code.data(), at);
    return at;
}

Bytes CompileToFile(const char* text)
{
    Compiler::CompiledScript compiled;
    EXPECT_TRUE(Compiler::CompileText("test.spt", text, Compiler::IdentifierForm::File, compiled));
    return Write(compiled);
}

class CodeBlockTest : public ConsoleTest::ConsoleFixture
{
  protected:
    void TearDown() override
    {
        ConsoleFixture::TearDown();
        Interpreter::ResetStacks();
    }

    // Reads a compiled file (version word included). Null when refused; the unit is listed.
    static CCodeBlock* Read(Bytes bytes, const char* name = "test.spt")
    {
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        RHXu32 version = 0;
        if (!stream.ReadUInt32(version) || version != kCompiledFileVersion)
            return nullptr;
        auto* block = new CCodeBlock;
        if (!block->Read(name, stream))
        {
            delete block;
            return nullptr;
        }
        return block;
    }
    // Runs a read unit's top-level code, which releases it unless functions keep it.
    static std::string Run(CCodeBlock* block)
    {
        return block->Exec(0, block->Name(), nullptr, 0, nullptr, false, false);
    }
};

TEST_F(CodeBlockTest, addFunctionCompilesToTheGoldenFile)
{
    EXPECT_EQ(CompileToFile("function add(%a, %b) { return %a + %b; }"), AddFunctionFile());
}

TEST_F(CodeBlockTest, wordsFrom255TakeTheEscapeByteAndAU32)
{
    Compiler::CompiledScript compiled;
    compiled.code = {Op::PushIntConstant, 254, Op::PushIntConstant, 255, Op::PushIntConstant, 0x12345678, Op::Return};
    compiled.codeSize = 7;
    Bytes expected;
    U32(expected, 33);
    for (int i = 0; i < 4; ++i)
        U32(expected, 0);
    U32(expected, 7);
    U32(expected, 0);
    for (RHXu8 v : {65, 254, 65, 0xFF, 255, 0, 0, 0, 65, 0xFF, 0x78, 0x56, 0x34, 0x12, 13})
        expected.push_back(v);
    U32(expected, 0);
    EXPECT_EQ(Write(compiled), expected);
}

TEST_F(CodeBlockTest, readFileDefinesTheFunctionAndItRuns)
{
    CCodeBlock* block = Read(AddFunctionFile());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(CCodeBlock::Find(gStringTable->Intern("test.spt")), block);
    const CodeWord* code = block->Code();
    EXPECT_STREQ(WordToIdentifier(code[1]), "add");
    EXPECT_STREQ(WordToIdentifier(code[7]), "%a");
    EXPECT_STREQ(WordToIdentifier(code[10]), "%b");
    Run(block);
    EXPECT_EQ(std::string(Con::evaluate("return add(2, 3.5);")), "5.5");
    EXPECT_EQ(Joined(), "");
}

TEST_F(CodeBlockTest, everyTruncationOfAFileIsRefused)
{
    const Bytes whole = AddFunctionFile();
    for (std::size_t size = 4; size < whole.size(); ++size)
    {
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(Read(part), nullptr) << "size " << size;
    }
    EXPECT_EQ(CCodeBlock::Find(gStringTable->Intern("test.spt")), nullptr);
}

// Offsets into the golden file: the code starts after 4 + 4 + 10 + 4 * 5 bytes.
constexpr std::size_t kCode = 38;
constexpr std::size_t kPairs = kCode + 20;
constexpr std::size_t kFixups = kPairs + 8;

struct Damage
{
    const char* what;
    std::size_t at;
    std::vector<RHXu8> bytes;
};

class DamagedFileTest : public CodeBlockTest, public testing::WithParamInterface<Damage>
{
};

TEST_P(DamagedFileTest, isRefusedWithAnError)
{
    Bytes file = AddFunctionFile();
    const Damage& d = GetParam();
    std::copy(d.bytes.begin(), d.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(d.at));
    EXPECT_EQ(Read(file), nullptr);
    EXPECT_NE(Joined().find("damaged compiled script"), std::string::npos) << Joined();
}

INSTANTIATE_TEST_SUITE_P(CodeBlock, DamagedFileTest,
                         testing::Values(Damage{"global string size beyond the file", 4, {0xFF, 0xFF, 0, 0}},
                                         Damage{"function end outside the code", kCode + 5, {0x40}},
                                         Damage{"function end inside an instruction", kCode + 5, {0x0A}},
                                         Damage{"parameter count beyond the code", kCode + 6, {0x30}},
                                         // The body's last word, a return code, becomes an operand.
                                         Damage{"function body ending in an operand", kCode + 17, {0x41}},
                                         Damage{"unknown instruction code", kCode + 15, {0x60}},
                                         Damage{"breakpoint in the file", kCode + 15, {0x52}},
                                         Damage{"float index outside the table", kCode + 15, {0x42}},
                                         Damage{"line-break position on an operand", kPairs + 4, {10}},
                                         Damage{"identifier fix-up on an instruction", kFixups + 12, {9}},
                                         Damage{"namespace word without an identifier", kCode + 2, {0x40}},
                                         Damage{"identifier fix-up beyond the code", kFixups + 12, {0xF0}},
                                         Damage{"identifier count beyond the file", kFixups, {0xFF, 0xFF, 0xFF, 0x0F}},
                                         Damage{"reference count beyond the file", kFixups + 8, {0xFF, 0xFF}},
                                         Damage{"identifier record cut short", kFixups + 8, {1}},
                                         Damage{"string table without its terminator", 17, {'x'}}),
                         [](const testing::TestParamInfo<Damage>& info)
                         {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(CodeBlockTest, jumpsAndStringOffsetsOfTheCodeAreChecked)
{
    // A conditional jump and a string constant at top level; every code word fits one byte.
    Compiler::CompiledScript compiled;
    ASSERT_TRUE(Compiler::CompileText("t.spt", "if ($x) $y = \"abc\";", Compiler::IdentifierForm::File, compiled));
    const Bytes file = Write(compiled);
    ASSERT_NE(Read(file, "ok.spt"), nullptr);
    CCodeBlock::Find(gStringTable->Intern("ok.spt"))->Release();
    const std::size_t codeStart =
        4 + 4 + compiled.globalStrings.size() + 4 + 4 + compiled.functionStrings.size() + 4 + 8;
    std::size_t jump = 0;
    std::size_t string = 0;
    for (RHXu32 i = 0; i < compiled.codeSize; ++i)
    {
        if (!jump && (compiled.code[i] == Op::JumpIfIntZero || compiled.code[i] == Op::JumpIfFloatZero))
            jump = i;
        if (!string && compiled.code[i] == Op::PushStringConstant)
            string = i;
    }
    ASSERT_NE(jump, 0u);
    ASSERT_NE(string, 0u);
    ASSERT_EQ(file[codeStart + jump], compiled.code[jump]);
    Bytes bad = file;
    bad[codeStart + jump + 1] = static_cast<RHXu8>(jump + 1); // its own operand, not an instruction
    EXPECT_EQ(Read(bad, "bad.spt"), nullptr);
    bad = file;
    bad[codeStart + jump + 1] = 200; // beyond the code
    EXPECT_EQ(Read(bad, "bad.spt"), nullptr);
    bad = file;
    bad[codeStart + string + 1] = static_cast<RHXu8>(compiled.globalStrings.size()); // past the table
    EXPECT_EQ(Read(bad, "bad.spt"), nullptr);
}

TEST_F(CodeBlockTest, aBreakpointTakenAwayGivesBackTheInstructionAsItWasWhenSet)
{
    // The function's line is moved onto its call, which the first call resolves in place. A
    // breakpoint set there afterwards and taken away again must give back the resolved call, not
    // the unresolved one, whose operand now holds the entry instead of a namespace name.
    Con::evaluate("function g() { $calls = $calls + 1; }");
    Compiler::CompiledScript compiled;
    ASSERT_TRUE(Compiler::CompileText("t.spt", "function f()\n{\ng();\n}", Compiler::IdentifierForm::File, compiled));
    ASSERT_EQ(compiled.lineBreakCount, 1u);
    const RHXu32 resolve = FirstInstruction(compiled, Op::CallResolve);
    ASSERT_LT(resolve, compiled.codeSize);
    compiled.code[compiled.codeSize + 1] = resolve;
    CCodeBlock* block = Read(Write(compiled), "resolved.spt");
    ASSERT_NE(block, nullptr) << Joined();
    Run(block);
    Con::setVariable("$calls", "0");
    Con::evaluate("f();");
    block->SetAllBreakpoints();
    block->ClearAllBreakpoints();
    Con::evaluate("f();");
    EXPECT_EQ(std::string(Con::getVariable("$calls")), "2");
    EXPECT_EQ(Joined(), "");
}

TEST_F(CodeBlockTest, lineBreakPositionsMustRise)
{
    // A breakpoint finds the code it holds the place of by searching the positions in order.
    Compiler::CompiledScript compiled;
    ASSERT_TRUE(Compiler::CompileText("t.spt", "function f()\n{\n$a = 1;\n$b = 2;\n}", Compiler::IdentifierForm::File,
                                      compiled));
    ASSERT_EQ(compiled.lineBreakCount, 2u);
    CCodeBlock* block = Read(Write(compiled), "rising.spt");
    ASSERT_NE(block, nullptr) << Joined();
    block->Release();
    CodeWord* pairs = compiled.code.data() + compiled.codeSize;
    std::swap(pairs[1], pairs[3]);
    EXPECT_EQ(Read(Write(compiled), "falling.spt"), nullptr);
    pairs[1] = pairs[3];
    EXPECT_EQ(Read(Write(compiled), "twice.spt"), nullptr);
}

TEST_F(CodeBlockTest, aReturnCodeAsTheLastOperandIsNoEnd)
{
    // Run, the code would go on past its end after pushing 13.
    Compiler::CompiledScript compiled;
    compiled.code = {Op::PushIntConstant, Op::Return};
    compiled.codeSize = 2;
    EXPECT_EQ(Read(Write(compiled), "operand.spt"), nullptr);
    compiled.code = {Op::PushIntConstant, Op::Return, Op::Return};
    compiled.codeSize = 3;
    CCodeBlock* block = Read(Write(compiled), "return.spt");
    ASSERT_NE(block, nullptr);
    block->Release();
}

TEST_F(CodeBlockTest, declarationsWithAnInstructionLeftOutStayContained)
{
    // A function's CreateObject, or its AddObject, is overwritten with no-operations. Without the
    // CreateObject, the AddObject has no declaration and no failure position to go to, and must not
    // run the unit's top level again. Without the AddObject, EndObject closes a declaration whose
    // object was never registered, which must not outlive it (the sanitizer build sees a leak).
    for (const CodeWord left : {CodeWord{Op::CreateObject}, CodeWord{Op::AddObject}})
    {
        Compiler::CompiledScript compiled;
        ASSERT_TRUE(Compiler::CompileText("t.spt", "function f() { new CScriptObject(Held); } $count = $count + 1;",
                                          Compiler::IdentifierForm::File, compiled));
        const RHXu32 at = FirstInstruction(compiled, left);
        ASSERT_LT(at, compiled.codeSize);
        const RHXu32 length = Op::Length(compiled.code.data(), at);
        std::fill_n(compiled.code.begin() + at, length, CodeWord{2});
        for (Compiler::IdentifierFixup& fixup : compiled.fixups)
            std::erase_if(fixup.positions, [&](RHXu32 p) { return p >= at && p < at + length; });
        CCodeBlock* block = Read(Write(compiled), left == Op::CreateObject ? "nocreate.spt" : "noadd.spt");
        ASSERT_NE(block, nullptr) << Joined();
        Con::setVariable("$count", "0");
        Run(block);
        Con::evaluate("f();");
        EXPECT_EQ(std::string(Con::getVariable("$count")), "1") << left;
        EXPECT_EQ(LookupObject("Held"), nullptr) << left;
    }
}

TEST_F(CodeBlockTest, aCallBetweenSelectingAnObjectAndItsFieldForgetsTheObject)
{
    // Only a damaged file calls between SelectObject and a field store: the call deletes the
    // object, and the store must not reach it.
    CreateRootSets();
    Con::evaluate("new CScriptObject(Doomed);");
    ASSERT_NE(LookupObject("Doomed"), nullptr) << Joined();
    Compiler::CompiledScript compiled;
    compiled.code = {Op::PushIdentifier, 0,  Op::SelectObject, Op::PushArgumentFrame, Op::PushIdentifier, 0,
                     Op::PushArgument,   Op::Call, 0, 0, CallMethod, Op::SelectField, 0, Op::StoreFieldString,
                     Op::Return};
    compiled.codeSize = static_cast<RHXu32>(compiled.code.size());
    compiled.globalStrings = {'D', 'o', 'o', 'm', 'e', 'd', 0, 'd', 'e', 'l', 'e', 't', 'e', 0, 'f', 0};
    compiled.fixups = {{nullptr, 0, {1, 5}}, {nullptr, 7, {8}}, {nullptr, 14, {12}}};
    CCodeBlock* block = Read(Write(compiled), "stale.spt");
    ASSERT_NE(block, nullptr) << Joined();
    Run(block);
    EXPECT_EQ(LookupObject("Doomed"), nullptr);
    DeleteRootSets();
}

TEST_F(CodeBlockTest, anObjectDestroyedWithItsDeclarationIsNoLongerSelected)
{
    // Only a damaged file selects a declaration's object, ends the declaration without adding the
    // object (which destroys it) and then stores a field: the store must not reach it (the
    // sanitizer build sees the freed object otherwise).
    Compiler::CompiledScript compiled;
    compiled.code = {Op::PushArgumentFrame, Op::PushIdentifier, 0, Op::PushArgument, Op::PushIdentifier, 0,
                     Op::PushArgument,      Op::CreateObject,   0, 0,               17,                   Op::SelectNewObject,
                     Op::EndObject,         1,                  Op::SelectField,    0, Op::StoreFieldString, Op::Return};
    compiled.codeSize = static_cast<RHXu32>(compiled.code.size());
    const std::string strings("CScriptObject\0Lost\0f\0", 21);
    compiled.globalStrings.assign(strings.begin(), strings.end());
    compiled.fixups = {{nullptr, 0, {2}}, {nullptr, 14, {5}}, {nullptr, 19, {15}}};
    CCodeBlock* block = Read(Write(compiled), "ended.spt");
    ASSERT_NE(block, nullptr) << Joined();
    Run(block);
    EXPECT_EQ(LookupObject("Lost"), nullptr);
}

TEST_F(CodeBlockTest, functionLinesGiveGapsAndRuns)
{
    // Statements on lines 10, 11, 12, 20 and 21 of one function.
    std::string text(8, '\n');
    text += "function f() {\n$a=1;\n$a=2;\n$a=3;\n\n\n\n\n\n\n\n$a=4;\n$a=5;\n}";
    Con::evaluate(text.c_str(), false, "lines.spt");
    CCodeBlock* block = CCodeBlock::Find(gStringTable->Intern("lines.spt"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->BreakList(), (std::vector<RHXi32>{9, 3, 7, 2}));
    EXPECT_EQ(block->LineBreakCount(), 5u);
}

TEST_F(CodeBlockTest, aUnitWithoutFunctionsHasNoBreaks)
{
    Compiler::CompiledScript compiled;
    Compiler::CompileText("t.spt", "$a = 1; $b = 2;", Compiler::IdentifierForm::File, compiled);
    CCodeBlock* block = Read(Write(compiled), "nofn.spt");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->LineBreakCount(), 0u);
    EXPECT_TRUE(block->BreakList().empty());
    EXPECT_STREQ(block->GetFileLine(3), "nofn.spt (0)");
    EXPECT_EQ(block->FindBreakLine(3).code, static_cast<RHXu32>(Op::Invalid));
    block->Release();
}

TEST_F(CodeBlockTest, fileLineNamesTheUnitAndTheLine)
{
    std::string text(11, '\n');
    text += "function login() {\n  $a = 1;\n\n  $b = 2;\n}\n$c = 3;";
    Con::evaluate(text.c_str(), false, "Client/ui/login.spt");
    CCodeBlock* block = CCodeBlock::Find(gStringTable->Intern("Client/ui/login.spt"));
    ASSERT_NE(block, nullptr);
    const CodeWord* pairs = block->LineBreakPairs();
    ASSERT_EQ(block->LineBreakCount(), 2u);
    const RHXu32 first = static_cast<RHXu32>(pairs[1]);
    const RHXu32 second = static_cast<RHXu32>(pairs[3]);
    EXPECT_STREQ(block->GetFileLine(first), "Client/ui/login.spt (13)");
    EXPECT_STREQ(block->GetFileLine(second - 1), "Client/ui/login.spt (13)");
    EXPECT_STREQ(block->GetFileLine(second), "Client/ui/login.spt (15)");
    EXPECT_EQ(block->FindBreakLine(second).code, static_cast<RHXu32>(block->Code()[second]));
    EXPECT_EQ(block->FindBreakLine(first - 1).line, 0u);
    // The last statement runs on to the end of its function body; the top-level code after the
    // body has no line.
    const RHXu32 bodyEnd = static_cast<RHXu32>(block->Code()[5]);
    ASSERT_GT(bodyEnd, second + 1);
    EXPECT_STREQ(block->GetFileLine(second + 1), "Client/ui/login.spt (15)");
    EXPECT_STREQ(block->GetFileLine(bodyEnd - 1), "Client/ui/login.spt (15)");
    EXPECT_STREQ(block->GetFileLine(bodyEnd), "Client/ui/login.spt (0)");

    CCodeBlock unnamed;
    EXPECT_STREQ(unnamed.GetFileLine(0), "<input> (0)");

    char args[64];
    block->GetFunctionArgs(args, sizeof args, 1);
    EXPECT_STREQ(args, "");
}

TEST_F(CodeBlockTest, functionArgsListTheParameters)
{
    Con::evaluate("function pair(%first, $second) {}", false, "args.spt");
    CCodeBlock* block = CCodeBlock::Find(gStringTable->Intern("args.spt"));
    ASSERT_NE(block, nullptr);
    char args[64];
    block->GetFunctionArgs(args, sizeof args, 1);
    EXPECT_STREQ(args, "string first, string second");
}

CCodeBlock* gHitBlock = nullptr;
RHXu32 gHitLine = 0;

TEST_F(CodeBlockTest, breakpointsReportTheirLineAndRunTheReplacedInstruction)
{
    Con::evaluate("function bp() {\n$bp = 1;\n$bp = $bp + 1;\n}", false, "bp.spt");
    CCodeBlock* block = CCodeBlock::Find(gStringTable->Intern("bp.spt"));
    ASSERT_NE(block, nullptr);
    const RHXu32 position = static_cast<RHXu32>(block->LineBreakPairs()[3]);
    const CodeWord saved = block->Code()[position];
    block->SetBreakpoint(3);
    EXPECT_EQ(block->Code()[position], static_cast<CodeWord>(Op::Breakpoint));
    gHitBlock = nullptr;
    Interpreter::SetDebuggerHooks({[](CCodeBlock* b, RHXu32 line)
                                   {
                                       gHitBlock = b;
                                       gHitLine = line;
                                   },
                                   nullptr});
    Con::evaluate("bp();");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    EXPECT_EQ(gHitBlock, block);
    EXPECT_EQ(gHitLine, 3u);
    EXPECT_EQ(std::string(Con::getVariable("$bp")), "2");
    block->ClearBreakpoint(3);
    EXPECT_EQ(block->Code()[position], saved);
    block->SetAllBreakpoints();
    block->RemoveFromList(); // gives every instruction back
    EXPECT_EQ(block->Code()[position], saved);
}

RHXu32 gBreakHits = 0;

// A call resolves itself in place the first time it runs. Under a breakpoint it must leave the
// breakpoint where it is, and the instruction the breakpoint saved must still run once it is
// cleared.
TEST_F(CodeBlockTest, aCallUnderABreakpointKeepsItAndRunsAfterItIsCleared)
{
    Con::evaluate("function seven() { return 7; }\nfunction callsSeven() {\nreturn seven();\n}", false,
                  "bpcall.spt");
    CCodeBlock* block = CCodeBlock::Find(gStringTable->Intern("bpcall.spt"));
    ASSERT_NE(block, nullptr);
    CodeWord* pairs = block->LineBreakPairs();
    RHXu32 pair = block->LineBreakCount();
    for (RHXu32 i = 0; i < block->LineBreakCount(); ++i)
        if ((pairs[2 * i] >> 8) == 3)
            pair = i;
    ASSERT_LT(pair, block->LineBreakCount());
    // Compiled lines start before the call; move line 3's mark onto the call instruction itself.
    RHXu32 call = static_cast<RHXu32>(pairs[2 * pair + 1]);
    while (block->Code()[call] != Op::CallResolve)
        call += Op::Length(block->Code(), call);
    pairs[2 * pair] = (3u << 8) | Op::CallResolve;
    pairs[2 * pair + 1] = call;
    block->SetBreakpoint(3);
    ASSERT_EQ(block->Code()[call], static_cast<CodeWord>(Op::Breakpoint));

    gBreakHits = 0;
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32) { ++gBreakHits; }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return callsSeven();")), "7");
    EXPECT_EQ(std::string(Con::evaluate("return callsSeven();")), "7");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    EXPECT_EQ(gBreakHits, 2u);
    EXPECT_EQ(block->Code()[call], static_cast<CodeWord>(Op::Breakpoint));

    block->ClearBreakpoint(3);
    EXPECT_EQ(block->Code()[call], static_cast<CodeWord>(Op::CallResolve));
    EXPECT_EQ(std::string(Con::evaluate("return callsSeven();")), "7");
    EXPECT_EQ(std::string(Con::evaluate("return callsSeven();")), "7");
}

TEST_F(CodeBlockTest, aNewerUnitOfTheSameNameReplacesTheListedOne)
{
    Con::evaluate("function one() {}", false, "same.spt");
    CCodeBlock* first = CCodeBlock::Find(gStringTable->Intern("same.spt"));
    Con::evaluate("function two() {}", false, "same.spt");
    CCodeBlock* second = CCodeBlock::Find(gStringTable->Intern("same.spt"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(CCodeBlock::First(), second);
    for (CCodeBlock* b = CCodeBlock::First(); b; b = b->Next())
        EXPECT_NE(b, first);
    // The replaced unit still runs its function.
    EXPECT_EQ(std::string(Con::evaluate("return one() @ \"x\";")), "x");
}

TEST_F(CodeBlockTest, evaluationRunsTheStatementsBeforeASyntaxError)
{
    Con::evaluate("$s1 = 1; $s2 = 2; $s3 = ;");
    EXPECT_EQ(std::string(Con::getVariable("$s1")), "1");
    EXPECT_EQ(std::string(Con::getVariable("$s2")), "2");
    EXPECT_EQ(std::string(Con::getVariable("$s3")), "");
}

} // namespace

namespace
{
TEST_F(CodeBlockTest, anUnnamedUnitTakesNoBreakpoints)
{
    Con::evaluate("function quiet() {\n$q = 1;\n}");
    CNamespaceEntry* entry = Con::findNamespace(nullptr)->FindEntry(gStringTable->Intern("quiet"));
    ASSERT_NE(entry, nullptr);
    CCodeBlock* block = entry->m_codeBlock;
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->LineBreakCount(), 1u);
    const std::vector<CodeWord> before(block->Code(), block->Code() + block->CodeSize());
    block->SetAllBreakpoints();
    block->SetBreakpoint(0);
    EXPECT_EQ(std::vector<CodeWord>(block->Code(), block->Code() + block->CodeSize()), before);
    Con::evaluate("quiet();");
    EXPECT_EQ(std::string(Con::getVariable("$q")), "1");
}
} // namespace

namespace
{
// Compiling to a file goes through the resource manager into a mod folder.
class CompileToFileTest : public CodeBlockTest
{
  protected:
    void SetUp() override
    {
        CodeBlockTest::SetUp();
        m_cwd = std::make_unique<ScopedWorkingDir>(m_dir.Path());
        ClearFilePathCache();
        ScratchCreate(64 * 1024);
        CreateResourceManager();
        std::filesystem::create_directories(m_dir.Path("Client"));
        const char* names[] = {"Client"};
        gResourceManager->SetModPaths(1, names);
    }
    void TearDown() override
    {
        DestroyResourceManager();
        ScratchDestroy();
        m_cwd.reset();
        CodeBlockTest::TearDown();
    }
    Bytes FileBytes(const char* name)
    {
        std::ifstream in(m_dir.Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDir m_dir;
    std::unique_ptr<ScopedWorkingDir> m_cwd;
};

TEST_F(CompileToFileTest, writesTheCompiledFile)
{
    ASSERT_TRUE(CCodeBlock::Compile("Client/add.cmp", "Client/add.spt", "function add(%a, %b) { return %a + %b; }"));
    EXPECT_EQ(FileBytes("Client/add.cmp"), AddFunctionFile());
}

TEST_F(CompileToFileTest, aTextWithoutStatementsWritesAUnitOfOneReturn)
{
    ASSERT_TRUE(CCodeBlock::Compile("Client/empty.cmp", "Client/empty.spt", "// nothing but a comment\n"));
    Bytes expected;
    U32(expected, 33);
    for (int i = 0; i < 4; ++i)
        U32(expected, 0); // the four tables
    U32(expected, 1);
    U32(expected, 0);
    expected.push_back(Op::Return);
    U32(expected, 0); // no identifiers
    const Bytes file = FileBytes("Client/empty.cmp");
    EXPECT_EQ(file, expected);
    CCodeBlock* block = Read(file, "Client/empty.spt");
    ASSERT_NE(block, nullptr) << Joined();
    EXPECT_EQ(Run(block), "");
}

TEST_F(CompileToFileTest, aSyntaxErrorWritesNothing)
{
    EXPECT_FALSE(CCodeBlock::Compile("Client/bad.cmp", "Client/bad.spt", "$a = ;"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("Client/bad.cmp")));
}
} // namespace

namespace
{
std::vector<RHXu32> gLinesHit;

const char* const kRunsText = "function runs(%n)\n{\n%x = 0;\nfor (%i = 0; %i < %n; %i++)\n%x = %x + %i * 0.5;\n"
                              "return %x;\n}";

// The lines runs(2) stops at with a breakpoint on every line, and its result.
std::vector<RHXu32> LinesOfRuns(CCodeBlock* block)
{
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return runs(2);")), "0.5");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    EXPECT_EQ(std::string(Con::evaluate("return runs(3);")), "1.5");
    return gLinesHit;
}

// Runs text as the file fileName and lists the instruction codes of its block as loaded (the
// combined ones in the first word of their runs); null when no block was made.
CCodeBlock* EvaluateAndListCodes(const char* text, const char* fileName, std::vector<RHXu32>& codes)
{
    Con::evaluate(text, false, fileName);
    CCodeBlock* block = CCodeBlock::Find(gStringTable->Intern(fileName));
    codes.clear();
    for (RHXu32 i = 0; block && i < block->CodeSize(); i += Op::Length(block->Code(), i))
        codes.push_back(static_cast<RHXu32>(block->Code()[i]));
    return block;
}

// Common runs of instructions run as one combined instruction, which takes the place of the
// run's first code word only: the other words stay as compiled and the combined word gives its
// compiled instruction back.
TEST_F(CodeBlockTest, combinedRunsKeepTheCompiledWordsAndEveryLineStops)
{
    Compiler::CompiledScript compiled;
    ASSERT_TRUE(Compiler::CompileText("runs.spt", kRunsText, Compiler::IdentifierForm::InMemory, compiled));
    Con::evaluate(kRunsText, false, "runs.spt");
    CCodeBlock* block = CCodeBlock::Find(gStringTable->Intern("runs.spt"));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->CodeSize(), compiled.codeSize);
    RHXu32 combined = 0;
    for (RHXu32 i = 0; i < compiled.codeSize; ++i)
        if (block->Code()[i] != compiled.code[i])
        {
            ++combined;
            EXPECT_GE(block->Code()[i], static_cast<CodeWord>(Op::kFirstCombined)) << i;
            EXPECT_EQ(Op::Original(block->Code()[i]), compiled.code[i]) << i;
        }
    EXPECT_GE(combined, 4u);
    EXPECT_EQ(LinesOfRuns(block), (std::vector<RHXu32>{3, 4, 5, 5, 6}));
}

// The runs of arithmetic on local numbers (a remainder tested and jumped on inside line 6, a
// multiply-add stored at the start of line 7, a multiply-add of locals at the start of line 8)
// give the same results with a breakpoint on every line, each of which stops where it did.
TEST_F(CodeBlockTest, numberRunsStopAtEveryLineAndKeepTheirResults)
{
    const char* const text = "function numberRuns(%m)\n{\n%c = 0;\nfor (%i = 0; %i < 10; %i++)\n"
                             "for (%j = 0; %j < 10; %j++)\nif ((%i * %j + %j) % %m == 3)\n%c = %c + %j * 0.5;\n"
                             "%d = %i * %j + %c;\nreturn %c SPC %d;\n}";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "numbers.spt", codes);
    ASSERT_NE(block, nullptr);
    for (const RHXu32 code : {Op::JumpUnlessFloatRemainderEqual, Op::MultiplyAddConstantStore, Op::MultiplyAddLocals})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    // The results of the instructions one by one.
    const std::string expected[] = {"27.5 127.5", "30 130"};
    EXPECT_EQ(std::string(Con::evaluate("return numberRuns(7);")), expected[0]);
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return numberRuns(4);")), expected[1]);
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    // Line 5 for each %i, line 6 for each pair, line 7 for the 12 pairs whose remainder is 3.
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 5u), 10);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 6u), 100);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 7u), 12);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 8u), 1);
    EXPECT_EQ(gLinesHit.back(), 9u);
    EXPECT_EQ(std::string(Con::evaluate("return numberRuns(4);")), expected[1]);
}

// An element stored from a remainder and a sum read from elements each run as one instruction,
// with the plain instructions' results, and with a breakpoint on every line each line stops.
TEST_F(CodeBlockTest, elementStepsStopAtEveryLineAndKeepTheirResults)
{
    const char* const text = "function elementSteps(%n)\n{\nfor (%i = 0; %i < %n; %i++)\n%a[%i] = %i % 3;\n"
                             "%s = 0.5;\nfor (%i = 0; %i < %n; %i++)\n%s = %s + %a[%i];\nreturn %s SPC %a[%n - 1];\n}";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "elements.spt", codes);
    ASSERT_NE(block, nullptr);
    for (const RHXu32 code : {Op::StoreRemainderElement, Op::AddElementStore})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    EXPECT_EQ(std::string(Con::evaluate("return elementSteps(7);")), "6.5 0");
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return elementSteps(5);")), "4.5 1");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 4u), 5);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 7u), 5);
    EXPECT_EQ(gLinesHit.back(), 8u);
    EXPECT_EQ(std::string(Con::evaluate("return elementSteps(5);")), "4.5 1");
}

// A local compared with a local and jumped on runs as one instruction in an if (the jump when it
// does not hold) and in a loop's test (the jump when it holds), and a loop's count by one with its
// test as one more, with the comparison's answers.
TEST_F(CodeBlockTest, localComparedWithLocalJumpsAsOneInstruction)
{
    const char* const text = "function localTests(%x, %y)\n{\n%n = 0;\nif (%y >= %x)\n%n = 100;\n"
                             "for (%i = %y; %i < %x; %i = %i + 1)\n%n++;\n"
                             "for (%i = %y; %i < %x; %i++)\n%n++;\nreturn %n;\n}";
    std::vector<RHXu32> codes;
    ASSERT_NE(EvaluateAndListCodes(text, "compare.spt", codes), nullptr);
    for (const RHXu32 code :
         {Op::JumpUnlessLocalGreaterEqualLocal, Op::JumpIfLocalLessLocal, Op::IncrementJumpIfLocalLessLocal})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    const struct
    {
        const char* call;
        const char* result;
    } cases[] = {{"localTests(5, 2)", "6"}, {"localTests(2, 5)", "100"}, {"localTests(4, 4)", "100"},
                 {"localTests(-1.5, -3)", "4"}, {"localTests(\"\", \"x\")", "100"}, {"localTests(0, \"-2\")", "4"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Con::evaluate((std::string("return ") + c.call + ";").c_str())), c.result) << c.call;
}

// A call's first argument worked out from a local and a constant is pushed by one instruction,
// and the sum of two call results is returned by one, with the plain steps' answers; a breakpoint
// on their lines still stops there.
TEST_F(CodeBlockTest, callArgumentAndReturnedSumRunAsOneInstruction)
{
    const char* const text = "function argShow(%a, %b) { return %a @ \"|\" @ %b; }\n"
                             "function argRuns(%n)\n{\n%s = argShow(%n + 1, 1) @ argShow(%n - 1, 2);\n"
                             "return %s @ argShow(%n * 2, 3) @ argShow(%n / 2, 4);\n}\n"
                             "function argSum(%n)\n{\nreturn argShow(%n, 0) + argShow(%n - 1, 0);\n}";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "arguments.spt", codes);
    ASSERT_NE(block, nullptr);
    for (const RHXu32 code : {Op::FrameArgumentAddLocalConstant, Op::FrameArgumentSubtractLocalConstant,
                              Op::FrameArgumentMultiplyLocalConstant, Op::FrameArgumentDivideLocalConstant,
                              Op::AddReturnFloat})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    EXPECT_EQ(std::string(Con::evaluate("return argRuns(5);")), "6|14|210|32.5|4");
    EXPECT_EQ(std::string(Con::evaluate("return argRuns(\"-0\");")), "1|1-1|2-0|3-0|4");
    EXPECT_EQ(std::string(Con::evaluate("return argSum(5) SPC argSum(0.25) SPC argSum(1e6);")), "9 -0.5 2e+06");
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return argRuns(999999);")), "1e+06|1999998|22e+06|3500000|4");
    EXPECT_EQ(std::string(Con::evaluate("return argSum(-3);")), "-7");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 4u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 5u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 9u), 1);
}

// A call whose one argument a FrameArgument instruction works out (`f(%n - 1)`) binds the number
// straight into a script callee once the call is resolved; a breakpoint on every line still stops
// once per line, and a callee redefined or replaced by a native function between calls is the one
// that runs.
TEST_F(CodeBlockTest, oneNumberArgumentCallsRunTheCalleeTheyFind)
{
    const char* const text = "function numberShow(%a) { return \"[\" @ %a @ \"]\"; }\n"
                             "function numberCalls(%n)\n{\n%s = numberShow(%n - 1);\n"
                             "return %s @ numberShow(%n * 0.5) @ numberShow(%n + 0) @ numberShow(%n / 4);\n}";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "numbercalls.spt", codes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(Con::evaluate("return numberCalls(5);")), "[4][2.5][5][1.25]");
    // Each of the four forms is there once, followed by its call, resolved by the first call.
    for (const RHXu32 code : {Op::FrameArgumentAddLocalConstantCall, Op::FrameArgumentSubtractLocalConstantCall,
                              Op::FrameArgumentMultiplyLocalConstantCall, Op::FrameArgumentDivideLocalConstantCall})
    {
        const auto found = std::find(codes.begin(), codes.end(), code);
        ASSERT_NE(found, codes.end()) << code;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 1) << code;
        RHXu32 at = 0;
        for (auto i = codes.begin(); i != found; ++i)
            at += Op::Length(block->Code(), at);
        EXPECT_EQ(block->Code()[at + 9], static_cast<CodeWord>(Op::Call)) << code;
    }
    EXPECT_EQ(std::string(Con::evaluate("return numberCalls(-0.5) @ numberCalls(\"-0\");")),
              "[-1.5][-0.25][-0.5][-0.125][-1][-0][0][-0]");
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return numberCalls(999999);")), "[999998][500000][999999][250000]");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 4u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 5u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 1u), 4);
    Con::evaluate("function numberShow(%a) { return \"<\" @ %a @ \">\"; }", false, "redefined.spt");
    EXPECT_EQ(std::string(Con::evaluate("return numberCalls(7);")), "<6><3.5><7><1.75>");
    Con::addStringFunction(
        "numberShow", [](CObjectBase*, RHXi32 argc, const char** argv) -> const char* {
            return argc == 2 && std::strcmp(argv[1], "8") == 0 ? "eight" : "other";
        },
        "numberShow(n)", 2, 2);
    EXPECT_EQ(std::string(Con::evaluate("return numberCalls(9);")), "eightotherotherother");
}

// The same for a call whose further arguments are locals (`f(%x - 1, %y, %z)`): the locals'
// numbers and texts are bound as the plain pushes would give them, with fewer and more parameters
// than arguments; breakpoints stop once per line, and a redefined or native callee is the one that
// runs.
TEST_F(CodeBlockTest, localArgumentCallsRunTheCalleeTheyFind)
{
    const char* const text = "function localsShow(%a, %b, %c) "
                             "{ return \"[\" @ %a @ \",\" @ %b @ \",\" @ %c @ \"]\"; }\n"
                             "function localsCalls(%x, %y)\n{\n%s = localsShow(%x - 1, %y);\n"
                             "return %s @ localsShow(%x * 0.5, %y, %x) @ localsShow(%x + 0, %x, %y) @ "
                             "localsShow(%x / 4, %y, %y, %x);\n}";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "localscalls.spt", codes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(Con::evaluate("return localsCalls(5, 7);")), "[4,7,][2.5,7,5][5,5,7][1.25,7,7]");
    // Each of the four forms is there once, followed by its locals and its call, resolved by the
    // first call.
    const struct
    {
        RHXu32 code;
        RHXu32 locals;
    } forms[] = {{Op::FrameArgumentSubtractLocalConstantLocalsCall, 1},
                 {Op::FrameArgumentMultiplyLocalConstantLocalsCall, 2},
                 {Op::FrameArgumentAddLocalConstantLocalsCall, 2},
                 {Op::FrameArgumentDivideLocalConstantLocalsCall, 3}};
    for (const auto& form : forms)
    {
        const auto found = std::find(codes.begin(), codes.end(), form.code);
        ASSERT_NE(found, codes.end()) << form.code;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), form.code), 1) << form.code;
        RHXu32 at = 0;
        for (auto i = codes.begin(); i != found; ++i)
            at += Op::Length(block->Code(), at);
        for (RHXu32 i = 0; i < form.locals; ++i)
            EXPECT_EQ(block->Code()[at + 9 + 4 * i], static_cast<CodeWord>(Op::PushLocalArgument)) << form.code;
        EXPECT_EQ(block->Code()[at + 9 + 4 * form.locals], static_cast<CodeWord>(Op::Call)) << form.code;
    }
    EXPECT_EQ(std::string(Con::evaluate("return localsCalls(-0.5, \"-0\") @ localsCalls(\"-0\", \"t x\");")),
              "[-1.5,-0,][-0.25,-0,-0.5][-0.5,-0.5,-0][-0.125,-0,-0][-1,t x,][-0,t x,-0][0,-0,t x][-0,t x,t x]");
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return localsCalls(999999, 0.25);")),
              "[999998,0.25,][500000,0.25,999999][999999,999999,0.25][250000,0.25,0.25]");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 4u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 5u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 1u), 4);
    Con::evaluate("function localsShow(%a, %b, %c) { return \"<\" @ %a @ %c @ %b @ \">\"; }", false,
                  "redefined.spt");
    EXPECT_EQ(std::string(Con::evaluate("return localsCalls(7, 2);")), "<62><3.572><727><1.7522>");
    Con::addStringFunction(
        "localsShow", [](CObjectBase*, RHXi32 argc, const char** argv) -> const char* {
            return argc == 5 && std::strcmp(argv[1], "4.5") == 0 && std::strcmp(argv[2], "9") == 0 &&
                           std::strcmp(argv[3], "9") == 0 && std::strcmp(argv[4], "18") == 0
                       ? "native"
                       : "other";
        },
        "localsShow(a, b, c)", 2, 5);
    EXPECT_EQ(std::string(Con::evaluate("return localsCalls(18, 9);")), "otherotherothernative");
}

// A call whose last argument is a number another call returned binds its arguments (numbers and
// texts, fewer than the parameters) straight into a script callee, and a number returned at once
// (`return f(...)`) reaches a caller that adds to it as a number and one that joins it as text;
// breakpoints on every line stop once per line, and a redefined or native callee is the one that
// runs.
TEST_F(CodeBlockTest, callsOfReturnedNumbersRunTheCalleeTheyFind)
{
    const char* const text = "function retSame(%a) { return %a; }\n"
                             "function retNum(%a) { return %a * 1; }\n"
                             "function retShow(%a, %b, %c) { return \"[\" @ %a @ \",\" @ %b @ \",\" @ %c @ \"]\"; }\n"
                             "function retCalls(%x, %y)\n{\n"
                             "%s = retShow(retNum(%x), retSame(%y), retNum(%x - 1)) @ retShow(%y, retNum(%x));\n"
                             "return %s @ retShow(retNum(%y)) @ (retSum(%x, %y) + 1) @ retSum(%x, %y);\n}\n"
                             "function retPlus(%a, %b) { return %a + %b; }\n"
                             "function retSum(%x, %y) { return retPlus(retNum(%x), retNum(%y)); }";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "returnedcalls.spt", codes);
    ASSERT_NE(block, nullptr);
    // The answers of the plain calls.
    EXPECT_EQ(std::string(Con::evaluate("return retCalls(5, 7);")), "[5,7,4][7,5,][7,,]1312");
    EXPECT_EQ(std::string(Con::evaluate("return retCalls(-0.5, \"-0\") @ retCalls(\"t x\", 3);")),
              "[-0.5,-0,-1.5][-0,-0.5,][-0,,]0.5-0.5[0,3,-1][3,0,][3,,]43");
    // Called by native code, which takes the text.
    EXPECT_EQ(std::string(Con::callFunction(3, "retSum", "3", "4")), "7");
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return retCalls(999999, 0.25);")),
              "[999999,0.25,999998][0.25,999999,][0.25,,]1e+06999999");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 6u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 7u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 1u), 1);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 2u), 8);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 3u), 3);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 9u), 2);
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 10u), 2);
    Con::evaluate("function retShow(%a, %b, %c) { return \"<\" @ %a @ %c @ %b @ \">\"; }", false, "redefined.spt");
    EXPECT_EQ(std::string(Con::evaluate("return retCalls(7, 2);")), "<762><27><2>109");
    Con::addStringFunction(
        "retShow", [](CObjectBase*, RHXi32 argc, const char** argv) -> const char* {
            return argc == 4 && std::strcmp(argv[1], "9") == 0 && std::strcmp(argv[2], "4.5") == 0 &&
                           std::strcmp(argv[3], "8") == 0
                       ? "native"
                       : "other";
        },
        "retShow(a, b, c)", 2, 4);
    EXPECT_EQ(std::string(Con::evaluate("return retCalls(9, 4.5);")), "nativeotherother14.513.5");
}

// A constant argument (`f(18)`) goes to a script function as the number its text is when that text
// is a short whole number's own, and as its text otherwise (leading zeros, "-0", a number beyond a
// million or the 32-bit range, anything else): callees, native functions and calls of calls see the
// texts the plain pushes give them (a breakpoint on every line makes them run).
TEST_F(CodeBlockTest, constantArgumentsGiveTheTextsOfThePlainPushes)
{
    const char* const text = "function constShow(%a, %b) { return \"[\" @ %a @ \",\" @ %b @ \"]\"; }\n"
                             "function constAdd(%a) { return %a + 1; }\n"
                             "function constCalls()\n{\n"
                             "%s = constShow(18, -3) @ constShow(0, 999999) @ constShow(-999999, 1000000);\n"
                             "%s = %s @ constShow(\"018\", \"-0\") @ constShow(16777217, \"1e3\");\n"
                             "%s = %s @ constShow(\"x\", \" 5\") @ constShow(\"4294967296\", 1234567890);\n"
                             "return %s @ strlen(-123) @ constAdd(41) @ constAdd(\"07\") @ constShow(constAdd(5), 9);\n}";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "constantargs.spt", codes);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(std::count(codes.begin(), codes.end(), Op::PushConstantArgument), 16);
    const std::string expected = "[18,-3][0,999999][-999999,1000000][018,-0][16777217,1e3][x, 5]"
                                 "[4294967296,1234567890]4428[6,9]";
    EXPECT_EQ(std::string(Con::evaluate("return constCalls();")), expected);
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return constCalls();")), expected);
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    for (const RHXu32 line : {5u, 6u, 7u, 8u})
        EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), line), 1) << line;
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 1u), 8);
    // A native function of the name gets the constants' texts.
    Con::addStringFunction(
        "constShow", [](CObjectBase*, RHXi32 argc, const char** argv) -> const char* {
            return argc == 3 && std::strcmp(argv[1], "18") == 0 && std::strcmp(argv[2], "-3") == 0 ? "native" : "";
        },
        "constShow(a, b)", 3, 3);
    EXPECT_EQ(std::string(Con::evaluate("return constCalls();")), "native4428");
}

// A method call on a local's object whose further arguments are locals (`%o.m(%x, %y)`) runs as one
// instruction up to the call once the local remembers its object (or holds its id as a number):
// the answers are the plain steps' ones for names, ids, numbers (a fraction falls back) and texts,
// bound into new and kept frames of the method; a breakpoint on every
// line stops once per line; a missing object warns as before, and a redefined method or a native
// method of the same name is the one that runs.
TEST_F(CodeBlockTest, methodCallsOnALocalRunTheMethodTheyFind)
{
    CreateRootSets();
    const char* const text =
        "function CScriptObject::mshow(%this, %a, %b) "
        "{ return \"[\" @ %this.v @ \",\" @ %a @ \",\" @ %b @ \"]\"; }\n"
        "function methodCalls(%o, %x, %y)\n{\n%n = %x + 0;\n%s = %o.mshow();\n"
        "%s = %s @ %o.mshow(%n);\n"
        "return %s @ %o.mshow(%n, %y) @ %o.mshow(%y, %n, %o) @ %o.getName();\n}\n"
        "function methodTurns(%a, %b)\n{\n%s = \"\";\n%b = %b.getId() + 0;\nfor (%i = 0; %i < 3; %i++)\n"
        "%s = %s @ %a.mshow(%i) @ %b.mshow(%i);\nreturn %s;\n}";
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "methodcalls.spt", codes);
    ASSERT_NE(block, nullptr);
    Con::evaluate("new CScriptObject(Tray) { v = 3; }; $cup = new CScriptObject() { v = \"c\"; };");
    ASSERT_NE(LookupObject("Tray"), nullptr) << Joined();
    // The eight calls each form it, followed by their locals and the method call.
    RHXu32 at = 0;
    std::vector<RHXu32> locals;
    for (const RHXu32 code : codes)
    {
        if (code == Op::FrameLocalMethodCall)
        {
            RHXu32 next = at + 5;
            while (block->Code()[next] == Op::PushLocalArgument)
                next += 4;
            EXPECT_EQ(block->Code()[next], static_cast<CodeWord>(Op::Call));
            EXPECT_EQ(block->Code()[next + 3], static_cast<CodeWord>(CallMethod));
            locals.push_back((next - at - 5) / 4);
        }
        at += Op::Length(block->Code(), at);
    }
    EXPECT_EQ(locals, (std::vector<RHXu32>{0, 1, 2, 3, 0, 0, 1, 1}));
    // Calls on two objects by turns (the second by its id as a number) give the method's kept frame
    // the other object each time.
    EXPECT_EQ(std::string(Con::evaluate("return methodTurns(\"Tray\", $cup + 0);")),
              "[3,0,][c,0,][3,1,][c,1,][3,2,][c,2,]");
    EXPECT_EQ(std::string(Con::evaluate("return methodTurns($cup, \"tray\");")),
              "[c,0,][3,0,][c,1,][3,1,][c,2,][3,2,]");
    const struct
    {
        const char* call;
        const char* result;
    } cases[] = {{"methodCalls(\"Tray\", 5, \"t x\")", "[3,,][3,5,][3,5,t x][3,t x,5]Tray"},
                 {"methodCalls(\"tray\", -0.5, \"-0\")", "[3,,][3,-0.5,][3,-0.5,-0][3,-0,-0.5]Tray"},
                 {"methodCalls($cup + 0, 999999, 1e6)", "[c,,][c,999999,][c,999999,1e+06][c,1e+06,999999]"},
                 {"methodCalls(\"\" @ $cup, \"\", 0.25)", "[c,,][c,0,][c,0,0.25][c,0.25,0]"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Con::evaluate((std::string("return ") + c.call + ";").c_str())), c.result) << c.call;
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Con::evaluate((std::string("return ") + c.call + ";").c_str())), c.result) << c.call;
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    for (const RHXu32 line : {4u, 5u, 6u, 7u})
        EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), line), 4) << line;
    EXPECT_EQ(std::count(gLinesHit.begin(), gLinesHit.end(), 1u), 16);
    ClearMessages();
    EXPECT_EQ(std::string(Con::evaluate("return methodCalls(\"Nobody\", 1, 2);")), "");
    EXPECT_NE(Joined().find("methodcalls.spt (6): Unable to find object: 'Nobody' attempting to call function 'mshow'"),
              std::string::npos)
        << Joined();
    Con::evaluate("function CScriptObject::mshow(%this, %a, %b) { return \"<\" @ %b @ %a @ \">\"; }", false,
                  "redefined.spt");
    EXPECT_EQ(std::string(Con::evaluate("return methodCalls(\"Tray\", 7, 8);")), "<><7><87><78>Tray");
    // The native gets the object and the arguments' texts, the first naming the object.
    Con::addStringMethod(
        "CScriptObject", "mshow",
        [](CObjectBase* object, RHXi32 argc, const char** argv) -> const char*
        {
            static std::string joined;
            joined = LookupObject(argv[1]) == object ? "+" : "-";
            for (RHXi32 i = 2; i < argc; ++i)
                joined = joined + argv[i] + ";";
            return joined.c_str();
        },
        "obj.mshow(a, b)", 2, 5);
    EXPECT_EQ(std::string(Con::evaluate("return methodCalls(\"Tray\", 9, \"x y\");")), "++9;+9;x y;+x y;9;Tray;Tray");
    const std::string cup = Con::evaluate("return $cup;");
    EXPECT_EQ(std::string(Con::evaluate("return methodCalls($cup + 0, 9, \"x y\");")),
              "++9;+9;x y;+x y;9;" + cup + ";");
    // A local holding the id as a number.
    EXPECT_EQ(std::string(Con::evaluate("return methodTurns(\"Tray\", $cup);")), "+0;+0;+1;+1;+2;+2;");
    DeleteRootSets();
}

// A line that starts inside a run (here moved by hand into the middle of the loop body's first
// run) keeps the run from being combined there, so its breakpoint still stops.
// A declaration with a constant class and object name, its fields and its end run as combined
// instructions; with a breakpoint on every line each line still stops once per pass, and the
// object, its name, its fields and its id are the ones the plain instructions give.
TEST_F(CodeBlockTest, declarationRunsStopAtEveryLineAndMakeTheSameObject)
{
    const char* const text = "function declRuns(%i)\n{\n%o = new CScriptObject(\"DeclRun\")\n{\nv = %i % 10;\n"
                             "w = %i @ \"x\";\n};\n%s = %o.v SPC %o.w SPC (DeclRun.getId() == %o) SPC %o.getName();\n"
                             "%o.delete();\nreturn %s SPC isObject(DeclRun);\n}";
    CreateRootSets();
    std::vector<RHXu32> codes;
    CCodeBlock* block = EvaluateAndListCodes(text, "declruns.spt", codes);
    ASSERT_NE(block, nullptr);
    for (const RHXu32 code : {Op::CreateConstantObject, Op::StoreNewObjectField, Op::AddEndRootObject})
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), code == Op::StoreNewObjectField ? 2 : 1) << code;
    EXPECT_EQ(std::string(Con::evaluate("return declRuns(17);")), "7 17x 1 DeclRun 0");
    block->SetAllBreakpoints();
    gLinesHit.clear();
    Interpreter::SetDebuggerHooks({[](CCodeBlock*, RHXu32 line) { gLinesHit.push_back(line); }, nullptr});
    EXPECT_EQ(std::string(Con::evaluate("return declRuns(3) @ declRuns(-4);")), "3 3x 1 DeclRun 02 -4x 1 DeclRun 0");
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
    block->ClearAllBreakpoints();
    // The declaration is one statement, whose line is the one it ends on.
    EXPECT_EQ(gLinesHit, (std::vector<RHXu32>{7, 8, 9, 10, 7, 8, 9, 10}));
    DeleteRootSets();
}

TEST_F(CodeBlockTest, noRunIsCombinedOverTheStartOfALine)
{
    Compiler::CompiledScript compiled;
    ASSERT_TRUE(Compiler::CompileText("runs.spt", kRunsText, Compiler::IdentifierForm::File, compiled));
    CodeWord* pairs = compiled.code.data() + compiled.codeSize;
    RHXu32 pair = compiled.lineBreakCount;
    for (RHXu32 i = 0; i < compiled.lineBreakCount; ++i)
        if (pairs[2 * i] == 5)
            pair = i;
    ASSERT_LT(pair, compiled.lineBreakCount);
    // Line 5 starts with PushFloatConstant 0.5, SelectVariable %i: the mark moves onto the selection.
    const RHXu32 start = static_cast<RHXu32>(pairs[2 * pair + 1]);
    ASSERT_EQ(compiled.code[start], static_cast<CodeWord>(Op::PushFloatConstant));
    ASSERT_EQ(compiled.code[start + 2], static_cast<CodeWord>(Op::SelectVariable));
    pairs[2 * pair + 1] = start + 2;
    CCodeBlock* block = Read(Write(compiled), "runs.spt");
    ASSERT_NE(block, nullptr);
    Run(block);
    EXPECT_EQ(block->Code()[start], static_cast<CodeWord>(Op::PushFloatConstant));
    EXPECT_EQ(LinesOfRuns(block), (std::vector<RHXu32>{3, 4, 5, 5, 6}));
}
} // namespace
