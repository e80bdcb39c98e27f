// Code blocks: one compiled script unit, the list of live units, line lookup, breakpoints and the
// compiled script file (".cmp").
#pragma once

#include <deque>
#include <vector>

#include "Common/Types.h"
#include "Script/Runtime/Instructions.h"

class CNamespace;
struct CNamespaceEntry;
class CStream;

namespace Compiler
{
struct CompiledScript;
}

// The version word at the head of every compiled script file.
constexpr RHXu32 kCompiledFileVersion = 33;

class CCodeBlock
{
  public:
    CCodeBlock();
    // Frees the tables, code and break list; unlinks a listed unit.
    ~CCodeBlock();
    CCodeBlock(const CCodeBlock&) = delete;
    CCodeBlock& operator=(const CCodeBlock&) = delete;

    // Compiles source text (named sourceName) into the compiled file outputPath, written through
    // the resource manager. False after a syntax error (nothing is written) or when the file
    // cannot be opened.
    static bool Compile(const char* outputPath, const char* sourceName, const char* text);
    // Writes a compilation made in the file form of identifier words as a compiled file.
    static bool WriteCompiled(CStream& stream, const Compiler::CompiledScript& compiled);

    // Reads a compiled file whose version word the caller has read and checked; the unit takes
    // the name (interned) and is listed. Every count is bounded by the bytes that remain, and
    // every table offset, float index, jump target and fix-up position is checked against its
    // table and the code: a damaged file is refused with false (reported as an error) and the
    // unit is left unnamed, unlisted and empty, for the caller to destroy.
    bool Read(const char* fileName, CStream& stream);

    // Compiles text (named fileName, or anonymous for null) and runs its top-level code at once;
    // returns the text the execution returns (valid until the next script operation, never null).
    static const char* CompileExec(const char* fileName, const char* text, bool noCalls);

    // Runs the unit from position (see the interpreter). With an argument vector the execution
    // is a call of the function whose name word is at position. Never returns null.
    const char* Exec(RHXu32 position, const char* functionName, CNamespace* ns, RHXi32 argc, const char** argv,
                     bool noCalls, bool setFrame);

    // ---- The unit list ----
    // Puts the unit at the head of the list, unlinking an earlier unit of the same name (which is
    // not freed).
    void AddToList();
    // Unlinks the unit and gives every breakpoint's instruction back.
    void RemoveFromList();
    static CCodeBlock* Find(const char* internedName);
    static CCodeBlock* First();
    CCodeBlock* Next() const { return m_next; }
    // The running unit's name, or null when none runs or it is unnamed.
    static const char* GetRunningName() { return s_running ? s_running->m_name : nullptr; }
    static CCodeBlock* GetRunning() { return s_running; }
    static void SetRunning(CCodeBlock* block) { s_running = block; }

    // Reference counting: by running executions and by the namespace entries that point into the
    // unit. Release destroys the unit when the count reaches 0.
    void AddRef() { ++m_refCount; }
    void Release()
    {
        if (m_refCount > 0)
            --m_refCount;
        if (m_refCount == 0)
            delete this;
    }
    // The names the namespaces use for the same counting.
    void IncRefCount() { AddRef(); }
    void DecRefCount() { Release(); }
    RHXu32 RefCount() const { return m_refCount; }

    // ---- Lines and breakpoints ----
    struct BreakLine
    {
        RHXu32 line;
        RHXu32 code;
    };
    // The line and saved instruction code of position: the pair at the position or the nearest
    // one before it, from the first pair to the end of the function body that holds the last one
    // (line 0 and code 83 elsewhere).
    BreakLine FindBreakLine(RHXu32 position) const;
    // "name (line)", or "<input> (line)" for an unnamed unit, in one buffer the next call
    // overwrites.
    const char* GetFileLine(RHXu32 position) const;
    // The parameter list of the function whose name word is at position, for help listings:
    // "string a, string b". Written into destination of size bytes.
    void GetFunctionArgs(char* destination, RHXu32 size, RHXu32 position) const;
    void SetBreakpoint(RHXu32 line);
    void ClearBreakpoint(RHXu32 line);
    void SetAllBreakpoints();
    void ClearAllBreakpoints();
    const std::vector<RHXi32>& BreakList() const { return m_breakList; }

    // ---- Contents ----
    const char* Name() const { return m_name; }
    RHXu32 CodeSize() const { return m_codeSize; }
    RHXu32 LineBreakCount() const { return m_lineBreakCount; }
    CodeWord* Code() { return m_code.data(); }
    const CodeWord* Code() const { return m_code.data(); }
    // Pair i: (line word, position); the line word is (line << 8) | code once the break list is
    // built.
    CodeWord* LineBreakPairs() { return m_code.data() + m_codeSize; }
    const CodeWord* LineBreakPairs() const { return m_code.data() + m_codeSize; }
    std::vector<char>& GlobalStrings() { return m_globalStrings; }
    std::vector<char>& FunctionStrings() { return m_functionStrings; }
    std::vector<RHXf64>& GlobalFloats() { return m_globalFloats; }
    std::vector<RHXf64>& FunctionFloats() { return m_functionFloats; }
    // Top-level code runs once; afterwards only function bodies need the function tables.
    void FreeGlobalTables();

    // ---- Call sites ----
    // A function call of running code, once resolved, holds one of these in its namespace word:
    // the namespace the call looks in and the entry found there, valid while the namespace lookup
    // sequence is the one noted. A changed sequence (a package activated, a function defined)
    // makes the call look again, so it always reaches the function visible now.
    struct CallSite
    {
        CNamespace* ns;
        CNamespaceEntry* entry;
        // The entry when it is a script function with code, which a call runs in an inline frame;
        // null otherwise. An entry's kind and code change only where the namespaces' cache
        // sequence moves, so this holds as long as entry does.
        CNamespaceEntry* scriptFunction;
        RHXu32 sequence;
    };
    // A new call site of the unit; its address holds until the unit is cleared or destroyed.
    CallSite* AddCallSite(CNamespace* ns, CNamespaceEntry* entry, CNamespaceEntry* scriptFunction, RHXu32 sequence)
    {
        return &m_callSites.emplace_back(CallSite{ns, entry, scriptFunction, sequence});
    }

    // ---- Local variable slots ----
    // The interpreter keeps the entries of the local variables an execution selects by name in a
    // small array of its own, so that a loop finds them without a dictionary lookup. Each local
    // ("%") name of a function body, or of the top-level code, gets a slot number from 1 up, the
    // parameters first and in order; names beyond kMaxLocalSlots get none.
    static constexpr RHXu32 kMaxLocalSlots = 64;
    // The slot of the variable-name word at position (0 for none or any other word).
    RHXu32 LocalSlot(RHXu32 position) const { return position < m_localSlots.size() ? m_localSlots[position] : 0; }
    // The slot count of the function whose name word is at position, or of the top-level code.
    RHXu32 FunctionSlotCount(RHXu32 position) const { return LocalSlot(position); }
    RHXu32 TopLevelSlotCount() const { return m_topLevelSlots; }
    // The slots of all code positions, one byte each (what LocalSlot reads), for the interpreter.
    const RHXu8* LocalSlotTable() const { return m_localSlots.data(); }

  private:
    void BuildBreakList();
    void SetPairBreakpoint(RHXu32 pair);
    // Numbers the local variable names (see LocalSlot); the code must be well formed and hold
    // no breakpoints yet.
    void BuildLocalSlots();
    // Rewrites the common runs of instructions into combined instructions (see Op::Combined); after
    // BuildLocalSlots, before the break list is built.
    void CombineInstructions();
    // Takes the tables and code of a compilation.
    void TakeCompiled(Compiler::CompiledScript& compiled);
    void Clear();
    // Before the code is freed or replaced: no call frame may go on taking its variables for the
    // parameters it noted at an address of this code (see CVariableDictionary::KeptParameters).
    void ReleasingCode();

    // The unit whose code runs (set by the interpreter), or null.
    static inline CCodeBlock* s_running = nullptr;

    const char* m_name = nullptr;
    std::vector<char> m_globalStrings;
    std::vector<char> m_functionStrings;
    std::vector<RHXf64> m_globalFloats;
    std::vector<RHXf64> m_functionFloats;
    RHXu32 m_codeSize = 0;
    // The code words, then the line-break pairs.
    std::vector<CodeWord> m_code;
    RHXu32 m_refCount = 0;
    RHXu32 m_lineBreakCount = 0;
    std::vector<RHXi32> m_breakList;
    CCodeBlock* m_next = nullptr;
    bool m_listed = false;
    // The pairs hold (line << 8) | code only once the break list is built; breakpoints need that.
    bool m_breaksBuilt = false;
    // Indexed by code position: the slot of a variable-name word, the slot count of a function at
    // its name word, 0 elsewhere.
    std::vector<RHXu8> m_localSlots;
    RHXu32 m_topLevelSlots = 0;
    // The call sites the code's resolved calls point at (a deque: its elements never move).
    std::deque<CallSite> m_callSites;
    // Where the positions that have a line end: the end of the function body that holds the last
    // line-break pair (the rest of that statement lies after the pair and is still on its line),
    // else just after that pair.
    CodeWord m_linesEnd = 0;
};
