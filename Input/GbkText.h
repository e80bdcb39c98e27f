// Conversions between the system's GBK texts and the UTF-8 texts of the window system.
#pragma once

#include <cstddef>
#include <string>

// Converts what it can: invalid UTF-8 sequences and characters without a GBK form are skipped.
std::string Utf8ToGbk(const char* utf8, std::size_t length);
// Converts what it can: a lead byte without a valid trail byte is skipped.
std::string GbkToUtf8(const char* gbk, std::size_t length);
// True for the bytes 0x81..0xFE that start a double-byte GBK character.
inline bool IsGbkLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}
