// CBadWordFilter: reading the word files, the occurrence tests and the masking.
#include "GamePlay/Interface/WordFilter.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "Common/StringUtil.h"
#include "GamePlay/GameObjects/DataTableReader.h"
#include "Platform/ConsoleOutput.h"

namespace
{
bool IsLead(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsTrail(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The bytes of the character at p (left bytes remain): 2 for a lead and trail byte pair, else 1.
std::size_t CharLength(const unsigned char* p, std::size_t left)
{
    return left >= 2 && IsLead(p[0]) && IsTrail(p[1]) ? 2 : 1;
}

// A GBK text as UTF-16, one unit per character, with the byte offset where each character starts
// (and the text's length after the last), so that a unit found in the UTF-16 form names its bytes.
struct WideText
{
    std::u16string units;
    std::vector<std::size_t> byteOf;
    // False when some character converted to no character of its own: a byte that starts no
    // valid character, or a pair the code page does not map.
    bool valid = true;

    // The first character that begins at or after the byte offset.
    std::size_t CharAtOrAfter(std::size_t offset) const
    {
        return static_cast<std::size_t>(std::lower_bound(byteOf.begin(), byteOf.end() - 1, offset) - byteOf.begin());
    }
};

WideText Widen(const char* text, std::size_t length)
{
    WideText wide;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t at = 0; at < length; at += CharLength(bytes + at, length - at))
        wide.byteOf.push_back(at);
    wide.byteOf.push_back(length);
    const std::size_t chars = wide.byteOf.size() - 1;
    wide.units.assign(chars, u'?');
    if (chars == 0)
        return wide;
    // The whole text at once; a '?' the converter wrote for a character other than "?" itself
    // means it split the text otherwise, and each character is then converted on its own.
    const int written = GbkToWide(text, static_cast<int>(length), wide.units.data(), static_cast<int>(chars));
    bool aligned = written == static_cast<int>(chars);
    for (std::size_t i = 0; aligned && i < chars; ++i)
        aligned = wide.units[i] != u'?' || (wide.byteOf[i + 1] - wide.byteOf[i] == 1 && text[wide.byteOf[i]] == '?');
    if (aligned)
        return wide;
    for (std::size_t i = 0; i < chars; ++i)
    {
        const std::size_t start = wide.byteOf[i];
        const std::size_t size = wide.byteOf[i + 1] - start;
        if (size == 1 && bytes[start] < 0x80)
        {
            wide.units[i] = static_cast<RHXwchar>(bytes[start]);
            continue;
        }
        RHXwchar unit = u'?';
        if (GbkToWide(text + start, static_cast<int>(size), &unit, 1) != 1 || unit == u'?')
        {
            wide.valid = false;
            unit = u'?';
        }
        wide.units[i] = unit;
    }
    return wide;
}

// The working copy of a text: at most 1023 bytes, cut on a whole character.
std::string WorkingCopy(const char* text)
{
    return std::string(text, GbkCutLength(text, CBadWordFilter::kMaxText));
}

void UpperCase(std::string& text)
{
    UpperCaseAscii(text.data());
}

// The protected ranges of FilterText.
struct Ranges
{
    const RHXi32* starts;
    const RHXi32* lengths;
    RHXi32 count;

    // The range holding the byte, or -1.
    RHXi32 Holding(std::size_t byte) const
    {
        for (RHXi32 i = 0; i < count; ++i)
        {
            const RHXi64 start = starts[i];
            if (static_cast<RHXi64>(byte) >= start && static_cast<RHXi64>(byte) < start + lengths[i])
                return i;
        }
        return -1;
    }
    std::size_t End(RHXi32 i) const { return static_cast<std::size_t>(std::max<RHXi64>(0, RHXi64{starts[i]} + lengths[i])); }
};
} // namespace

CBadWordFilter& CBadWordFilter::Get()
{
    static CBadWordFilter filter;
    return filter;
}

bool CBadWordFilter::Load(const char* badWordPath, const char* badNamePath)
{
    Get().Read(badWordPath, badNamePath);
    return true;
}

void CBadWordFilter::Read(const char* badWordPath, const char* badNamePath)
{
    // A file that cannot be read gives no bytes, so an empty list.
    std::vector<RHXu8> badWords;
    std::vector<RHXu8> badNames;
    ReadDataTableFile(badWordPath, badWords);
    ReadDataTableFile(badNamePath, badNames);
    ReadLists(badWords, badWordPath, badNames, badNamePath);
}

void CBadWordFilter::ReadLists(const std::vector<RHXu8>& badWords, const char* badWordName,
                               const std::vector<RHXu8>& badNames, const char* badNameName)
{
    m_words.clear();
    AddWords(badWords, badWordName);
    m_badWordCount = m_words.size();
    AddWords(badNames, badNameName);
}

void CBadWordFilter::AddWords(const std::vector<RHXu8>& bytes, const char* name)
{
    const char* const begin = reinterpret_cast<const char*>(bytes.data());
    const char* const end = begin + bytes.size();
    RHXi32 lineNumber = 0;
    for (const char* at = begin; at < end;)
    {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (!lineEnd)
            lineEnd = end;
        ++lineNumber;
        std::string line;
        for (const char* c = at; c < lineEnd; ++c)
            if (*c != '\r')
                line.push_back(*c);
        at = lineEnd + 1;
        // A line over the limit is cut there (on a whole character) and the file read on.
        line.resize(GbkCutLength(line.c_str(), std::min(line.size(), kMaxLine)));
        if (line.empty())
            continue;
        UpperCase(line);
        if (line == "END")
            break;
        WideText wide = Widen(line.data(), line.size());
        if (!wide.valid)
        {
            Con::warn("CBadWordFilter: line %d of %s is not a valid GBK text; skipped.", lineNumber, name ? name : "");
            continue;
        }
        m_words.push_back(std::move(wide.units));
    }
}

bool CBadWordFilter::Occurs(const char* text, std::size_t firstWord, std::size_t endWord) const
{
    if (!text || firstWord == endWord)
        return false;
    std::string copy = WorkingCopy(text);
    UpperCase(copy);
    const WideText wide = Widen(copy.data(), copy.size());
    for (std::size_t i = firstWord; i < endWord; ++i)
        if (wide.units.find(m_words[i]) != std::u16string::npos)
            return true;
    return false;
}

bool CBadWordFilter::HasBadWord(const char* text) const
{
    return Occurs(text, 0, m_badWordCount);
}

bool CBadWordFilter::HasBadWordOrName(const char* text) const
{
    return Occurs(text, 0, m_words.size());
}

bool CBadWordFilter::FilterText(char* text, const RHXi32* starts, const RHXi32* lengths, RHXi32 count) const
{
    if (!text || m_badWordCount == 0)
        return false;
    const Ranges ranges{starts, lengths, starts && lengths ? std::max<RHXi32>(count, 0) : 0};
    // The working copy is upper-cased outside the protected ranges.
    std::string copy = WorkingCopy(text);
    for (std::size_t i = 0; i < copy.size(); ++i)
        if (copy[i] >= 'a' && copy[i] <= 'z' && ranges.Holding(i) < 0)
            copy[i] = static_cast<char>(copy[i] - 0x20);
    WideText wide = Widen(copy.data(), copy.size());
    std::vector<bool> masked(wide.units.size(), false);
    // Where each character stands, sorted by character and then position: a word is looked for
    // only where its first character stands, in order. Masking only takes characters away; a word
    // that begins with "*" (which masking adds) is searched for plainly.
    std::vector<std::pair<RHXwchar, std::size_t>> places(wide.units.size());
    for (std::size_t i = 0; i < wide.units.size(); ++i)
        places[i] = {wide.units[i], i};
    std::sort(places.begin(), places.end());
    const std::u16string_view units(wide.units);
    auto next = [&](const std::u16string& word, std::size_t from) -> std::size_t {
        if (word[0] == u'*')
            return units.find(word, from);
        auto at = std::lower_bound(places.begin(), places.end(), std::pair{word[0], from});
        for (; at != places.end() && at->first == word[0]; ++at)
            if (units.substr(at->second, word.size()) == word)
                return at->second;
        return std::u16string::npos;
    };
    bool any = false;
    for (std::size_t w = 0; w < m_badWordCount; ++w)
    {
        const std::u16string& word = m_words[w];
        std::size_t from = 0;
        for (std::size_t found; (found = next(word, from)) != std::u16string::npos;)
        {
            const RHXi32 range = ranges.Holding(wide.byteOf[found]);
            if (range >= 0)
            {
                // Searched on after the range.
                from = std::max(found + 1, wide.CharAtOrAfter(ranges.End(range)));
                continue;
            }
            std::fill_n(wide.units.begin() + static_cast<std::ptrdiff_t>(found), word.size(), u'*');
            std::fill_n(masked.begin() + static_cast<std::ptrdiff_t>(found), word.size(), true);
            any = true;
            // On after the masked stretch (a word of asterisks would otherwise find itself again).
            from = found + word.size();
        }
    }
    // The masks reach the text itself: each masked character's bytes become "*", except bytes
    // inside a protected range; every other byte stays as it was.
    for (std::size_t i = 0; i < masked.size(); ++i)
        if (masked[i])
            for (std::size_t b = wide.byteOf[i]; b < wide.byteOf[i + 1]; ++b)
                if (ranges.Holding(b) < 0)
                    text[b] = '*';
    return any;
}
