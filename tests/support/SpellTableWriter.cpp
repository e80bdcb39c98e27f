// Writers of the spell and status tables.
#include "SpellTableWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void PutI32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value)
{
    Put32(out, at, static_cast<std::uint32_t>(value));
}
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    out[at] = static_cast<std::uint8_t>(bits);
    out[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}
void PutFloat(std::vector<std::uint8_t>& out, std::size_t at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, at, bits);
}
// A text in its fixed field, cut to leave the terminator.
void PutText(std::vector<std::uint8_t>& out, std::size_t at, std::size_t size, const std::string& text)
{
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), size - 1));
}
void PutList(std::vector<std::uint8_t>& out, std::size_t at, const std::vector<std::int32_t>& ids)
{
    for (std::size_t i = 0; i < ids.size() && i < 50; ++i)
        PutI32(out, at + 4 * i, ids[i]);
}
} // namespace

void AppendTableHeader(std::vector<std::uint8_t>& out, const char* tags, std::uint32_t version, std::uint32_t count)
{
    std::vector<std::uint8_t> header(16, 0);
    std::memcpy(header.data(), tags, std::min<std::size_t>(std::strlen(tags), 8));
    Put32(header, 8, version);
    Put32(header, 12, count);
    out.insert(out.end(), header.begin(), header.end());
}

std::vector<std::uint8_t> WriteSpellRecord(const SpellRecordFixture& r)
{
    std::vector<std::uint8_t> out(1836, 0);
    PutI32(out, 0, r.id);
    PutI32(out, 4, r.level);
    PutI32(out, 8, r.kind);
    PutI32(out, 12, r.weaponSlot);
    PutI32(out, 16, r.castTime);
    PutI32(out, 20, r.coolDown);
    PutI32(out, 28, r.range);
    Put32(out, 32, r.targetFlags);
    PutFloat(out, 36, r.areaRadius);
    PutI32(out, 44, r.requiredLevel);
    PutI32(out, 48, r.firstPrerequisite);
    PutI32(out, 52, r.secondPrerequisite);
    PutI32(out, 56, r.nextLevel);
    Put16(out, 102, r.mpCost);
    Put16(out, 118, r.hpDamage);
    PutList(out, 140, r.casterStatus);
    PutText(out, 740, 32, r.name);
    PutText(out, 772, 128, r.description);
    PutText(out, 900, 32, r.icon);
    PutI32(out, 932, r.page);
    PutI32(out, 976, r.animation);
    PutList(out, 992, r.targetStatus);
    PutI32(out, 1708, r.areaShape);
    PutText(out, 1712, 32, r.castSound);
    return out;
}

std::vector<std::uint8_t> WriteSpellTable(const std::vector<SpellRecordFixture>& records)
{
    std::vector<std::uint8_t> out;
    AppendTableHeader(out, "ZEVSSPEL", 1, static_cast<std::uint32_t>(records.size()));
    for (const SpellRecordFixture& record : records)
    {
        const std::vector<std::uint8_t> bytes = WriteSpellRecord(record);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<std::uint8_t> WriteStatusRecord(const StatusRecordFixture& r)
{
    std::vector<std::uint8_t> out(776, 0);
    for (const auto& [at, value] : r.bytes)
        out[at] = value;
    PutI32(out, 32, r.id);
    PutI32(out, 36, r.kind);
    Put32(out, 40, r.behaviourFlags);
    Put32(out, 464, r.effectFlags);
    PutText(out, 472, 32, r.name);
    PutText(out, 504, 208, r.description);
    PutI32(out, 712, r.equipAmount);
    return out;
}

std::vector<std::uint8_t> WriteStatusTable(const std::vector<StatusRecordFixture>& records, std::uint32_t version)
{
    std::vector<std::uint8_t> out;
    AppendTableHeader(out, "ZEVSSTAT", version, static_cast<std::uint32_t>(records.size()));
    for (const StatusRecordFixture& record : records)
    {
        const std::vector<std::uint8_t> bytes = WriteStatusRecord(record);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}
