// Variable dictionaries: the global ("$") script variables and the local ("%") ones of each call frame.
#include "Script/VariableDictionary.h"

#include <algorithm>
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
#include "Script/ConsoleTypes.h"
#include "Script/EvalState.h"
#include "Script/Namespace.h"
#include "Script/ScriptScanner.h"

namespace
{
// Text buffers up to this size stay with the entries an emptied call frame keeps for reuse (the
// size a stored number keeps too); larger ones are freed so that a frame that once held a long
// text does not keep it.
constexpr RHXu32 kSpareBufferLimit = CVariableEntry::kKeptBufferLimit;

int CompareVariableNames(const void* a, const void* b)
{
    return strcasecmp((*static_cast<CVariableEntry* const*>(a))->m_name,
                      (*static_cast<CVariableEntry* const*>(b))->m_name);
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
            m_owner->m_emptyInFull = true;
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
            m_owner->m_emptyInFull = true;
    }
    char* end = m_stringValue + m_textLength;
    std::memcpy(end, joiner, joinerLength);
    std::memcpy(end + joinerLength, piece, pieceLength);
    m_stringValue[length] = 0;
    NoteText(static_cast<RHXu32>(length));
    m_type = kVariableString;
    m_numbersPending = true;
    m_intPending = false;
    m_object = nullptr;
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
}

void CVariableDictionary::ForgetRecent()
{
    for (RecentSlot& slot : m_recent)
        slot = RecentSlot{nullptr, nullptr};
}

CVariableEntry* CVariableDictionary::FindInBucket(const char* name) const
{
    if (!m_entryCount)
        return nullptr;
    for (CVariableEntry* e = m_buckets[BucketOf(name)]; e; e = e->m_next)
        if (e->m_name == name)
        {
            m_recent[RecentSlotOf(name)] = RecentSlot{name, e};
            return e;
        }
    return nullptr;
}

CVariableEntry* CVariableDictionary::NewPoolEntry(const char* name)
{
    auto* e = static_cast<CVariableEntry*>(MEM_ALLOC(sizeof(CVariableEntry)));
    *e = CVariableEntry{
        name, nullptr, kVariableString, CVariableEntry::sEmptyText, 0, 0.0f, 0, nullptr, false, false, m_pool.Count(), this};
    m_pool.PushBack(e);
    return e;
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
    for (CVariableEntry** link = &m_buckets[BucketOf(entry->m_name)]; *link; link = &(*link)->m_next)
        if (*link == entry)
        {
            *link = entry->m_next;
            --m_entryCount;
            // Names are unique here: only the slot of this name can hold the entry.
            RecentSlot& slot = m_recent[RecentSlotOf(entry->m_name)];
            if (slot.entry == entry)
                slot = RecentSlot{nullptr, nullptr};
            if (*m_currentVariable == entry)
                *m_currentVariable = nullptr;
            // Out of the variables (swapped with the last one), then out of the pool (swapped
            // with the last spare one).
            m_emptyInFull = true;
            SwapPoolEntries(entry->m_poolIndex, --m_poolUsed);
            SwapPoolEntries(entry->m_poolIndex, m_pool.Count() - 1);
            m_pool.PopBack();
            entry->FreeString();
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
    e->m_type = consoleType;
    e->m_data = data;
    return e;
}

void CVariableDictionary::DeleteMatching(const char* pattern)
{
    if (!pattern)
        return;
    for (RHXu32 i = 0; i < m_bucketCount; ++i)
    {
        CVariableEntry* e = m_buckets[i];
        while (e)
        {
            CVariableEntry* next = e->m_next;
            if (MatchWildcard(pattern, e->m_name, false))
                Remove(e);
            e = next;
        }
    }
}

bool CVariableDictionary::ExportMatching(const char* pattern, const char* fileName, bool append)
{
    if (!pattern)
        return false;
    CDynamicArray<CVariableEntry*> matches;
    ForEach(
        [&](CVariableEntry* e)
        {
            if (MatchWildcard(pattern, e->m_name, false))
                matches.PushBack(e);
        });
    if (matches.Count() > 1)
        QuickSort(matches.Data(), matches.Count(), sizeof(CVariableEntry*), CompareVariableNames);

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
    for (CVariableEntry* e : matches)
    {
        // Lines are built whole, however long the value is.
        char number[48];
        line = e->m_name;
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
    return true;
}

const char* CVariableDictionary::CompleteName(const char* text, RHXu32 prefixLength, bool forward) const
{
    const char* best = nullptr;
    ForEach(
        [&](const CVariableEntry* e)
        {
            if (IsBetterCompletion(e->m_name, text, prefixLength, forward, best))
                best = e->m_name;
        });
    return best;
}

void CVariableDictionary::Clear()
{
    ForgetRecent();
    if (*m_currentVariable && (*m_currentVariable)->m_owner == this)
        *m_currentVariable = nullptr;
    for (CVariableEntry* e : m_pool)
    {
        e->FreeString();
        MemFree(e);
    }
    m_pool.Free();
    m_poolUsed = 0;
    ClearBuckets();
    m_entryCount = 0;
    m_usedBuckets = 0;
    m_emptyInFull = false;
}
