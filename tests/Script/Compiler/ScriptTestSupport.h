// Shared helpers of the script compiler tests: the string table, compiling, and readable code.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Script/Compiler/Compiler.h"

namespace ScriptTest
{
// Compiles text in memory (or in file form) and returns the result.
Compiler::CompiledScript Compile(const char* text, const char* fileName = nullptr,
                                 Compiler::IdentifierForm form = Compiler::IdentifierForm::InMemory);

// The code words of a compiled script (code only) as text: instruction names, with operands as
// numbers, identifiers as their text in quotes. Operand counts follow the instruction set.
std::string Disassemble(const Compiler::CompiledScript& script);

// Messages that reached the console during a test, as (level, text) with level 1 warning, 2 error.
struct Message
{
    int level;
    std::string text;
};

// Collects the console messages emitted while it lives (as a console consumer, with the date-time
// prefix taken off).
class MessageCapture
{
  public:
    MessageCapture();
    ~MessageCapture();
    const std::vector<Message>& Messages() const { return m_messages; }
    void Add(Message message) { m_messages.push_back(std::move(message)); }
    // The texts only, joined with " | ".
    std::string Joined() const;

  private:
    std::vector<Message> m_messages;
};

// A $ScriptError store for the syntax-error report, installed while it lives.
class ErrorVariableDouble
{
  public:
    ErrorVariableDouble();
    ~ErrorVariableDouble();
    static std::string& Value();
    static int SetCount();
};
} // namespace ScriptTest
