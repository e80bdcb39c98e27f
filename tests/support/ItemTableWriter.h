// ItemTableWriter: writes item template records, the item repository file and 78-byte item data
// records little-endian at their fixed offsets, for tests and the sample-content tool.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The fields a test or a sample item sets; everything else is written as zero.
struct ItemRecordFixture
{
    std::uint32_t itemId = 0;
    std::string code;
    std::uint32_t kind = 0;
    std::uint32_t subKind = 0;
    std::uint32_t number = 0;
    std::array<std::string, 4> models;
    std::string icon;
    std::string name;
    std::string displayName;
    std::uint32_t price = 0;
    std::int32_t stackLimit = 0;
    std::uint32_t maxDurability = 0;
    std::string description;
    std::uint32_t levelValue = 0;
    std::uint32_t basePrice = 0;
    std::uint32_t useFlags = 0;
    std::uint32_t itemLevel = 0;
    std::uint32_t useTargetFlags = 0;
    std::uint8_t defaultBindState = 0;
    std::array<std::int16_t, 23> attributeValue = {};
    std::array<std::int32_t, 12> wideAttribute = {};
    bool questFlag = false;
    std::uint8_t classGroup = 0; // byte 968
    std::uint8_t weaponClass = 0; // byte 974
    std::uint32_t chargeCapacity = 0;
    std::array<bool, 21> attributeFlag = {};
    std::array<bool, 13> strengthenFlag = {};
    std::array<std::int32_t, 13> strengthenAmount = {};
    std::array<std::string, 3> countedTexts;
    std::uint32_t maxLevel = 0;
    std::uint8_t hasEffect = 0; // byte 1065
};

namespace ItemTableWriter
{
constexpr std::size_t kFixedSize = 1068;
// One record: the fixed 1068 bytes, the three counted texts (at most 255 bytes each) and the tail.
std::vector<std::uint8_t> WriteRecord(const ItemRecordFixture& record);
// The whole file: the record count, then the records.
std::vector<std::uint8_t> WriteRepository(const std::vector<ItemRecordFixture>& records);

struct ItemDataFixture
{
    std::uint32_t itemId = 0;
    std::int32_t timeStamp = 0;
    std::uint16_t currentValue = 0;
    std::uint16_t maxValue = 0;
    std::uint8_t count = 0;
    std::uint8_t strengthenLevel = 0;
    std::uint8_t extraValue = 0;
    std::int32_t extraWord = 0;
    std::uint8_t bindState = 0;
    std::array<std::uint8_t, 50> attributes = {};
};
std::array<std::uint8_t, 78> WriteItemData(const ItemDataFixture& record);
} // namespace ItemTableWriter
