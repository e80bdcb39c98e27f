// Code blocks: placeholders until compiled units and the interpreter exist. Nothing can be run yet,
// so every operation reports "not available" (an empty result) and no block is ever created.
#include "Script/CodeBlock.h"

#include "Script/Compiler.h"

// Placeholder: no block exists yet, so there is no count to keep.
void CCodeBlock::IncRefCount() {}

// Placeholder: see IncRefCount.
void CCodeBlock::DecRefCount() {}

// Placeholder: without the interpreter nothing runs; the result is the empty text.
const char* CCodeBlock::Exec(RHXu32, const char*, CNamespace*, RHXi32, const char**, bool, const char*)
{
    return "";
}

// Placeholder: the text is compiled, so its syntax errors are reported, but without the interpreter
// the code does not run and the result is the empty text.
const char* CCodeBlock::CompileExec(const char* fileName, const char* text, bool)
{
    Compiler::CompiledScript compiled;
    Compiler::CompileText(fileName, text ? text : "", Compiler::IdentifierForm::InMemory, compiled);
    return "";
}

// Placeholder: no block ever runs yet.
const char* CCodeBlock::GetRunningName()
{
    return nullptr;
}
