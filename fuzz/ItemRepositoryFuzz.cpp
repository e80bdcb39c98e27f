// Fuzz target: an item repository file. Every record taken is found again by its code when that
// code is a findable one, and the built-in records are always there.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Common/StringTable.h"
#include "GamePlay/Items/ItemRepository.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CStringTable::Create();
    ItemRepository repository;
    const bool ok = repository.LoadBytes(data, size, "fuzz");
    Require(ok == (size >= 4));
    if (ok)
    {
        Require(repository.FindByCode("ITEM00_0_000") != nullptr);
        Require(repository.FindById(1) != nullptr);
    }
    // The first record, when whole, is found by its code unless the code cannot be a key.
    ItemTemplate first;
    std::size_t used = 0;
    const bool hasRecords = size >= 4 && (data[0] | data[1] | data[2] | data[3]) != 0;
    if (hasRecords && ReadItemTemplate(data + 4, size - 4, first, used))
    {
        Require(used >= ItemRepository::kMinRecordSize && used <= size - 4);
        Require(first.MaxDurability <= ItemTemplate::kMaxDurabilityLimit);
        Require(std::strlen(first.Code) <= 32 && std::strlen(first.Name) <= 119);
        // The first record of the file always wins its code; it is found by it when the code is 12
        // characters without lower-case letters or blanks at either end (other codes may still
        // find a later record whose code is their normalised form).
        const std::size_t length = std::strlen(first.Code);
        bool findable = length == 12 && !IsBlank(first.Code[0]) && !IsBlank(first.Code[11]);
        for (std::size_t i = 0; findable && i < length; ++i)
            findable = !(first.Code[i] >= 'a' && first.Code[i] <= 'z');
        const ItemTemplate* found = repository.FindByCode(first.Code);
        if (findable)
            Require(found && found->ItemId == first.ItemId);
    }
    repository.Clear();
    CStringTable::Destroy();
    return 0;
}
