// SpellTableWriter: writes "Data/spell.dat" and "Data/Status.dat" records little-endian at their
// fixed offsets, for tests and the sample-content tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The fields a test or a sample skill sets; everything else is written as zero.
struct SpellRecordFixture
{
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t kind = 0;
    std::int32_t weaponSlot = 0;
    std::int32_t castTime = 0;
    std::int32_t coolDown = 0;
    std::int32_t range = 0;
    std::uint32_t targetFlags = 0;
    float areaRadius = 0.0f;
    std::int32_t requiredLevel = 0;
    std::int32_t firstPrerequisite = 0;
    std::int32_t secondPrerequisite = 0;
    std::int32_t nextLevel = 0;
    std::int16_t mpCost = 0;
    std::int16_t hpDamage = 0;
    std::vector<std::int32_t> casterStatus; // at most 50
    std::vector<std::int32_t> targetStatus; // at most 50
    std::string name;
    std::string description;
    std::string icon;
    std::int32_t page = 0;
    std::int32_t animation = 0;
    std::int32_t areaShape = 0;
    std::string castSound;
};

struct StatusRecordFixture
{
    std::int32_t id = 0;
    std::int32_t kind = 0;
    std::uint32_t behaviourFlags = 0;
    std::uint32_t effectFlags = 0;
    std::string name;
    std::string description;
    std::int32_t equipAmount = 0;
    // Extra bytes put at their offsets (modifier fields and the like).
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
};

// The 16-byte table header: two four-letter tags, version, count.
void AppendTableHeader(std::vector<std::uint8_t>& out, const char* tags, std::uint32_t version, std::uint32_t count);
// One 1836-byte record.
std::vector<std::uint8_t> WriteSpellRecord(const SpellRecordFixture& record);
// Header ("ZEVSSPEL", version 1, the record count) and the records.
std::vector<std::uint8_t> WriteSpellTable(const std::vector<SpellRecordFixture>& records);
// One 776-byte record.
std::vector<std::uint8_t> WriteStatusRecord(const StatusRecordFixture& record);
// Header ("ZEVSSTAT", version 0x1000001 unless given, the record count) and the records.
std::vector<std::uint8_t> WriteStatusTable(const std::vector<StatusRecordFixture>& records,
                                           std::uint32_t version = 0x1000001);
