// Variable dictionaries: the global ("$") script variables and the local ("%") ones of each call frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Common/DynamicArray.h"
#include "Common/StringUtil.h"
#include "Common/Types.h"
#include "Script/Console/ConsoleTypes.h"

class CNamespace;
class CObjectBase;
class CScriptEvalState;
class CVariableDictionary;

// Variable types below 0; 0 and above are console type ids of variables bound to native storage.
constexpr RHXi32 kVariableString = -1;
constexpr RHXi32 kVariableFloat = -2;
constexpr RHXi32 kVariableInt = -3;

// One variable. The text value lives in a heap buffer of its own, or is the shared empty text.
// The conversions of unbound variables are inline: the interpreter runs them for every argument,
// load and store, and the bound ones (native storage through a console type) take the calls below.
// Scripts fill arrays of hundreds of thousands of elements, each one an entry, so the entry is
// kept to what every variable needs (kEntrySize): what only some need lives elsewhere (the object
// a text names in ObjectRegistry's remembered texts, the owner's notes in the dictionary).
struct CVariableEntry
{
    // Interned, with its "$" or "%". An element kept by number (m_element) holds its array's name
    // here, and its index in m_arrayIndex (see CVariableDictionary::SelectElement), so that the
    // sigil is always m_name[0]; the dictionary makes the element's own name when a listing needs it.
    const char* m_name;
    CVariableEntry* m_next;
    char* m_stringValue;
    // The text's serial: every text stored sets it (and m_textLength), and no two texts stored
    // into any variables share a serial, so a serial seen again means the same text (0: none
    // noted). The object a text names is remembered with it (see RememberedObject).
    RHXu64 m_textSerial;
    union
    {
        struct
        {
            mutable RHXi32 m_intValue;
            mutable RHXf32 m_floatValue;
        };
        // Native storage of a bound variable, which never reads or sets the number readings.
        void* m_data;
    };
    RHXu32 m_bufferSize;
    // The length of the text in m_stringValue while the variable holds a text (m_type is
    // kVariableString).
    RHXu32 m_textLength;
    union
    {
        // A variable kept by name: where the dictionary that made it keeps it in its pool.
        RHXu32 m_poolIndex;
        // An element kept by number: its index.
        RHXi32 m_arrayIndex;
    };
    // A variable type (below 0) or console type id; the ids are small.
    RHXi16 m_type;
    // Set by SetFloat, which leaves the integer reading (the float truncated) to the first read of
    // it: most stored floats are only read as floats. Only ever set on a float variable.
    mutable bool m_intPending;
    // The number readings of a text are worked out when first read (many texts are never read
    // as numbers); set by SetText, cleared once m_intValue and m_floatValue hold them.
    mutable bool m_numbersPending : 1;
    // An element kept by number, made so by its dictionary for good (it never joins the pool).
    bool m_element : 1;
    static inline RHXu64 sLastTextSerial = 0;
    // Counts the text buffers above kKeptBufferLimit made in any variable, so that a dictionary
    // that saw it move knows that it may hold one (see CVariableDictionary::EndCall).
    static inline RHXu64 sLargeBuffersMade = 0;
    static constexpr std::size_t kEntrySize = 56;

    // The empty text every variable without a buffer points at; it is never written or freed.
    static char sEmptyText[1];
    // A number stored into a variable keeps a text buffer up to this size for the next text (a
    // loop counter set from "0" and then counted, a local of a frame kept for reuse); larger
    // ones are freed.
    static constexpr RHXu32 kKeptBufferLimit = 64;

    bool IsBound() const { return m_type >= 0; }
    // Whether AsFloat reads m_floatValue as it is (an unbound variable whose number readings are
    // known), so that a caller that tests it first may read m_floatValue itself.
    bool HoldsFloatReading() const { return m_type < 0 && !m_numbersPending; }
    // The value as text; bound variables through their console type (valid until the next
    // conversion). Never null.
    const char* AsText() const;
    RHXi32 AsInt() const
    {
        if (m_type < 0 && !m_numbersPending && !m_intPending)
            return m_intValue;
        return ReadInt();
    }
    RHXf32 AsFloat() const
    {
        if (HoldsFloatReading())
            return m_floatValue;
        return ReadFloat();
    }
    // Sets the value; a text also sets the number readings. Removal of an emptied global is the
    // dictionary's (CVariableDictionary::SetEntryText): here an empty text is just stored.
    void SetText(const char* text)
    {
        m_intPending = false;
        // Texts that may be short numbers are copied and read at once; the others (names, words,
        // long texts) are copied whole.
        if (text && !IsBound() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9')) && CopyShortText(text))
            return;
        StoreText(text);
    }
    // Whether the variable holds exactly this text (of length characters) as a text.
    bool HoldsText(const char* text, RHXu32 length) const
    {
        if (m_type != kVariableString || length >= m_bufferSize || m_stringValue[length] != 0)
            return false;
        return length == 0 || (length <= kShortText ? SameShortBytes(m_stringValue, text, length)
                                                    : std::memcmp(m_stringValue, text, length) == 0);
    }
    void SetInt(RHXi32 value)
    {
        if (IsBound())
        {
            SetBoundInt(value);
            return;
        }
        m_numbersPending = false;
        m_intPending = false;
        m_intValue = value;
        // The float reading takes the bits as unsigned: -1 becomes 4294967295.0.
        m_floatValue = static_cast<RHXf32>(static_cast<RHXu32>(value));
        if (m_bufferSize > kKeptBufferLimit)
            FreeString();
        m_type = kVariableInt;
    }
    [[gnu::always_inline]] void SetFloat(RHXf32 value)
    {
        if (m_type == kVariableFloat)
        {
            SetFloatOfFloatVariable(value);
            return;
        }
        if (IsBound())
        {
            SetBoundFloat(value);
            return;
        }
        m_numbersPending = false;
        m_intPending = true;
        m_floatValue = value;
        if (m_bufferSize > kKeptBufferLimit)
            FreeString();
        m_type = kVariableFloat;
    }

    // SetFloat of a float variable (m_type is kVariableFloat), which already holds everything else
    // as a float store leaves it.
    void SetFloatOfFloatVariable(RHXf32 value)
    {
        m_floatValue = value;
        m_intPending = true;
    }

    void FreeString();
    // Notes that the buffer now holds a text of length characters.
    void NoteText(RHXu32 length)
    {
        m_textLength = length;
        m_textSerial = ++sLastTextSerial;
    }
    // Stores the variable's own text followed by joiner and piece, as SetText of the joined text
    // would, for an unbound variable holding a text (m_type kVariableString) when the joined text
    // is at least kShortText characters long (SetText then takes it whole). The text grows in place
    // and its buffer grows geometrically, so a text built piece by piece costs time linear in its
    // length. Neither joiner nor piece may lie in the variable's buffer.
    void AppendText(const char* joiner, RHXu32 joinerLength, const char* piece, RHXu32 pieceLength);
    // Texts up to this length are copied here, when they fit the buffer; longer ones are measured
    // and copied whole.
    static constexpr RHXu32 kShortText = 16;

  private:
    // Integer texts of up to this many digits fit 32 bits, so their readings are exact.
    static constexpr RHXu32 kExactDigits = 9;

    // Copies a short text into the buffer when it fits (false: nothing is decided, the caller
    // stores it the long way). A plain decimal integer ("-" and up to 9 digits) gets its number
    // readings at once; they are the ones the console's number reading would give.
    bool CopyShortText(const char* text)
    {
        char* const buffer = m_stringValue;
        if (m_bufferSize >= kShortText)
        {
            // The usual buffer: the sign and up to one digit more than an exact reading takes
            // stay within it, so those steps need no bound check.
            const RHXu32 first = text[0] == '-' ? 1 : 0;
            const RHXu32 end = first + kExactDigits + 1;
            buffer[0] = text[0];
            RHXu32 value = 0;
            RHXu32 i = first;
            for (; i < end; ++i)
            {
                const char c = text[i];
                buffer[i] = c;
                const RHXu32 digit = static_cast<RHXu32>(static_cast<unsigned char>(c)) - '0';
                if (digit > 9)
                    break;
                value = value * 10 + digit;
            }
            if (i < end && text[i] == 0)
            {
                m_type = kVariableString;
                NoteText(i);
                m_numbersPending = i == first;
                if (!m_numbersPending)
                {
                    m_intValue = first ? -static_cast<RHXi32>(value) : static_cast<RHXi32>(value);
                    m_floatValue = first ? -static_cast<RHXf32>(value) : static_cast<RHXf32>(value);
                }
                return true;
            }
            for (; i < kShortText; ++i)
            {
                const char c = text[i];
                buffer[i] = c;
                if (c == 0)
                {
                    m_type = kVariableString;
                    NoteText(i);
                    m_numbersPending = true;
                    return true;
                }
            }
            return false;
        }
        const RHXu32 limit = m_bufferSize < kShortText ? m_bufferSize : kShortText;
        const bool negative = text[0] == '-';
        RHXu32 i = 0;
        if (negative)
        {
            if (limit == 0)
                return false;
            buffer[i++] = '-';
        }
        RHXu32 value = 0;
        for (; i < limit; ++i)
        {
            const char c = text[i];
            buffer[i] = c;
            if (c < '0' || c > '9')
                break;
            value = value * 10 + static_cast<RHXu32>(c - '0');
        }
        if (i < limit && text[i] == 0)
        {
            const RHXu32 digits = i - (negative ? 1 : 0);
            m_type = kVariableString;
            NoteText(i);
            m_numbersPending = digits == 0 || digits > kExactDigits;
            if (!m_numbersPending)
            {
                m_intValue = negative ? -static_cast<RHXi32>(value) : static_cast<RHXi32>(value);
                m_floatValue = negative ? -static_cast<RHXf32>(value) : static_cast<RHXf32>(value);
            }
            return true;
        }
        for (; i < limit; ++i)
        {
            const char c = text[i];
            buffer[i] = c;
            if (c == 0)
            {
                m_type = kVariableString;
                NoteText(i);
                m_numbersPending = true;
                return true;
            }
        }
        return false;
    }
    RHXi32 ReadInt() const;
    RHXf32 ReadFloat() const;
    void ReadPendingNumbers() const;
    void StoreText(const char* text);
    void SetBoundInt(RHXi32 value);
    void SetBoundFloat(RHXf32 value);
};

static_assert(sizeof(CVariableEntry) == CVariableEntry::kEntrySize, "an array element costs one entry");

class CVariableDictionary
{
  public:
    static constexpr RHXu32 kInitialBuckets = 15;

    explicit CVariableDictionary(CScriptEvalState* state, const char* scopeName = nullptr,
                                 CNamespace* scopeNamespace = nullptr);
    ~CVariableDictionary();
    CVariableDictionary(const CVariableDictionary&) = delete;
    CVariableDictionary& operator=(const CVariableDictionary&) = delete;

    CVariableEntry* Find(const char* name) const
    {
        const RecentSlot& slot = m_recent[RecentSlotOf(name)];
        if (slot.name == name && name)
            return slot.entry;
        return FindInBucket(name);
    }
    CVariableEntry* FindOrAdd(const char* name)
    {
        const RecentSlot& slot = m_recent[RecentSlotOf(name)];
        if (slot.name == name && name)
            return slot.entry;
        return AddIfMissing(name);
    }
    // The next entry of the pool, made the empty text variable name. A spare entry keeps its text
    // buffer: it starts as the empty text in it.
    CVariableEntry* TakeEmptyEntry(const char* name)
    {
        CVariableEntry* e = m_poolUsed < m_pool.Count() ? m_pool[m_poolUsed] : NewPoolEntry(name);
        ++m_poolUsed;
        MakeEmpty(e, name);
        return e;
    }
    // Adds a variable the caller knows is not in the dictionary (the parameters of a frame just
    // entered), without looking for it first.
    CVariableEntry* AddNew(const char* name)
    {
        CVariableEntry* e = TakeEmptyEntry(name);
        if (m_elementsStarted)
            NoteNameKeptByName(name);
        Link(e);
        return e;
    }
    // Empties the dictionary for a new call frame of scopeName; the entries are kept for reuse.
    void Reopen(const char* scopeName, CNamespace* scopeNamespace)
    {
        if (m_poolUsed || m_elementCount)
            SpareEntries();
        SetScope(scopeName, scopeNamespace);
    }
    void SetScope(const char* scopeName, CNamespace* scopeNamespace)
    {
        m_scopeName = scopeName;
        m_scopeNamespace = scopeNamespace;
    }

    // ---- Frames kept for the next call ----
    // A call frame that ends holding only a few variables with small texts (typically just the
    // parameters) keeps them, unreachable, so that the next call at that depth, when it has
    // exactly those parameters, takes the entries over as they are (linked in place, no lookup)
    // and only stores the new texts. Any other next use empties the frame first.
    static constexpr RHXu32 kMaxKeptEntries = 20;
    // Ends the call of a frame: its variables are no longer reachable (the current variable is
    // cleared when it is one of them); kept for the next call when they qualify, else emptied.
    // A large text buffer made anywhere since the frame was last emptied or checked may be one of
    // its own: the few variables are then looked at.
    void EndCall()
    {
        if (m_entryCount > kMaxKeptEntries || m_emptyInFull ||
            m_largeBuffersSeen != CVariableEntry::sLargeBuffersMade) [[unlikely]]
        {
            EndCallInFull();
            return;
        }
        if (*m_currentVariable && InPool(*m_currentVariable))
            *m_currentVariable = nullptr;
    }
    // The i-th variable in the order the variables were added since the frame was emptied, while
    // none has been removed since (KeptInOrder); i below EntryCount().
    bool KeptInOrder() const { return !m_emptyInFull; }
    CVariableEntry* KeptEntry(RHXu32 i) const { return m_pool[i]; }
    // The parameters whose variables the first entries are, in their order, as the binder that
    // added or checked them noted them (see the interpreter's kept-frame binders): ParametersKey of
    // the function's parameter name words and their count. Forgotten whenever an entry may go or
    // take another name (the frame emptied, a variable removed) and when code is freed, since
    // another function's words may take that address then (see CScriptEvalState); 0: none.
    static std::uintptr_t ParametersKey(const void* names, RHXu32 count)
    {
        // The name words are 8-byte aligned: a count below 8 stands in their address's low bits.
        return reinterpret_cast<std::uintptr_t>(names) | count;
    }
    static constexpr RHXu32 kMaxKeyedParameters = 7;
    std::uintptr_t KeptParameters() const { return m_keptParameters; }
    void NoteKeptParameters(const void* names, RHXu32 count)
    {
        m_keptParameters = count && count <= kMaxKeyedParameters ? ParametersKey(names, count) : 0;
    }
    void ForgetKeptParameters() { m_keptParameters = 0; }

    // Empties a frame's dictionary: every variable is gone, the entries stay for the next call.
    // The entries are not walked: they stay in the pool (the elements in their blocks), where the
    // next variables take them.
    void SpareEntries()
    {
        if (*m_currentVariable && Owns(*m_currentVariable))
            *m_currentVariable = nullptr;
        if (m_bucketCount <= kMaskedBuckets)
        {
            for (RHXu64 mask = m_usedBuckets; mask; mask &= mask - 1)
                m_buckets[__builtin_ctzll(mask)] = nullptr;
        }
        else
            ClearBuckets();
        m_usedBuckets = 0;
        for (RecentSlot& slot : m_recent)
            slot.name = nullptr;
        if (m_largeBuffersSeen != CVariableEntry::sLargeBuffersMade)
            FreeLargeBuffers();
        if (m_elementsStarted)
            ClearElements();
        m_entryCount = 0;
        m_poolUsed = 0;
        m_emptyInFull = false;
        m_keptParameters = 0;
    }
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
    // Moves with every variable added by name (never with a removal): a name found missing stays
    // missing while it has not moved, unless the name is an array element's (a base and digits).
    // No two dictionaries, not even one made where another was, ever show the same serial.
    RHXu64 AddedByNameSerial() const { return m_addedByName; }
    // The variables, kept by name or by number.
    RHXu32 EntryCount() const { return m_entryCount + m_elementCount; }
    const char* ScopeName() const { return m_scopeName; }
    CNamespace* ScopeNamespace() const { return m_scopeNamespace; }
    // Calls visit(entry, name) for every entry, name being its interned name (bucket order: those
    // kept by name, then the elements kept by number, whose names are made here).
    template <class F> void ForEach(F&& visit) const
    {
        for (RHXu32 i = 0; i < m_bucketCount; ++i)
            for (CVariableEntry* e = m_buckets[i]; e; e = e->m_next)
                visit(e, e->m_name);
        if (m_elementCount)
            for (RHXu32 i = 0; i <= m_elementMask; ++i)
                for (CVariableEntry* e = m_elements[i]; e; e = e->m_next)
                    visit(e, ElementName(e));
    }
    // The interned name of an element kept by number: its array name and index joined.
    static const char* ElementName(const CVariableEntry* element);
    // The variable named text, which need not be interned (a name never interned can still be an
    // element's that is kept by number).
    CVariableEntry* FindText(const char* text) const;

    // ---- Array elements kept by number ----
    // The element of an array whose index is a whole number in the form its text takes ("%a"
    // and 5 name "%a5") is kept by (array name, number) instead of by its name, so that loops
    // over arrays neither build nor intern element names. Each variable is kept one way only, and
    // every lookup by name sees the same variables: a name that ends in such a number and is not
    // kept by name is looked for among the elements, and the elements' interned names are made
    // when a listing needs them (ForEach, export, completion, deletion by pattern). Once elements
    // are kept by number, a new variable whose name an element would have is kept as that element;
    // the names of that kind already kept by name then have their array names noted, and a new
    // element of one of those arrays is looked up by name (SelectElement says so).
    // Indices of up to this many digits are kept by number.
    static constexpr RHXu32 kElementIndexDigits = 9;
    static constexpr RHXi32 kMaxElementIndex = 999999999;
    // Array names up to this long are kept by number.
    static constexpr RHXu32 kMaxElementBase = 200;
    // Whether elements of base can be kept by number: it is not empty, at most kMaxElementBase
    // characters long, and does not end in a digit or "-" (so that an element's name splits back
    // into array name and index one way only).
    static bool CanNumberElements(const char* base);
    // Whether text is a whole number in the form its own text takes (an optional "-", 1 to
    // kElementIndexDigits digits without leading zeros, not "-0"), and which.
    static bool ReadElementIndex(const char* text, RHXi32& index);
    // The element index of the array base (an interned name that CanNumberElements): finds it,
    // or with create adds it when missing; entry is null for a missing one without create. False
    // (entry untouched) when the element may be kept by name: the caller looks it up by name.
    bool SelectElement(const char* base, RHXi32 index, bool create, CVariableEntry*& entry)
    {
        // Elements are only kept once m_elementsStarted.
        if (m_elementCount)
        {
            CVariableEntry*& head = m_elements[ElementBucketOf(base, index, m_elementMask)];
            for (CVariableEntry* e = head; e; e = e->m_next)
                if (e->m_arrayIndex == index && e->m_name == base)
                {
                    entry = e;
                    return true;
                }
            if (create && !MayBeKeptByName(base))
            {
                entry = AddElementAt(base, index, head);
                return true;
            }
        }
        else if (create && m_elementsStarted && !MayBeKeptByName(base))
        {
            entry = AddElement(base, index);
            return true;
        }
        return ElementMissing(base, index, create, entry);
    }
    // SelectElement with create, followed by the element's SetInt(value); an element that is added
    // is made holding the value at once.
    bool StoreElementInt(const char* base, RHXi32 index, RHXi32 value, CVariableEntry*& entry)
    {
        if (m_elementCount)
        {
            CVariableEntry*& head = m_elements[ElementBucketOf(base, index, m_elementMask)];
            for (CVariableEntry* e = head; e; e = e->m_next)
                if (e->m_arrayIndex == index && e->m_name == base)
                {
                    e->SetInt(value);
                    entry = e;
                    return true;
                }
            if (!MayBeKeptByName(base))
            {
                entry = AddIntElementAt(base, index, value, head);
                return true;
            }
        }
        if (!SelectElement(base, index, true, entry))
            return false;
        entry->SetInt(value);
        return true;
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
    // Dictionaries of up to this many buckets keep a mask of the buckets in use (one bit each).
    static constexpr RHXu32 kMaskedBuckets = 64;

    void ForgetRecent();
    CVariableEntry* FindInBucket(const char* name) const;
    // The bucket of an element: neighbouring indices of one array take neighbouring buckets, so
    // that a loop over an array walks the buckets in order.
    static RHXu32 ElementBucketOf(const char* base, RHXi32 index, RHXu32 mask)
    {
        const auto key = static_cast<RHXu64>(reinterpret_cast<std::uintptr_t>(base) >> 3);
        return (static_cast<RHXu32>((key * 0x9E3779B97F4A7C15ull) >> 40) + static_cast<RHXu32>(index)) & mask;
    }
    // The bit of m_numberedNames for an interned array name.
    static RHXu64 ArrayNameBit(const char* base)
    {
        const auto key = static_cast<RHXu64>(reinterpret_cast<std::uintptr_t>(base) >> 3);
        return static_cast<RHXu64>(1) << ((key * 0x9E3779B97F4A7C15ull) >> 58);
    }
    bool ElementMissing(const char* base, RHXi32 index, bool create, CVariableEntry*& entry);
    // Whether an element of base may be kept by name (see m_numberedNames).
    bool MayBeKeptByName(const char* base) const
    {
        return m_numberedNames != 0 && (m_numberedNames & ArrayNameBit(base)) != 0;
    }
    // Adds the element index of base, which the caller knows is missing.
    CVariableEntry* AddElement(const char* base, RHXi32 index)
    {
        return AddElementAt(base, index, m_elements[ElementBucketOf(base, index, m_elementMask)]);
    }
    // The same, head being the element's bucket.
    CVariableEntry* AddElementAt(const char* base, RHXi32 index, CVariableEntry*& head)
    {
        CVariableEntry* e = TakeElementEntry();
        MakeEmpty(e, base);
        e->m_arrayIndex = index;
        return LinkElement(e, head);
    }
    // AddElementAt of an element holding the integer value (as SetInt leaves a variable), made
    // in one pass: the empty text MakeEmpty would give it first is never seen.
    CVariableEntry* AddIntElementAt(const char* base, RHXi32 index, RHXi32 value, CVariableEntry*& head)
    {
        CVariableEntry* e = TakeElementEntry();
        e->m_name = base;
        e->m_arrayIndex = index;
        e->m_type = kVariableInt;
        e->m_intValue = value;
        e->m_floatValue = static_cast<RHXf32>(static_cast<RHXu32>(value));
        e->m_numbersPending = false;
        e->m_intPending = false;
        // Spare entries keep small buffers only; this is SetInt's own rule.
        if (e->m_bufferSize > CVariableEntry::kKeptBufferLimit) [[unlikely]]
            e->FreeString();
        return LinkElement(e, head);
    }
    // Makes e the empty text variable name; a spare entry's buffer holds the empty text.
    static void MakeEmpty(CVariableEntry* e, const char* name)
    {
        e->m_name = name;
        e->m_type = kVariableString;
        e->m_intValue = 0;
        e->m_floatValue = 0.0f;
        e->m_numbersPending = false;
        e->m_intPending = false;
        e->NoteText(0);
        if (e->m_bufferSize)
            e->m_stringValue[0] = 0;
    }
    // The entry for a new element: a removed one, else the next spare or fresh one of the blocks.
    CVariableEntry* TakeElementEntry()
    {
        if (CVariableEntry* e = m_freeElements) [[unlikely]]
        {
            m_freeElements = e->m_next;
            return e;
        }
        if (m_nextElement != m_elementsEnd) [[likely]]
            return m_nextElement++;
        return NextElementBlock();
    }
    // Puts a new element at the head of its bucket and counts it, growing the table as needed.
    CVariableEntry* LinkElement(CVariableEntry* e, CVariableEntry*& head)
    {
        e->m_next = head;
        head = e;
        // A frame holding elements is not kept for the next call (its entries are not parameters).
        m_emptyInFull = true;
        if (++m_elementCount > m_elementMask + 1)
            RehashElements(2 * (m_elementMask + 1));
        return e;
    }
    // The element kept by number whose name is name (interned or not), or null.
    CVariableEntry* FindElementByName(const char* name) const;
    // Notes the array name of a name ending in a number that is about to be kept by name.
    void NoteNameKeptByName(const char* name);
    void StartElements();
    void RehashElements(RHXu32 bucketCount);
    void ClearElements();
    // Moves the elements' cursor to the next block (made when there is none yet) and takes its
    // first entry.
    [[gnu::noinline]] CVariableEntry* NextElementBlock();
    // Calls visit for every element entry the blocks have handed out since they were last emptied
    // (removed ones too).
    template <class F> void ForTakenElements(F&& visit) const
    {
        for (RHXu32 b = 0; b < m_elementBlock; ++b)
        {
            const ElementBlock& block = m_elementBlocks[b];
            CVariableEntry* const end = b + 1 == m_elementBlock ? m_nextElement : block.entries + block.capacity;
            for (CVariableEntry* e = block.entries; e != end; ++e)
                visit(e);
        }
    }
    // Whether e is one of the pool's entries (any entry may be asked: an element's index is no
    // pool index, but no pool lists an element).
    bool InPool(const CVariableEntry* e) const
    {
        return e->m_poolIndex < m_pool.Count() && m_pool[e->m_poolIndex] == e;
    }
    // EndCall of a frame that may not be kept: one holding many variables, elements, a removed
    // variable, or (when a large text buffer was made anywhere since it was last looked at) a
    // large buffer.
    [[gnu::noinline]] void EndCallInFull();
    // Whether e is one of the dictionary's variables or spare entries (any live entry may be asked).
    bool Owns(const CVariableEntry* e) const;
    // Whether any of the variables holds a text buffer above the spare limit; when none does, the
    // large buffers made so far are noted as seen.
    bool HoldsLargeBuffers();
    CVariableEntry* AddIfMissing(const char* name);
    // Puts a new entry at the head of its bucket and counts it.
    void Link(CVariableEntry* e)
    {
        const RHXu32 bucket = BucketOf(e->m_name);
        e->m_next = m_buckets[bucket];
        m_buckets[bucket] = e;
        if (bucket < kMaskedBuckets)
            m_usedBuckets |= static_cast<RHXu64>(1) << bucket;
        m_recent[RecentSlotOf(e->m_name)] = RecentSlot{e->m_name, e};
        m_addedByName = ++sAddedByName;
        if (++m_entryCount > 2 * m_bucketCount)
            Rehash(4 * m_bucketCount - 1);
    }
    // Allocates an entry at the end of the pool (the caller makes it the next one in use).
    [[gnu::noinline]] CVariableEntry* NewPoolEntry(const char* name);
    void SwapPoolEntries(RHXu32 a, RHXu32 b);
    void ClearBuckets();
    void FreeLargeBuffers();

    // The current-variable slot of dictionaries made without an eval state; it stays null.
    static CVariableEntry* sNoCurrentVariable;

    // The bucket of a name is its address / 4 modulo the bucket count; the count of a new
    // dictionary is spelled out so that the common case is a multiplication, not a division.
    static RHXu32 BucketOf(const char* name, RHXu32 bucketCount)
    {
        const auto key = reinterpret_cast<std::uintptr_t>(name) / 4;
        if (bucketCount == kInitialBuckets)
            return static_cast<RHXu32>(key % kInitialBuckets);
        return static_cast<RHXu32>(key % bucketCount);
    }
    RHXu32 BucketOf(const char* name) const { return BucketOf(name, m_bucketCount); }
    void Rehash(RHXu32 newCount);

    RHXu32 m_bucketCount = kInitialBuckets;
    RHXu32 m_entryCount = 0;
    CVariableEntry** m_buckets = nullptr;
    // Every entry the dictionary owns: the first m_poolUsed are its variables (in the order they
    // were added, unless one was removed since the dictionary was last emptied), the rest are
    // spare, kept with their small text buffers from an emptied call frame for the next
    // variables. Each entry knows its index, so one leaves the pool without a search.
    CDynamicArray<CVariableEntry*> m_pool;
    RHXu32 m_poolUsed = 0;
    mutable RecentSlot m_recent[kRecentSlots] = {};
    // Which of the first 64 buckets have had entries since the dictionary was last emptied, so
    // that emptying a call frame visits only those (dictionaries of more buckets are walked whole).
    RHXu64 m_usedBuckets = 0;
    // The eval state's current variable, which must not stay on an entry that leaves (a slot of
    // no eval state for a dictionary without one).
    CVariableEntry** m_currentVariable;
    const char* m_scopeName;
    CNamespace* m_scopeNamespace;
    // Set when a variable was removed (the pool no longer lists the variables in the order they
    // were added) or an element was added: the frame is then not kept when its call ends.
    bool m_emptyInFull = false;
    // See KeptParameters.
    std::uintptr_t m_keptParameters = 0;
    // CVariableEntry::sLargeBuffersMade when the dictionary was last emptied (or found holding no
    // large buffer): while it has not moved, no variable holds a buffer above the spare limit.
    RHXu64 m_largeBuffersSeen = CVariableEntry::sLargeBuffersMade;
    // Whether elements have been kept by number since the dictionary was last emptied: from then
    // on, the names kept by name that end in numbers are noted (m_numberedNames).
    bool m_elementsStarted = false;
    // The elements kept by number: m_elementMask + 1 buckets (a power of two), chained by m_next.
    CVariableEntry** m_elements = nullptr;
    RHXu32 m_elementMask = 0;
    RHXu32 m_elementCount = 0;
    // The elements' entries, in blocks of their own (an element takes no pool slot and no
    // allocation of its own): those before m_nextElement in the blocks before m_elementBlock are
    // taken, the rest spare (kept with their small text buffers, as the pool's are). Removed
    // elements wait in m_freeElements (chained by m_next) for the next ones.
    struct ElementBlock
    {
        CVariableEntry* entries;
        RHXu32 capacity;
    };
    // The first block's entries; each next block has twice as many, up to the last size.
    static constexpr RHXu32 kFirstElementBlock = 64;
    static constexpr RHXu32 kLastElementBlock = 4096;
    CDynamicArray<ElementBlock> m_elementBlocks;
    RHXu32 m_elementBlock = 0;
    CVariableEntry* m_nextElement = nullptr;
    CVariableEntry* m_elementsEnd = nullptr;
    CVariableEntry* m_freeElements = nullptr;
    // One bit (of a hash of the interned array name) for each array name of the names ending in
    // numbers that are kept by name, while m_elementsStarted.
    RHXu64 m_numberedNames = 0;
    // See AddedByNameSerial: the last of every dictionary's serials, taken by each addition and
    // by each new dictionary.
    static inline RHXu64 sAddedByName = 0;
    RHXu64 m_addedByName = ++sAddedByName;

    friend struct CVariableEntry;
};
