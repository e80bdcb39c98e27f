// Bit tables of every byte value: set-bit counts, set-bit positions and the highest set bit.
#pragma once

#include "Common/Types.h"

// Fills the tables once; later calls do nothing. The lookups below build them on first use, so
// the start-up call only moves that work ahead. Main thread only (unguarded flag).
void BuildBitTables();

// The number of set bits of the byte.
RHXu32 BitCount8(RHXu8 value);
// The positions of the byte's set bits in ascending order; BitCount8 of them are valid (up to 8).
const RHXu8* BitList8(RHXu8 value);
// The index + 1 of the highest set bit; 0 for 0.
RHXu32 HighBit8(RHXu8 value);
RHXu32 HighBit16(RHXu16 value);
RHXu32 HighBit32(RHXu32 value);
