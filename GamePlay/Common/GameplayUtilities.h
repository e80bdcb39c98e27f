// Small shared operations of the gameplay code: the text trims, the sex word, the experience and
// rank tables and the conversion of link-effect records between format versions.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// The text without spaces, tabs and line ends at either end, interned in the string table (the
// shared copy); "" without a string table.
const char* TrimToStringTable(const char* text);
// Removes the leading and trailing spaces (only ' ') in place; a text of only spaces becomes
// empty. A text longer than kTrimSpacesLimit characters is left as it is.
constexpr std::size_t kTrimSpacesLimit = 3000;
void TrimSpaces(char* text);
// "Female" for 1, "Male" for any other value.
const char* GetSexName(RHXi32 sex);

// The cumulative experience of a character level, 0 to kMaxCharacterLevel; any other level gives
// kLevelUpExpOutOfRange.
constexpr RHXi32 kMaxCharacterLevel = 300;
constexpr RHXu64 kLevelUpExpOutOfRange = 40650081570ull;
RHXu64 GetLevelUpExp(RHXi32 level);

// The tables of the military rank and ammunition storage level, indexes 0 to kLastRankIndex. An
// index outside answers 0 (the rank arrives as a byte of a wider wire field); callers that divide
// by an answer check it for 0 first.
constexpr RHXi32 kLastRankIndex = 17;
// The rank points the military-rank bar divides by.
RHXi32 GetMilitaryRankThreshold(RHXi32 rank);
// The reputation the reputation bar divides by (indexed by the military rank).
RHXi32 GetReputationThreshold(RHXi32 rank);
// The ammunition a storage of that level holds.
RHXi32 GetAmmoStorageCapacity(RHXi32 level);

// Link-effect records: version 2 is a 4-byte first field and six 872-byte blocks; version 3 gives
// every block 4 more bytes, zero when converted.
constexpr std::size_t kAutoDirectRecordSizeV2 = 5236;
constexpr std::size_t kAutoDirectRecordSizeV3 = 5260;
// Zeroes the kAutoDirectRecordSizeV3 bytes of destination, then copies the first field and the
// blocks of the kAutoDirectRecordSizeV2 bytes of source to their version-3 places.
void ConvertAutoDirectRecord(RHXu8* destination, const RHXu8* source);
