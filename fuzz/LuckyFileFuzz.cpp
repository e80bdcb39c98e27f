// Fuzz target: the lucky file. Reading stays inside the text, keeps only whole entries, never more
// than the text can hold, and keeps every name and text terminated within its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GamePlay/Items/LuckyStarData.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact copy, so that any read past the text is caught by the sanitizer.
    std::vector<char> text(data, data + size);
    LuckyStarData lucky;
    lucky.ReadText(text.data(), text.size(), "fuzz");
    Require(lucky.GetEntries().size() <= text.size() / LuckyStarData::kMinEntryBytes);
    for (const LuckyStarData::Entry& entry : lucky.GetEntries())
        Require(std::strlen(entry.name) < sizeof entry.name && std::strlen(entry.text) < sizeof entry.text);
    return 0;
}
