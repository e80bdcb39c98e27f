// SuitTableWriter: writes "Data/SuitRepository.dat" little-endian, for tests and the sample-content
// tool.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One skill modifier record: the condition and the six flag and value pairs a rule reads; the
// other bytes are written as zero.
struct SuitModifierFixture
{
    std::int32_t conditionKind = 0;
    std::int32_t conditionValue = 0;
    struct IntPair
    {
        std::uint8_t percent = 0;
        std::int32_t value = 0;
    };
    struct FloatPair
    {
        std::uint8_t percent = 0;
        float value = 0.0f;
    };
    IntPair coolDown, castTime;
    FloatPair range, radius;
    IntPair targets, reaction;
};

struct SuitBonusFixture
{
    std::uint32_t id = 0;
    std::string name;
    // The 30 values as {flag, value}.
    std::array<std::pair<std::uint8_t, std::int32_t>, 30> values{};
    std::array<std::uint32_t, 3> numbers{};
    std::vector<SuitModifierFixture> modifiers;
};

struct SuitFixture
{
    std::uint32_t id = 0;
    std::string name;
    std::vector<std::string> members;
    std::vector<SuitBonusFixture> bonuses;
};

// One 144-byte modifier record.
std::vector<std::uint8_t> WriteSuitModifier(const SuitModifierFixture& modifier);
// The suit count, then the suits (texts longer than 255 bytes are cut).
std::vector<std::uint8_t> WriteSuitTable(const std::vector<SuitFixture>& suits);
