// String table (keeps one shared copy of every name, so names compare by address).
#include "Common/StringTable.h"

#include <cstring>

#include "Common/Memory.h"

CStringTable* gStringTable = nullptr;
RHXu64 gStringTableSerial = 0;

namespace
{
RHXu64 gLastTableSerial = 0;
}

namespace
{
struct LetterTable
{
    RHXu8 value[256];
    LetterTable()
    {
        for (int i = 0; i < 256; ++i)
        {
            int c = static_cast<signed char>(i);
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            value[i] = static_cast<RHXu8>(c * c);
        }
    }
};
const LetterTable kLetters;

// The table's own bucket hash: 64-bit FNV-1a over the case-folded bytes before a text's trailing
// decimal digits, folded to 32 bits, plus the number those digits spell. Unlike StringTableHash
// it takes in every character with full weight, so names that differ only at their ends (array
// elements, numbered objects, paths) spread over all the buckets; and names that count up
// ("%a1", "%a2", ...) land in neighbouring buckets, so that walking an array of a million
// elements in order walks the buckets in order instead of missing the cache at every element.
constexpr RHXu64 kFnvOffset = 14695981039346656037ull;
constexpr RHXu64 kFnvPrime = 1099511628211ull;

// Every byte with A-Z folded to lower case, as a table: one load per character in the hash loops.
struct FoldTable
{
    RHXu8 value[256];
    constexpr FoldTable() : value()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = static_cast<RHXu8>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    }
};
constexpr FoldTable kFolded;

inline RHXu8 FoldByte(RHXu8 c)
{
    return kFolded.value[c];
}

inline RHXu32 FinishBucketHash(RHXu64 h)
{
    return static_cast<RHXu32>(h ^ (h >> 32));
}

// The bucket hash of text up to its zero byte or (kBounded) limit characters, whichever comes
// first; length is set to the characters taken. Digits are only taken into the hash when a
// character other than a digit follows them; the number of the last run is added at the end.
template <bool kBounded> inline RHXu32 BucketHashUpTo(const char* text, RHXu32 limit, RHXu32& length)
{
    const auto* p = reinterpret_cast<const RHXu8*>(text);
    RHXu64 h = kFnvOffset;
    RHXu32 number = 0;
    RHXu32 digitsFrom = 0;
    RHXu32 i = 0;
    for (; (!kBounded || i < limit) && p[i]; ++i)
    {
        const RHXu32 digit = static_cast<RHXu32>(p[i]) - '0';
        if (digit <= 9)
        {
            number = number * 10 + digit;
            continue;
        }
        for (; digitsFrom < i; ++digitsFrom)
            h = (h ^ p[digitsFrom]) * kFnvPrime; // digits have no case to fold
        h = (h ^ FoldByte(p[i])) * kFnvPrime;
        digitsFrom = i + 1;
        number = 0;
    }
    length = i;
    return FinishBucketHash(h) + number;
}

// The bucket hash of exactly length characters of text (none of them zero).
inline RHXu32 BucketHash(const char* text, RHXu32 length)
{
    RHXu32 taken;
    return BucketHashUpTo<true>(text, length, taken);
}

inline char FoldLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Compares the stored text, whose length is known to be length, with length characters of text.
// Most hits are the same bytes, which one memcmp finds; only case variants take the folding loop.
inline bool SameText(const char* stored, const char* text, RHXu32 length, bool caseSensitive)
{
    if (std::memcmp(stored, text, length) == 0)
        return true;
    if (caseSensitive)
        return false;
    for (RHXu32 i = 0; i < length; ++i)
        if (FoldLower(stored[i]) != FoldLower(text[i]))
            return false;
    return true;
}

// Length of text cut at length characters or at a zero byte, whichever comes first.
inline RHXu32 BoundedLength(const char* text, RHXu32 length)
{
    const void* zero = std::memchr(text, '\0', length);
    return zero ? static_cast<RHXu32>(static_cast<const char*>(zero) - text) : length;
}
} // namespace

RHXu32 HashNameSampled(const char* text)
{
    RHXu32 h = 0xdeadbeefu;
    if (!text)
        return h;
    const std::size_t length = std::strlen(text);
    const std::size_t step = length / 16 + 1;
    for (std::size_t i = 0; i < length; i += step)
        h += static_cast<RHXu32>(static_cast<RHXi32>(static_cast<signed char>(text[i])));
    return h;
}

RHXu32 StringTableHash(const char* text)
{
    RHXu32 h = 0;
    for (const auto* p = reinterpret_cast<const RHXu8*>(text); *p; ++p)
        h = (h * 2) ^ kLetters.value[*p];
    return h;
}

RHXu32 StringTableHashN(const char* text, RHXu32 length)
{
    RHXu32 h = 0;
    const auto* p = reinterpret_cast<const RHXu8*>(text);
    for (RHXu32 i = 0; i < length && p[i]; ++i)
        h = (h * 2) ^ kLetters.value[p[i]];
    return h;
}

CStringTable::CStringTable() : m_serial(++gLastTableSerial)
{
    m_buckets = static_cast<Entry**>(MemAlloc(sizeof(Entry*) * m_bucketCount, __FILE__, __LINE__));
    std::memset(m_buckets, 0, sizeof(Entry*) * m_bucketCount);
}

CStringTable::~CStringTable()
{
    MemFree(m_buckets);
}

void CStringTable::Create()
{
    if (!gStringTable)
    {
        gStringTable = new CStringTable;
        gStringTableSerial = gStringTable->Serial();
    }
}

void CStringTable::Destroy()
{
    delete gStringTable;
    gStringTable = nullptr;
    gStringTableSerial = 0;
}

const char* CStringTable::Find(const char* text, RHXu32 length, RHXu32 hash, bool caseSensitive) const
{
    for (const Entry* e = m_buckets[hash % m_bucketCount]; e; e = e->next)
        if (e->hash == hash && e->length == length && SameText(e->text, text, length, caseSensitive))
            return e->text;
    return nullptr;
}

const char* CStringTable::Store(const char* text, RHXu32 length, RHXu32 hash)
{
    auto* entry = static_cast<Entry*>(m_allocator.Alloc(sizeof(Entry), alignof(Entry)));
    auto* copy = static_cast<char*>(m_allocator.Alloc(static_cast<RHXi32>(length + 1), 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    entry->text = copy;
    entry->next = nullptr;
    entry->hash = hash;
    entry->length = length;
    // Appended at the end of the chain, so a case-blind search finds the first variant stored.
    Entry** link = &m_buckets[hash % m_bucketCount];
    while (*link)
        link = &(*link)->next;
    *link = entry;
    ++m_entryCount;
    return copy;
}

const char* CStringTable::Intern(const char* text, bool caseSensitive)
{
    // Hash and length in one pass: this is on every path that turns a text into a name.
    RHXu32 length;
    const RHXu32 hash = BucketHashUpTo<false>(text, 0, length);
    return FindOrStore(text, length, hash, caseSensitive);
}

const char* CStringTable::FindOrStore(const char* text, RHXu32 length, RHXu32 hash, bool caseSensitive)
{
    const char* stored = Find(text, length, hash, caseSensitive);
    if (!stored)
        stored = Store(text, length, hash);
    // Growth is tested whether or not an entry was added.
    if (m_entryCount > 2 * m_bucketCount)
        Rehash(4 * m_bucketCount - 1);
    return stored;
}

const char* CStringTable::InternN(const char* text, RHXu32 length, bool caseSensitive)
{
    // Compared and copied in place with the bounded length, so long path elements from script
    // text cannot overflow anything.
    if (length > kMaxNLength)
        length = kMaxNLength;
    length = BoundedLength(text, length);
    return FindOrStore(text, length, BucketHash(text, length), caseSensitive);
}

const char* CStringTable::Lookup(const char* text, bool caseSensitive) const
{
    const auto length = static_cast<RHXu32>(std::strlen(text));
    return Find(text, length, BucketHash(text, length), caseSensitive);
}

const char* CStringTable::LookupN(const char* text, RHXu32 length, bool caseSensitive) const
{
    if (length > kMaxNLength)
        length = kMaxNLength;
    length = BoundedLength(text, length);
    return Find(text, length, BucketHash(text, length), caseSensitive);
}

void CStringTable::Rehash(RHXu32 newCount)
{
    // Gather every entry in chain order, then re-link each at the tail of its new chain: the
    // entries of any one chain stay in insertion order.
    Entry* all = nullptr;
    Entry** tail = &all;
    for (RHXu32 b = 0; b < m_bucketCount; ++b)
        for (Entry* e = m_buckets[b]; e;)
        {
            Entry* next = e->next;
            e->next = nullptr;
            *tail = e;
            tail = &e->next;
            e = next;
        }
    MemFree(m_buckets);
    m_buckets = static_cast<Entry**>(MemAlloc(sizeof(Entry*) * newCount, __FILE__, __LINE__));
    std::memset(m_buckets, 0, sizeof(Entry*) * newCount);
    m_bucketCount = newCount;
    // Tails per bucket, so relinking stays linear.
    auto** tails = static_cast<Entry***>(MemAlloc(sizeof(Entry**) * newCount, __FILE__, __LINE__));
    for (RHXu32 b = 0; b < newCount; ++b)
        tails[b] = &m_buckets[b];
    for (Entry* e = all; e;)
    {
        Entry* next = e->next;
        e->next = nullptr;
        const RHXu32 b = e->hash % newCount;
        *tails[b] = e;
        tails[b] = &e->next;
        e = next;
    }
    MemFree(tails);
}
