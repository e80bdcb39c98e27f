// Namespaces: the functions and methods that scripts and native code call by name, their parent
// links, the lookup tables and the package overlays.
#include "Script/Runtime/Namespace.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <strings.h>

#include "Common/ChunkAllocator.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Runtime/EvalState.h"

// Tables whose sequence differs are stale. Namespaces start at 0, so the first lookup builds.
RHXu32 gNamespaceCacheSequence = 1;

namespace
{
// Namespaces and entries live until shutdown; lookup tables until the next invalidation, when
// their allocator is emptied at once.
CChunkAllocator gNamespaceAllocator(CChunkAllocator::kDefaultBlockSize);
CChunkAllocator gLookupAllocator(CChunkAllocator::kDefaultBlockSize);
CNamespace* gNamespaceList = nullptr;

const char* gPackageStack[kMaxActivePackages];
RHXu32 gActivePackages = 0;
RHXu32 gSavedPackages = 0;

// Scratch table that counts the distinct names of a chain before the real table is sized.
CDynamicArray<CNamespaceEntry*> gCountScratch;

char gCallResult[kCallResultSize];

const char* NameText(const CNamespace* ns)
{
    return ns && ns->m_name ? ns->m_name : "";
}

RHXu32 SlotOf(const char* name, RHXu32 size)
{
    return static_cast<RHXu32>((reinterpret_cast<std::uintptr_t>(name) / 4) % size);
}

// Puts entry into the table unless its name is there already; true when it was added.
bool InsertUnique(CNamespaceEntry** table, RHXu32 size, CNamespaceEntry* entry)
{
    RHXu32 slot = SlotOf(entry->m_functionName, size);
    while (table[slot])
    {
        if (table[slot]->m_functionName == entry->m_functionName)
            return false;
        slot = slot + 1 == size ? 0 : slot + 1;
    }
    table[slot] = entry;
    return true;
}

void SwapEntries(CNamespace* a, CNamespace* b)
{
    CNamespaceEntry* list = a->m_entries;
    a->m_entries = b->m_entries;
    b->m_entries = list;
    for (CNamespaceEntry* e = a->m_entries; e; e = e->m_next)
        e->m_namespace = a;
    for (CNamespaceEntry* e = b->m_entries; e; e = e->m_next)
        e->m_namespace = b;
}

int CompareEntryNames(const void* a, const void* b)
{
    return strcasecmp((*static_cast<CNamespaceEntry* const*>(a))->m_functionName,
                      (*static_cast<CNamespaceEntry* const*>(b))->m_functionName);
}
} // namespace

const char* CNamespaceEntry::Call(RHXi32 argc, const char** argv, CScriptEvalState* state)
{
    if (m_kind == EntryScriptFunction)
    {
        if (m_functionOffset && m_codeBlock)
            return m_codeBlock->Exec(m_functionOffset, m_functionName, m_namespace, argc, argv, false, false);
        return "";
    }
    if (m_kind == EntryUndefined)
        return "";
    if ((m_minArgs && argc < m_minArgs) || (m_maxArgs && argc > m_maxArgs))
    {
        Con::warn("%s::%s - wrong number of arguments.", NameText(m_namespace), m_functionName);
        Con::warn("Usage:\n%s", m_usage ? m_usage : "");
        return "";
    }
    CObjectBase* object = state ? state->m_thisObject : nullptr;
    switch (m_kind)
    {
    case EntryStringCallback:
    {
        const char* result = m_stringCallback(object, argc, argv);
        return result ? result : "";
    }
    case EntryIntCallback:
        FormatString(gCallResult, sizeof gCallResult, "%d", m_intCallback(object, argc, argv));
        return gCallResult;
    case EntryFloatCallback:
        FormatString(gCallResult, sizeof gCallResult, "%g", static_cast<double>(m_floatCallback(object, argc, argv)));
        return gCallResult;
    case EntryVoidCallback:
        m_voidCallback(object, argc, argv);
        return "";
    case EntryBoolCallback:
        FormatString(gCallResult, sizeof gCallResult, "%d", m_boolCallback(object, argc, argv) ? 1 : 0);
        return gCallResult;
    default:
        return "";
    }
}

CNamespace* CNamespace::FindOrCreate(const char* name, const char* package)
{
    for (CNamespace* ns = gNamespaceList; ns; ns = ns->m_next)
        if (ns->m_name == name && ns->m_package == package)
            return ns;
    void* memory = gNamespaceAllocator.Alloc(static_cast<RHXi32>(sizeof(CNamespace)), alignof(CNamespace));
    auto* ns = new (memory) CNamespace{name, package, nullptr, gNamespaceList, nullptr, 0, nullptr, nullptr, 0, 0};
    gNamespaceList = ns;
    return ns;
}

CNamespace* CNamespace::First()
{
    return gNamespaceList;
}

bool CNamespace::SetParent(CNamespace* parent)
{
    CNamespace* walk = this;
    while (walk->m_parent && walk->m_parent->m_name == m_name)
        walk = walk->m_parent;
    if (walk->m_parent && walk->m_parent != parent)
    {
        Con::error("Attempting to re-link namespace %s from %s to %s with non-zero refcount.", NameText(walk),
                   NameText(walk->m_parent), NameText(parent));
        return false;
    }
    // A chain that loops would make every lookup through it run forever.
    for (CNamespace* p = parent; p; p = p->m_parent)
        if (p == walk || p == this)
        {
            Con::error("Attempting to link namespace %s to %s, which would make a cycle.", NameText(this),
                       NameText(parent));
            return false;
        }
    // The lookup tables hold every ancestor's entries: a new parent makes them stale (a repeated
    // link to the same parent, as every script object's registration makes, changes nothing).
    if (walk->m_parent != parent)
        InvalidateNamespaceCache();
    walk->m_parent = parent;
    ++m_linkCount;
    return true;
}

void CNamespace::BuildLookupTable()
{
    if (!m_entries && m_parent)
    {
        // A namespace that only inherits shares its parent's table.
        if (m_parent->m_tableSequence != gNamespaceCacheSequence)
            m_parent->BuildLookupTable();
        m_lookupTable = m_parent->m_lookupTable;
        m_lookupSize = m_parent->m_lookupSize;
        m_tableSequence = gNamespaceCacheSequence;
        return;
    }
    RHXu32 total = 0;
    for (CNamespace* ns = this; ns; ns = ns->m_parent)
        for (CNamespaceEntry* e = ns->m_entries; e; e = e->m_next)
            ++total;
    const RHXu32 scratchSize = total * 2 + 1;
    gCountScratch.Resize(scratchSize);
    for (auto& slot : gCountScratch)
        slot = nullptr;
    RHXu32 count = 0;
    for (CNamespace* ns = this; ns; ns = ns->m_parent)
        for (CNamespaceEntry* e = ns->m_entries; e; e = e->m_next)
            if (InsertUnique(gCountScratch.Data(), scratchSize, e))
                ++count;

    RHXu32 size = count + count / 2 + 1;
    if (size % 2 == 0)
        ++size;
    auto* table = static_cast<CNamespaceEntry**>(
        gLookupAllocator.Alloc(static_cast<RHXi32>(size * sizeof(CNamespaceEntry*)), alignof(CNamespaceEntry*)));
    for (RHXu32 i = 0; i < size; ++i)
        table[i] = nullptr;
    for (CNamespace* ns = this; ns; ns = ns->m_parent)
        for (CNamespaceEntry* e = ns->m_entries; e; e = e->m_next)
            InsertUnique(table, size, e);
    m_lookupTable = table;
    m_lookupSize = size;
    m_tableSequence = gNamespaceCacheSequence;
}

CNamespaceEntry* CNamespace::FindEntry(const char* name)
{
    if (name == m_memoName && m_memoSequence == gNamespaceCacheSequence)
        return m_memoEntry;
    if (m_tableSequence != gNamespaceCacheSequence)
        BuildLookupTable();
    RHXu32 slot = SlotOf(name, m_lookupSize);
    CNamespaceEntry* found = nullptr;
    while (CNamespaceEntry* e = m_lookupTable[slot])
    {
        if (e->m_functionName == name)
        {
            found = e;
            break;
        }
        slot = slot + 1 == m_lookupSize ? 0 : slot + 1;
    }
    m_memoName = name;
    m_memoEntry = found;
    m_memoSequence = gNamespaceCacheSequence;
    return found;
}

CNamespaceEntry* CNamespace::GetOwnEntry(const char* name)
{
    for (CNamespaceEntry* e = m_entries; e; e = e->m_next)
        if (e->m_functionName == name)
        {
            if (e->m_codeBlock)
                e->m_codeBlock->DecRefCount();
            e->m_codeBlock = nullptr;
            return e;
        }
    void* memory = gNamespaceAllocator.Alloc(static_cast<RHXi32>(sizeof(CNamespaceEntry)), alignof(CNamespaceEntry));
    auto* e = new (memory) CNamespaceEntry{};
    e->m_namespace = this;
    e->m_next = m_entries;
    e->m_functionName = name;
    e->m_kind = EntryUndefined;
    m_entries = e;
    return e;
}

void CNamespace::DefineFunction(const char* name, CCodeBlock* block, RHXu32 offset)
{
    CNamespaceEntry* e = GetOwnEntry(name);
    InvalidateNamespaceCache();
    e->m_usage = nullptr;
    e->m_codeBlock = block;
    e->m_functionOffset = offset;
    if (block)
        block->IncRefCount();
    e->m_kind = EntryScriptFunction;
}

void CNamespace::DefineCallbackEntry(const char* name, RHXi32 kind, void* cb, const char* usage, RHXi32 minArgs,
                                     RHXi32 maxArgs)
{
    CNamespaceEntry* e = GetOwnEntry(name);
    InvalidateNamespaceCache();
    e->m_usage = usage;
    e->m_minArgs = minArgs;
    e->m_maxArgs = maxArgs;
    e->m_callback = cb;
    e->m_kind = kind;
}

void CNamespace::DefineCallback(const char* name, StringCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    DefineCallbackEntry(name, EntryStringCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void CNamespace::DefineCallback(const char* name, IntCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    DefineCallbackEntry(name, EntryIntCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void CNamespace::DefineCallback(const char* name, FloatCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    DefineCallbackEntry(name, EntryFloatCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void CNamespace::DefineCallback(const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    DefineCallbackEntry(name, EntryVoidCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

void CNamespace::DefineCallback(const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    DefineCallbackEntry(name, EntryBoolCallback, reinterpret_cast<void*>(cb), usage, minArgs, maxArgs);
}

bool IsBetterCompletion(const char* candidate, const char* text, RHXu32 prefixLength, bool forward, const char* best)
{
    if (strncasecmp(candidate, text, prefixLength) != 0)
        return false;
    if (forward)
        return strcasecmp(candidate, text) > 0 && (!best || strcasecmp(candidate, best) < 0);
    if (std::strlen(text) == prefixLength)
        return strcasecmp(candidate, best ? best : text) > 0;
    return strcasecmp(candidate, text) < 0 && (!best || strcasecmp(candidate, best) > 0);
}

const char* CNamespace::CompleteName(const char* text, RHXu32 prefixLength, bool forward)
{
    if (m_tableSequence != gNamespaceCacheSequence)
        BuildLookupTable();
    const char* best = nullptr;
    for (RHXu32 i = 0; i < m_lookupSize; ++i)
        if (CNamespaceEntry* e = m_lookupTable[i])
            if (IsBetterCompletion(e->m_functionName, text, prefixLength, forward, best))
                best = e->m_functionName;
    return best;
}

void CNamespace::CollectEntries(CDynamicArray<CNamespaceEntry*>& entries)
{
    if (m_tableSequence != gNamespaceCacheSequence)
        BuildLookupTable();
    entries.Clear();
    for (RHXu32 i = 0; i < m_lookupSize; ++i)
        if (m_lookupTable[i])
            entries.PushBack(m_lookupTable[i]);
    if (entries.Count() > 1)
        QuickSort(entries.Data(), entries.Count(), sizeof(CNamespaceEntry*), CompareEntryNames);
}

void CNamespace::ReleaseCode()
{
    // Call sites remember which entries are script functions with code.
    InvalidateNamespaceCache();
    for (CNamespace* ns = gNamespaceList; ns; ns = ns->m_next)
        for (CNamespaceEntry* e = ns->m_entries; e; e = e->m_next)
            if (e->m_codeBlock)
            {
                e->m_codeBlock->DecRefCount();
                e->m_codeBlock = nullptr;
            }
}

void CNamespace::FreeAll()
{
    gNamespaceList = nullptr;
    gNamespaceAllocator.FreeBlocks();
    InvalidateNamespaceCache();
    gActivePackages = 0;
    gSavedPackages = 0;
    gCountScratch.Free();
}

void InvalidateNamespaceCache()
{
    ++gNamespaceCacheSequence;
    if (gNamespaceCacheSequence == 0) // namespaces start at 0, so 0 must never be current
        gNamespaceCacheSequence = 1;
    gLookupAllocator.FreeBlocks();
}

void ActivatePackage(const char* name)
{
    if (!name)
        return;
    if (gActivePackages == kMaxActivePackages)
    {
        Con::printf("ActivatePackage(%s) failed - Max package limit reached: %d", name,
                    static_cast<int>(kMaxActivePackages));
        return;
    }
    for (RHXu32 i = 0; i < gActivePackages; ++i)
        if (gPackageStack[i] == name)
            return;
    InvalidateNamespaceCache();
    // New namespaces enter at the head of the list, so the walk never meets the ones it creates.
    for (CNamespace* p = gNamespaceList; p; p = p->m_next)
    {
        if (p->m_package != name)
            continue;
        CNamespace* base = CNamespace::FindOrCreate(p->m_name, nullptr);
        p->m_parent = base->m_parent;
        base->m_parent = p;
        SwapEntries(base, p);
    }
    gPackageStack[gActivePackages++] = name;
}

void DeactivatePackage(const char* name)
{
    RHXu32 position = gActivePackages;
    for (RHXu32 i = 0; i < gActivePackages; ++i)
        if (gPackageStack[i] == name)
        {
            position = i;
            break;
        }
    if (position == gActivePackages)
        return;
    InvalidateNamespaceCache();
    for (RHXu32 i = gActivePackages; i-- > position;)
        for (CNamespace* p = gNamespaceList; p; p = p->m_next)
        {
            if (p->m_package != gPackageStack[i])
                continue;
            CNamespace* base = CNamespace::FindOrCreate(p->m_name, nullptr);
            base->m_parent = p->m_parent;
            p->m_parent = nullptr;
            SwapEntries(base, p);
        }
    gActivePackages = position;
}

void SuspendPackages()
{
    gSavedPackages = gActivePackages;
    if (gActivePackages)
        DeactivatePackage(gPackageStack[0]);
}

void ResumePackages()
{
    const RHXu32 count = gSavedPackages;
    gSavedPackages = 0;
    for (RHXu32 i = 0; i < count; ++i)
        ActivatePackage(gPackageStack[i]);
}

bool IsPackage(const char* name)
{
    if (!name)
        return false;
    for (CNamespace* ns = gNamespaceList; ns; ns = ns->m_next)
        if (ns->m_package == name)
            return true;
    return false;
}

RHXu32 ActivePackageCount()
{
    return gActivePackages;
}

const char* ActivePackage(RHXu32 index)
{
    return index < gActivePackages ? gPackageStack[index] : nullptr;
}
