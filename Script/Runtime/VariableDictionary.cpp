// Variable dictionaries: the global ("$") script variables and the local ("%") ones of each call frame.
#include "Script/Runtime/VariableDictionary.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

#include "Common/DynamicArray.h"
#include "Common/FileStream.h"
#include "Common/Memory.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Compiler/ScriptScanner.h"

namespace
{
// Text buffers up to this size stay with the entries an emptied call frame keeps for reuse (the
// size a stored number keeps too); larger ones are freed so that a frame that once held a long
// text does not keep it.
constexpr RHXu32 kSpareBufferLimit = CVariableEntry::kKeptBufferLimit;

// Buckets of the elements kept by number when the first one comes.
constexpr RHXu32 kInitialElementBuckets = 64;
// Emptying a frame clears the element buckets one by one, from its elements, when the table has
// more than this many buckets per element (else with one memset, which is faster per bucket).
constexpr std::size_t kSparseClearFactor = 16;

// Splits a variable's name into the array name (its first baseLength characters) and the index
// of an element kept by number: the name ends in ReadElementIndex's form, and the "-" before the
// digits, if any, belongs to the index. False for any other name.
bool SplitElementName(const char* name, RHXu32 length, RHXu32& baseLength, RHXi32& index)
{
    RHXu32 start = length;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    const RHXu32 digits = length - start;
    if (digits == 0 || digits > CVariableDictionary::kElementIndexDigits || (digits > 1 && name[start] == '0'))
        return false;
    RHXi32 value = 0;
    for (RHXu32 i = start; i < length; ++i)
        value = value * 10 + (name[i] - '0');
    if (start > 0 && name[start - 1] == '-')
    {
        if (value == 0)
            return false;
        value = -value;
        --start;
    }
    if (start == 0)
        return false;
    baseLength = start;
    index = value;
    return true;
}

// A variable of a listing, with its interned name (an element kept by number has it made).
struct NamedEntry
{
    CVariableEntry* entry;
    const char* name;
};

int CompareVariableNames(const void* a, const void* b)
{
    return strcasecmp(static_cast<const NamedEntry*>(a)->name, static_cast<const NamedEntry*>(b)->name);
}
} // namespace

char CVariableEntry::sEmptyText[1] = "";
CVariableEntry* CVariableDictionary::sNoCurrentVariable = nullptr;

const char* CVariableEntry::AsText() const
{
    switch (m_type)
    {
    case kVariableString:
        return m_stringValue;
    case kVariableInt:
        return Con::getTypedData(TypeS32, const_cast<RHXi32*>(&m_intValue), 0);
    case kVariableFloat:
        return Con::getTypedData(TypeF32, const_cast<RHXf32*>(&m_floatValue), 0);
    default:
        return Con::getTypedData(m_type, m_data, 0);
    }
}

inline void CVariableEntry::ReadPendingNumbers() const
{
    // Plain decimal integers (an optional "-" and up to 15 digits, the whole text) are exact in a
    // double, so they are read directly; anything else goes through the console's number reading.
    const char* p = m_stringValue;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* digits = p;
    RHXi64 value = 0;
    while (*p >= '0' && *p <= '9' && p - digits < 15)
        value = value * 10 + (*p++ - '0');
    RHXf64 number;
    if (*p == 0 && p != digits)
        number = negative ? -static_cast<RHXf64>(value) : static_cast<RHXf64>(value);
    else
        number = Con::readNumber(m_stringValue);
    m_floatValue = static_cast<RHXf32>(number);
    m_intValue = Con::truncToInt(number);
    m_numbersPending = false;
}

RHXi32 CVariableEntry::ReadInt() const
{
    if (IsBound())
        return Con::readInt(AsText());
    if (m_intPending)
    {
        m_intValue = Con::truncToInt(m_floatValue);
        m_intPending = false;
        return m_intValue;
    }
    ReadPendingNumbers();
    return m_intValue;
}

RHXf32 CVariableEntry::ReadFloat() const
{
    if (IsBound())
        return static_cast<RHXf32>(Con::readNumber(AsText()));
    ReadPendingNumbers();
    return m_floatValue;
}

void CVariableEntry::FreeString()
{
    if (m_stringValue != sEmptyText)
        MemFree(m_stringValue);
    m_stringValue = sEmptyText;
    m_bufferSize = 0;
    NoteText(0);
}

void CVariableEntry::StoreText(const char* text)
{
    if (!text)
        text = "";
    if (IsBound())
    {
        Con::setTypedData(m_type, m_data, 0, 1, &text);
        return;
    }
    m_numbersPending = true;
    m_intPending = false;
    m_type = kVariableString;
    const std::size_t length = std::strlen(text);
    if (length + 1 > m_bufferSize)
    {
        // Capacity grows in steps of 16: (length + 16) rounded down to a multiple of 16.
        const RHXu32 capacity = static_cast<RHXu32>((length + 16) & ~static_cast<std::size_t>(15));
        FreeString();
        m_stringValue = static_cast<char*>(MEM_ALLOC(capacity));
        m_bufferSize = capacity;
        if (capacity > kSpareBufferLimit)
            ++sLargeBuffersMade;
    }
    std::memcpy(m_stringValue, text, length + 1);
    NoteText(static_cast<RHXu32>(length));
}

void CVariableEntry::AppendText(const char* joiner, RHXu32 joinerLength, const char* piece, RHXu32 pieceLength)
{
    const RHXu64 length = static_cast<RHXu64>(m_textLength) + joinerLength + pieceLength;
    if (length + 1 > m_bufferSize)
    {
        // Twice the room, or what StoreText would take when that is more.
        const RHXu64 stored = (length + 16) & ~static_cast<RHXu64>(15);
        const RHXu64 capacity = std::max(stored, 2 * static_cast<RHXu64>(m_bufferSize));
        char* grown = static_cast<char*>(MEM_ALLOC(capacity));
        std::memcpy(grown, m_stringValue, m_textLength);
        if (m_stringValue != sEmptyText)
            MemFree(m_stringValue);
        m_stringValue = grown;
        m_bufferSize = static_cast<RHXu32>(capacity);
        if (capacity > kSpareBufferLimit)
            ++sLargeBuffersMade;
    }
    char* end = m_stringValue + m_textLength;
    std::memcpy(end, joiner, joinerLength);
    std::memcpy(end + joinerLength, piece, pieceLength);
    m_stringValue[length] = 0;
    NoteText(static_cast<RHXu32>(length));
    m_type = kVariableString;
    m_numbersPending = true;
    m_intPending = false;
}

void CVariableEntry::SetBoundInt(RHXi32 value)
{
    char text[16];
    FormatString(text, sizeof text, "%d", value);
    StoreText(text);
}

void CVariableEntry::SetBoundFloat(RHXf32 value)
{
    char text[32];
    FormatString(text, sizeof text, "%g", static_cast<double>(value));
    StoreText(text);
}

CVariableDictionary::CVariableDictionary(CScriptEvalState* state, const char* scopeName, CNamespace* scopeNamespace)
    : m_currentVariable(state ? &state->m_currentVariable : &sNoCurrentVariable), m_scopeName(scopeName),
      m_scopeNamespace(scopeNamespace)
{
    m_buckets = static_cast<CVariableEntry**>(MEM_ALLOC(sizeof(CVariableEntry*) * m_bucketCount));
    for (RHXu32 i = 0; i < m_bucketCount; ++i)
        m_buckets[i] = nullptr;
}

CVariableDictionary::~CVariableDictionary()
{
    Clear();
    MemFree(m_buckets);
    if (m_elements)
        MemFree(m_elements);
}

void CVariableDictionary::ClearBuckets()
{
    for (RHXu32 i = 0; i < m_bucketCount; ++i)
        m_buckets[i] = nullptr;
}

void CVariableDictionary::FreeLargeBuffers()
{
    for (RHXu32 i = 0; i < m_poolUsed; ++i)
        if (m_pool[i]->m_bufferSize > kSpareBufferLimit)
            m_pool[i]->FreeString();
    ForTakenElements(
        [](CVariableEntry* e)
        {
            if (e->m_bufferSize > kSpareBufferLimit)
                e->FreeString();
        });
    m_largeBuffersSeen = CVariableEntry::sLargeBuffersMade;
}

bool CVariableDictionary::HoldsLargeBuffers()
{
    for (RHXu32 i = 0; i < m_poolUsed; ++i)
        if (m_pool[i]->m_bufferSize > kSpareBufferLimit)
            return true;
    bool large = false;
    ForTakenElements([&](const CVariableEntry* e) { large = large || e->m_bufferSize > kSpareBufferLimit; });
    if (!large)
        m_largeBuffersSeen = CVariableEntry::sLargeBuffersMade;
    return large;
}

void CVariableDictionary::EndCallInFull()
{
    if (m_entryCount <= kMaxKeptEntries && !m_emptyInFull && !HoldsLargeBuffers())
    {
        if (*m_currentVariable && InPool(*m_currentVariable))
            *m_currentVariable = nullptr;
        return;
    }
    if (m_poolUsed || m_elementCount)
        SpareEntries();
}

bool CVariableDictionary::Owns(const CVariableEntry* e) const
{
    if (!e->m_element)
        return InPool(e);
    if (!m_elementCount)
        return false;
    for (const CVariableEntry* element = m_elements[ElementBucketOf(e->m_name, e->m_arrayIndex, m_elementMask)];
         element; element = element->m_next)
        if (element == e)
            return true;
    return false;
}

void CVariableDictionary::ForgetRecent()
{
    for (RecentSlot& slot : m_recent)
        slot = RecentSlot{nullptr, nullptr};
}

CVariableEntry* CVariableDictionary::FindInBucket(const char* name) const
{
    if (m_entryCount)
        for (CVariableEntry* e = m_buckets[BucketOf(name)]; e; e = e->m_next)
            if (e->m_name == name)
            {
                m_recent[RecentSlotOf(name)] = RecentSlot{name, e};
                return e;
            }
    return m_elementCount ? FindElementByName(name) : nullptr;
}

CVariableEntry* CVariableDictionary::FindText(const char* text) const
{
    if (!text)
        return nullptr;
    if (const char* interned = gStringTable->Lookup(text))
        return Find(interned);
    return m_elementCount ? FindElementByName(text) : nullptr;
}

bool CVariableDictionary::CanNumberElements(const char* base)
{
    if (!base)
        return false;
    const std::size_t length = std::strlen(base);
    if (length == 0 || length > kMaxElementBase)
        return false;
    const char last = base[length - 1];
    return last != '-' && (last < '0' || last > '9');
}

bool CVariableDictionary::ReadElementIndex(const char* text, RHXi32& index)
{
    const bool negative = text[0] == '-';
    const char* digits = text + (negative ? 1 : 0);
    RHXi32 value = 0;
    RHXu32 count = 0;
    for (; digits[count] >= '0' && digits[count] <= '9'; ++count)
    {
        if (count == kElementIndexDigits)
            return false;
        value = value * 10 + (digits[count] - '0');
    }
    if (digits[count] != 0 || count == 0 || (count > 1 && digits[0] == '0') || (negative && value == 0))
        return false;
    index = negative ? -value : value;
    return true;
}

bool CVariableDictionary::ElementMissing(const char* base, RHXi32 index, bool create, CVariableEntry*& entry)
{
    if (!m_elementsStarted)
        StartElements();
    if (m_numberedNames & ArrayNameBit(base))
        return false;
    entry = create ? AddElement(base, index) : nullptr;
    return true;
}

CVariableEntry* CVariableDictionary::FindElementByName(const char* name) const
{
    RHXu32 baseLength;
    RHXi32 index;
    if (!gStringTable || !SplitElementName(name, static_cast<RHXu32>(std::strlen(name)), baseLength, index) ||
        baseLength > kMaxElementBase)
        return nullptr;
    const char* base = gStringTable->LookupN(name, baseLength);
    if (!base)
        return nullptr;
    for (CVariableEntry* e = m_elements[ElementBucketOf(base, index, m_elementMask)]; e; e = e->m_next)
        if (e->m_arrayIndex == index && e->m_name == base)
            return e;
    return nullptr;
}

void CVariableDictionary::NoteNameKeptByName(const char* name)
{
    RHXu32 baseLength;
    RHXi32 index;
    // The array name is interned (an array of that name, met later, has the same interned name).
    if (SplitElementName(name, static_cast<RHXu32>(std::strlen(name)), baseLength, index) &&
        baseLength <= kMaxElementBase && gStringTable)
        m_numberedNames |= ArrayNameBit(gStringTable->InternN(name, baseLength));
}

void CVariableDictionary::StartElements()
{
    ForEach([&](const CVariableEntry*, const char* name) { NoteNameKeptByName(name); });
    if (!m_elements)
    {
        m_elements = static_cast<CVariableEntry**>(MEM_ALLOC(sizeof(CVariableEntry*) * kInitialElementBuckets));
        for (RHXu32 i = 0; i < kInitialElementBuckets; ++i)
            m_elements[i] = nullptr;
        m_elementMask = kInitialElementBuckets - 1;
    }
    m_elementsStarted = true;
}

void CVariableDictionary::RehashElements(RHXu32 bucketCount)
{
    auto** buckets = static_cast<CVariableEntry**>(MEM_ALLOC(sizeof(CVariableEntry*) * bucketCount));
    for (RHXu32 i = 0; i < bucketCount; ++i)
        buckets[i] = nullptr;
    const RHXu32 mask = bucketCount - 1;
    for (RHXu32 i = 0; i <= m_elementMask; ++i)
    {
        CVariableEntry* e = m_elements[i];
        while (e)
        {
            CVariableEntry* next = e->m_next;
            CVariableEntry*& head = buckets[ElementBucketOf(e->m_name, e->m_arrayIndex, mask)];
            e->m_next = head;
            head = e;
            e = next;
        }
    }
    MemFree(m_elements);
    m_elements = buckets;
    m_elementMask = mask;
}

const char* CVariableDictionary::ElementName(const CVariableEntry* element)
{
    char name[kMaxElementBase + kNumberTextRoom];
    const std::size_t length = std::strlen(element->m_name);
    std::memcpy(name, element->m_name, length);
    FormatDecimal(name + length, element->m_arrayIndex);
    return gStringTable->Intern(name);
}

void CVariableDictionary::ClearElements()
{
    // The table keeps the size of the largest array the frame has held, so a frame that once held
    // a million elements and now a few thousand clears only the buckets of those (every element
    // is among the blocks' taken entries), not the whole table on every call.
    const std::size_t buckets = static_cast<std::size_t>(m_elementMask) + 1;
    if (m_elementCount && buckets > kSparseClearFactor * static_cast<std::size_t>(m_elementCount))
        ForTakenElements([&](const CVariableEntry* e)
                         { m_elements[ElementBucketOf(e->m_name, e->m_arrayIndex, m_elementMask)] = nullptr; });
    else if (m_elementCount)
        std::memset(m_elements, 0, sizeof(CVariableEntry*) * buckets);
    m_elementBlock = 0;
    m_nextElement = nullptr;
    m_elementsEnd = nullptr;
    m_freeElements = nullptr;
    m_elementCount = 0;
    m_numberedNames = 0;
    m_elementsStarted = false;
}

CVariableEntry* CVariableDictionary::NewPoolEntry(const char* name)
{
    auto* e = static_cast<CVariableEntry*>(MEM_ALLOC(sizeof(CVariableEntry)));
    *e = CVariableEntry{};
    e->m_name = name;
    e->m_type = kVariableString;
    e->m_stringValue = CVariableEntry::sEmptyText;
    e->m_poolIndex = m_pool.Count();
    m_pool.PushBack(e);
    return e;
}

CVariableEntry* CVariableDictionary::NextElementBlock()
{
    if (m_elementBlock == m_elementBlocks.Count())
    {
        const RHXu32 count = m_elementBlocks.Count();
        // Each block twice the size of the one before, from the first size up to the last.
        constexpr RHXu32 kDoublings = static_cast<RHXu32>(std::bit_width(kLastElementBlock / kFirstElementBlock)) - 1;
        static_assert(kFirstElementBlock << kDoublings == kLastElementBlock, "the last size is the first doubled");
        const RHXu32 capacity = kFirstElementBlock << std::min(count, kDoublings);
        auto* entries = static_cast<CVariableEntry*>(MEM_ALLOC(sizeof(CVariableEntry) * capacity));
        for (RHXu32 i = 0; i < capacity; ++i)
        {
            entries[i] = CVariableEntry{};
            entries[i].m_type = kVariableString;
            entries[i].m_stringValue = CVariableEntry::sEmptyText;
            entries[i].m_element = true;
        }
        m_elementBlocks.PushBack(ElementBlock{entries, capacity});
    }
    const ElementBlock& block = m_elementBlocks[m_elementBlock++];
    m_nextElement = block.entries + 1;
    m_elementsEnd = block.entries + block.capacity;
    return block.entries;
}

void CVariableDictionary::SwapPoolEntries(RHXu32 a, RHXu32 b)
{
    CVariableEntry* first = m_pool[a];
    CVariableEntry* second = m_pool[b];
    m_pool[a] = second;
    m_pool[b] = first;
    second->m_poolIndex = a;
    first->m_poolIndex = b;
}

CVariableEntry* CVariableDictionary::AddIfMissing(const char* name)
{
    if (m_entryCount)
        for (CVariableEntry* e = m_buckets[BucketOf(name)]; e; e = e->m_next)
            if (e->m_name == name)
            {
                m_recent[RecentSlotOf(name)] = RecentSlot{name, e};
                return e;
            }
    if (m_elementCount)
        if (CVariableEntry* e = FindElementByName(name))
            return e;
    // While elements are kept by number, a new name that an element of an array would have joins
    // them (named already), so that the array's other elements stay kept by number.
    RHXu32 baseLength;
    RHXi32 index;
    if (m_elementsStarted && SplitElementName(name, static_cast<RHXu32>(std::strlen(name)), baseLength, index) &&
        baseLength <= kMaxElementBase)
    {
        return AddElement(gStringTable->InternN(name, baseLength), index);
    }
    return AddNew(name);
}

void CVariableDictionary::Rehash(RHXu32 newCount)
{
    auto** buckets = static_cast<CVariableEntry**>(MEM_ALLOC(sizeof(CVariableEntry*) * newCount));
    for (RHXu32 i = 0; i < newCount; ++i)
        buckets[i] = nullptr;
    for (RHXu32 i = 0; i < m_bucketCount; ++i)
    {
        CVariableEntry* e = m_buckets[i];
        while (e)
        {
            CVariableEntry* next = e->m_next;
            const RHXu32 bucket = BucketOf(e->m_name, newCount);
            e->m_next = buckets[bucket];
            buckets[bucket] = e;
            e = next;
        }
    }
    MemFree(m_buckets);
    m_buckets = buckets;
    m_bucketCount = newCount;
    m_usedBuckets = 0;
    for (RHXu32 i = 0; i < newCount && i < kMaskedBuckets; ++i)
        if (buckets[i])
            m_usedBuckets |= static_cast<RHXu64>(1) << i;
}

void CVariableDictionary::Remove(CVariableEntry* entry)
{
    CVariableEntry** link = entry->m_element
                                ? &m_elements[ElementBucketOf(entry->m_name, entry->m_arrayIndex, m_elementMask)]
                                : &m_buckets[BucketOf(entry->m_name)];
    for (; *link; link = &(*link)->m_next)
        if (*link == entry)
        {
            *link = entry->m_next;
            if (*m_currentVariable == entry)
                *m_currentVariable = nullptr;
            m_emptyInFull = true;
            m_keptParameters = 0;
            entry->FreeString();
            if (entry->m_element)
            {
                // Its block keeps it for the next element.
                --m_elementCount;
                entry->m_next = m_freeElements;
                m_freeElements = entry;
                return;
            }
            --m_entryCount;
            // Names are unique here: only the slot of this name can hold the entry.
            RecentSlot& slot = m_recent[RecentSlotOf(entry->m_name)];
            if (slot.entry == entry)
                slot = RecentSlot{nullptr, nullptr};
            // Out of the variables (swapped with the last one), then out of the pool (swapped
            // with the last spare one).
            SwapPoolEntries(entry->m_poolIndex, --m_poolUsed);
            SwapPoolEntries(entry->m_poolIndex, m_pool.Count() - 1);
            m_pool.PopBack();
            MemFree(entry);
            return;
        }
}

bool CVariableDictionary::RemoveByName(const char* name)
{
    CVariableEntry* e = Find(name);
    if (!e)
        return false;
    Remove(e);
    return true;
}

const char* CVariableDictionary::GetValueText(const char* name, bool* found) const
{
    const CVariableEntry* e = Find(name);
    if (found)
        *found = e != nullptr;
    return e ? e->AsText() : "";
}

void CVariableDictionary::SetValueText(const char* name, const char* text)
{
    SetEntryText(FindOrAdd(name), text);
}

void CVariableDictionary::SetEntryText(CVariableEntry* entry, const char* text)
{
    if (!text)
        text = "";
    if (!entry->IsBound() && !text[0] && entry->m_name[0] == '$')
    {
        Remove(entry);
        return;
    }
    entry->SetText(text);
}

CVariableEntry* CVariableDictionary::BindEntry(const char* name, RHXi32 consoleType, void* data)
{
    std::string prefixed;
    if (name[0] != '$')
        prefixed = "$";
    prefixed += name;
    const char* interned = gStringTable->Intern(prefixed.c_str());
    CVariableEntry* e = FindOrAdd(interned);
    e->FreeString();
    e->m_type = static_cast<RHXi16>(consoleType);
    e->m_data = data;
    return e;
}

void CVariableDictionary::DeleteMatching(const char* pattern)
{
    if (!pattern)
        return;
    CDynamicArray<CVariableEntry*> matches;
    ForEach(
        [&](CVariableEntry* e, const char* name)
        {
            if (MatchWildcard(pattern, name, false))
                matches.PushBack(e);
        });
    for (CVariableEntry* e : matches)
        Remove(e);
}

bool CVariableDictionary::ExportMatching(const char* pattern, const char* fileName, bool append)
{
    if (!pattern)
        return false;
    CDynamicArray<NamedEntry> matches;
    ForEach(
        [&](CVariableEntry* e, const char* name)
        {
            if (MatchWildcard(pattern, name, false))
                matches.PushBack(NamedEntry{e, name});
        });
    if (matches.Count() > 1)
        QuickSort(matches.Data(), matches.Count(), sizeof(NamedEntry), CompareVariableNames);

    CFileStream file;
    if (fileName)
    {
        // Through the resource manager, which only lets the program write below its own folders.
        const RHXi32 mode = append ? CFileStream::ModeReadWrite : CFileStream::ModeWrite;
        if (!gResourceManager || !gResourceManager->OpenFileForWrite(file, fileName, mode))
        {
            Con::error("Unable to Open file '%s for writing.", fileName);
            return false;
        }
        if (append)
            file.SetPosition(file.GetStreamSize());
    }
    const char* lineEnd = fileName ? "\r\n" : "";
    std::string line;
    std::string escaped;
    for (const NamedEntry& match : matches)
    {
        // Lines are built whole, however long the value is.
        const CVariableEntry* e = match.entry;
        char number[48];
        line = match.name;
        if (e->m_type == kVariableInt)
        {
            FormatString(number, sizeof number, " = %d;", e->m_intValue);
            line += number;
        }
        else if (e->m_type == kVariableFloat)
        {
            FormatString(number, sizeof number, " = %g;", static_cast<double>(e->m_floatValue));
            line += number;
        }
        else
        {
            const char* value = e->AsText();
            escaped.resize(std::strlen(value) * 4 + 1);
            char* end = ExpandEscapes(escaped.data(), value);
            line += " = \"";
            line.append(escaped.data(), static_cast<std::size_t>(end - escaped.data()));
            line += "\";";
        }
        line += lineEnd;
        if (fileName)
            file.Write(static_cast<RHXu32>(line.size()), line.data());
        else
            Con::printf("%s", line.c_str());
    }
    // The file replaces the old one only when every line reached the disk.
    if (fileName && !file.Close())
    {
        Con::error("Unable to write file '%s'; it was left as it was.", fileName);
        return false;
    }
    return true;
}

const char* CVariableDictionary::CompleteName(const char* text, RHXu32 prefixLength, bool forward) const
{
    const char* best = nullptr;
    ForEach(
        [&](const CVariableEntry*, const char* name)
        {
            if (IsBetterCompletion(name, text, prefixLength, forward, best))
                best = name;
        });
    return best;
}

void CVariableDictionary::Clear()
{
    ForgetRecent();
    if (*m_currentVariable && Owns(*m_currentVariable))
        *m_currentVariable = nullptr;
    // While the blocks still hold the elements.
    ClearElements();
    for (const ElementBlock& block : m_elementBlocks)
    {
        for (RHXu32 i = 0; i < block.capacity; ++i)
            block.entries[i].FreeString();
        MemFree(block.entries);
    }
    m_elementBlocks.Free();
    for (CVariableEntry* e : m_pool)
    {
        e->FreeString();
        MemFree(e);
    }
    m_pool.Free();
    m_poolUsed = 0;
    m_keptParameters = 0;
    ClearBuckets();
    m_entryCount = 0;
    m_usedBuckets = 0;
    m_emptyInFull = false;
    m_largeBuffersSeen = CVariableEntry::sLargeBuffersMade;
}
