// DialogTableWriter: writes a dialog-text file ("Data/Dialog.dat") for tests and the sample tool.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The count, the 24-byte index records (20-byte NUL-padded name, 32-bit length) and the texts,
// little-endian. A name of 20 bytes or more fills its field without a terminator (its first 20
// bytes).
std::vector<std::uint8_t> WriteDialogTable(const std::vector<std::pair<std::string, std::string>>& texts);
// The same with the count field written as given (a damaged file).
std::vector<std::uint8_t> WriteDialogTable(const std::vector<std::pair<std::string, std::string>>& texts,
                                           std::int32_t count);
