// TerrainUpdateWriter: writes terrain block ghost updates as a map server sends them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"

class CPacketStream;

// Written from the layout the client's CTerrainObject documents, without linking the client's
// ghost classes (the stand-in map server uses it too):
//   flag                      initial part present (mask bit 0)
//     file CRC                32 bits
//     terrain file, detail texture, bump texture
//                             CPacketStream::WriteString, at most 255 characters each
//     bump scale, bump offset 32-bit floats, raw bits
//     zero bump scale         32 bits
//     square size             32 bits
//     run count n, n runs     32 bits each (start + (length << 16))
//   when the initial flag is clear:
//   flag                      runs present (mask bit 2)
//     run count n, n runs     32 bits each
//
// Use: fill the fields, then Write(stream) into a ghost record's update, or Bytes() for the
// update alone in whole bytes.
struct TerrainUpdate
{
    struct Initial
    {
        RHXu32 fileCrc = 0;
        std::string terrainFile;
        std::string detailTexture;
        std::string bumpTexture;
        RHXf32 bumpScale = 1.0f;
        RHXf32 bumpOffset = 0.01f;
        RHXi32 zeroBumpScale = 8;
        RHXi32 squareSize = 8;
    };

    std::optional<Initial> initial;
    // Sent with the initial part, or alone when `emptiesOnly` is set and there is no initial part.
    std::vector<RHXu32> runs;
    bool emptiesOnly = false;

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};
