// MarketTableWriter: writes "Data/MarketInfo.dat" little-endian, for tests and the sample-content
// tool.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct MarketRecordFixture
{
    std::uint32_t flags = 0;
    std::string key;
    std::string caption;
    std::string title;
    std::uint32_t extra = 0;
    std::int32_t price = 0;
    std::int32_t discountPercent = 0;
    std::array<std::string, 3> texts;
};

namespace MarketTableWriter
{
// The count, the 528-byte records in file order and the eight lists (missing lists are empty).
// Texts longer than their fields are cut to leave the terminator.
std::vector<std::uint8_t> Write(const std::vector<MarketRecordFixture>& records,
                                const std::vector<std::vector<std::uint32_t>>& lists = {});
} // namespace MarketTableWriter
