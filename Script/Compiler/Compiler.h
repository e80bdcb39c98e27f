// The script compiler: turns one script text into code words and the tables they refer to.
#pragma once

#include <algorithm>
#include <new>
#include <type_traits>
#include <vector>

#include "Common/ChunkAllocator.h"
#include "Common/Types.h"
#include "Script/Compiler/CodeBuffer.h"
#include "Script/Compiler/CompilerStringTable.h"
#include "Script/Runtime/Instructions.h"

struct StmtNode;

namespace Compiler
{
// How identifier words are written: in memory they hold the interned text itself; for a compiled
// file they are 0 and the positions are listed in the identifier fix-ups.
enum class IdentifierForm
{
    InMemory,
    File,
};

// One identifier of a compiled file: its text's offset in the global strings and the code
// positions that hold it.
struct IdentifierFixup
{
    const char* identifier;
    RHXu32 offset;
    std::vector<RHXu32> positions;
};

// What a compilation produces, ready for a code unit or a compiled file.
struct CompiledScript
{
    // codeSize code words (the final Return included), then lineBreakCount (line, position) pairs.
    std::vector<CodeWord> code;
    RHXu32 codeSize = 0;
    RHXu32 lineBreakCount = 0;
    std::vector<char> globalStrings;
    std::vector<char> functionStrings;
    std::vector<RHXf64> globalFloats;
    std::vector<RHXf64> functionFloats;
    // File form only, in the order of the compiled file: the identifier seen first last; within
    // a record the first position, then the later ones newest first.
    std::vector<IdentifierFixup> fixups;
    // Whether the parse stopped at a syntax error (the statements parsed before it are compiled).
    bool syntaxError = false;
    // Number of top-level declarations parsed; 0 leaves the rest of the result empty.
    RHXu32 statementCount = 0;
    // The emitted code disagreed with the counted size (reported as a warning or an error).
    bool sizeMismatch = false;
};

// Parses text (named fileName, or none for anonymous text) and compiles the top-level declarations
// that were completely parsed. Syntax errors are reported through the syntax-error report.
// Needs the global string table. Returns false after a syntax error.
bool CompileText(const char* fileName, const char* text, IdentifierForm form, CompiledScript& result);

// Whether text holds nothing but object declarations (no statements, functions or datablocks):
// each with a bare class name that accept approves at its nesting depth (0 at the top level), a
// literal name or none, no creation arguments, no parent object to copy, fields whose indexes and
// values are literals, and sub-objects of the same kind. The text is parsed only: nothing is
// compiled or run. False for a syntax error and for text without declarations.
bool IsDeclarationOnlyText(const char* text, bool (*accept)(const char* className, RHXu32 depth, void* data),
                           void* data);

// ---- State shared by the scanner, the parser and the syntax tree during one compilation ----

// The node allocator: emptied before and after each compilation.
CChunkAllocator& NodeAllocator();
// A copy of the first length bytes of text, terminated, in the node allocator.
char* CopyText(const char* text, RHXu32 length);

// The deepest syntax tree a text may build. Code generation walks the tree recursively, one call
// per level, so an unbounded depth (a long chain of "+", "@" or "&&", a long list of case values)
// would overflow the stack; the parser refuses a deeper tree with a syntax error. Nesting by
// brackets is already bounded by the parse stack.
constexpr RHXu32 kMaxNodeDepth = 2000;

// The depth of node's subtree (0 for none), for the nodes made of it.
RHXu32 NodeDepth(const StmtNode* node);
// Records the depth of a new node; past kMaxNodeDepth it raises the nesting flag.
void SetNodeDepth(StmtNode* node, RHXu32 depth);
// Whether this compilation built a tree deeper than kMaxNodeDepth: the parse then stops at the
// next token with a syntax error and no further declaration is kept.
bool NestingTooDeep();

template <class A> RHXu32 DepthOfArgument(const A& argument)
{
    if constexpr (std::is_convertible_v<const A&, const StmtNode*>)
        return NodeDepth(argument);
    else
        return 0;
}

// A node one level deeper than the deepest node among its arguments. A list argument is its head,
// whose depth is that of the deepest node of the list (see the grammar's list appending).
template <class T, class... Args> T* NewNode(Args&&... args)
{
    RHXu32 depth = 0;
    ((depth = std::max(depth, DepthOfArgument(args))), ...);
    void* memory = NodeAllocator().Alloc(static_cast<RHXi32>(sizeof(T)), alignof(T));
    T* node = new (memory) T(static_cast<Args&&>(args)...);
    SetNodeDepth(node, depth + 1);
    return node;
}

// Reports a tree deeper than kMaxNodeDepth as a syntax error at the current token.
void ReportNestingTooDeep();

// The syntax-error flag, set by the syntax-error report.
bool SyntaxErrorFlag();
void SetSyntaxErrorFlag(bool value);

// The unit's top-level declarations, in order.
StmtNode* RootStatements();
void AppendRootStatement(StmtNode* node);

// The tables that constants are entered into: the function tables while a function is counted.
CompilerStringTable& GlobalStrings();
CompilerStringTable& CurrentStrings();
CompilerFloatTable& CurrentFloats();
void EnterFunction();
void LeaveFunction();
bool InFunction();

// Line breaks of function bodies: counted in the counting pass, recorded as (line, position).
void CountLineBreak();
void RecordLineBreak(RHXi32 line, RHXu32 position);

// The word that an identifier operand at position takes (see IdentifierForm). Null gives 0.
CodeWord IdentifierWord(const char* identifier, RHXu32 position);

// Compiler warnings and errors go to the console with the script category.
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace Compiler

// The parser generated from the grammar: 0 when the whole input was accepted, 1 after a syntax
// error or a parse-stack overflow. Reads tokens from the scanner, which must have been started.
int ScriptParse();
