// The text built-ins of scripts: comparisons, trimming, the word, field and record lists, tagged
// texts and escapes.
#include "Script/Library/StringFunctions.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"

namespace ScriptText
{
namespace
{
// The separator characters as a lookup table, so that a scan costs one load per character; a set
// of a few characters (the word, field and record lists have one to three) is also compared
// sixteen bytes at a time where the processor has the vector instructions, which is how long
// texts are walked.
class SeparatorSet
{
  public:
    static constexpr RHXu32 kMaxBlockCharacters = 4;
    static constexpr std::size_t kBlock = 16;

    explicit SeparatorSet(const char* separators)
    {
        char listed[kMaxBlockCharacters] = {};
        RHXu32 count = 0;
        for (const char* p = separators; *p; ++p)
        {
            const auto c = static_cast<unsigned char>(*p);
            if (m_is[c])
                continue;
            m_is[c] = true;
            if (count < kMaxBlockCharacters)
                listed[count] = *p;
            ++count;
        }
#if defined(__SSE2__)
        m_blocks = count && count <= kMaxBlockCharacters;
        // A short list repeats its first character in the unused places.
        for (RHXu32 i = 0; i < kMaxBlockCharacters; ++i)
            m_splat[i] = _mm_set1_epi8(listed[i < count ? i : 0]);
#else
        (void)listed;
#endif
    }
    bool operator()(char c) const { return m_is[static_cast<unsigned char>(c)]; }
    // Whether the block operations below can be used.
    bool MarksBlocks() const { return m_blocks; }
#if defined(__SSE2__)
    // How many of the kBlock bytes at text are separators.
    RHXu32 CountInBlock(const char* text) const
    {
        const __m128i ones = _mm_and_si128(Matches(text), _mm_set1_epi8(1));
        const __m128i sums = _mm_sad_epu8(ones, _mm_setzero_si128());
        return static_cast<RHXu32>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    // Bit i set when byte i of the kBlock bytes at text is a separator.
    RHXu32 BlockMask(const char* text) const { return static_cast<RHXu32>(_mm_movemask_epi8(Matches(text))); }
#else
    RHXu32 CountInBlock(const char*) const { return 0; }
    RHXu32 BlockMask(const char*) const { return 0; }
#endif

  private:
#if defined(__SSE2__)
    __m128i Matches(const char* text) const
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, m_splat[0]), _mm_cmpeq_epi8(bytes, m_splat[1])),
                            _mm_or_si128(_mm_cmpeq_epi8(bytes, m_splat[2]), _mm_cmpeq_epi8(bytes, m_splat[3])));
    }
    __m128i m_splat[kMaxBlockCharacters];
#endif
    bool m_is[256] = {};
    bool m_blocks = false;
};

// Offset of the first separator at or after from, or text.size() when there is none.
std::size_t NextSeparator(std::string_view text, std::size_t from, const SeparatorSet& isSeparator)
{
    if (isSeparator.MarksBlocks())
        for (; from + SeparatorSet::kBlock <= text.size(); from += SeparatorSet::kBlock)
            if (const RHXu32 mask = isSeparator.BlockMask(text.data() + from))
                return from + static_cast<std::size_t>(std::countr_zero(mask));
    while (from < text.size() && !isSeparator(text[from]))
        ++from;
    return from;
}

// Walks past index units from the start. False when the text ran out first; passed tells how many
// units were passed before that.
bool SkipUnits(std::string_view text, RHXu32 index, const SeparatorSet& separators, std::size_t& position,
               RHXu32& passed)
{
    position = 0;
    passed = 0;
    // Whole blocks holding fewer separators than are still to be passed are skipped; the unit
    // walk below then starts inside the block that holds the next separator it needs.
    if (separators.MarksBlocks())
        for (; position + SeparatorSet::kBlock <= text.size(); position += SeparatorSet::kBlock)
        {
            const RHXu32 count = separators.CountInBlock(text.data() + position);
            if (count >= index - passed)
                break;
            passed += count;
        }
    for (; passed < index; ++passed)
    {
        const std::size_t separator = NextSeparator(text, position, separators);
        if (separator >= text.size())
            return false;
        position = separator + 1;
    }
    return true;
}

const char* kWhitespace = " \t\n";

// The start of every unit of the long text scanned last, so that a script walking a list unit by
// unit (getWord(%list, %i) for each %i) finds each one with a compare of the text and a lookup
// instead of a scan from the start. The text is kept as bytes and compared whole, so any change to
// it, however small, scans again; so does another separator set. The separators are found as far
// as the units asked for so far need.
class UnitStarts
{
  public:
    // Shorter texts are scanned as they come: the scan costs less than keeping a copy.
    static constexpr std::size_t kMinimumLength = 256;
    // Offsets are kept in 32 bits.
    static constexpr std::size_t kMaximumLength = 0x7FFFFFFF;

    // Makes the table the one of text under separatorText (kept when it already is).
    void Prepare(std::string_view text, const char* separatorText)
    {
        if (Holds(text, separatorText))
            return;
        m_text.assign(text);
        m_separatorText = separatorText;
        m_separatorCopy.assign(separatorText);
        m_starts.clear();
        m_starts.push_back(0);
        m_scanned = 0;
        m_serial = 0;
    }
    // The table's text, when it is the variable text of serial under separatorText (see
    // NoteSerial); null otherwise.
    const std::string* TextOfSerial(RHXu64 serial, const char* separatorText) const
    {
        return serial && serial == m_serial && m_separatorText == separatorText && m_separatorCopy == separatorText
                   ? &m_text
                   : nullptr;
    }
    // Notes that the table's text is the variable text of serial (0: of none known).
    void NoteSerial(RHXu64 serial) { m_serial = serial; }
    std::string_view Text() const { return m_text; }
    // SkipUnits' answer for the prepared text.
    bool Skip(RHXu32 index, std::size_t& position, RHXu32& passed)
    {
        // The start of the unit after index too, which is where index ends.
        if (m_starts.size() <= static_cast<RHXu64>(index) + 1 && m_scanned < m_text.size())
            ScanFor(static_cast<RHXu64>(index) + 1, SeparatorSet(m_separatorCopy.c_str()));
        const RHXu32 known = static_cast<RHXu32>(m_starts.size() - 1);
        passed = index < known ? index : known;
        position = m_starts[passed];
        return index <= known;
    }
    // The end of a unit that Skip found.
    std::size_t End(RHXu32 index) const
    {
        return index + 1 < m_starts.size() ? m_starts[index + 1] - 1 : m_text.size();
    }

  private:
    bool Holds(std::string_view text, const char* separatorText) const
    {
        return m_separatorText == separatorText && text.size() == m_text.size() &&
               (text.data() == m_text.data() || std::memcmp(text.data(), m_text.data(), text.size()) == 0) &&
               m_separatorCopy == separatorText;
    }
    // Records separators until the start of unit index is known or the text ends.
    void ScanFor(RHXu64 index, const SeparatorSet& separators)
    {
        const std::size_t size = m_text.size();
        const char* const text = m_text.data();
        while (m_starts.size() <= index && m_scanned < size)
        {
            if (separators.MarksBlocks() && m_scanned + SeparatorSet::kBlock <= size)
            {
                for (RHXu32 mask = separators.BlockMask(text + m_scanned); mask; mask &= mask - 1)
                    m_starts.push_back(static_cast<RHXu32>(m_scanned + std::countr_zero(mask) + 1));
                m_scanned += SeparatorSet::kBlock;
            }
            else
            {
                if (separators(text[m_scanned]))
                    m_starts.push_back(static_cast<RHXu32>(m_scanned + 1));
                ++m_scanned;
            }
        }
    }

    std::string m_text;
    const char* m_separatorText = nullptr;
    std::string m_separatorCopy;
    std::vector<RHXu32> m_starts;
    std::size_t m_scanned = 0;
    RHXu64 m_serial = 0;
};

thread_local UnitStarts tUnitStarts;

bool RemembersUnits(std::string_view text)
{
    return text.size() >= UnitStarts::kMinimumLength && text.size() <= UnitStarts::kMaximumLength;
}

// SkipUnits through the table of unit starts for long texts.
bool SkipUnitsOf(std::string_view text, RHXu32 index, const char* separatorText, const SeparatorSet& separators,
                 std::size_t& position, RHXu32& passed)
{
    if (!RemembersUnits(text))
        return SkipUnits(text, index, separators, position, passed);
    tUnitStarts.Prepare(text, separatorText);
    return tUnitStarts.Skip(index, position, passed);
}
} // namespace

std::string_view GetUnit(std::string_view text, RHXu32 index, const char* separatorText)
{
    std::size_t start = 0;
    RHXu32 passed = 0;
    if (RemembersUnits(text))
    {
        tUnitStarts.Prepare(text, separatorText);
        if (!tUnitStarts.Skip(index, start, passed))
            return {};
        return text.substr(start, tUnitStarts.End(index) - start);
    }
    const SeparatorSet separators(separatorText);
    if (!SkipUnits(text, index, separators, start, passed))
        return {};
    return text.substr(start, NextSeparator(text, start, separators) - start);
}

std::string_view GetUnits(std::string_view text, RHXu32 first, RHXu32 last, const char* separatorText)
{
    const SeparatorSet separators(separatorText);
    std::size_t start = 0;
    RHXu32 passed = 0;
    if (last < first || !SkipUnitsOf(text, first, separatorText, separators, start, passed))
        return {};
    std::size_t position = start;
    for (RHXu32 unit = first;; ++unit)
    {
        const std::size_t separator = NextSeparator(text, position, separators);
        if (separator >= text.size())
            return text.substr(start);
        if (unit == last)
        {
            // A separator that ends the text stays with the result.
            if (separator + 1 == text.size())
                return text.substr(start);
            return text.substr(start, separator - start);
        }
        position = separator + 1;
    }
}

std::string SetUnit(std::string_view text, RHXu32 index, std::string_view replacement, const char* separatorText)
{
    const SeparatorSet separators(separatorText);
    std::size_t start = 0;
    RHXu32 passed = 0;
    std::string result;
    if (!SkipUnitsOf(text, index, separatorText, separators, start, passed))
    {
        const RHXu32 padding = index - passed;
        if (padding > kMaxUnitPadding)
            return std::string(text);
        result.reserve(text.size() + padding + replacement.size());
        result.append(text);
        result.append(padding, separatorText[0]);
        result.append(replacement);
        return result;
    }
    const std::size_t end = NextSeparator(text, start, separators);
    result.reserve(text.size() + replacement.size());
    result.append(text.substr(0, start));
    result.append(replacement);
    result.append(text.substr(end));
    return result;
}

std::string RemoveUnit(std::string_view text, RHXu32 index, const char* separatorText)
{
    const SeparatorSet separators(separatorText);
    std::size_t start = 0;
    RHXu32 passed = 0;
    if (!SkipUnitsOf(text, index, separatorText, separators, start, passed))
        return std::string(text);
    const std::size_t end = NextSeparator(text, start, separators);
    std::string result(text.substr(0, start));
    if (end < text.size())
        result.append(text.substr(end + 1));
    return result;
}

RHXu32 GetUnitCount(std::string_view text, const char* separatorText)
{
    if (text.empty())
        return 0;
    const SeparatorSet isSeparator(separatorText);
    RHXu32 count = 0;
    std::size_t position = 0;
    if (isSeparator.MarksBlocks())
        for (; position + SeparatorSet::kBlock <= text.size(); position += SeparatorSet::kBlock)
            count += isSeparator.CountInBlock(text.data() + position);
    for (; position < text.size(); ++position)
        count += isSeparator(text[position]) ? 1u : 0u;
    if (!isSeparator(text.back()))
        ++count;
    return count;
}

namespace
{
// The colour bytes written as "\c0" to "\c9", in digit order; 15 is "\cr", 16 "\cp", 17 "\co".
constexpr unsigned char kColourBytes[10] = {2, 3, 4, 5, 6, 7, 8, 11, 12, 14};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string ExpandEscape(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size() + text.size() / 4);
    for (char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c)
        {
        case '\t': result += "\\t"; continue;
        case '\n': result += "\\n"; continue;
        case '\r': result += "\\r"; continue;
        case '"':
        case '\'':
        case '\\':
            result += '\\';
            result += ch;
            continue;
        case 15: result += "\\cr"; continue;
        default: break;
        }
        const unsigned char* colour = std::find(kColourBytes, kColourBytes + 10, c);
        if (colour != kColourBytes + 10)
        {
            result += "\\c";
            result += static_cast<char>('0' + (colour - kColourBytes));
        }
        else if (c < 32)
        {
            result += "\\x";
            result += kHex[c >> 4];
            result += kHex[c & 15];
        }
        else
            result += ch;
    }
    return result;
}

std::string CollapseEscape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 >= text.size())
        {
            result += text[i];
            continue;
        }
        const char code = text[++i];
        switch (code)
        {
        case 'n': result += '\n'; break;
        case 'r': result += '\r'; break;
        case 't': result += '\t'; break;
        case 'c':
        {
            const char which = i + 1 < text.size() ? text[i + 1] : '\0';
            if (which >= '0' && which <= '9')
                result += static_cast<char>(kColourBytes[which - '0']);
            else if (which == 'r')
                result += '\x0f';
            else if (which == 'p')
                result += '\x10';
            else if (which == 'o')
                result += '\x11';
            else
                return result;
            ++i;
            break;
        }
        case 'x':
        {
            const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return result;
            result += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: result += code; break;
        }
    }
    return result;
}

const char* ReturnText(std::string_view text)
{
    // The text may lie in the buffer we are about to hand out, so it is copied aside first.
    const std::string copy(text);
    char* buffer = Con::returnBuffer(static_cast<RHXu32>(copy.size()) + 1);
    std::memcpy(buffer, copy.data(), copy.size());
    buffer[copy.size()] = '\0';
    return buffer;
}

namespace
{
RHXu32 UnitIndex(const char* text)
{
    // Up to nine plain digits (an index the interpreter wrote) read as the console reads them.
    RHXu32 value = 0;
    RHXu32 digits = 0;
    for (; digits < 9 && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        value = value * 10 + static_cast<RHXu32>(text[digits] - '0');
    if (digits && text[digits] == 0)
        return value;
    return static_cast<RHXu32>(Con::readInt(text));
}

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

RHXi32 StrcmpFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Sign(std::strcmp(argv[1], argv[2]));
}

RHXi32 StricmpFunction(CObjectBase*, RHXi32, const char** argv)
{
    return strcasecmp(argv[1], argv[2]);
}

RHXi32 StrncmpFunction(CObjectBase*, RHXi32, const char** argv)
{
    const RHXi32 count = Con::readInt(argv[3]);
    return count <= 0 ? 0 : std::strncmp(argv[1], argv[2], static_cast<std::size_t>(count));
}

RHXi32 StrlenFunction(CObjectBase*, RHXi32, const char** argv)
{
    return static_cast<RHXi32>(std::strlen(argv[1]));
}

RHXi32 StrstrFunction(CObjectBase*, RHXi32, const char** argv)
{
    const char* found = std::strstr(argv[1], argv[2]);
    return found ? static_cast<RHXi32>(found - argv[1]) : -1;
}

RHXi32 StrposFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    const RHXi32 offset = argc > 3 ? Con::readInt(argv[3]) : 0;
    const std::string_view hay(argv[1]);
    if (offset < 0 || static_cast<std::size_t>(offset) > hay.size())
        return -1;
    const std::size_t found = hay.find(argv[2], static_cast<std::size_t>(offset));
    return found == std::string_view::npos ? -1 : static_cast<RHXi32>(found);
}

const char* LtrimFunction(CObjectBase*, RHXi32, const char** argv)
{
    return argv[1] + std::strspn(argv[1], kWhitespace);
}

std::string_view RightTrimmed(std::string_view text)
{
    while (!text.empty() && std::strchr(kWhitespace, text.back()))
        text.remove_suffix(1);
    return text;
}

const char* RtrimFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(RightTrimmed(argv[1]));
}

const char* TrimFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(RightTrimmed(argv[1] + std::strspn(argv[1], kWhitespace)));
}

const char* StripCharsFunction(CObjectBase*, RHXi32, const char** argv)
{
    std::string result;
    for (const char* p = argv[1]; *p; ++p)
        if (!std::strchr(argv[2], *p))
            result += *p;
    return ReturnText(result);
}

const char* CaseCopy(const char* text, bool upper)
{
    std::string result(text);
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 128)
            c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
    return ReturnText(result);
}

const char* StrlwrFunction(CObjectBase*, RHXi32, const char** argv)
{
    return CaseCopy(argv[1], false);
}

const char* StruprFunction(CObjectBase*, RHXi32, const char** argv)
{
    return CaseCopy(argv[1], true);
}

const char* StrchrFunction(CObjectBase*, RHXi32, const char** argv)
{
    if (argv[2][0] == '\0')
        return "";
    const char* found = std::strchr(argv[1], argv[2][0]);
    return found ? found : "";
}

const char* StrreplaceFunction(CObjectBase*, RHXi32, const char** argv)
{
    const std::string_view text(argv[1]);
    const std::string_view from(argv[2]);
    if (from.empty())
        return argv[1];
    std::string result;
    std::size_t position = 0;
    for (std::size_t found; (found = text.find(from, position)) != std::string_view::npos; position = found + from.size())
    {
        result.append(text.substr(position, found - position));
        result.append(argv[3]);
    }
    result.append(text.substr(position));
    return ReturnText(result);
}

const char* GetSubStrFunction(CObjectBase*, RHXi32, const char** argv)
{
    const RHXi32 start = Con::readInt(argv[2]);
    const RHXi32 count = Con::readInt(argv[3]);
    if (start < 0 || count < 0)
    {
        Con::errorTyped(0, "getSubStr(...): error, starting position and desired length must be >= 0: (%d, %d)", start,
                        count);
        return "";
    }
    const std::string_view text(argv[1]);
    if (static_cast<std::size_t>(start) >= text.size())
        return "";
    return ReturnText(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

// Bytes above 127 are lead bytes of double-byte characters: neither letters nor digits.
bool IsAlphaFunction(CObjectBase*, RHXi32, const char** argv)
{
    const unsigned char c = static_cast<unsigned char>(argv[1][0]);
    return c < 128 && std::isalpha(c);
}

bool IsDigitFunction(CObjectBase*, RHXi32, const char** argv)
{
    const unsigned char c = static_cast<unsigned char>(argv[1][0]);
    return c >= '0' && c <= '9';
}

// ---- Unit lists ----
// The list text of a unit function's call. A long one is handed over as the table's own copy
// (see UnitStarts), so that the function finds its table without comparing the text again; when
// the interpreter says argument 1 is a copy of a local's text that the table was made for before
// (the same serial), the copy is not even measured or compared.
std::string_view ListText(const char** argv, const char* separators)
{
    const RHXu64 serial = gStringStack.FirstArgumentTextSerial(argv);
    if (const std::string* known = tUnitStarts.TextOfSerial(serial, separators))
        return *known;
    const std::string_view text(argv[1]);
    if (!RemembersUnits(text))
        return text;
    tUnitStarts.Prepare(text, separators);
    tUnitStarts.NoteSerial(serial);
    return tUnitStarts.Text();
}

template <const char* const* Separators>
const char* GetUnitFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(GetUnit(ListText(argv, *Separators), UnitIndex(argv[2]), *Separators));
}

template <const char* const* Separators>
const char* GetUnitsFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    const RHXu32 last = argc > 3 ? UnitIndex(argv[3]) : kDefaultEndIndex;
    return ReturnText(GetUnits(ListText(argv, *Separators), UnitIndex(argv[2]), last, *Separators));
}

template <const char* const* Separators>
const char* SetUnitFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(SetUnit(ListText(argv, *Separators), UnitIndex(argv[2]), argv[3], *Separators));
}

template <const char* const* Separators>
const char* RemoveUnitFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(RemoveUnit(ListText(argv, *Separators), UnitIndex(argv[2]), *Separators));
}

template <const char* const* Separators>
RHXi32 GetUnitCountFunction(CObjectBase*, RHXi32, const char** argv)
{
    return static_cast<RHXi32>(GetUnitCount(argv[1], *Separators));
}

const char* const gWords = kWordSeparators;
const char* const gFields = kFieldSeparators;
const char* const gRecords = kRecordSeparators;

const char* FirstWordFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(std::string_view(argv[1], std::strcspn(argv[1], " ")));
}

const char* RestWordsFunction(CObjectBase*, RHXi32, const char** argv)
{
    const char* space = std::strchr(argv[1], ' ');
    return space ? ReturnText(space + 1) : "";
}

// ---- Tagged texts and escapes ----
const char* DetagFunction(CObjectBase*, RHXi32, const char** argv)
{
    if (argv[1][0] != '\x01')
        return argv[1];
    const char* space = std::strchr(argv[1], ' ');
    return space ? space + 1 : "";
}

const char* GetTagFunction(CObjectBase*, RHXi32, const char** argv)
{
    if (argv[1][0] != '\x01')
        return argv[1];
    return ReturnText(std::string_view(argv[1] + 1, std::strcspn(argv[1] + 1, " ")));
}

const char* ExpandEscapeFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(ExpandEscape(argv[1]));
}

const char* CollapseEscapeFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(CollapseEscape(argv[1]));
}

CConsoleFunctionDecl gStrcmpDecl(nullptr, "strcmp", StrcmpFunction, "strcmp(one, two)", 3, 3);
CConsoleFunctionDecl gStricmpDecl(nullptr, "stricmp", StricmpFunction, "stricmp(one, two)", 3, 3);
CConsoleFunctionDecl gStrncmpDecl(nullptr, "strncmp", StrncmpFunction, "strncmp(one,two,number)", 4, 4);
CConsoleFunctionDecl gStrlenDecl(nullptr, "strlen", StrlenFunction, "strlen(str)", 2, 2);
CConsoleFunctionDecl gStrstrDecl(nullptr, "strstr", StrstrFunction, "strstr(string, substr)", 3, 3);
CConsoleFunctionDecl gStrposDecl(nullptr, "strpos", StrposFunction,
                                 "pos = strpos(string hay, string needle [, int offset]);", 3, 4);
CConsoleFunctionDecl gLtrimDecl(nullptr, "ltrim", LtrimFunction, "ltrim(string)", 2, 2);
CConsoleFunctionDecl gRtrimDecl(nullptr, "rtrim", RtrimFunction, "rtrim(string)", 2, 2);
CConsoleFunctionDecl gTrimDecl(nullptr, "trim", TrimFunction, "trim(string)", 2, 2);
CConsoleFunctionDecl gStripCharsDecl(nullptr, "stripChars", StripCharsFunction, "stripChars( string, chars )", 3, 3);
CConsoleFunctionDecl gStrlwrDecl(nullptr, "strlwr", StrlwrFunction, "strlwr(string)", 2, 2);
CConsoleFunctionDecl gStruprDecl(nullptr, "strupr", StruprFunction, "strupr(string)", 2, 2);
CConsoleFunctionDecl gStrchrDecl(nullptr, "strchr", StrchrFunction, "strchr(string,char)", 3, 3);
CConsoleFunctionDecl gStrreplaceDecl(nullptr, "strreplace", StrreplaceFunction, "strreplace(string, from, to)", 4, 4);
CConsoleFunctionDecl gGetSubStrDecl(nullptr, "getSubStr", GetSubStrFunction, "getSubStr(string, start, numChars)", 4,
                                    4);
CConsoleFunctionDecl gIsAlphaDecl(nullptr, "IsAlpha", IsAlphaFunction, "IsAlpha(%string)", 2, 2);
CConsoleFunctionDecl gIsDigitDecl(nullptr, "IsDigit", IsDigitFunction, "IsDigit(%string)", 2, 2);

CConsoleFunctionDecl gGetWordDecl(nullptr, "getWord", GetUnitFunction<&gWords>, "getWord(text, index)", 3, 3);
CConsoleFunctionDecl gGetWordsDecl(nullptr, "getWords", GetUnitsFunction<&gWords>, "getWord(text, index [,endIndex])",
                                   3, 4);
CConsoleFunctionDecl gSetWordDecl(nullptr, "setWord", SetUnitFunction<&gWords>,
                                  "newText = setWord(text, index, replace)", 4, 4);
CConsoleFunctionDecl gRemoveWordDecl(nullptr, "removeWord", RemoveUnitFunction<&gWords>,
                                     "newText = removeWord(text, index)", 3, 3);
CConsoleFunctionDecl gGetWordCountDecl(nullptr, "getWordCount", GetUnitCountFunction<&gWords>, "getWordCount(text)",
                                       2, 2);
CConsoleFunctionDecl gGetFieldDecl(nullptr, "getField", GetUnitFunction<&gFields>, "getField(text, index)", 3, 3);
CConsoleFunctionDecl gGetFieldsDecl(nullptr, "getFields", GetUnitsFunction<&gFields>,
                                    "getFields(text, index [,endIndex])", 3, 4);
CConsoleFunctionDecl gSetFieldDecl(nullptr, "setField", SetUnitFunction<&gFields>,
                                   "newText = setField(text, index, replace)", 4, 4);
CConsoleFunctionDecl gRemoveFieldDecl(nullptr, "removeField", RemoveUnitFunction<&gFields>,
                                      "newText = removeField(text, index)", 3, 3);
CConsoleFunctionDecl gGetFieldCountDecl(nullptr, "getFieldCount", GetUnitCountFunction<&gFields>,
                                        "getFieldCount(text)", 2, 2);
CConsoleFunctionDecl gGetRecordDecl(nullptr, "getRecord", GetUnitFunction<&gRecords>, "getRecord(text, index)", 3, 3);
CConsoleFunctionDecl gGetRecordsDecl(nullptr, "getRecords", GetUnitsFunction<&gRecords>,
                                     "getRecords(text, index [,endIndex])", 3, 4);
CConsoleFunctionDecl gSetRecordDecl(nullptr, "setRecord", SetUnitFunction<&gRecords>,
                                    "newText = setRecord(text, index, replace)", 4, 4);
CConsoleFunctionDecl gRemoveRecordDecl(nullptr, "removeRecord", RemoveUnitFunction<&gRecords>,
                                       "newText = removeRecord(text, index)", 3, 3);
CConsoleFunctionDecl gGetRecordCountDecl(nullptr, "getRecordCount", GetUnitCountFunction<&gRecords>,
                                         "getRecordCount(text)", 2, 2);
CConsoleFunctionDecl gFirstWordDecl(nullptr, "firstWord", FirstWordFunction, "firstWord(text)", 2, 2);
CConsoleFunctionDecl gRestWordsDecl(nullptr, "restWords", RestWordsFunction, "restWords(text)", 2, 2);

CConsoleFunctionDecl gDetagDecl(nullptr, "detag", DetagFunction, "detag(textTagString)", 2, 2);
CConsoleFunctionDecl gGetTagDecl(nullptr, "getTag", GetTagFunction, "getTag(textTagString)", 2, 2);
CConsoleFunctionDecl gExpandEscapeDecl(nullptr, "expandEscape", ExpandEscapeFunction, "expandEscape(text)", 2, 2);
CConsoleFunctionDecl gCollapseEscapeDecl(nullptr, "collapseEscape", CollapseEscapeFunction, "collapseEscape(text)", 2,
                                         2);
} // namespace

// Referenced by the library's link anchor so that these declarations reach every program.
void LinkStringFunctions() {}
} // namespace ScriptText
