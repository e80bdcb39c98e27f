// Shared helpers of the script compiler tests.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Runtime/Instructions.h"
#include "Script/Compiler/ScriptScanner.h"

namespace
{
// The compiler interns names in the global string table, as the application creates it at start.
class StringTableEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override { CStringTable::Create(); }
    void TearDown() override { CStringTable::Destroy(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new StringTableEnvironment);

// Operand word count of each instruction and whether the operand at an index is an identifier.
struct Shape
{
    int operands;
    unsigned identifierMask; // bit i: operand i is an identifier
};

Shape ShapeOf(RHXu32 code)
{
    switch (code)
    {
    case Op::CreateObject:
        return {3, 1};
    case Op::AddObject:
    case Op::EndObject:
    case Op::JumpIfFloatZero:
    case Op::JumpIfIntZero:
    case Op::JumpIfFloatNonZero:
    case Op::JumpIfIntNonZero:
    case Op::JumpIfIntZeroKeep:
    case Op::JumpIfIntNonZeroKeep:
    case Op::Jump:
    case Op::PushIntConstant:
    case Op::PushFloatConstant:
    case Op::PushTaggedString:
    case Op::PushStringConstant:
    case Op::StringAdvanceChar:
        return {1, 0};
    case Op::SelectVariable:
    case Op::SelectVariableCreate:
    case Op::SelectField:
    case Op::PushIdentifier:
        return {1, 1};
    case Op::CallResolve:
    case Op::Call:
        return {3, 3};
    default:
        return {0, 0};
    }
}
} // namespace

namespace ScriptTest
{
namespace
{
MessageCapture* gCapture = nullptr;
std::string gErrorValue;
int gErrorSets = 0;
} // namespace

namespace
{
// Lines reach the consumers as "YYYY-MM-DD hh:mm:ss : text".
constexpr std::size_t kPrefixLength = 22;
RHXi32 gSavedTraceMode = 0;

void Consume(RHXi32 level, const char* text)
{
    const std::string line = text;
    EXPECT_GE(line.size(), kPrefixLength);
    EXPECT_EQ(line.substr(19, 3), " : ");
    gCapture->Add(Message{level, line.size() >= kPrefixLength ? line.substr(kPrefixLength) : line});
}
} // namespace

MessageCapture::MessageCapture()
{
    gCapture = this;
    // Warnings and errors are shown from trace mode 2.
    gSavedTraceMode = Con::getTraceMode();
    Con::setTraceMode(2);
    Con::addConsumer(&Consume);
}

MessageCapture::~MessageCapture()
{
    Con::removeConsumer(&Consume);
    Con::setTraceMode(gSavedTraceMode);
    gCapture = nullptr;
}

std::string MessageCapture::Joined() const
{
    std::string out;
    for (const Message& m : m_messages)
        out += (out.empty() ? "" : " | ") + m.text;
    return out;
}

ErrorVariableDouble::ErrorVariableDouble()
{
    gErrorValue.clear();
    gErrorSets = 0;
    ScanSetErrorVariableStore(ScanErrorVariableStore{
        [](const char* name) -> const char* { return std::string(name) == "$ScriptError" ? gErrorValue.c_str() : ""; },
        [](const char* name, const char* value)
        {
            if (std::string(name) == "$ScriptError")
            {
                gErrorValue = value;
                ++gErrorSets;
            }
        }});
}

ErrorVariableDouble::~ErrorVariableDouble()
{
    ScanSetErrorVariableStore(ScanErrorVariableStore{nullptr, nullptr});
}

std::string& ErrorVariableDouble::Value()
{
    return gErrorValue;
}

int ErrorVariableDouble::SetCount()
{
    return gErrorSets;
}

Compiler::CompiledScript Compile(const char* text, const char* fileName, Compiler::IdentifierForm form)
{
    Compiler::CompiledScript result;
    Compiler::CompileText(fileName ? gStringTable->Intern(fileName, true) : nullptr, text, form, result);
    return result;
}

std::string Disassemble(const Compiler::CompiledScript& script)
{
    std::string out;
    auto word = [&](RHXu32 i) { return i < script.codeSize ? script.code[i] : CodeWord(0); };
    auto identifier = [&](CodeWord w)
    {
        if (!w)
            return std::string("0");
        return "\"" + std::string(WordToIdentifier(w)) + "\"";
    };
    for (RHXu32 ip = 0; ip < script.codeSize;)
    {
        const auto code = static_cast<RHXu32>(word(ip++));
        if (!out.empty())
            out += ' ';
        out += Op::Name(code);
        if (code == Op::DeclareFunction)
        {
            // name, namespace, package, has-body, end, N, N names
            out += ' ' + identifier(word(ip)) + ' ' + identifier(word(ip + 1)) + ' ' + identifier(word(ip + 2));
            out += ' ' + std::to_string(word(ip + 3)) + ' ' + std::to_string(word(ip + 4));
            const auto n = static_cast<RHXu32>(word(ip + 5));
            out += ' ' + std::to_string(n);
            for (RHXu32 i = 0; i < n; ++i)
                out += ' ' + identifier(word(ip + 6 + i));
            ip += 6 + n;
            continue;
        }
        const Shape shape = ShapeOf(code);
        for (int i = 0; i < shape.operands; ++i)
        {
            const CodeWord w = word(ip++);
            const bool isIdentifier = (shape.identifierMask >> i) & 1;
            // A Call's namespace word and a CallResolve's call kind are plain numbers.
            const bool plain = (code == Op::CallResolve || code == Op::Call) && i == 2;
            out += ' ' + ((isIdentifier && !plain) ? identifier(w) : std::to_string(w));
        }
    }
    return out;
}
} // namespace ScriptTest
