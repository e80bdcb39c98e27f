// Fuzz target: a spell table and a status table. Whatever the bytes, the loaders keep only whole
// records, every text they keep is terminated, and a status table with records has the derived
// record 99998.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Common/StatusRepository.h"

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
    SpellRepository spells;
    const bool spellsRead = spells.LoadBytes(data, size, "fuzz");
    Require(spellsRead == (size >= SpellRepository::kHeaderSize));
    Require(spells.GetCount() <= (size >= 16 ? (size - 16) / SpellData::kRecordSize : 0));
    if (size >= 16 + SpellData::kRecordSize)
    {
        std::int32_t id;
        std::memcpy(&id, data + 16, sizeof id);
        const std::uint32_t count = data[12] | (data[13] << 8) | (data[14] << 16) | (std::uint32_t(data[15]) << 24);
        PSpellData first = spells.FindAny(id);
        Require(count == 0 || first != nullptr);
        if (first)
            Require(std::strlen(first->Name) < SpellData::kNameSize && std::strlen(first->Icon) < SpellData::kNameSize &&
                    std::strlen(first->Description) < SpellData::kDescriptionSize);
        Require(spells.Find(0) == nullptr);
    }
    StatusRepository statuses;
    const bool statusRead = statuses.LoadBytes(data, size, "fuzz");
    if (statusRead && statuses.GetCount() > 0)
    {
        const StatusData* derived = statuses.Find(StatusRepository::kDerivedId);
        Require(derived != nullptr);
        Require(std::strlen(derived->Name()) < StatusData::kNameSize);
        Require(std::strlen(derived->Description()) < StatusData::kDescriptionSize);
    }
    return 0;
}
