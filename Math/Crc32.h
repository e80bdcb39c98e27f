// CRC-32 of a buffer (zlib's), continuing from a previous value.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// The zlib CRC-32 of length bytes at data, continuing from crc; a null buffer gives 0. Lengths
// above 4 GiB are taken in pieces.
RHXu32 ComputeCRC32(const void* data, std::size_t length, RHXu32 crc);
