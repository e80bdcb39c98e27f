// Fixed-width types of the engine. Anything stored on disk or sent on the wire uses these widths.
#pragma once

#include <cstddef>
#include <cstdint>

using RHXi8 = std::int8_t;
using RHXu8 = std::uint8_t;
using RHXi16 = std::int16_t;
using RHXu16 = std::uint16_t;
using RHXi32 = std::int32_t;
using RHXu32 = std::uint32_t;
using RHXi64 = std::int64_t;
using RHXu64 = std::uint64_t;
using RHXf32 = float;
using RHXf64 = double;

// A UTF-16 code unit: the wide character of the system's texts (Linux wchar_t is 32-bit).
using RHXwchar = char16_t;
