// Compiles arbitrary bytes as script text in both identifier forms, checks them as declaration-only
// text (the GUI editor's clipboard check), and runs the escape routines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Compiler/ScriptScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool created = []
    {
        CStringTable::Create();
        return true;
    }();
    (void)created;

    // Script text is zero-terminated: a zero byte inside ends the text there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* fileName = gStringTable->Intern("fuzz.cs");
    for (const auto form : {Compiler::IdentifierForm::InMemory, Compiler::IdentifierForm::File})
    {
        Compiler::CompiledScript result;
        Compiler::CompileText(size % 2 ? fileName : nullptr, text.c_str(), form, result);
        // The counting pass must agree with the emitted code for every text the parser accepts.
        if (result.sizeMismatch)
            std::abort();
        for (const Compiler::IdentifierFixup& fixup : result.fixups)
            for (RHXu32 position : fixup.positions)
                if (position >= result.codeSize || fixup.offset > result.globalStrings.size())
                    std::abort();
    }

    // Text the declaration check accepts must also compile.
    if (Compiler::IsDeclarationOnlyText(text.c_str(), [](const char*, RHXu32, void*) { return true; }, nullptr))
    {
        Compiler::CompiledScript result;
        if (!Compiler::CompileText(nullptr, text.c_str(), Compiler::IdentifierForm::InMemory, result))
            std::abort();
    }

    std::string collapsed = text;
    CollapseEscapes(collapsed.data());
    // Expanding escapes and collapsing them again gives the text back.
    std::vector<char> expanded(4 * text.size() + 1);
    ExpandEscapes(expanded.data(), text.c_str());
    if (!CollapseEscapes(expanded.data()) || std::string(expanded.data()) != text.c_str())
        std::abort();
    return 0;
}
