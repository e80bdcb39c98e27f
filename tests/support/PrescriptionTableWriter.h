// PrescriptionTableWriter: writes "Data/Prescripiton.dat" little-endian (the 16-byte header, then
// 500-byte recipe records at their fixed offsets), for tests and the sample-content tool.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The fields a test or a sample recipe sets; everything else is written as a constructed record
// holds it (zero, the in-use byte 1).
struct PrescriptionFixture
{
    std::uint16_t id = 0;
    std::string name;
    std::string product;
    std::uint32_t makeValue = 0;
    std::string description;
    // Up to six (code, amount) pairs; texts longer than their field are cut.
    std::vector<std::pair<std::string, std::uint16_t>> materials;
    std::uint16_t grade = 0;
    std::uint16_t successRate = 0;
    std::uint16_t cost = 0;
};

namespace PrescriptionTableWriter
{
constexpr std::size_t kRecordSize = 500;
std::vector<std::uint8_t> WriteRecord(const PrescriptionFixture& recipe);
// The header (tags "ZEVS" and "PRES", version 1, the byte count of the records), then the records.
std::vector<std::uint8_t> WriteTable(const std::vector<PrescriptionFixture>& recipes);
} // namespace PrescriptionTableWriter
