// Writes rank-list pages as the server sends them in a rank-list notice's blob.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

namespace RankPageWriter
{
using Bytes = std::vector<RHXu8>;

struct Entry
{
    RHXi32 id;
    RHXi32 value;
    std::string playerName;
    std::string factionName;
};

// The payload: the count (which may differ from the entries given), then per entry the id, the
// value and the two names, each a 16-bit length and its bytes; all little-endian.
Bytes Payload(RHXi32 count, const std::vector<Entry>& entries);
// The blob: the compressed flag, the length (lengthOverride when not -1, else the payload's) and
// the payload as given.
Bytes Blob(bool compressedFlag, const Bytes& payload, RHXi64 lengthOverride = -1);
// The payload compressed with zlib's compress.
Bytes Compressed(const Bytes& payload);
} // namespace RankPageWriter
