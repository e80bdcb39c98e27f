// Rank-list pages in the server's layout.
#include "RankPageWriter.h"

#include <zlib.h>

namespace RankPageWriter
{
namespace
{
void PutU32(Bytes& out, RHXu32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<RHXu8>(value >> shift));
}

void PutText(Bytes& out, const std::string& text)
{
    const auto length = static_cast<RHXu16>(text.size());
    out.push_back(static_cast<RHXu8>(length));
    out.push_back(static_cast<RHXu8>(length >> 8));
    out.insert(out.end(), text.begin(), text.end());
}
} // namespace

Bytes Payload(RHXi32 count, const std::vector<Entry>& entries)
{
    Bytes out;
    PutU32(out, static_cast<RHXu32>(count));
    for (const Entry& entry : entries)
    {
        PutU32(out, static_cast<RHXu32>(entry.id));
        PutU32(out, static_cast<RHXu32>(entry.value));
        PutText(out, entry.playerName);
        PutText(out, entry.factionName);
    }
    return out;
}

Bytes Blob(bool compressedFlag, const Bytes& payload, RHXi64 lengthOverride)
{
    Bytes out;
    out.push_back(compressedFlag ? 1 : 0);
    PutU32(out, static_cast<RHXu32>(lengthOverride == -1 ? static_cast<RHXi64>(payload.size()) : lengthOverride));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes Compressed(const Bytes& payload)
{
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    Bytes out(size);
    if (compress(out.data(), &size, payload.data(), static_cast<uLong>(payload.size())) != Z_OK)
        return {};
    out.resize(size);
    return out;
}
} // namespace RankPageWriter
