// Fuzz target: an item-information text. The first byte picks the file, the rest is its text;
// reading stays inside the text and keeps every name terminated and bounded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "GamePlay/Items/ItemPropertyTables.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}
constexpr int kFiles = 7;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int which = data[0] % kFiles;
    // An exact copy, so that any read past the text is caught by the sanitizer.
    std::vector<char> text(data + 1, data + size);
    auto tables = std::make_unique<ItemPropertyTables>();
    tables->ReadText(static_cast<ItemPropertyTables::File>(which), text.data(), text.size());
    for (RHXi32 i = 0; i < ItemPropertyTables::kCombinations; ++i)
        Require(std::strlen(tables->GetCombinationName(i).name) <= ItemPropertyTables::kTokenLength);
    for (RHXi32 row : {0, 1, 300, 301})
        (void)tables->GetInlayValue(row, 55), (void)tables->GetExtValue(row, 48);
    (void)tables->GetStrengthenBonus("ITEM00_0_000", 12);
    return 0;
}
