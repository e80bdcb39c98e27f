// Namespaces: the functions and methods that scripts and native code call by name, their parent
// links, the lookup tables and the package overlays. Main thread only.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"

class CCodeBlock;
class CClassBase;
class CObjectBase;
class CNamespace;
class CScriptEvalState;

// Native callbacks: (current object, argument count, argument texts). The count includes the
// function name and, for a method, the object's id text; the texts are the caller's.
using StringCallback = const char* (*)(CObjectBase* object, RHXi32 argc, const char** argv);
using IntCallback = RHXi32 (*)(CObjectBase* object, RHXi32 argc, const char** argv);
using FloatCallback = RHXf32 (*)(CObjectBase* object, RHXi32 argc, const char** argv);
using VoidCallback = void (*)(CObjectBase* object, RHXi32 argc, const char** argv);
using BoolCallback = bool (*)(CObjectBase* object, RHXi32 argc, const char** argv);

enum NamespaceEntryKind : RHXi32
{
    EntryUndefined = -1,
    EntryScriptFunction = 0,
    EntryStringCallback = 1,
    EntryIntCallback = 2,
    EntryFloatCallback = 3,
    EntryVoidCallback = 4,
    EntryBoolCallback = 5,
};

// One function or method of a namespace.
struct CNamespaceEntry
{
    CNamespace* m_namespace;
    CNamespaceEntry* m_next;
    const char* m_functionName;
    RHXi32 m_kind;
    RHXi32 m_minArgs; // 0: no minimum
    RHXi32 m_maxArgs; // 0: no maximum
    const char* m_usage;
    CCodeBlock* m_codeBlock; // one reference held while set
    RHXu32 m_functionOffset;
    union
    {
        StringCallback m_stringCallback;
        IntCallback m_intCallback;
        FloatCallback m_floatCallback;
        VoidCallback m_voidCallback;
        BoolCallback m_boolCallback;
        void* m_callback;
    };

    // Runs the entry and returns its result as text (never null). Callbacks are refused with two
    // warnings when argc lies outside their counts; int, float and bool results are formatted into
    // one shared 32-byte buffer that the next call overwrites.
    const char* Call(RHXi32 argc, const char** argv, CScriptEvalState* state);
};

// The size of the shared buffer into which int, float and bool results are formatted.
constexpr RHXu32 kCallResultSize = 32;
// Most packages that can be active at once.
constexpr RHXu32 kMaxActivePackages = 512;

class CNamespace
{
  public:
    const char* m_name;    // interned; null for the global namespace
    const char* m_package; // interned; null outside packages
    CNamespace* m_parent;
    CNamespace* m_next;
    CClassBase* m_classRecord;
    RHXi32 m_linkCount;
    CNamespaceEntry* m_entries;
    CNamespaceEntry** m_lookupTable;
    RHXu32 m_lookupSize;
    RHXu32 m_tableSequence;
    // The last name FindEntry answered here and its answer (null included), valid while
    // m_memoSequence is the cache sequence: a loop that calls one method again and again skips the
    // table probe. Any change that could alter an answer moves the sequence.
    const char* m_memoName = nullptr;
    CNamespaceEntry* m_memoEntry = nullptr;
    RHXu32 m_memoSequence = 0;

    // The namespace with exactly these interned name and package pointers, created empty and put
    // at the head of the global list when missing.
    static CNamespace* FindOrCreate(const char* name, const char* package);
    // Head of the global list (newest first).
    static CNamespace* First();

    // Makes parent the parent of this namespace (through the package namespaces of the same name
    // that overlay it). A namespace that already has another parent keeps it: the refusal is
    // reported as an error and false returned; so is a link that would make the chain a cycle.
    bool SetParent(CNamespace* parent);

    // The visible entry of that interned name (own or inherited, nearest first), or null.
    CNamespaceEntry* FindEntry(const char* name);
    // The entry of that name in this namespace's own list, created (undefined) when missing; an
    // existing entry's code reference is released first.
    CNamespaceEntry* GetOwnEntry(const char* name);
    // A script function at offset of block (the entry takes one reference).
    void DefineFunction(const char* name, CCodeBlock* block, RHXu32 offset);
    void DefineCallback(const char* name, StringCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
    void DefineCallback(const char* name, IntCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
    void DefineCallback(const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
    void DefineCallback(const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);
    void DefineCallback(const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs);

    // The next visible function name after (forward) or before text for console completion,
    // among names beginning with its first prefixLength characters; null when there is none.
    const char* CompleteName(const char* text, RHXu32 prefixLength, bool forward);
    // Every visible entry, sorted by name without regard to case.
    void CollectEntries(CDynamicArray<CNamespaceEntry*>& entries);

    // Releases the code-block reference of every entry of every namespace (console shutdown).
    static void ReleaseCode();
    // Frees every namespace, entry and lookup table and empties the package stack. Pointers to
    // namespaces are invalid afterwards (console shutdown, after ReleaseCode).
    static void FreeAll();

  private:
    void DefineCallbackEntry(const char* name, RHXi32 kind, void* cb, const char* usage, RHXi32 minArgs,
                             RHXi32 maxArgs);
    void BuildLookupTable();
};

// Makes every lookup table stale: one counter step, and the tables' storage is emptied at once.
void InvalidateNamespaceCache();

// The lookup sequence: it moves on every change that could alter the answer of a lookup (a package
// activated or deactivated, a function defined or redefined, a new parent). An answer remembered
// elsewhere (a call site of compiled code) holds only while the sequence is the one it noted.
extern RHXu32 gNamespaceCacheSequence;
inline RHXu32 NamespaceCacheSequence()
{
    return gNamespaceCacheSequence;
}

// Package overlays (names interned case-insensitively by the callers).
void ActivatePackage(const char* name);
void DeactivatePackage(const char* name);
void SuspendPackages();
void ResumePackages();
bool IsPackage(const char* name);
// The active packages in activation order.
RHXu32 ActivePackageCount();
const char* ActivePackage(RHXu32 index);

// Console completion rule shared by function and variable names: whether candidate replaces best
// (null when there is none yet) for the typed text.
bool IsBetterCompletion(const char* candidate, const char* text, RHXu32 prefixLength, bool forward, const char* best);
