// Compiles arbitrary bytes as script text and runs what compiles (see ScriptEngineFuzz.h).
#include <cstdint>
#include <string>

#include "ScriptEngineFuzz.h"
#include "Script/Compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Script text is zero-terminated: a zero byte inside ends the text there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptEngineFuzz::Start();
    Compiler::CompiledScript compiled;
    if (Compiler::CompileText(nullptr, text.c_str(), Compiler::IdentifierForm::InMemory, compiled))
        Con::evaluate(text.c_str(), false, "fuzz.spt");
    ScriptEngineFuzz::Stop();
    return 0;
}
