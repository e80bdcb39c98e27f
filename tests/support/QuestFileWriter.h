// QuestFileWriter: writes quest step files (.mi) and quest query lists (.miq) little-endian at
// their fixed offsets, for tests and the sample-content tool.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using QuestItemFixture = std::pair<std::string, std::int32_t>;

// The fields a test or a sample quest step sets; the rest is written as zero.
struct QuestStepFixture
{
    std::int32_t experience = 0;
    std::int32_t ec = 0;
    std::int16_t questId = 0;
    std::uint8_t difficulty = 0;
    std::int16_t level = 0;
    std::int16_t mapId = 0;
    std::string name;
    std::string description;
    std::string objective;
    std::string tracking;
    std::string conditionName;
    std::string conditionValue;
    std::string npcName;
    std::array<QuestItemFixture, 5> items;
};

struct QuestQueryFixture
{
    std::int32_t experience = 0;
    std::int32_t ec = 0;
    std::int16_t questId = 0;
    std::int16_t mapId = 0;
    std::int16_t level = 0;
    std::uint8_t difficulty = 0;
    std::uint8_t category = 0;
    std::string name;
    std::string description;
    std::string npcName;
    std::array<QuestItemFixture, 5> items;
};

namespace QuestFileWriter
{
constexpr std::size_t kStepSize = 3688;
constexpr std::size_t kQuerySize = 1192;

// "ZEV ", "MISI", the version (0x01000000 unless given) and the count.
std::string Header(std::uint32_t count, std::uint32_t version = 0x01000000, const char* magic = "ZEV ");
// One record; texts longer than their fields are cut to the field (no terminator then).
std::string StepRecord(const QuestStepFixture& step);
std::string QueryRecord(const QuestQueryFixture& query);
// A header with the record count and the records.
std::string StepFile(const std::vector<QuestStepFixture>& steps);
std::string QueryFile(const std::vector<QuestQueryFixture>& queries);
} // namespace QuestFileWriter
