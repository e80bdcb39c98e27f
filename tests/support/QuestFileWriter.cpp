// The quest file writer.
#include "QuestFileWriter.h"

#include <cstring>

namespace
{
void PutI32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutI16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutText(std::string& bytes, std::size_t at, std::size_t size, const std::string& text)
{
    std::memcpy(&bytes[at], text.data(), text.size() < size ? text.size() : size);
}

void PutItems(std::string& bytes, std::size_t at, const std::array<QuestItemFixture, 5>& items)
{
    for (const auto& [code, count] : items)
    {
        PutText(bytes, at, 16, code);
        PutI32(bytes, at + 16, static_cast<std::uint32_t>(count));
        at += 20;
    }
}
} // namespace

namespace QuestFileWriter
{
std::string Header(std::uint32_t count, std::uint32_t version, const char* magic)
{
    std::string bytes(16, '\0');
    PutText(bytes, 0, 4, magic);
    PutText(bytes, 4, 4, "MISI");
    PutI32(bytes, 8, version);
    PutI32(bytes, 12, count);
    return bytes;
}

std::string StepRecord(const QuestStepFixture& s)
{
    std::string bytes(kStepSize, '\0');
    PutI32(bytes, 0, static_cast<std::uint32_t>(s.experience));
    PutI32(bytes, 4, static_cast<std::uint32_t>(s.ec));
    PutI16(bytes, 8, static_cast<std::uint16_t>(s.questId));
    bytes[11] = static_cast<char>(s.difficulty);
    PutI16(bytes, 12, static_cast<std::uint16_t>(s.level));
    PutI16(bytes, 14, static_cast<std::uint16_t>(s.mapId));
    PutText(bytes, 16, 32, s.name);
    PutText(bytes, 48, 1024, s.description);
    PutText(bytes, 1072, 1024, s.objective);
    PutText(bytes, 2096, 1024, s.tracking);
    PutText(bytes, 3120, 10, s.conditionName);
    PutText(bytes, 3130, 38, s.conditionValue);
    PutText(bytes, 3168, 20, s.npcName);
    PutItems(bytes, 3588, s.items);
    return bytes;
}

std::string QueryRecord(const QuestQueryFixture& q)
{
    std::string bytes(kQuerySize, '\0');
    PutI32(bytes, 0, static_cast<std::uint32_t>(q.experience));
    PutI32(bytes, 4, static_cast<std::uint32_t>(q.ec));
    PutI16(bytes, 8, static_cast<std::uint16_t>(q.questId));
    PutI16(bytes, 10, static_cast<std::uint16_t>(q.mapId));
    PutI16(bytes, 12, static_cast<std::uint16_t>(q.level));
    bytes[14] = static_cast<char>(q.difficulty);
    bytes[15] = static_cast<char>(q.category);
    PutText(bytes, 16, 32, q.name);
    PutText(bytes, 48, 1024, q.description);
    PutText(bytes, 1072, 20, q.npcName);
    PutItems(bytes, 1092, q.items);
    return bytes;
}

std::string StepFile(const std::vector<QuestStepFixture>& steps)
{
    std::string bytes = Header(static_cast<std::uint32_t>(steps.size()));
    for (const QuestStepFixture& step : steps)
        bytes += StepRecord(step);
    return bytes;
}

std::string QueryFile(const std::vector<QuestQueryFixture>& queries)
{
    std::string bytes = Header(static_cast<std::uint32_t>(queries.size()));
    for (const QuestQueryFixture& query : queries)
        bytes += QueryRecord(query);
    return bytes;
}
} // namespace QuestFileWriter
