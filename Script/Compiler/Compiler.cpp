// The script compiler: one compilation's shared state, and the count-then-emit driver.
#include "Script/Compiler/Compiler.h"

#include <cstdarg>
#include <cstring>
#include <unordered_map>

#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Compiler/ScriptScanner.h"
#include "Script/Compiler/StmtNode.h"

namespace Compiler
{
namespace
{
// Messages of the compiler are cut to this length, like every console line.
constexpr std::size_t kMessageSize = Con::kMaxOutputLine;
// Console category of the script engine's messages.
constexpr RHXi32 kScriptCategory = 2;

struct State
{
    CChunkAllocator allocator;
    bool syntaxError = false;
    bool nestingTooDeep = false;
    StmtNode* root = nullptr;
    StmtNode* rootTail = nullptr; // the last node of the root list, so appending does not walk it

    CompilerStringTable globalStrings;
    CompilerStringTable functionStrings;
    CompilerFloatTable globalFloats;
    CompilerFloatTable functionFloats;
    bool inFunction = false;

    RHXu32 lineBreakCount = 0;
    std::vector<RHXu32> lineBreaks; // (line, position) pairs while emitting

    IdentifierForm form = IdentifierForm::InMemory;
    // File form: identifiers in first-seen order with their positions in recording order.
    std::vector<IdentifierFixup> fixups;
    std::unordered_map<const char*, std::size_t> fixupIndex;
};

State& S()
{
    static State state;
    return state;
}

void ResetTables()
{
    State& s = S();
    s.globalStrings.Reset();
    s.functionStrings.Reset();
    s.globalFloats.Reset();
    s.functionFloats.Reset();
    s.inFunction = false;
    s.lineBreakCount = 0;
    s.lineBreaks.clear();
    s.fixups.clear();
    s.fixupIndex.clear();
}

// The compiled file lists the identifier seen last first, and within an identifier the first
// position followed by the later ones newest first.
std::vector<IdentifierFixup> FixupsInFileOrder()
{
    State& s = S();
    std::vector<IdentifierFixup> ordered;
    ordered.reserve(s.fixups.size());
    for (auto it = s.fixups.rbegin(); it != s.fixups.rend(); ++it)
    {
        IdentifierFixup record{it->identifier, 0, {}};
        const RHXi64 offset = s.globalStrings.FindUntaggedIgnoringCase(it->identifier);
        record.offset = offset < 0 ? s.globalStrings.TotalSize() : static_cast<RHXu32>(offset);
        if (!it->positions.empty())
        {
            record.positions.push_back(it->positions.front());
            for (auto p = it->positions.rbegin(); p + 1 != it->positions.rend(); ++p)
                record.positions.push_back(*p);
        }
        ordered.push_back(std::move(record));
    }
    return ordered;
}

void VReport(bool error, const char* format, va_list args)
{
    char message[kMessageSize];
    FormatStringV(message, sizeof(message), format, args);
    if (error)
        Con::errorTyped(kScriptCategory, "%s", message);
    else
        Con::warnTyped(kScriptCategory, "%s", message);
}
} // namespace

CChunkAllocator& NodeAllocator()
{
    return S().allocator;
}

char* CopyText(const char* text, RHXu32 length)
{
    auto* copy = static_cast<char*>(S().allocator.Alloc(static_cast<RHXi32>(length + 1), 1));
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

RHXu32 NodeDepth(const StmtNode* node)
{
    return node ? node->depth : 0;
}

void SetNodeDepth(StmtNode* node, RHXu32 depth)
{
    node->depth = depth;
    if (depth > kMaxNodeDepth)
        S().nestingTooDeep = true;
}

bool NestingTooDeep()
{
    return S().nestingTooDeep;
}

bool SyntaxErrorFlag()
{
    return S().syntaxError;
}

void SetSyntaxErrorFlag(bool value)
{
    S().syntaxError = value;
}

StmtNode* RootStatements()
{
    return S().root;
}

void AppendRootStatement(StmtNode* node)
{
    State& s = S();
    if (!node || s.nestingTooDeep)
        return;
    if (!s.root)
        s.root = node;
    else
        s.rootTail->next = node;
    // A package block appends a list of functions.
    for (s.rootTail = node; s.rootTail->next; s.rootTail = s.rootTail->next)
    {
    }
}

CompilerStringTable& GlobalStrings()
{
    return S().globalStrings;
}

CompilerStringTable& CurrentStrings()
{
    return S().inFunction ? S().functionStrings : S().globalStrings;
}

CompilerFloatTable& CurrentFloats()
{
    return S().inFunction ? S().functionFloats : S().globalFloats;
}

void EnterFunction()
{
    S().inFunction = true;
}

void LeaveFunction()
{
    S().inFunction = false;
}

bool InFunction()
{
    return S().inFunction;
}

void CountLineBreak()
{
    if (S().inFunction)
        ++S().lineBreakCount;
}

void RecordLineBreak(RHXi32 line, RHXu32 position)
{
    State& s = S();
    if (!s.inFunction)
        return;
    s.lineBreaks.push_back(static_cast<RHXu32>(line));
    s.lineBreaks.push_back(position);
}

CodeWord IdentifierWord(const char* identifier, RHXu32 position)
{
    State& s = S();
    if (!identifier)
        return 0;
    if (s.form == IdentifierForm::InMemory)
        return IdentifierToWord(identifier);
    auto [it, added] = s.fixupIndex.emplace(identifier, s.fixups.size());
    if (added)
        s.fixups.push_back(IdentifierFixup{identifier, 0, {}});
    s.fixups[it->second].positions.push_back(position);
    return 0;
}

void ReportNestingTooDeep()
{
    Error("script nested more than %u levels deep", kMaxNodeDepth);
    ScanSyntaxError("nested too deeply");
}

void Warn(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VReport(false, format, args);
    va_end(args);
}

void Error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VReport(true, format, args);
    va_end(args);
}

bool CompileText(const char* fileName, const char* text, IdentifierForm form, CompiledScript& result)
{
    State& s = S();
    result = CompiledScript{};
    s.syntaxError = false;
    s.nestingTooDeep = false;
    s.allocator.FreeBlocks();
    s.root = nullptr;
    s.rootTail = nullptr;
    s.form = form;
    ResetTables();

    ScanInit(text ? text : "", fileName);
    bool parsed = ScriptParse() == 0 && !s.syntaxError;
    // A tree grown too deep in the last reductions, after the last token was read.
    if (s.nestingTooDeep && !s.syntaxError)
        ReportNestingTooDeep();
    parsed = parsed && !s.nestingTooDeep;
    result.syntaxError = !parsed;

    for (StmtNode* node = s.root; node; node = node->next)
        ++result.statementCount;
    if (result.statementCount == 0)
    {
        s.allocator.FreeBlocks();
        s.root = nullptr;
        return parsed;
    }

    // Counting pass: every kind decided, every constant and name entered, every size known.
    RHXu32 counted = 0;
    for (StmtNode* node = s.root; node; node = node->next)
        counted += node->CountStmt(0);
    const RHXu32 codeSize = counted + 1;
    const RHXu32 countedBreaks = s.lineBreakCount;

    CodeBuffer code;
    code.Reserve(codeSize);
    s.lineBreakCount = 0;
    s.lineBreaks.clear();
    s.lineBreaks.reserve(2 * static_cast<std::size_t>(countedBreaks));
    RHXu32 ip = 0;
    for (StmtNode* node = s.root; node; node = node->next)
        ip = node->EmitStmt(code, ip, 0, 0);
    code[ip++] = Op::Return;

    if (ip != codeSize || s.lineBreaks.size() != 2 * static_cast<std::size_t>(countedBreaks))
    {
        result.sizeMismatch = true;
        if (form == IdentifierForm::File)
            Error("precompile size mismatch");
        else
            Warn("precompile size mismatch");
    }

    result.codeSize = ip;
    result.lineBreakCount = static_cast<RHXu32>(s.lineBreaks.size() / 2);
    result.code = std::move(code.Words());
    result.code.resize(ip);
    result.code.insert(result.code.end(), s.lineBreaks.begin(), s.lineBreaks.end());
    result.globalStrings = s.globalStrings.Build();
    result.functionStrings = s.functionStrings.Build();
    result.globalFloats = s.globalFloats.Build();
    result.functionFloats = s.functionFloats.Build();
    if (form == IdentifierForm::File)
        result.fixups = FixupsInFileOrder();

    s.allocator.FreeBlocks();
    s.root = nullptr;
    return parsed;
}

namespace
{
bool IsLiteral(const ExprNode* node)
{
    if (const auto* text = dynamic_cast<const StrConstNode*>(node))
        return !text->tagged;
    return dynamic_cast<const IntNode*>(node) || dynamic_cast<const FloatNode*>(node) ||
           dynamic_cast<const ConstantNode*>(node);
}

bool IsPlainDeclaration(const ObjectDeclNode* node, RHXu32 depth,
                        bool (*accept)(const char* className, RHXu32 depth, void* data), void* data)
{
    const auto* className = dynamic_cast<const ConstantNode*>(node->className);
    if (node->datablock || !className || node->arguments || (node->parentName && *node->parentName))
        return false;
    if (node->objectName && !IsLiteral(node->objectName))
        return false;
    if (!accept(className->text, depth, data))
        return false;
    for (const StmtNode* field = node->fields; field; field = field->next)
    {
        const auto* slot = dynamic_cast<const SlotAssignNode*>(field);
        if (!slot || slot->object || (slot->index && !IsLiteral(slot->index)) || !slot->value ||
            slot->value->next || !IsLiteral(slot->value))
            return false;
    }
    for (const StmtNode* sub = node->subObjects; sub; sub = sub->next)
    {
        const auto* decl = dynamic_cast<const ObjectDeclNode*>(sub);
        if (!decl || !IsPlainDeclaration(decl, depth + 1, accept, data))
            return false;
    }
    return true;
}
} // namespace

bool IsDeclarationOnlyText(const char* text, bool (*accept)(const char* className, RHXu32 depth, void* data),
                           void* data)
{
    State& s = S();
    s.syntaxError = false;
    s.nestingTooDeep = false;
    s.allocator.FreeBlocks();
    s.root = nullptr;
    s.rootTail = nullptr;
    s.form = IdentifierForm::InMemory;
    ResetTables();

    ScanInit(text ? text : "", nullptr);
    bool ok = ScriptParse() == 0 && !s.syntaxError && !s.nestingTooDeep && s.root != nullptr;
    for (const StmtNode* node = ok ? s.root : nullptr; node; node = node->next)
    {
        const auto* decl = dynamic_cast<const ObjectDeclNode*>(node);
        if (!decl || !IsPlainDeclaration(decl, 0, accept, data))
        {
            ok = false;
            break;
        }
    }
    s.allocator.FreeBlocks();
    s.root = nullptr;
    s.rootTail = nullptr;
    return ok;
}
} // namespace Compiler
