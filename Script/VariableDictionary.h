// Variable dictionaries: the global ("$") script variables and the local ("%") ones of each call frame.
#pragma once

#include <cstdint>

#include "Common/Types.h"

class CNamespace;
class CScriptEvalState;
class CVariableDictionary;

// Variable types below 0; 0 and above are console type ids of variables bound to native storage.
constexpr RHXi32 kVariableString = -1;
constexpr RHXi32 kVariableFloat = -2;
constexpr RHXi32 kVariableInt = -3;

// One variable. The text value lives in a heap buffer of its own, or is the shared empty text.
struct CVariableEntry
{
    const char* m_name; // interned, with its "$" or "%"
    CVariableEntry* m_next;
    RHXi32 m_type;
    char* m_stringValue;
    mutable RHXi32 m_intValue;
    mutable RHXf32 m_floatValue;
    RHXu32 m_bufferSize;
    void* m_data; // native storage of a bound variable
    // The number readings of a text are worked out when first read (many texts are never read
    // as numbers); set by SetText, cleared once m_intValue and m_floatValue hold them.
    mutable bool m_numbersPending;

    bool IsBound() const { return m_type >= 0; }
    // The value as text; bound variables through their console type (valid until the next
    // conversion). Never null.
    const char* AsText() const;
    RHXi32 AsInt() const;
    RHXf32 AsFloat() const;
    // Sets the value; a text also sets the number readings. Removal of an emptied global is the
    // dictionary's (CVariableDictionary::SetEntryText): here an empty text is just stored.
    void SetText(const char* text);
    void SetInt(RHXi32 value);
    void SetFloat(RHXf32 value);

    void FreeString();

  private:
    void ReadPendingNumbers() const;
};

class CVariableDictionary
{
  public:
    static constexpr RHXu32 kInitialBuckets = 15;

    explicit CVariableDictionary(CScriptEvalState* state, const char* scopeName = nullptr,
                                 CNamespace* scopeNamespace = nullptr);
    ~CVariableDictionary();
    CVariableDictionary(const CVariableDictionary&) = delete;
    CVariableDictionary& operator=(const CVariableDictionary&) = delete;

    CVariableEntry* Find(const char* name) const;
    CVariableEntry* FindOrAdd(const char* name);
    // Empties the dictionary for a new call frame of scopeName; the entries are kept for reuse.
    void Reopen(const char* scopeName, CNamespace* scopeNamespace);
    // Unlinks and frees the entry.
    void Remove(CVariableEntry* entry);
    bool RemoveByName(const char* name);

    // The value text; "" with found false when there is no such variable.
    const char* GetValueText(const char* name, bool* found = nullptr) const;
    // Adds the variable and sets its text (null is the empty text); see SetEntryText.
    void SetValueText(const char* name, const char* text);
    // Sets an entry of this dictionary from text: an empty text removes an unbound global ("$")
    // variable altogether (the entry is freed); anything else is CVariableEntry::SetText.
    void SetEntryText(CVariableEntry* entry, const char* text);
    // Binds the variable (a "$" is put before a name that lacks it) to native storage of a
    // console type; reads and writes then convert through the type.
    CVariableEntry* BindEntry(const char* name, RHXi32 consoleType, void* data);

    // Names match the pattern with "*" and "?", letters without case ("$" included for globals).
    void DeleteMatching(const char* pattern);
    // Writes "name = value;" lines of the matching variables, sorted by name, to fileName (appended
    // when append is set) or, without a file name, to the plain print. False when the file cannot
    // be opened (reported as an error, nothing written).
    bool ExportMatching(const char* pattern, const char* fileName, bool append);
    // The next variable name for console completion (see CNamespace::CompleteName), or null.
    const char* CompleteName(const char* text, RHXu32 prefixLength, bool forward) const;
    void Clear();

    RHXu32 BucketCount() const { return m_bucketCount; }
    RHXu32 EntryCount() const { return m_entryCount; }
    const char* ScopeName() const { return m_scopeName; }
    CNamespace* ScopeNamespace() const { return m_scopeNamespace; }
    // Calls visit for every entry (bucket order).
    template <class F> void ForEach(F&& visit) const
    {
        for (RHXu32 i = 0; i < m_bucketCount; ++i)
            for (CVariableEntry* e = m_buckets[i]; e; e = e->m_next)
                visit(e);
    }

  private:
    // Recently found entries by name, so that the variables of a loop are found without hashing
    // (the bucket of a name takes a division). Emptied whenever an entry leaves the dictionary.
    static constexpr RHXu32 kRecentSlots = 8;
    struct RecentSlot
    {
        const char* name;
        CVariableEntry* entry;
    };
    static RHXu32 RecentSlotOf(const char* name)
    {
        return static_cast<RHXu32>((reinterpret_cast<std::uintptr_t>(name) >> 3) & (kRecentSlots - 1));
    }
    void ForgetRecent();

    RHXu32 BucketOf(const char* name) const;
    void Rehash(RHXu32 newCount);

    RHXu32 m_bucketCount = kInitialBuckets;
    RHXu32 m_entryCount = 0;
    CVariableEntry** m_buckets = nullptr;
    // Entries of an emptied call frame, kept (with small text buffers) for the next variables.
    CVariableEntry* m_spareEntries = nullptr;
    mutable RecentSlot m_recent[kRecentSlots] = {};
    // Which of the first 64 buckets have had entries since the dictionary was last emptied, so
    // that emptying a call frame visits only those (dictionaries of more buckets are walked whole).
    RHXu64 m_usedBuckets = 0;
    CScriptEvalState* m_state;
    const char* m_scopeName;
    CNamespace* m_scopeNamespace;
};
