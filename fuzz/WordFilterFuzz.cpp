// Fuzz target: the word files and the masking. The input is split at its first two zero bytes
// into the bad-word file, the bad-name file and a text; the text (at most 1,200 bytes) is tested
// and masked against the lists, with a protected range given by the first text byte. Masking may
// change bytes only into "*", never outside the range's protection, and never the text's length.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzConsoleStart.h"
#include "GamePlay/Interface/WordFilter.h"

namespace
{
using FuzzConsole::Require;

std::vector<RHXu8> Part(const std::uint8_t*& at, const std::uint8_t* end)
{
    if (at == end)
        return {};
    const std::uint8_t* stop = static_cast<const std::uint8_t*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)));
    if (!stop)
        stop = end;
    std::vector<RHXu8> part(at, stop);
    at = stop < end ? stop + 1 : end;
    return part;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Skipped lines are said on the console.
    FuzzConsole::StartOnce();
    const std::uint8_t* at = data;
    const std::uint8_t* const end = data + size;
    const std::vector<RHXu8> badWords = Part(at, end);
    const std::vector<RHXu8> badNames = Part(at, end);
    std::string text(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at));
    if (text.size() > 1200)
        text.resize(1200);
    text = text.c_str();

    CBadWordFilter filter;
    filter.ReadLists(badWords, "words", badNames, "names");
    filter.HasBadWord(text.c_str());
    filter.HasBadWordOrName(text.c_str());

    const std::string original = text;
    const RHXi32 start = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 16;
    const RHXi32 length = text.empty() ? 0 : static_cast<unsigned char>(text[0]) / 16;
    const bool changed = filter.FilterText(text.data(), &start, &length, 1);
    Require(text.size() == original.size());
    bool differs = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == original[i])
            continue;
        differs = true;
        Require(text[i] == '*');
        Require(static_cast<RHXi32>(i) < start || static_cast<RHXi32>(i) >= start + length);
    }
    Require(!differs || changed);
    std::string plain = original;
    filter.MaskBadWords(plain.data());
    Require(plain.size() == original.size());
    return 0;
}
