// Compiles arbitrary bytes as script text and runs what compiles: through Con::evaluate, or, with
// breakpoints (chosen by the input's size), through a compiled file read back (see
// ScriptEngineFuzz.h).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptEngineFuzz.h"
#include "Common/MemoryStream.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Compiler/Compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Script text is zero-terminated: a zero byte inside ends the text there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptEngineFuzz::Start();
    const ScriptEngineFuzz::Breaks breaks = ScriptEngineFuzz::BreaksFor(size);
    Compiler::CompiledScript compiled;
    if (breaks == ScriptEngineFuzz::Breaks::None)
    {
        if (Compiler::CompileText(nullptr, text.c_str(), Compiler::IdentifierForm::InMemory, compiled))
            Con::evaluate(text.c_str(), false, "fuzz.spt");
    }
    // A text without statements has nothing to run (as Con::evaluate, which runs nothing for it).
    else if (Compiler::CompileText("fuzz.spt", text.c_str(), Compiler::IdentifierForm::File, compiled) &&
             compiled.codeSize > 0)
    {
        // What the compiler writes, the reader must take back.
        std::vector<std::uint8_t> file(1u << 20);
        CMemoryStream out(static_cast<RHXu32>(file.size()), file.data(), false, true);
        RHXu32 version = 0;
        auto* block = new CCodeBlock;
        if (!CCodeBlock::WriteCompiled(out, compiled))
            delete block; // larger than the buffer
        else
        {
            CMemoryStream in(out.GetPosition(), file.data(), true, false);
            if (!in.ReadUInt32(version) || version != kCompiledFileVersion || !block->Read("fuzz.spt", in))
                std::abort();
            ScriptEngineFuzz::Run(block, breaks);
        }
    }
    ScriptEngineFuzz::Stop();
    return 0;
}
