// The recipe table writer.
#include "PrescriptionTableWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

// The text cut so that its field keeps a terminator.
void PutText(std::vector<std::uint8_t>& out, std::size_t at, std::size_t size, const std::string& text)
{
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), size - 1));
}
} // namespace

namespace PrescriptionTableWriter
{
std::vector<std::uint8_t> WriteRecord(const PrescriptionFixture& recipe)
{
    std::vector<std::uint8_t> out(kRecordSize, 0);
    Put16(out, 0, recipe.id);
    PutText(out, 8, 32, recipe.name);
    PutText(out, 40, 13, recipe.product);
    Put32(out, 72, recipe.makeValue);
    out[76] = 1;
    PutText(out, 77, 129, recipe.description);
    for (std::size_t i = 0; i < recipe.materials.size() && i < 6; ++i)
    {
        PutText(out, 206 + i * 36, 32, recipe.materials[i].first);
        Put16(out, 206 + i * 36 + 32, recipe.materials[i].second);
    }
    Put16(out, 494, recipe.grade);
    Put16(out, 496, recipe.successRate);
    Put16(out, 498, recipe.cost);
    return out;
}

std::vector<std::uint8_t> WriteTable(const std::vector<PrescriptionFixture>& recipes)
{
    std::vector<std::uint8_t> out(16, 0);
    std::memcpy(out.data(), "ZEVSPRES", 8);
    Put32(out, 8, 1);
    Put32(out, 12, static_cast<std::uint32_t>(recipes.size() * kRecordSize));
    for (const PrescriptionFixture& recipe : recipes)
    {
        const std::vector<std::uint8_t> record = WriteRecord(recipe);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}
} // namespace PrescriptionTableWriter
